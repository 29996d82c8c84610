/*
 * Tests the input/output panel against a test processor's parameter state. The tests cover child
 * layout at two panel sizes, how the knobs and buttons are set up, two-way binding to the master
 * parameters, the painted strip, title and meter background, teardown, the meter's rotation and
 * lighting, and the knob texts and snapping. Each test builds a fresh processor and a panel bound
 * to its value tree state. Tests change parameters through the processor and pump the message loop
 * wherever an attachment must deliver the change.
 */
#include "GuiTestSupport.h"
#include "KuTRESK_InOutPanel.h"
#include "ProcessorTestSupport.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The panel's sizes in the main panel: 254 x 190 at the default editor size 943 x 272 and
// 316 x 243 at 1179 x 340.
const int defaultW = 254, defaultH = 190;
const int largeW = 316, largeH = 243;

struct InOutPanelTest : TextInk::EmbeddedFontsTest
{
    TestProcessor p;
    // Members initialise in declaration order, so the processor exists before the panel reads its
    // value tree state.
    KuTRESK_InOutPanel panel { *p->valueTreeState };

    // Index 0 is Input, 1 is Pan and 2 is Output, as the layout and binding tests expect.
    juce::Slider& knob (int i) { return *panel.sliders[i]; }
    juce::Button& limit() { return *panel.buttons[0]; }
    juce::Button& bypass() { return *panel.buttons[1]; }

    // Where the meter is drawn in the panel.
    juce::Rectangle<float> meterArea() { return panel.meter.getBounds().toFloat().transformedBy (panel.meter.getTransform()); }
};

// The two fill colours the snapshots must show: the panel body, and the darker title strip and
// meter background.
const juce::Colour panelBody (0xff3f3f3f), darkStrip (0xff1d1d1d);
// The colours of a lit meter segment and an unlit one.
const juce::Colour green (0xff71b871), unlit (0xff656565);
} // namespace

TEST_F (InOutPanelTest, ChildBoundsAtTheEditorSizes)
{
    // Each entry pairs a panel size with a child, found by reference or by name, and its expected
    // bounds. At the default size the meter's length of 199 is 1.05 × 190 = 199.5 cut to an
    // integer.
    GuiTest::expectBounds (panel, {
        { defaultW, defaultH, { "Input", knob (0) },  { 13, 71, 61, 61 } },
        { defaultW, defaultH, { "Pan", knob (1) },    { 97, 38, 61, 61 } },
        { defaultW, defaultH, { "Output", knob (2) }, { 180, 71, 61, 61 } },
        { defaultW, defaultH, "Limit Buttons",  { 147, 6, 45, 16 } },
        { defaultW, defaultH, "Bypass Buttons", { 200, 6, 45, 16 } },
        { defaultW, defaultH, { "meter", panel.meter }, { 25, 20, 25, 199 } },
        { largeW, largeH, { "Input", knob (0) },  { 16, 91, 76, 76 } },
        { largeW, largeH, { "Pan", knob (1) },    { 120, 49, 76, 76 } },
        { largeW, largeH, { "Output", knob (2) }, { 224, 91, 76, 76 } },
        { largeW, largeH, "Limit Buttons",  { 183, 8, 57, 20 } },
        { largeW, largeH, "Bypass Buttons", { 249, 8, 57, 20 } },
        // Before its transform: upright, 1.05 of the panel's height long.
        { largeW, largeH, { "meter", panel.meter }, { 32, 26, 32, 255 } },
        // The pan knob's x halves an odd knob size as an integer: 0.24 x 296 -> 71, 148 - 35.
        { 296, 200, { "Pan", knob (1) }, { 113, 40, 71, 71 } },
    });
}

TEST_F (InOutPanelTest, KnobAndButtonSetUp)
{
    EXPECT_TRUE (panel.isOpaque());
    ASSERT_EQ (panel.sliders.size(), 3);
    ASSERT_EQ (panel.buttons.size(), 2);
    EXPECT_EQ (panel.sliderAttachments.size(), 3);
    EXPECT_EQ (panel.buttonAttachments.size(), 2);

    const char* names[] = { "Input", "Pan", "Output" };
    const char* suffixes[] = { "dB", "", "dB" };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (names[i]);
        auto& k = knob (i);
        EXPECT_EQ (k.getName(), names[i]);
        EXPECT_EQ (k.getTextValueSuffix(), suffixes[i]);
        // Compares addresses, so every knob must use the panel's own look-and-feel member.
        EXPECT_EQ (&k.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.bipolarKnobLaf));
        const auto rotary = k.getRotaryParameters();
        // These are 1.3π and 2.7π radians, compared exactly as floats.
        EXPECT_EQ (rotary.startAngleRadians, 4.0840702f);
        EXPECT_EQ (rotary.endAngleRadians, 8.4823008f);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::NoTextBox);
        // A double-click returns to normalised 0.5, which the text test below shows as 0 dB or
        // Center.
        EXPECT_EQ (k.getDoubleClickReturnValue(), 0.5);
        EXPECT_TRUE (k.getVelocityModeIsSwappable());
        EXPECT_EQ (k.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff999999));
        EXPECT_EQ (k.findColour (juce::Slider::thumbColourId), juce::Colour (0xff808080));
        EXPECT_EQ (k.findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xffeeeeee));
        EXPECT_EQ (k.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffcccccc));
        EXPECT_TRUE (k.getComponentID().isEmpty());
    }

    const char* texts[] = { "Limit", "Bypass" };
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (texts[i]);
        auto& b = *panel.buttons[i];
        EXPECT_EQ (b.getButtonText(), texts[i]);
        EXPECT_EQ (&b.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.flatOutlinedButtonLaf));
        EXPECT_TRUE (b.getClickingTogglesState());
        EXPECT_TRUE (b.getComponentID().isEmpty());
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff404040));
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffffff));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff909090));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212));
    }
}

TEST_F (InOutPanelTest, KnobsAreBoundToTheMasterParameters)
{
    const char* ids[] = { "master_input", "master_pan", "master_output" };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (ids[i]);
        EXPECT_EQ (knob (i).getValue(), 0.5);

        // Knobs 0, 1 and 2 receive 0.125, 0.25 and 0.375 in turn.
        p.set (ids[i], 0.125f * (float) (i + 1));
        // The attachment updates the slider through the message loop, so messages are pumped
        // before the value is read.
        pumpMessages (5);
        EXPECT_DOUBLE_EQ (knob (i).getValue(), 0.125 * (i + 1));

        // A synchronous notification makes the attachment push 0.875 to the parameter.
        knob (i).setValue (0.875, juce::sendNotificationSync);
        pumpMessages (5);
        EXPECT_FLOAT_EQ (p.value (ids[i]), 0.875f);
    }
    // Moving the knobs must leave both toggles at 0.
    EXPECT_FLOAT_EQ (p.value ("master_limit"), 0.0f);
    EXPECT_FLOAT_EQ (p.value ("master_bypass"), 0.0f);
}

// A click toggles its button and, through the attachment, flips its parameter between 0 and 1;
// the other button and parameter stay.
TEST_F (InOutPanelTest, ClickingLimitOrBypassFlipsItsParameter)
{
    struct Case
    {
        int button;
        const char* id;
        const char* other;
    };
    // Each case names the clicked button, its parameter, and the parameter that must stay at 0.
    for (const Case c : { Case { 0, "master_limit", "master_bypass" }, Case { 1, "master_bypass", "master_limit" } })
    {
        SCOPED_TRACE (c.id);
        auto& button = *panel.buttons[c.button];
        // Four clicks check both directions twice.
        for (float expected : { 1.0f, 0.0f, 1.0f, 0.0f })
        {
            button.triggerClick();
            // Waits up to 1000 ms for the parameter to reach the expected value before the toggle
            // state is compared.
            EXPECT_TRUE (pumpUntil ([&] { return p.value (c.id) == expected; }, 1000));
            EXPECT_EQ (button.getToggleState(), expected > 0.5f);
            EXPECT_FLOAT_EQ (p.value (c.other), 0.0f);
        }
    }
}

// Host automation of the master toggles flips the buttons.
TEST_F (InOutPanelTest, ButtonsFollowTheirParameters)
{
    p.set ("master_limit", 1.0f);
    pumpMessages (5);
    EXPECT_TRUE (limit().getToggleState());
    EXPECT_FALSE (bypass().getToggleState());

    // Both changes land before a single pump, so each button must follow its own parameter even
    // when updates are batched.
    p.set ("master_bypass", 1.0f);
    p.set ("master_limit", 0.0f);
    pumpMessages (5);
    EXPECT_FALSE (limit().getToggleState());
    EXPECT_TRUE (bypass().getToggleState());
}

TEST_F (InOutPanelTest, PaintsBackgroundTitleStripAndMeterBackground)
{
    const auto body = panelBody;
    const auto strip = darkStrip;
    struct Case
    {
        int w, h;
        int stripHeight;
        juce::Rectangle<int> titleBox;
        float fontHeight;
        juce::Rectangle<int> meterBackground;
    };
    const Case cases[] = {
        { largeW, largeH, 36, { 11, 0, 153, 36 }, 20.0f, { 21, 181, 274, 62 } },
        { defaultW, defaultH, 28, { 9, 0, 123, 28 }, 16.0f, { 17, 142, 220, 48 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);
        const auto image = GuiTest::snapshot (panel);

        // Row stripHeight - 1 is still strip and row stripHeight is body, so the strip fills
        // exactly rows 0 to stripHeight - 1 across the full width.
        EXPECT_TRUE (GuiTest::pixelIs (image, 2, c.stripHeight - 1, strip));
        EXPECT_TRUE (GuiTest::pixelIs (image, 2, c.stripHeight, body));
        EXPECT_TRUE (GuiTest::pixelIs (image, c.w - 1, 0, strip));
        EXPECT_TRUE (GuiTest::pixelIs (image, c.w / 2, c.stripHeight + 2, body));

        // The meter background ends at the panel's bottom edge (181 + 62 = 243 and 142 + 48 =
        // 190). Only the left, right and top sides are checked against the body colour.
        const auto& m = c.meterBackground;
        EXPECT_TRUE (GuiTest::pixelIs (image, m.getX(), m.getY(), strip));
        EXPECT_TRUE (GuiTest::pixelIs (image, m.getRight() - 1, m.getBottom() - 1, strip));
        EXPECT_TRUE (GuiTest::pixelIs (image, m.getX() - 1, m.getBottom() - 1, body));
        EXPECT_TRUE (GuiTest::pixelIs (image, m.getRight(), m.getY(), body));
        EXPECT_TRUE (GuiTest::pixelIs (image, m.getX(), m.getY() - 1, body));

        // The title, centred in its box in the left half of the strip.
        const auto font = juce::Font ("Robot Bold", c.fontHeight, juce::Font::bold);
        // lineInk gives the text's advance width and ink outline in that font, measured
        // independently of the panel.
        const auto title = TextInk::lineInk (font, "INPUT / OUTPUT");
        // Light ink is searched for in the left half of the strip plus 10 px, against the strip
        // colour.
        const auto ink = TextInk::lightInkBounds (image, { 0, 0, c.w / 2 + 10, c.stripHeight }, strip);
        ASSERT_FALSE (ink.isEmpty());
        // The pen starts where the advance is centred in the title box; at the large size that is
        // 11 + 0.5 × (153 − advance).
        const float penX = (float) c.titleBox.getX() + 0.5f * ((float) c.titleBox.getWidth() - title.advance);
        EXPECT_NEAR ((float) ink.getX(), penX + title.outline.getX(), 1.5f);
        EXPECT_NEAR ((float) ink.getRight(), penX + title.outline.getRight(), 1.5f);
        EXPECT_NEAR ((float) ink.getHeight(), title.outline.getHeight(), 1.5f);
    }
}

// Attachments go before the controls they bind; later parameter changes reach nothing deleted.
TEST (InOutPanelLifecycle, DestroyedWhileTheProcessorLives)
{
    TestProcessor p;
    {
        // The panel lives only in this inner scope and is destroyed before any parameter changes.
        KuTRESK_InOutPanel panel (*p->valueTreeState);
        panel.setSize (largeW, largeH);
    }
    // All five parameters change after the panel is gone, and 20 pumps let any queued updates run.
    for (const char* id : { "master_input", "master_pan", "master_output", "master_limit", "master_bypass" })
        p.set (id, 1.0f);
    pumpMessages (20);
    EXPECT_FLOAT_EQ (p.value ("master_limit"), 1.0f);
}

// A quarter turn clockwise about the origin, then moved by (r(0.88 w) + r(0.1 w), r(1.05 h) -
// r(0.381 h)); the rotation is JUCE's in single precision, so cos is -4.37e-8, not 0.
TEST_F (InOutPanelTest, MeterLiesOnItsSideInTheMeterBackground)
{
    struct Case
    {
        int w, h;
        float tx, ty;
        juce::Rectangle<float> covered;
    };
    // At 316 × 243: tx = 278 + 32 = 310 and ty = 255 − 93 = 162. The upright bounds x 32..64, y
    // 26..281 map through x' = −y + tx and y' = x + ty to x 29..284, y 194..226. At the default
    // size the same mapping of 25..50 by 20..219 gives 30..229 by 152..177.
    const Case cases[] = {
        { largeW, largeH, 310.0f, 162.0f, { 29.0f, 194.0f, 255.0f, 32.0f } },
        { defaultW, defaultH, 249.0f, 127.0f, { 30.0f, 152.0f, 199.0f, 25.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);

        const auto t = panel.meter.getTransform();
        const float cosQuarter = std::cos (juce::MathConstants<float>::halfPi);
        EXPECT_EQ (t.mat00, cosQuarter);
        EXPECT_EQ (t.mat01, -1.0f);
        EXPECT_EQ (t.mat02, c.tx);
        EXPECT_EQ (t.mat10, 1.0f);
        EXPECT_EQ (t.mat11, cosQuarter);
        EXPECT_EQ (t.mat12, c.ty);

        // meterArea applies the transform to the bounds; the 1e-3 tolerance absorbs the tiny
        // cosine term multiplied by the coordinates.
        const auto area = meterArea();
        EXPECT_NEAR (area.getX(), c.covered.getX(), 1e-3f);
        EXPECT_NEAR (area.getY(), c.covered.getY(), 1e-3f);
        EXPECT_NEAR (area.getRight(), c.covered.getRight(), 1e-3f);
        EXPECT_NEAR (area.getBottom(), c.covered.getBottom(), 1e-3f);
    }
}

TEST_F (InOutPanelTest, MeterShowsTheLeftChannelAboveWithItsBottomAtTheLeft)
{
    // At this size the meter covers x 29..284 and y 194..226, as derived in the previous test.
    panel.setSize (largeW, largeH);
    // 0 dB in the left channel lights its 14 lower segments; the right channel stays dark.
    panel.meter.leftMeter.setAllValues (1.0f);
    panel.meter.leftMeter.useTimeSlice();
    // The test calls the meter's timer callback directly instead of waiting for a timer, so the
    // values set above are drawn in this snapshot.
    panel.meter.leftMeter.timerCallback();
    const auto image = GuiTest::snapshot (panel);

    // The meter lies across x 29..284, y 194..226: left channel y 194..210, right 210..226.
    EXPECT_TRUE (GuiTest::pixelIs (image, 52, 202, green, 2));
    // x = 52 is near the meter's bottom end at the left: lit for the left channel at y = 202 and
    // dark for the right channel at y = 218. x = 270 is near the top end, which stays unlit in
    // both channels.
    EXPECT_TRUE (GuiTest::pixelIs (image, 52, 218, unlit, 2));
    EXPECT_TRUE (GuiTest::pixelIs (image, 270, 202, unlit, 2));
    EXPECT_TRUE (GuiTest::pixelIs (image, 270, 218, unlit, 2));

    // Around it, the meter background.
    for (auto outside : { juce::Point<int> (26, 200), juce::Point<int> (287, 220), juce::Point<int> (150, 190),
                          juce::Point<int> (150, 229) })
        EXPECT_TRUE (GuiTest::pixelIs (image, outside.x, outside.y, darkStrip));
    // No lit segment may appear anywhere above the meter's top row, y = 194.
    EXPECT_EQ (GuiTest::countPixels (image, { 0, 0, largeW, 194 }, green, 2), 0);
}

// The knobs are the band strip's: its value texts by suffix and its centre snap.
TEST_F (InOutPanelTest, KnobsShowTheBandStripTextsAndSnapToTheCentre)
{
    // Each knob must be the panel's own slider type, which supplies the texts and snapping checked
    // below.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE (dynamic_cast<KuTRESK_InOutPanel::CustomSliderInOut*> (&knob (i)), nullptr);

    // Formats the knob's current value as the knob would display it.
    const auto text = [this] (int i) { return knob (i).getTextFromValue (knob (i).getValue()); };
    // Normalised 0.5 reads as 0 dB on the gain knobs and Center on the pan knob.
    EXPECT_EQ (text (0), "0.00dB");
    EXPECT_EQ (text (1), "Center");
    EXPECT_EQ (text (2), "0.00dB");

    // No messages are pumped here, so the knobs must already hold the new values when text() reads
    // them.
    p.set ("master_input", 0.0f);
    p.set ("master_pan", 0.0f);
    p.set ("master_output", 1.0f);
    // The gain range maps 0 to −12 dB and 1 to +12 dB; pan 0 reads Left 100 and pan 1 reads Right
    // 100.
    EXPECT_EQ (text (0), "-12.00dB");
    EXPECT_EQ (text (1), "Left 100");
    EXPECT_EQ (text (2), "+12.00dB");
    p.set ("master_pan", 1.0f);
    EXPECT_EQ (text (1), "Right 100");

    for (int i = 0; i < 3; ++i)
    {
        // Values 0.02 from the centre snap to 0.5 in both drag modes, while values 0.04 away are
        // returned unchanged.
        EXPECT_EQ (knob (i).snapValue (0.48, juce::Slider::absoluteDrag), 0.5);
        EXPECT_EQ (knob (i).snapValue (0.52, juce::Slider::velocityDrag), 0.5);
        EXPECT_EQ (knob (i).snapValue (0.46, juce::Slider::absoluteDrag), 0.46);
        EXPECT_EQ (knob (i).snapValue (0.54, juce::Slider::absoluteDrag), 0.54);
    }
}
