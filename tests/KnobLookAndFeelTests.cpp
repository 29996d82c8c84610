#include "GuiTestSupport.h"
#include "KuCLAF_CrossFreqKnob.h"
#include "KuTRESK_CLAF_BipolarKnob.h"
#include "KuTRESK_CLAF_FxPanel_UnipolarKnob.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The panels' knob colours (band strip and input/output panel; the crossover panel sets the same).
const juce::Colour trackColour (0xff999999);
const juce::Colour capColour (0xff808080);
const juce::Colour pointerColour (0xffeeeeee);
const juce::Colour nameColour (0xffcccccc);

// The effect slot panel's: its cap takes the effect's colour.
const juce::Colour effectColour (0xff3c7dc3);
const juce::Colour effectTrackColour (0xff121212);
const juce::Colour effectCapColour = effectColour.brighter (0.4f);
const juce::Colour effectNameColour (0xff121212);

const juce::Colour stripBackground (0xff3f3f3f);
const juce::Colour crossoverBackground (0xff121212);

enum class Kind
{
    bipolar,   // band strip and input/output panel
    unipolar,  // effect slot
    crossFreq  // crossover panel
};

const char* nameOf (Kind kind)
{
    return kind == Kind::bipolar ? "bipolar" : kind == Kind::unipolar ? "unipolar" : "crossover";
}

std::unique_ptr<juce::LookAndFeel> makeLookAndFeel (Kind kind)
{
    switch (kind)
    {
        case Kind::bipolar:   return std::make_unique<KuTRESK_CLAF_BipolarKnob>();
        case Kind::unipolar:  return std::make_unique<KuTRESK_CLAF_FxPanel_UnipolarKnob>();
        case Kind::crossFreq: return std::make_unique<KuCLAF_CrossFreqKnob>();
    }
    return {};
}

// A knob as its panel sets it up, on the panel's background.
struct Knob : juce::Component
{
    Knob (juce::LookAndFeel& knobLookAndFeel, Kind knobKind, int w, int h, const juce::String& name = "Input",
          const juce::String& suffix = "dB", double value = 0.5)
        : kind (knobKind),
          background (kind == Kind::crossFreq ? crossoverBackground
                      : kind == Kind::unipolar ? effectColour
                                               : stripBackground)
    {
        slider.setLookAndFeel (&knobLookAndFeel);
        slider.setPopupDisplayEnabled (true, false, this, 2000);
        if (kind == Kind::crossFreq)
            slider.setRotaryParameters (1.5f * pi, 2.5f * pi, false);
        else
            slider.setRotaryParameters (1.3f * pi, 2.7f * pi, false);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        slider.setDoubleClickReturnValue (true, 0.5);

        const bool isEffect = kind == Kind::unipolar;
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, isEffect ? effectTrackColour : trackColour);
        slider.setColour (juce::Slider::thumbColourId, isEffect ? effectCapColour : capColour);
        slider.setColour (juce::Slider::rotarySliderFillColourId, pointerColour);
        slider.setColour (juce::Slider::textBoxTextColourId, isEffect ? effectNameColour : nameColour);
        slider.setName (name);
        slider.setTextValueSuffix (suffix);

        // What the parameter attachment does: the normalised range, then the value.
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);

        addAndMakeVisible (slider);
        setSize (w, h);
        slider.setBounds (0, 0, w, h);
    }

    ~Knob() override { slider.setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (background); }

    const Kind kind;
    const juce::Colour background;
    juce::Slider slider;
};

// The pixel at an angle (clockwise from twelve o'clock) and a distance from the knob's centre,
// given as a fraction of the radius (0.37 of the height). Body knobs have their centre at 0.4
// of the height, the crossover knob at 0.37.
juce::Point<int> pixelAt (const Knob& knob, float angle, float radiusFraction)
{
    const auto w = (float) knob.getWidth(), h = (float) knob.getHeight();
    const float cy = (knob.kind == Kind::crossFreq ? 0.37f : 0.4f) * h;
    const float rho = radiusFraction * 0.37f * h;
    return { (int) std::floor (0.5f * w + rho * std::sin (angle)), (int) std::floor (cy - rho * std::cos (angle)) };
}

::testing::AssertionResult pixelIs (const juce::Image& image, juce::Point<int> p, juce::Colour expected,
                                    int tolerance = 2)
{
    return GuiTest::pixelIs (image, p.x, p.y, expected, tolerance);
}

bool pixelNear (const juce::Image& image, juce::Point<int> p, juce::Colour colour, int tolerance = 40)
{
    return GuiTest::coloursClose (GuiTest::colourAt (image, p.x, p.y), colour, tolerance);
}

// Where the pointer's middle lies, as a fraction of the radius, and its colour there.
float pointerMiddle (Kind kind)
{
    return kind == Kind::crossFreq ? 0.45f : 0.7f;
}

juce::Colour pointerSeen (Kind kind)
{
    // The crossover pointer ignores the slider's colours: half-transparent white at rest.
    return kind == Kind::crossFreq ? crossoverBackground.overlaidWith (juce::Colour (0x7affffff)) : pointerColour;
}

using KnobLookAndFeelTest = TextInk::EmbeddedFontsTest;
} // namespace

// At the ends of its range the pointer stands at the slider's rotary start and end angles.
TEST_F (KnobLookAndFeelTest, PointerStandsAtTheEndsOfTheTrack)
{
    struct Case
    {
        Kind kind;
        int size;
        float start, end;
    };
    const Case cases[] = {
        { Kind::bipolar,   60, 1.3f * pi, 2.7f * pi },  // band strip at the reference size
        { Kind::bipolar,   48, 1.3f * pi, 2.7f * pi },  // band strip at the default size
        { Kind::unipolar,  51, 1.3f * pi, 2.7f * pi },
        { Kind::crossFreq, 60, 1.5f * pi, 2.5f * pi },
    };

    for (const auto& c : cases)
        for (double value : { 0.0, 1.0 })
        {
            auto lookAndFeel = makeLookAndFeel (c.kind);
            Knob knob (*lookAndFeel, c.kind, c.size, c.size, "Input", "dB", value);
            const auto image = GuiTest::snapshot (knob);

            const float at = value == 0.0 ? c.start : c.end;
            const float opposite = value == 0.0 ? c.end : c.start;
            const auto where = juce::String (nameOf (c.kind)) + " " + juce::String (c.size) + ", value "
                             + juce::String (value);
            EXPECT_TRUE (pixelIs (image, pixelAt (knob, at, pointerMiddle (c.kind)), pointerSeen (c.kind)))
                << where;
            EXPECT_FALSE (pixelNear (image, pixelAt (knob, opposite, pointerMiddle (c.kind)), pointerSeen (c.kind)))
                << where;
        }
}

// The bipolar track leaves a gap under its centre marker and ends at the rotary range; the
// unipolar track reaches 0.05 pi beyond it; the crossover ring has fixed angles of its own.
TEST_F (KnobLookAndFeelTest, TrackAnglesAndCentreMarker)
{
    struct Case
    {
        Kind kind;
        float angle;     // in units of pi
        bool onTrack;
    };
    const Case cases[] = {
        { Kind::bipolar, 1.28f, false }, { Kind::bipolar, 1.32f, true },  { Kind::bipolar, 1.5f, true },
        { Kind::bipolar, 1.93f, true },  { Kind::bipolar, 1.96f, false }, { Kind::bipolar, 2.04f, false },
        { Kind::bipolar, 2.07f, true },  { Kind::bipolar, 2.68f, true },  { Kind::bipolar, 2.72f, false },
        { Kind::bipolar, 1.0f, false },
        { Kind::unipolar, 1.23f, false }, { Kind::unipolar, 1.27f, true }, { Kind::unipolar, 1.96f, true },
        { Kind::unipolar, 2.04f, true },  { Kind::unipolar, 2.73f, true }, { Kind::unipolar, 2.77f, false },
        { Kind::crossFreq, 1.38f, false }, { Kind::crossFreq, 1.42f, true }, { Kind::crossFreq, 2.0f, true },
        { Kind::crossFreq, 2.78f, true },  { Kind::crossFreq, 2.82f, false }, { Kind::crossFreq, 1.0f, false },
    };
    const int size = 200; // large enough for the thin rings to hold whole pixels

    for (const auto& c : cases)
    {
        auto lookAndFeel = makeLookAndFeel (c.kind);
        Knob knob (*lookAndFeel, c.kind, size, size);
        const auto where = juce::String (nameOf (c.kind)) + " at " + juce::String (c.angle) + " pi";

        if (c.kind == Kind::crossFreq)
        {
            // A fixed grey, 0.87..1 of the radius, whatever the slider's colours.
            const auto p = pixelAt (knob, c.angle * pi, 0.935f);
            const auto expected = c.onTrack ? juce::Colour (0xff808080) : knob.background;
            EXPECT_TRUE (pixelIs (GuiTest::snapshot (knob), p, expected, 4)) << where;
            continue;
        }

        // The body's shadow falls across the track's lower right end, so the track is found as
        // what changes with the slider's outline colour.
        const auto withTrack = GuiTest::snapshot (knob);
        knob.slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
        const auto withoutTrack = GuiTest::snapshot (knob);

        const auto p = pixelAt (knob, c.angle * pi, 0.965f); // middle of 0.93..1 of the radius
        const bool changed = ! GuiTest::coloursClose (GuiTest::colourAt (withTrack, p.x, p.y),
                                                      GuiTest::colourAt (withoutTrack, p.x, p.y), 30);
        EXPECT_EQ (changed, c.onTrack) << where;
        // Clear of the shadow, the left half shows the track colour itself.
        if (c.onTrack && c.angle < 2.0f)
        {
            EXPECT_TRUE (pixelIs (withTrack, p, c.kind == Kind::unipolar ? effectTrackColour : trackColour, 4)) << where;
        }
    }

    // The marker: a triangle on the top edge of the bipolar knob only, in the track's colour.
    for (auto kind : { Kind::bipolar, Kind::unipolar })
    {
        auto lookAndFeel = makeLookAndFeel (kind);
        Knob knob (*lookAndFeel, kind, size, size);
        const auto image = GuiTest::snapshot (knob);
        const auto top = juce::Point<int> (size / 2, 4);
        EXPECT_TRUE (pixelIs (image, top, kind == Kind::bipolar ? trackColour : knob.background)) << nameOf (kind);
    }
}

// From the centre out along nine o'clock: cap, face disc, shaded face, outer body; the shadow
// falls to the lower right.
TEST_F (KnobLookAndFeelTest, BodyLayersAndShadow)
{
    const int size = 200;
    const float h = (float) size;
    const float r = 0.37f * h;
    const juce::Point<float> centre (0.5f * h, 0.4f * h);

    // The face's radial gradient is measured from the component's origin, not the face's corner.
    const float faceSide = 0.96f * 0.84f * 2.0f * r;
    const juce::ColourGradient faceGradient (juce::Colour (0xb34d4d4d), 0.5f * faceSide, 0.5f * faceSide,
                                             juce::Colour (0xb3212121), 0.5f * faceSide, faceSide, true);
    const auto shadeAt = [&] (juce::Point<int> p)
    {
        const auto distance = juce::Point<float> ((float) p.x + 0.5f, (float) p.y + 0.5f)
                                  .getDistanceFrom ({ 0.5f * faceSide, 0.5f * faceSide });
        return juce::Colour (0xff171717).overlaidWith (faceGradient.getColourAtPosition (distance / (0.5f * faceSide)));
    };

    for (auto kind : { Kind::bipolar, Kind::unipolar })
    {
        auto lookAndFeel = makeLookAndFeel (kind);
        Knob knob (*lookAndFeel, kind, size, size, "Input", "dB", 0.5);
        const auto image = GuiTest::snapshot (knob);
        const auto cap = kind == Kind::bipolar ? capColour : effectCapColour;
        const auto left = 1.5f * pi;

        EXPECT_TRUE (pixelIs (image, centre.toInt(), cap, 0)) << nameOf (kind);
        EXPECT_TRUE (pixelIs (image, pixelAt (knob, left, 0.3f), cap, 0)) << nameOf (kind);
        EXPECT_TRUE (pixelIs (image, pixelAt (knob, left, 0.64f), juce::Colour (0xff2a2a2a), 0)) << nameOf (kind);
        const auto face = pixelAt (knob, left, 0.75f);
        EXPECT_TRUE (pixelIs (image, face, shadeAt (face), 2)) << nameOf (kind);
        EXPECT_TRUE (pixelIs (image, pixelAt (knob, left, 0.823f), juce::Colour (0xff070707), 1)) << nameOf (kind);

        // Between body and track: shadowed at the lower right, clear at the upper left.
        const auto shadowed = knob.background.overlaidWith (juce::Colour (0x7f000000));
        EXPECT_TRUE (pixelIs (image, pixelAt (knob, 0.8f * pi, 0.88f), shadowed, 2)) << nameOf (kind);
        EXPECT_TRUE (pixelIs (image, pixelAt (knob, 1.8f * pi, 0.88f), knob.background, 0)) << nameOf (kind);
    }
}

// The name under the knob, and the end labels of the bipolar knob: "L"/"R" on the pan knob
// whatever its suffix, none on another knob in hertz, "-"/"+" on every other one.
TEST_F (KnobLookAndFeelTest, NameAndEndLabels)
{
    enum class Ends { none, leftRight, minusPlus };
    struct Case
    {
        Kind kind;
        int size;
        const char* name;
        const char* suffix;
        Ends ends;
    };
    const Case cases[] = {
        { Kind::bipolar,  60, "Pan",    "",   Ends::leftRight },
        { Kind::bipolar,  60, "Pan",    "Hz", Ends::leftRight },
        { Kind::bipolar,  60, "Input",  "dB", Ends::minusPlus },
        { Kind::bipolar,  76, "Output", "dB", Ends::minusPlus },  // input/output panel
        { Kind::bipolar,  60, "Width",  "%",  Ends::minusPlus },
        { Kind::bipolar,  60, "Freq",   "Hz", Ends::none },
        { Kind::bipolar,  60, "Freq",   "hz", Ends::minusPlus },
        { Kind::unipolar, 51, "Pan",    "",   Ends::none },
        { Kind::unipolar, 51, "Time",   "",   Ends::none },
    };

    for (const auto& c : cases)
    {
        auto lookAndFeel = makeLookAndFeel (c.kind);
        Knob knob (*lookAndFeel, c.kind, c.size, c.size, c.name, c.suffix, 0.5);
        // The effect knob's texts are dark on its panel's colour: painted white here to find their ink.
        if (c.kind == Kind::unipolar)
            knob.slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        const auto image = GuiTest::snapshot (knob);
        const int W = c.size, H = c.size;
        const auto where = juce::String (nameOf (c.kind)) + " \"" + c.name + "\" suffix \"" + c.suffix + "\"";

        // The name: "Robot Medium" bold, its height a share of the name area's, centred.
        const bool bipolar = c.kind == Kind::bipolar;
        const int nameTop = (int) ((bipolar ? 0.8f : 0.79f) * (float) H);
        const int nameHeight = H - nameTop - (bipolar ? 0 : 1);
        const auto nameFont = juce::Font ("Robot Medium", (float) (int) ((bipolar ? 1.05f : 1.2f) * (float) nameHeight),
                                          juce::Font::bold);
        const auto expected = TextInk::lineInk (nameFont, c.name);
        const float penX = 0.5f * ((float) W - expected.advance);
        const auto nameInk = TextInk::lightInkBounds (image, { 0, nameTop, W, H - nameTop }, knob.background);
        EXPECT_NEAR ((float) nameInk.getX(), penX + expected.outline.getX(), 1.5f) << where;
        EXPECT_NEAR ((float) nameInk.getRight(), penX + expected.outline.getRight(), 1.5f) << where;

        // The end labels sit left and right below the track's ends, above the name area.
        const int top = (int) (0.64f * (float) H);
        const juce::Rectangle<int> leftEnd (0, top, W / 5, nameTop - top);
        const juce::Rectangle<int> rightEnd (W - W / 5, top, W / 5, nameTop - top);
        const auto leftInk = TextInk::lightInkBounds (image, leftEnd, knob.background);
        const auto rightInk = TextInk::lightInkBounds (image, rightEnd, knob.background);

        switch (c.ends)
        {
            case Ends::none:
                EXPECT_TRUE (leftInk.isEmpty()) << where;
                EXPECT_TRUE (rightInk.isEmpty()) << where;
                break;
            case Ends::leftRight:
                // "L" and "R" stand taller than wide.
                EXPECT_GT (leftInk.getHeight(), leftInk.getWidth()) << where;
                EXPECT_GT (rightInk.getHeight(), rightInk.getWidth()) << where;
                break;
            case Ends::minusPlus:
                // "-" lies flat; "+" is as wide as tall.
                EXPECT_FALSE (leftInk.isEmpty()) << where;
                EXPECT_LT (leftInk.getHeight(), leftInk.getWidth()) << where;
                EXPECT_FALSE (rightInk.isEmpty()) << where;
                EXPECT_LE (std::abs (rightInk.getHeight() - rightInk.getWidth()), 1) << where;
                break;
        }
    }
}

// Disabled, or inside a disabled panel: the crossover knob loses its pointer, the body knobs
// keep theirs.
TEST_F (KnobLookAndFeelTest, DisabledKnobs)
{
    for (auto kind : { Kind::bipolar, Kind::unipolar, Kind::crossFreq })
        for (bool disableParent : { false, true })
        {
            auto lookAndFeel = makeLookAndFeel (kind);
            Knob knob (*lookAndFeel, kind, 60, 60, "Input", "dB", 0.0);
            const auto p = pixelAt (knob, kind == Kind::crossFreq ? 1.5f * pi : 1.3f * pi, pointerMiddle (kind));
            ASSERT_TRUE (pixelIs (GuiTest::snapshot (knob), p, pointerSeen (kind))) << nameOf (kind);

            if (disableParent)
                knob.setEnabled (false);
            else
                knob.slider.setEnabled (false);
            ASSERT_FALSE (knob.slider.isEnabled());

            const auto image = GuiTest::snapshot (knob);
            const auto where = juce::String (nameOf (kind)) + (disableParent ? ", parent disabled" : ", disabled");
            if (kind == Kind::crossFreq)
            {
                for (float along : { 0.2f, 0.45f, 0.7f })
                    EXPECT_TRUE (pixelIs (image, pixelAt (knob, 1.5f * pi, along), knob.background)) << where;
            }
            else
            {
                EXPECT_TRUE (pixelIs (image, p, pointerSeen (kind))) << where;
            }
        }
}

// One instance keeps the geometry of the paint that built it until a paint of another width:
// a knob of the same width but another height is drawn with the first knob's geometry.
TEST_F (KnobLookAndFeelTest, GeometryIsRebuiltOnlyWhenTheWidthChanges)
{
    const auto shows = [] (const juce::Image& image, int x, int y, juce::Colour colour)
    { return GuiTest::coloursClose (GuiTest::colourAt (image, x, y), colour, 2); };

    for (auto kind : { Kind::bipolar, Kind::unipolar })
    {
        auto lookAndFeel = makeLookAndFeel (kind);
        const auto cap = kind == Kind::bipolar ? capColour : effectCapColour;
        Knob square (*lookAndFeel, kind, 60, 60);
        Knob tall (*lookAndFeel, kind, 60, 100);
        Knob wide (*lookAndFeel, kind, 70, 100);

        // The points that tell the geometries apart: the 60 x 60 build has its centre at (30, 24)
        // and its cap reaches (30, 14); a 100-high build centres at y = 40, its cap covers
        // (x, 50) and its pointer, up at mid-range, crosses y = 14 at the centre's x.
        const auto squareBuild = [&] (const juce::Image& image)
        { return shows (image, 30, 14, cap) && ! shows (image, 30, 50, cap); };
        const auto tallBuild = [&] (const juce::Image& image)
        { return shows (image, 30, 50, cap) && shows (image, 30, 14, pointerColour) && ! shows (image, 35, 14, pointerColour); };
        const auto wideBuild = [&] (const juce::Image& image)
        { return shows (image, 35, 50, cap) && shows (image, 35, 14, pointerColour) && ! shows (image, 30, 14, pointerColour); };

        EXPECT_TRUE (squareBuild (GuiTest::snapshot (square))) << nameOf (kind);
        // Same width, other height: drawn with the 60 x 60 build.
        EXPECT_TRUE (squareBuild (GuiTest::snapshot (tall))) << nameOf (kind);
        // Another width rebuilds, and so does the way back to 60.
        EXPECT_TRUE (wideBuild (GuiTest::snapshot (wide))) << nameOf (kind);
        EXPECT_TRUE (tallBuild (GuiTest::snapshot (tall))) << nameOf (kind);

        // The square knob now gets the tall build.
        EXPECT_TRUE (tallBuild (GuiTest::snapshot (square))) << nameOf (kind);

        // A fresh instance builds from the tall knob directly.
        auto fresh = makeLookAndFeel (kind);
        tall.slider.setLookAndFeel (fresh.get());
        EXPECT_TRUE (tallBuild (GuiTest::snapshot (tall))) << nameOf (kind);
        tall.slider.setLookAndFeel (lookAndFeel.get());
    }
}

// Hovering needs a real mouse source over a real window: brackets in the corners of the body
// knobs and a bright crossover pointer while the mouse is on an enabled knob.
TEST (KnobHoverDisplayTest, HoverBracketsAndBrightCrossoverPointer)
{
    KUTRESK_REQUIRE_DISPLAY();
    KuCLAF_Base fonts;
    GuiTest::ScopedDefaultLookAndFeel asDefault (fonts);

    for (auto kind : { Kind::bipolar, Kind::unipolar, Kind::crossFreq })
    {
        auto lookAndFeel = makeLookAndFeel (kind);
        const int size = 60;
        Knob knob (*lookAndFeel, kind, size, size, "Input", "dB", 0.0);
        knob.setTopLeftPosition (40, 40);
        knob.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        knob.setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] { return knob.isShowing(); })) << nameOf (kind);

        auto* peer = knob.getPeer();
        ASSERT_NE (peer, nullptr);
        // The pointer itself moves (isMouseOver reads its live position), and the window hears of it.
        const auto moveMouseTo = [&knob, peer] (juce::Point<int> local)
        {
            juce::Desktop::setMousePosition (knob.localPointToGlobal (local));
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };

        // Corner points on each bracket, and the middle of an edge, which no bracket reaches.
        const int m = (int) ((kind == Kind::bipolar ? 0.12f : 0.13f) * (float) size);
        const juce::Point<int> corners[] = { { 0, m / 2 }, { m / 2, 0 }, { size - 1, m / 2 },
                                             { m / 2, size - 1 }, { size - 1, size - 1 - m / 2 } };
        const juce::Point<int> edgeMiddle (0, size / 2);
        const auto bracket = kind == Kind::bipolar ? juce::Colour (0xff6c6c6c) : juce::Colour (0xff000000);
        const auto pointer = pixelAt (knob, 1.5f * pi, pointerMiddle (kind));
        const auto where = juce::String (nameOf (kind));

        moveMouseTo ({ -30, -30 });
        ASSERT_FALSE (knob.slider.isMouseOverOrDragging()) << where;
        const auto away = GuiTest::snapshot (knob);

        moveMouseTo ({ 30, 30 });
        ASSERT_TRUE (knob.slider.isMouseOverOrDragging()) << where;
        ASSERT_TRUE (knob.slider.isMouseOver()) << where;
        const auto over = GuiTest::snapshot (knob);

        knob.slider.setEnabled (false);
        const auto overDisabled = GuiTest::snapshot (knob);

        if (kind == Kind::crossFreq)
        {
            EXPECT_TRUE (pixelIs (away, pointer, pointerSeen (kind))) << where;
            EXPECT_TRUE (pixelIs (over, pointer, juce::Colour (0xffdddddd))) << where;
            EXPECT_TRUE (pixelIs (overDisabled, pointer, knob.background)) << where;
        }
        else
        {
            for (auto corner : corners)
            {
                EXPECT_TRUE (pixelIs (away, corner, knob.background, 0)) << where;
                EXPECT_TRUE (pixelIs (over, corner, bracket, 2)) << where << " " << corner.toString();
                EXPECT_TRUE (pixelIs (overDisabled, corner, knob.background, 0)) << where;
            }
            EXPECT_TRUE (pixelIs (over, edgeMiddle, knob.background, 0)) << where;
        }

        moveMouseTo ({ -30, -30 });
        knob.removeFromDesktop();
    }
}
