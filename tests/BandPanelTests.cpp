#include "GuiTestSupport.h"
#include "KuTRESK_BandPanel_Main.h"
#include "KuTRESK_InOutPanel.h"
#include "ProcessorTestSupport.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Knob = KuTRESK_BandPanel_Main::CustomSliderInOut;

const juce::Colour stripBackground (0xff3f3f3f);
const juce::Colour titleStrip (0xff1d1d1d);
const juce::Colour titleText (0xffeeeeee);
const juce::Colour green (0xff71b871);
const juce::Colour unlit (0xff656565);

// Stands in for the editor: records every click it hears, with the value the button's own
// parameter had at that moment.
struct RecordingListener : juce::Button::Listener
{
    explicit RecordingListener (TestProcessor& p) : processor (p) {}

    void buttonClicked (juce::Button* button) override
    {
        const auto id = button->getComponentID();
        clicks.push_back ({ id, button->getToggleState(), id.isEmpty() ? -1.0f : processor.value (id) });
    }

    struct Click
    {
        juce::String id;
        bool toggleState;
        float parameterValue;
    };

    TestProcessor& processor;
    std::vector<Click> clicks;
};

struct BandPanel
{
    explicit BandPanel (int band = 0) : listener (processor), panel (*processor->valueTreeState, &listener, band)
    {
        panel.setSize (271, 139);
    }

    juce::Slider& knob (int i) { return *panel.sliders[i]; }
    juce::Button& button (int i) { return *panel.buttons[i]; }

    TestProcessor processor;
    RecordingListener listener;
    KuTRESK_BandPanel_Main panel;
};

using BandPanelPaintTest = TextInk::EmbeddedFontsTest;

using GuiTest::dragVertically;
using GuiTest::leftButton;
using GuiTest::mouseEventOn;
using GuiTest::notch;
using GuiTest::scrollOneNotch;

// Every kind of centre-snapping knob, on one processor: the band strip's input, width, pan and
// output and the master input, pan and output.
struct CentreSnapKnobs : ::testing::Test
{
    CentreSnapKnobs()
    {
        band.setSize (271, 139);
        master.setSize (316, 243);
        for (int i = 0; i < 4; ++i)
            knobs.push_back ({ band.sliders[i], band.parameterIds[i] });
        for (int i = 0; i < 3; ++i)
            knobs.push_back ({ master.sliders[i], master.knobParameterIds[i] });
    }

    struct BoundKnob
    {
        juce::Slider* knob;
        juce::String id;
    };

    TestProcessor processor;
    KuTRESK_BandPanel_Main band { *processor->valueTreeState, nullptr, 0 };
    KuTRESK_InOutPanel master { *processor->valueTreeState };
    std::vector<BoundKnob> knobs;
};
} // namespace

//==============================================================================
TEST (BandPanelKnobText, ValueTextsBySuffix)
{
    struct Row
    {
        double value;
        const char* suffix;
        const char* expected;
    };
    const Row rows[] = {
        // Gain: 24 v - 12 dB, two decimals rounded half up, "+" above 0.
        { 0.0, "dB", "-12.00dB" }, { 0.5, "dB", "0.00dB" }, { 0.75, "dB", "+6.00dB" }, { 1.0, "dB", "+12.00dB" },
        { 0.546875, "dB", "+1.13dB" }, { 0.453125, "dB", "-1.13dB" }, { 0.25, "dB", "-6.00dB" },
        // Width: floor (200 v) percent.
        { 0.0, "%", "0%" }, { 0.5, "%", "100%" }, { 1.0, "%", "200%" }, { 0.123, "%", "24%" }, { 0.4999, "%", "99%" },
        // Pan (no suffix, or any other): whole numbers 1..100 either side of the exact centre.
        { 0.5, "", "Center" }, { 0.0, "", "Left 100" }, { 0.4999, "", "Left 1" }, { 0.25, "", "Left 50" },
        { 0.5001, "", "Right 1" }, { 0.75, "", "Right 50" }, { 1.0, "", "Right 100" }, { 0.5, "Hz", "Center" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (Knob::valueText (row.value, row.suffix), juce::String (row.expected))
            << "value " << row.value << ", suffix \"" << row.suffix << "\"";
}

TEST (BandPanelKnobText, CentreSnapBetweenTheSinglePrecisionBounds)
{
    struct Row
    {
        double attempted;
        double expected;
    };
    const double low = 0.47f, high = 0.53f; // 0.4699999988079071 and 0.5299999713897705
    const Row rows[] = {
        { 0.48, 0.5 }, { 0.52, 0.5 }, { 0.5, 0.5 }, { 0.46, 0.46 }, { 0.54, 0.54 },
        { low, low }, { high, high }, { std::nextafter (low, 1.0), 0.5 }, { std::nextafter (high, 0.0), 0.5 },
        // The double 0.47 lies above the float bound and snaps; the double 0.53 lies above it too.
        { 0.47, 0.5 }, { 0.53, 0.53 }, { 0.0, 0.0 }, { 1.0, 1.0 },
    };

    Knob knob;
    for (const auto& row : rows)
    {
        EXPECT_EQ (Knob::centreSnap (row.attempted), row.expected) << "attempted " << row.attempted;
        EXPECT_EQ (knob.snapValue (row.attempted, juce::Slider::absoluteDrag), row.expected) << "attempted " << row.attempted;
    }
}

//==============================================================================
TEST (BandPanel, ControlsAreBuiltAndBoundToTheBandsParameters)
{
    const char* const bands[] = { "lowband", "midband", "highband" };
    for (int band = 0; band < 3; ++band)
    {
        BandPanel b (band);
        auto& panel = b.panel;
        const juce::String prefix (bands[band]);
        EXPECT_EQ (panel.bandIndex, band);
        EXPECT_EQ (panel.parameterIds.joinIntoString (","),
                   prefix + "_input," + prefix + "_width," + prefix + "_pan," + prefix + "_output," + prefix + "_mute,"
                       + prefix + "_solo," + prefix + "_bypass," + prefix + "_limit");

        ASSERT_EQ (panel.sliders.size(), 4);
        ASSERT_EQ (panel.buttons.size(), 4);
        EXPECT_EQ (panel.sliderAttachments.size(), 4);
        EXPECT_EQ (panel.buttonAttachments.size(), 4);
        EXPECT_TRUE (panel.labels.isEmpty() && panel.comboBoxes.isEmpty() && panel.comboBoxAttachments.isEmpty());

        const char* const names[] = { "Input", "Width", "Pan", "Output" };
        const char* const suffixes[] = { "dB", "%", "", "dB" };
        for (int i = 0; i < 4; ++i)
        {
            auto& knob = b.knob (i);
            EXPECT_NE (dynamic_cast<Knob*> (&knob), nullptr);
            EXPECT_EQ (knob.getName(), names[i]);
            EXPECT_EQ (knob.getTextValueSuffix(), suffixes[i]);
            EXPECT_EQ (&knob.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.bipolarKnobLaf));
            EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (knob.getRotaryParameters().startAngleRadians, 4.0840702f);
            EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.5);
            EXPECT_EQ (knob.getVelocitySensitivity(), 1.12);
            EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff999999));
            EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff808080));
            EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xffeeeeee));
            EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffcccccc));
            EXPECT_TRUE (knob.isVisible());
            EXPECT_EQ (knob.getParentComponent(), &panel);
        }

        const char* const texts[] = { "M", "S", "B", "Limit" };
        for (int i = 0; i < 4; ++i)
        {
            auto& button = b.button (i);
            EXPECT_NE (dynamic_cast<juce::TextButton*> (&button), nullptr);
            EXPECT_EQ (button.getButtonText(), texts[i]);
            EXPECT_EQ (button.getName(), i < 3 ? "MSB Buttons" : "Limit Buttons");
            EXPECT_EQ (button.getComponentID(), i < 3 ? panel.parameterIds[4 + i] : juce::String());
            EXPECT_TRUE (button.getClickingTogglesState());
            EXPECT_EQ (&button.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.flatOutlinedButtonLaf));
            EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff404040));
            EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffffff));
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff909090));
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212));
        }

        // The meter is the last child, above the others; the strip is opaque.
        EXPECT_EQ (panel.getIndexOfChildComponent (&panel.meter), panel.getNumChildComponents() - 1);
        EXPECT_TRUE (panel.isOpaque());

        // Each control follows its own parameter.
        for (int i = 0; i < 4; ++i)
        {
            b.processor.set (panel.parameterIds[i], 0.25f + 0.125f * (float) i);
            EXPECT_NEAR (b.knob (i).getValue(), 0.25 + 0.125 * i, 1e-6) << panel.parameterIds[i];
            b.processor.set (panel.parameterIds[4 + i], 1.0f);
            EXPECT_TRUE (b.button (i).getToggleState()) << panel.parameterIds[4 + i];
        }
    }
}

TEST (BandPanel, KnobsShowTheirValueTexts)
{
    BandPanel b;
    EXPECT_EQ (b.knob (0).getTextFromValue (b.knob (0).getValue()), "0.00dB");
    EXPECT_EQ (b.knob (1).getTextFromValue (b.knob (1).getValue()), "100%");
    EXPECT_EQ (b.knob (2).getTextFromValue (b.knob (2).getValue()), "Center");
    EXPECT_EQ (b.knob (3).getTextFromValue (b.knob (3).getValue()), "0.00dB");

    for (const auto* id : { "lowband_input", "lowband_width", "lowband_output" })
        b.processor.set (id, 1.0f);
    b.processor.set ("lowband_pan", 0.0f);
    EXPECT_EQ (b.knob (0).getTextFromValue (b.knob (0).getValue()), "+12.00dB");
    EXPECT_EQ (b.knob (1).getTextFromValue (b.knob (1).getValue()), "200%");
    EXPECT_EQ (b.knob (2).getTextFromValue (b.knob (2).getValue()), "Left 100");
    EXPECT_EQ (b.knob (3).getTextFromValue (b.knob (3).getValue()), "+12.00dB");
}

// A drag that would leave a knob strictly inside (0.47, 0.53) leaves it and its parameter at
// 0.5; a drag past that is kept. A plain vertical drag moves 1/250 per pixel. The value bubble
// opens inside the strip while the knob is dragged.
TEST (BandPanel, DraggedKnobsSnapToTheCentre)
{
    struct Row
    {
        int knob;
        float dy;
        float expected;
    };
    const Row rows[] = { { 0, 5.0f, 0.5f }, { 0, -5.0f, 0.5f }, { 0, 10.0f, 0.46f }, { 0, -10.0f, 0.54f },
                         { 1, 7.0f, 0.5f }, { 2, -7.0f, 0.5f }, { 3, 8.0f, 0.468f } };

    for (const auto& row : rows)
    {
        BandPanel b;
        auto& knob = b.knob (row.knob);
        const auto id = b.panel.parameterIds[row.knob];
        dragVertically (knob, row.dy);
        EXPECT_NEAR (knob.getValue(), row.expected, 1e-6) << id << ", drag " << row.dy;
        EXPECT_NEAR (b.processor.value (id), row.expected, 1e-6) << id << ", drag " << row.dy;
    }

    BandPanel b;
    const int childrenBefore = b.panel.getNumChildComponents();
    auto& knob = b.knob (0);
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (mouseEventOn (knob, centre, leftButton, false));
    EXPECT_EQ (b.panel.getNumChildComponents(), childrenBefore + 1);
    EXPECT_NE (dynamic_cast<juce::BubbleComponent*> (b.panel.getChildComponent (childrenBefore)), nullptr);
    knob.mouseUp (mouseEventOn (knob, centre, {}, false));
}

// One notch from the centre lands inside the snap window, yet the knob leaves the centre either
// way; a notch from outside the window into it stops at exactly 0.5, and a knob scrolled back to
// the centre leaves it again.
TEST_F (CentreSnapKnobs, WheelNotchesLeaveTheCentreAndStopThereOnTheWayIn)
{
    struct Row
    {
        float start;
        std::vector<bool> notchesUp;
        double expected;
    };
    const Row rows[] = {
        { 0.5f, { true }, 0.5 + notch },
        { 0.5f, { false }, 0.5 - notch },
        { 0.5f, { true, true }, 0.5 + 2 * notch },
        { 0.5f, { true, false }, 0.5 },
        { 0.5f, { false, true, true }, 0.5 + notch },
        { 0.46f, { true }, 0.5 },
        { 0.54f, { false }, 0.5 },
        { 0.46f, { true, true }, 0.5 + notch },
        // Landing below the window's edge is not snapped.
        { 0.44f, { true }, (double) 0.44f + notch },
    };

    for (const auto& k : knobs)
    {
        for (const auto& row : rows)
        {
            processor.set (k.id, row.start);
            juce::String trace = k.id + " from " + juce::String (row.start) + ", notches ";
            for (const bool up : row.notchesUp)
            {
                scrollOneNotch (*k.knob, up);
                trace << (up ? "up " : "down ");
            }

            EXPECT_NEAR (k.knob->getValue(), row.expected, 1e-7) << trace;
            EXPECT_NEAR (processor.value (k.id), row.expected, 1e-7) << trace;
        }
    }
}

// Drags still snap: from the centre they stay put until past the window, and one from outside
// that ends inside stops at 0.5. A plain vertical drag moves 1/250 per pixel.
TEST_F (CentreSnapKnobs, DragsIntoTheWindowStopAtTheCentre)
{
    struct Row
    {
        float start;
        float dy;
        double expected;
    };
    const Row rows[] = { { 0.5f, -5.0f, 0.5 }, { 0.5f, 5.0f, 0.5 }, { 0.44f, -10.0f, 0.5 }, { 0.56f, 10.0f, 0.5 },
                         { 0.5f, -10.0f, 0.54 } };

    for (const auto& k : knobs)
    {
        for (const auto& row : rows)
        {
            processor.set (k.id, row.start);
            dragVertically (*k.knob, row.dy);
            const auto trace = k.id + " from " + juce::String (row.start) + ", drag " + juce::String (row.dy);
            EXPECT_NEAR (k.knob->getValue(), row.expected, 1e-6) << trace;
            EXPECT_NEAR (processor.value (k.id), row.expected, 1e-6) << trace;
        }
    }
}

// The mute, solo and bypass buttons report to the owner's listener, after their own parameter has
// changed; the limit button only sets its parameter.
TEST (BandPanel, TogglesReportClicksToTheListener)
{
    BandPanel b (1);
    for (int i = 0; i < 3; ++i)
    {
        const auto id = b.panel.parameterIds[4 + i];
        b.listener.clicks.clear();
        b.button (i).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! b.listener.clicks.empty(); }, 2000)) << id;
        ASSERT_EQ (b.listener.clicks.size(), 1u) << id;
        EXPECT_EQ (b.listener.clicks[0].id, id);
        EXPECT_TRUE (b.listener.clicks[0].toggleState);
        EXPECT_EQ (b.listener.clicks[0].parameterValue, 1.0f) << id;
        EXPECT_EQ (b.processor.value (id), 1.0f);
    }

    b.listener.clicks.clear();
    b.button (3).triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return b.processor.value ("midband_limit") == 1.0f; }, 2000));
    EXPECT_TRUE (b.button (3).getToggleState());
    pumpMessages (20);
    EXPECT_TRUE (b.listener.clicks.empty());
}

// A parameter change from outside that flips a button reaches the listener like a click; one that
// leaves the toggle state as it is does not.
TEST (BandPanel, OutsideChangesThatFlipAToggleReachTheListener)
{
    BandPanel b (2);
    b.processor.set ("highband_solo", 1.0f);
    ASSERT_EQ (b.listener.clicks.size(), 1u);
    EXPECT_EQ (b.listener.clicks[0].id, "highband_solo");
    EXPECT_TRUE (b.listener.clicks[0].toggleState);

    b.processor.set ("highband_solo", 0.7f); // still on
    EXPECT_EQ (b.listener.clicks.size(), 1u);

    b.processor.set ("highband_mute", 1.0f);
    b.processor.set ("highband_solo", 0.0f);
    ASSERT_EQ (b.listener.clicks.size(), 3u);
    EXPECT_EQ (b.listener.clicks[1].id, "highband_mute");
    EXPECT_EQ (b.listener.clicks[2].id, "highband_solo");
    EXPECT_FALSE (b.listener.clicks[2].toggleState);

    b.processor.set ("highband_limit", 1.0f);
    EXPECT_TRUE (b.button (3).getToggleState());
    EXPECT_EQ (b.listener.clicks.size(), 3u);
}

TEST (BandPanel, LayoutAtTheReferenceAndDefaultSizes)
{
    BandPanel b;
    auto& panel = b.panel;
    const auto ref = [&] (const char* label, juce::Component& c) { return GuiTest::ChildRef (label, c); };

    GuiTest::expectBounds (panel, {
        { 271, 139, ref ("Input", b.knob (0)), { 6, 40, 60, 60 } },
        { 271, 139, ref ("Width", b.knob (1)), { 71, 40, 60, 60 } },
        { 271, 139, ref ("Pan", b.knob (2)), { 136, 40, 60, 60 } },
        { 271, 139, ref ("Output", b.knob (3)), { 201, 40, 60, 60 } },
        { 271, 139, "lowband_mute", { 195, 7, 19, 19 } },
        { 271, 139, "lowband_solo", { 220, 7, 19, 19 } },
        { 271, 139, "lowband_bypass", { 245, 7, 19, 19 } },
        { 271, 139, "Limit Buttons", { 133, 7, 49, 19 } },
        { 271, 139, ref ("meter", panel.meter), { 27, 9, 22, 195 } },
        { 271, 139, ref ("left bar", panel.meter.leftMeter), { 0, 0, 11, 195 } },
        { 271, 139, ref ("right bar", panel.meter.rightMeter), { 11, 0, 11, 195 } },

        { 217, 109, ref ("Input", b.knob (0)), { 5, 32, 48, 48 } },
        { 217, 109, ref ("Width", b.knob (1)), { 57, 32, 48, 48 } },
        { 217, 109, ref ("Pan", b.knob (2)), { 109, 32, 48, 48 } },
        { 217, 109, ref ("Output", b.knob (3)), { 161, 32, 48, 48 } },
        { 217, 109, "lowband_mute", { 156, 5, 15, 15 } },
        { 217, 109, "lowband_solo", { 176, 5, 15, 15 } },
        { 217, 109, "lowband_bypass", { 196, 5, 15, 15 } },
        { 217, 109, "Limit Buttons", { 106, 5, 39, 15 } },
    });

    // Turned a quarter clockwise and moved by (236, 82): a bar 195 long and 22 thick across
    // x 32..227, y 109..131, its bottom end at the left.
    panel.setSize (271, 139);
    const auto t = panel.meter.getTransform();
    const auto check = [] (juce::Point<float> p, juce::Point<float> expected)
    {
        EXPECT_NEAR (p.x, expected.x, 1e-4f);
        EXPECT_NEAR (p.y, expected.y, 1e-4f);
    };
    check (juce::Point<float> (0.0f, 0.0f).transformedBy (t), { 236.0f, 82.0f });
    check (juce::Point<float> (0.0f, 1.0f).transformedBy (t), { 235.0f, 82.0f });
    check (juce::Point<float> (1.0f, 0.0f).transformedBy (t), { 236.0f, 83.0f });
    // (JUCE's integer bounds in the parent take one row more: cos of the float quarter turn is
    // -4.4e-8, not 0, so the top edge lies a hair above 109.)
    const auto covered = [&panel] { return panel.meter.getBounds().toFloat().transformedBy (panel.meter.getTransform()); };
    const auto expectCovers = [&covered] (juce::Rectangle<float> expected)
    {
        const auto area = covered();
        EXPECT_NEAR (area.getX(), expected.getX(), 1e-3f);
        EXPECT_NEAR (area.getY(), expected.getY(), 1e-3f);
        EXPECT_NEAR (area.getRight(), expected.getRight(), 1e-3f);
        EXPECT_NEAR (area.getBottom(), expected.getBottom(), 1e-3f);
    };
    expectCovers ({ 32.0f, 109.0f, 195.0f, 22.0f });

    panel.setSize (217, 109);
    expectCovers ({ 29.0f, 86.0f, 153.0f, 18.0f });
}

TEST_F (BandPanelPaintTest, StripTitleAndMeter)
{
    const char* const titles[] = { "LOW BAND", "MID BAND", "HIGH BAND" };
    for (int band = 0; band < 3; ++band)
    {
        BandPanel b (band);
        b.panel.meter.leftMeter.setAllValues (1.0f);
        b.panel.meter.leftMeter.useTimeSlice();
        b.panel.meter.leftMeter.timerCallback();
        const auto image = GuiTest::snapshot (b.panel);

        // Title strip 35 rows high over the strip's background.
        EXPECT_TRUE (GuiTest::pixelIs (image, 268, 2, titleStrip));
        EXPECT_TRUE (GuiTest::pixelIs (image, 120, 34, titleStrip));
        EXPECT_TRUE (GuiTest::pixelIs (image, 120, 35, stripBackground));
        EXPECT_TRUE (GuiTest::pixelIs (image, 2, 137, stripBackground));

        // Title in "Robot Bold" of height 21, centred in the box of the strip's left 108 pixels.
        const juce::Font font ("Robot Bold", 21.0f, juce::Font::bold);
        const auto expected = TextInk::lineInk (font, titles[band]);
        ASSERT_LE (expected.advance, 108.0f);
        const auto ink = TextInk::lightInkBounds (image, { 0, 0, 130, 35 }, titleStrip);
        EXPECT_NEAR ((float) ink.getX(), 0.5f * (108.0f - expected.advance) + expected.outline.getX(), 1.5f) << titles[band];
        EXPECT_NEAR ((float) ink.getWidth(), expected.outline.getWidth(), 2.0f) << titles[band];
        EXPECT_NEAR ((float) ink.getHeight(), expected.outline.getHeight(), 2.0f) << titles[band];
        EXPECT_NEAR (ink.toFloat().getCentreY(), 17.5f, 2.0f) << titles[band];
        EXPECT_GT (GuiTest::countPixels (image, ink, titleText, 8), 20);

        // The meter lies across x 32..227: left channel above (y 109..120), right below; its
        // bottom segment (lit in the left channel at 0 dB) at the left end.
        EXPECT_TRUE (GuiTest::pixelIs (image, 39, 114, green, 2));
        EXPECT_TRUE (GuiTest::pixelIs (image, 39, 126, unlit, 2));
        EXPECT_TRUE (GuiTest::pixelIs (image, 220, 114, unlit, 2));
        for (auto outside : { juce::Point<int> (31, 114), juce::Point<int> (228, 125), juce::Point<int> (100, 107),
                              juce::Point<int> (100, 132) })
            EXPECT_TRUE (GuiTest::pixelIs (image, outside.x, outside.y, stripBackground));
        for (auto inside : { juce::Point<int> (32, 109), juce::Point<int> (226, 130) })
            EXPECT_FALSE (GuiTest::coloursClose (image.getPixelAt (inside.x, inside.y), stripBackground, 8));
    }
}

// Only bands 0..2 exist: another index gets no IDs and no title, and binds nothing.
TEST_F (BandPanelPaintTest, UnknownBandHasNoIdsAndNoTitle)
{
    BandPanel b (3);
    for (const auto& id : b.panel.parameterIds)
        EXPECT_TRUE (id.isEmpty());
    EXPECT_EQ (b.panel.parameterIds.size(), 8);
    const auto image = GuiTest::snapshot (b.panel);
    EXPECT_TRUE (TextInk::lightInkBounds (image, { 0, 0, 130, 35 }, titleStrip).isEmpty());

    b.processor.set ("lowband_mute", 1.0f);
    EXPECT_FALSE (b.button (0).getToggleState());
    EXPECT_TRUE (b.listener.clicks.empty());
}

// The strip takes its controls down before the base's look-and-feels, and nothing of it keeps
// listening to the parameters afterwards (the sanitizer build checks the deleted controls).
TEST (BandPanel, DestroyedStripLeavesNoListenerBehind)
{
    TestProcessor p;
    {
        KuTRESK_BandPanel_Main panel (*p->valueTreeState, nullptr, 0);
        panel.setSize (271, 139);
        p.set ("lowband_solo", 1.0f);
        EXPECT_TRUE (panel.buttons[1]->getToggleState());
    }
    for (const auto* id : { "lowband_input", "lowband_pan", "lowband_solo", "lowband_limit" })
        p.set (id, 0.0f);
    pumpMessages (20);
    EXPECT_EQ (p.value ("lowband_solo"), 0.0f);
}
