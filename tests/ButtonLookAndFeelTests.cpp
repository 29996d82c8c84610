// The button look-and-feels, painted headless through a juce::TextButton that draws with them.
#include "GuiTestSupport.h"
#include "KuButtonDrawing.h"
#include "KuCLAF_AB_CompareButton.h"
#include "KuCLAF_ArrowButton.h"
#include "KuCLAF_Base.h"
#include "KuCLAF_CompareCopyPasteButton.h"
#include "KuCLAF_FxFuncOnOffButton.h"
#include "KuCLAF_UndoRedoButton.h"
#include "KuCLAF_UpDownButton.h"
#include "KuTRESK_CLAF_FlatOutlinedButton.h"
#include "KuTRESK_CLAF_FxPanel_Button.h"
#include "KuTRESK_CLAF_MenuButton.h"
#include "KuTRESK_CLAF_PlusMinusButton.h"
#include "KuTRESK_FxPanel_OnOffButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using GuiTest::pixelIs;

// Background for every rendered image, so pixels a look-and-feel leaves unpainted stay fully
// transparent and can be checked.
const juce::Colour transparent (0x00000000);

// The header buttons' colours (off fill, on fill, off text, on text).
constexpr juce::uint32 headerColours[] = { 0xff323232, 0xff000000, 0xffcccccc, 0xffdddddd };

// The array order is off fill, on fill, off text, on text, mapped onto the four TextButton colour
// ids.
void setColours (juce::TextButton& button, const juce::uint32 (&colours)[4])
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (colours[0]));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (colours[1]));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (colours[2]));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (colours[3]));
}

// A text button drawn by one button look-and-feel.
struct DrawnButton
{
    // The button takes its look from the owned look-and-feel for as long as this object lives.
    DrawnButton (std::unique_ptr<juce::LookAndFeel> laf, int width, int height, const juce::String& text = {})
        : lookAndFeel (std::move (laf))
    {
        button.setLookAndFeel (lookAndFeel.get());
        button.setSize (width, height);
        button.setButtonText (text);
    }

    // Detaches the look-and-feel before the members go, so the button never refers to one that is
    // being destroyed.
    ~DrawnButton() { button.setLookAndFeel (nullptr); }

    // Images the button in its current state, so Button's own hover and down state decide what is
    // drawn.
    juce::Image paint() { return GuiTest::snapshot (button); }

    // The look-and-feel's two operations called directly, with hover and pressed as given.
    juce::Image paintDirectly (bool hovered, bool pressed)
    {
        // Calls the two drawing operations with hover and pressed given by the test, independent
        // of the button's state; the fill is picked from the toggle as TextButton does.
        return GuiTest::render (button.getWidth(), button.getHeight(), transparent, [&] (juce::Graphics& g) {
            const auto fill = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                         : juce::TextButton::buttonColourId);
            lookAndFeel->drawButtonBackground (g, button, fill, hovered, pressed);
            lookAndFeel->drawButtonText (g, button, hovered, pressed);
        });
    }

    // Declared before button, so it is destroyed after it.
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    juce::TextButton button;
};

// Creates the named look-and-feel and a button drawn by it, sized and captioned.
template <typename LookAndFeel>
std::unique_ptr<DrawnButton> drawnWith (int width, int height, const juce::String& text = {})
{
    return std::make_unique<DrawnButton> (std::make_unique<LookAndFeel>(), width, height, text);
}

//==============================================================================
// Reference drawings, written from the look of each button rather than from its code.

juce::Image reference (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    // Expected images use the same transparent background as the button images, so both compare
    // pixel for pixel.
    return GuiTest::render (width, height, transparent, paint);
}

// Bold text in the font named by fontKey, fitted on one line, centred, allowed to shrink
// horizontally to 0.3.
void caption (juce::Graphics& g, const juce::String& text, const char* fontKey, float fontHeight,
              juce::Colour colour, juce::Rectangle<int> area)
{
    g.setColour (colour);
    g.setFont (juce::Font (fontKey, fontHeight, juce::Font::bold));
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

juce::Rectangle<int> insetOf (int width, int height)
{
    // Two pixels off each side and one off top and bottom, clamped at zero: 53 x 19 gives (2, 1,
    // 49, 17), 1 x 1 gives (2, 1, 0, 0).
    return { 2, 1, juce::jmax (0, width - 4), juce::jmax (0, height - 2) };
}

::testing::AssertionResult imagesMatch (const juce::Image& actual, const juce::Image& expected, int tolerance = 0)
{
    // Differing sizes fail at once, before any pixel is read.
    if (actual.getBounds() != expected.getBounds())
        return ::testing::AssertionFailure() << "image sizes differ";

    // Counts every pixel outside the tolerance and keeps the first one's position and both colours
    // for the failure message.
    int differing = 0;
    juce::String first;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
            if (! GuiTest::coloursClose (actual.getPixelAt (x, y), expected.getPixelAt (x, y), tolerance))
            {
                if (differing++ == 0)
                    first << "(" << x << ", " << y << ") is 0x" << actual.getPixelAt (x, y).toDisplayString (true)
                          << ", expected 0x" << expected.getPixelAt (x, y).toDisplayString (true);
            }

    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first " << first;
}

// The buttons' text resolves through the default look-and-feel, as in the editor.
class ButtonLookAndFeel : public ::testing::Test
{
protected:
    // Declared first, so it exists before it becomes the default and outlives the scope that
    // restores the previous default.
    KuCLAF_Base fonts;
    // Makes the font look-and-feel the default while a test runs, so the font keys in the captions
    // resolve as in the editor.
    GuiTest::ScopedDefaultLookAndFeel asDefault { fonts };
};
} // namespace

//==============================================================================
TEST (ButtonDrawing, LightenedMovesEachChannelOneSixthTowardsWhiteTruncated)
{
    // Each channel c becomes c + (255 - c) / 6, truncated: 0x30 is 48 + 34.5 = 82.5, giving 82 or
    // 0x52; 0xdd is 221 + 5.67, giving 226 or 0xe2.
    struct Case { juce::uint32 colour, expected; };
    // The 0xff102030 row checks channels separately: 16, 32, 48 become 55, 69, 82.
    const Case cases[] = {
        { 0xff303030, 0xff525252 }, // 82.5 truncates to 82 (rounding would give 83)
        { 0xff000000, 0xff2a2a2a }, // 42.5 truncates to 42
        { 0xffffffff, 0xffffffff },
        { 0xff323232, 0xff545454 },
        { 0xffdddddd, 0xffe2e2e2 },
        { 0xff102030, 0xff374552 }, // channels apart
        { 0x80303030, 0x80525252 }, // alpha unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ (KuButtonDrawing::lightened (juce::Colour (c.colour)).getARGB(), c.expected)
            << juce::String::toHexString ((int) c.colour);
}

TEST_F (ButtonLookAndFeel, HeaderButtonBodiesTakeTheOnFillWhilePressedAndLightenWhileHovered)
{
    // The three header buttons share one body rule, checked with the same colours and states.
    const std::function<std::unique_ptr<DrawnButton>()> makers[] = {
        [] { return drawnWith<KuCLAF_CompareCopyPasteButton> (53, 19, "A > B"); },
        [] { return drawnWith<KuTRESK_CLAF_MenuButton> (83, 19, "Menu"); },
        [] { return drawnWith<KuCLAF_UndoRedoButton> (41, 19, "Undo"); },
    };
    struct StateCase { juce::Button::ButtonState state; juce::uint32 expected; };
    // Down is 0xff2a2a2a, the lightened on fill 0xff000000, because a down button is hovered too.
    const StateCase states[] = {
        { juce::Button::buttonNormal, 0xff303030 },
        { juce::Button::buttonOver, 0xff525252 },
        { juce::Button::buttonDown, 0xff2a2a2a }, // on fill 0xff000000, hovered as well while down
    };

    for (const auto& make : makers)
        for (const auto& s : states)
        {
            auto drawn = make();
            setColours (drawn->button, { 0xff303030, 0xff000000, 0xffcccccc, 0xffdddddd });
            // The toggle is on, yet normal still shows the off fill: the body depends only on the
            // button's state.
            drawn->button.setToggleState (true, juce::dontSendNotification); // the toggle plays no part
            drawn->button.setState (s.state);
            const auto image = drawn->paint();
            const auto w = drawn->button.getWidth();
            // Top-left and bottom-right corners, so the body must cover the whole button.
            EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colour (s.expected))) << drawn->button.getButtonText() << " " << s.state;
            EXPECT_TRUE (pixelIs (image, w - 1, 18, juce::Colour (s.expected))) << drawn->button.getButtonText() << " " << s.state;
        }
}

TEST_F (ButtonLookAndFeel, CompareCopyPasteCaptionIsRobotBoldInTheInsetAreaInOffTextUnlessTheMouseIsHeld)
{
    auto drawn = drawnWith<KuCLAF_CompareCopyPasteButton> (53, 19, "A > B");
    setColours (drawn->button, headerColours);

    // At rest: off fill everywhere and the caption at 0.86 of the height, 16.34, inside the inset.
    const auto expected = reference (53, 19, [] (juce::Graphics& g) {
        g.fillAll (juce::Colour (headerColours[0]));
        caption (g, "A > B", "Robot Bold", 0.86f * 19.0f, juce::Colour (headerColours[2]), insetOf (53, 19));
    });
    EXPECT_TRUE (imagesMatch (drawn->paint(), expected));

    // Drawn pressed without a mouse button held on it (as when clicked by a key): body in on
    // fill, caption still in off text.
    const auto pressed = drawn->paintDirectly (false, true);
    const juce::Rectangle<int> all (0, 0, 53, 19);
    EXPECT_GT (GuiTest::countPixels (pressed, all, juce::Colour (headerColours[2])), 10);
    // With tolerance 8 not even anti-aliased edges come near the on text colour.
    EXPECT_EQ (GuiTest::countPixels (pressed, all, juce::Colour (headerColours[3]), 8), 0);

    // A down state set from code holds no mouse button either, so the caption still uses off text.
    drawn->button.setState (juce::Button::buttonDown);
    const auto down = drawn->paint();
    EXPECT_GT (GuiTest::countPixels (down, all, juce::Colour (headerColours[2])), 10);
    EXPECT_EQ (GuiTest::countPixels (down, all, juce::Colour (headerColours[3]), 8), 0);
}

// For ">" and "<" the menu button draws a triangle in the caption's colour instead of the text.
TEST_F (ButtonLookAndFeel, MenuButtonDrawsArrowsOnWholePixelsInsteadOfTheirText)
{
    // 25 x 19: ">" is (17, 9), (7, 4), (7, 14); "<" is (7, 9), (17, 4), (17, 14).
    for (const auto* text : { ">", "<" })
    {
        auto drawn = drawnWith<KuTRESK_CLAF_MenuButton> (25, 19, text);
        setColours (drawn->button, headerColours);
        const bool right = juce::String (text) == ">";
        const auto body = juce::Colour (headerColours[0]);
        const auto arrow = juce::Colour (headerColours[2]);

        const auto image = drawn->paint();
        // The base edge lies on a pixel boundary: the pixel before it is untouched, the one after it full.
        EXPECT_TRUE (pixelIs (image, right ? 6 : 17, 9, body)) << text;
        EXPECT_TRUE (pixelIs (image, right ? 7 : 16, 9, arrow)) << text;
        // At the base's top corner the pixel is arrow within a tolerance of 160, since the sloped
        // edge covers it partly.
        EXPECT_TRUE (pixelIs (image, right ? 7 : 16, 4, arrow, 160)) << text;
        EXPECT_TRUE (pixelIs (image, right ? 7 : 16, 3, body)) << text;
        EXPECT_TRUE (pixelIs (image, right ? 7 : 16, 14, body)) << text;
        // Nothing to the tip's far side, and no caption anywhere else.
        EXPECT_TRUE (pixelIs (image, right ? 17 : 6, 9, body)) << text;
        // The reference triangle uses the whole-pixel vertices given above and must match exactly.
        const auto triangle = reference (25, 19, [&] (juce::Graphics& g) {
            g.fillAll (body);
            juce::Path path;
            path.addTriangle (right ? 17.0f : 7.0f, 9.0f, right ? 7.0f : 17.0f, 4.0f, right ? 7.0f : 17.0f, 14.0f);
            g.setColour (arrow);
            g.fillPath (path);
        });
        EXPECT_TRUE (imagesMatch (image, triangle)) << text;

        // Pressed: the arrow turns to on text over the (hovered) on fill.
        drawn->button.setState (juce::Button::buttonDown);
        const auto down = drawn->paint();
        EXPECT_TRUE (pixelIs (down, right ? 7 : 16, 9, juce::Colour (headerColours[3]))) << text;
        EXPECT_TRUE (pixelIs (down, 0, 0, KuButtonDrawing::lightened (juce::Colour (headerColours[1])))) << text;
    }

    // Any other text is a caption, not an arrow.
    auto menu = drawnWith<KuTRESK_CLAF_MenuButton> (83, 19, "Menu");
    setColours (menu->button, headerColours);
    const auto expected = reference (83, 19, [] (juce::Graphics& g) {
        g.fillAll (juce::Colour (headerColours[0]));
        caption (g, "Menu", "Robot Bold", 0.86f * 19.0f, juce::Colour (headerColours[2]), insetOf (83, 19));
    });
    EXPECT_TRUE (imagesMatch (menu->paint(), expected));
}

// Arrow buttons draw triangles with fractional vertices over a body with a one-pixel outline.
TEST_F (ButtonLookAndFeel, ArrowButtonDrawsFractionalTrianglesOverAnOutlinedBody)
{
    // The effect slot's colours (grey look): on fill, off fill, on text, off text.
    const juce::uint32 colours[] = { 0xff808080, 0xff000000, 0xff000000, 0xffaaaaaa };
    const auto outline = juce::Colour (0xff121212);

    for (const auto* text : { ">", "<" })
    {
        auto drawn = drawnWith<KuCLAF_ArrowButton> (25, 19, text);
        setColours (drawn->button, colours);
        const bool right = juce::String (text) == ">";

        // 25 x 19: the base edge at x = 6.25 (">") or 18.75 ("<") cuts a pixel column.
        const auto image = drawn->paint();
        EXPECT_TRUE (pixelIs (image, right ? 7 : 17, 9, juce::Colour (colours[2]))) << text;
        // The column at 6.25 or 18.75 is cut by the base edge, so its pixel is a blend, close to
        // neither body nor arrow.
        const auto cut = GuiTest::colourAt (image, right ? 6 : 18, 9);
        EXPECT_FALSE (GuiTest::coloursClose (cut, juce::Colour (colours[0]), 20)) << text;
        EXPECT_FALSE (GuiTest::coloursClose (cut, juce::Colour (colours[2]), 20)) << text;
        EXPECT_TRUE (pixelIs (image, right ? 5 : 19, 9, juce::Colour (colours[0]))) << text;
        // The outline covers the whole top row, 25 pixels, and the whole right column, 19.
        EXPECT_EQ (GuiTest::countPixels (image, { 0, 0, 25, 1 }, outline), 25) << text;
        EXPECT_EQ (GuiTest::countPixels (image, { 24, 0, 1, 19 }, outline), 19) << text;

        // Reference: body, a one-pixel outline rectangle, then a triangle 9.5 high with the tip on
        // the vertical centre 9.5.
        const auto expected = reference (25, 19, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colour (colours[0]));
            g.setColour (outline);
            g.drawRect (0, 0, 25, 19);
            juce::Path path;
            path.addTriangle (right ? 18.75f : 6.25f, 9.5f, right ? 6.25f : 18.75f, 4.75f,
                              right ? 6.25f : 18.75f, 14.25f);
            g.setColour (juce::Colour (colours[2]));
            g.fillPath (path);
        });
        EXPECT_TRUE (imagesMatch (image, expected)) << text;

        // Hovering changes nothing; pressing takes the on fill and on text.
        drawn->button.setState (juce::Button::buttonOver);
        EXPECT_TRUE (imagesMatch (drawn->paint(), image)) << text;
        drawn->button.setState (juce::Button::buttonDown);
        const auto down = drawn->paint();
        // Down: the body inside the outline takes index 1 and the arrow index 3.
        EXPECT_TRUE (pixelIs (down, 2, 2, juce::Colour (colours[1]))) << text;
        EXPECT_TRUE (pixelIs (down, right ? 7 : 17, 9, juce::Colour (colours[3]))) << text;
    }

    // "left" is not an arrow text: the whole 23 x 17 interior stays body.
    auto plain = drawnWith<KuCLAF_ArrowButton> (25, 19, "left");
    setColours (plain->button, colours);
    const auto image = plain->paint();
    EXPECT_EQ (GuiTest::countPixels (image, { 1, 1, 23, 17 }, juce::Colour (colours[0])), 23 * 17);
}

// The A/B button splits into two halves, the active snapshot's half in the on colours; the button
// text is never drawn.
TEST_F (ButtonLookAndFeel, AbCompareDrawsTheActiveSnapshotsHalfInTheOnColours)
{
    // The main panel's compare colours: off fill, on fill, off text, on text.
    const juce::uint32 colours[] = { 0xff323232, 0xffdddddd, 0xff8d8d8d, 0xff121212 };
    const auto offFill = juce::Colour (colours[0]), onFill = juce::Colour (colours[1]);
    const auto offText = juce::Colour (colours[2]), onText = juce::Colour (colours[3]);
    // 51 wide: the left half is 26 pixels and the right one starts at 26 and is 25 wide.
    const juce::Rectangle<int> leftHalf (0, 0, 26, 19), rightHalf (26, 0, 25, 19);

    for (const bool snapshotB : { false, true })
    {
        auto drawn = drawnWith<KuCLAF_AB_CompareButton> (51, 19, "ignored text");
        setColours (drawn->button, colours);
        // The toggle chooses the snapshot: off means A is active, on means B.
        drawn->button.setToggleState (snapshotB, juce::dontSendNotification);
        const auto image = drawn->paint();

        // 51 wide: each half 26 wide, the right one starting at 26.
        EXPECT_TRUE (pixelIs (image, 0, 0, snapshotB ? offFill : onFill)) << snapshotB;
        EXPECT_TRUE (pixelIs (image, 25, 18, snapshotB ? offFill : onFill)) << snapshotB;
        EXPECT_TRUE (pixelIs (image, 26, 0, snapshotB ? onFill : offFill)) << snapshotB;
        EXPECT_TRUE (pixelIs (image, 50, 18, snapshotB ? onFill : offFill)) << snapshotB;

        // Each letter in its half, in the text colour of its half only.
        EXPECT_GT (GuiTest::countPixels (image, leftHalf, snapshotB ? offText : onText), 5) << snapshotB;
        // Tolerance 0 here: the other half's text colour must not appear exactly.
        EXPECT_EQ (GuiTest::countPixels (image, leftHalf, snapshotB ? onText : offText), 0) << snapshotB;
        EXPECT_GT (GuiTest::countPixels (image, rightHalf, snapshotB ? onText : offText), 5) << snapshotB;
        EXPECT_EQ (GuiTest::countPixels (image, rightHalf, snapshotB ? offText : onText), 0) << snapshotB;

        // Reference: each half filled and given its letter, centred in its half; the second
        // 26-wide fill is cut off at the edge.
        const auto expected = reference (51, 19, [&] (juce::Graphics& g) {
            const auto height = 0.86f * 19.0f;
            g.setColour (snapshotB ? offFill : onFill);
            g.fillRect (0, 0, 26, 19);
            caption (g, "A", "Robot Bold", height, snapshotB ? offText : onText, { 0, 0, 26, 19 });
            g.setColour (snapshotB ? onFill : offFill);
            g.fillRect (26, 0, 26, 19);
            caption (g, "B", "Robot Bold", height, snapshotB ? onText : offText, { 26, 0, 26, 19 });
        });
        EXPECT_TRUE (imagesMatch (image, expected)) << snapshotB;

        // Hovered: both fills lightened, the letters keep their colours.
        drawn->button.setState (juce::Button::buttonOver);
        const auto hovered = drawn->paint();
        // Hovered, both halves lighten: 0x32 gives 0x54 and 0xdd gives 0xe2, as the next line
        // spells out.
        EXPECT_TRUE (pixelIs (hovered, 0, 0, KuButtonDrawing::lightened (snapshotB ? offFill : onFill))) << snapshotB;
        EXPECT_TRUE (pixelIs (hovered, 50, 0, KuButtonDrawing::lightened (snapshotB ? onFill : offFill))) << snapshotB;
        EXPECT_TRUE (pixelIs (hovered, 0, 0, juce::Colour (snapshotB ? 0xff545454 : 0xffe2e2e2))) << snapshotB;
        EXPECT_GT (GuiTest::countPixels (hovered, leftHalf, snapshotB ? offText : onText), 5) << snapshotB;
        EXPECT_GT (GuiTest::countPixels (hovered, rightHalf, snapshotB ? onText : offText), 5) << snapshotB;
    }
}

// The plus/minus button outlines the selected half and draws its sign in on text, the other in off
// text.
TEST_F (ButtonLookAndFeel, PlusMinusOutlinesTheSelectedPartAndColoursItsSign)
{
    // The effect slot's colours: off fill, on fill (the outline), off text, on text.
    const juce::uint32 colours[] = { 0xff121212, 0xffcccccc, 0xff585858, 0xffdddddd };
    // The body is 0xff020202 whatever fill is set, and the on fill serves as the outline.
    const auto background = juce::Colour (0xff020202), outline = juce::Colour (colours[1]);
    const auto offText = juce::Colour (colours[2]), onText = juce::Colour (colours[3]);

    for (const bool minus : { false, true })
    {
        auto drawn = drawnWith<KuTRESK_CLAF_PlusMinusButton> (41, 19);
        setColours (drawn->button, colours);
        drawn->button.setToggleState (minus, juce::dontSendNotification);
        const auto image = drawn->paint();

        // 41 wide: L = 20, R = 21. "+" is outlined at (1, 1, 19, 17), "-" at (21, 1, 19, 17).
        const int left = minus ? 21 : 1, right = minus ? 39 : 19;
        EXPECT_EQ (GuiTest::countPixels (image, { left, 1, 1, 17 }, outline), 17) << minus;
        EXPECT_EQ (GuiTest::countPixels (image, { right, 1, 1, 17 }, outline), 17) << minus;
        EXPECT_EQ (GuiTest::countPixels (image, { left, 1, 19, 1 }, outline), 19) << minus;
        EXPECT_EQ (GuiTest::countPixels (image, { left, 17, 19, 1 }, outline), 19) << minus;
        // A 19 x 17 one-pixel outline has 2 * 19 + 2 * 15 = 68 pixels, the same as 2 * 17 + 2 *
        // 17, so nothing else is in the outline colour.
        EXPECT_EQ (GuiTest::countPixels (image, { 0, 0, 41, 19 }, outline), 2 * 17 + 2 * 17) << minus;
        // On the middle row: the left edge, the gap between the halves, and the unselected part's
        // would-be edges all show body.
        for (const int x : { 0, minus ? 20 : 40, minus ? 1 : 21, minus ? 19 : 39 })
            EXPECT_TRUE (pixelIs (image, x, 9, background)) << minus << " x " << x;
        EXPECT_TRUE (pixelIs (image, 0, 0, background));

        // The selected sign in on text, the other in off text.
        const juce::Rectangle<int> plusPart (2, 2, 17, 15), minusPart (22, 2, 17, 15);
        EXPECT_GT (GuiTest::countPixels (image, minus ? minusPart : plusPart, onText), 2) << minus;
        EXPECT_GT (GuiTest::countPixels (image, minus ? plusPart : minusPart, offText), 2) << minus;
        // Tolerance 8: no part of the unselected sign comes near on text.
        EXPECT_EQ (GuiTest::countPixels (image, minus ? plusPart : minusPart, onText, 8), 0) << minus;

        // Reference captions use 21-wide areas overlapping at x = 20, and 17-pixel medium text.
        const auto expected = reference (41, 19, [&] (juce::Graphics& g) {
            g.fillAll (background);
            g.setColour (outline);
            g.drawRect (left, 1, 19, 17);
            caption (g, "+", "Robot Medium", 17.0f, minus ? offText : onText, { 0, 0, 21, 19 });  // trunc (17.1)
            caption (g, "-", "Robot Medium", 17.0f, minus ? onText : offText, { 20, 0, 21, 19 }); // trunc (17.86)
        });
        EXPECT_TRUE (imagesMatch (image, expected)) << minus;
    }
}

//==============================================================================
namespace
{
// The undo/redo icon built from its outline's points, independently of the stored byte block.
juce::Path iconFromPoints()
{
    // Non-zero winding so the single closed outline fills solid.
    juce::Path p;
    p.setUsingNonZeroWinding (true);
    p.startNewSubPath (477.694f, 262.331f);
    p.cubicTo (450.839f, 157.565f, 355.775f, 80.137f, 242.645f, 80.137f);
    p.cubicTo (108.637f, 80.137f, 0.0f, 188.766f, 0.0f, 322.782f);
    p.lineTo (117.984f, 313.862f);
    p.cubicTo (115.758f, 262.677f, 155.089f, 200.346f, 175.863f, 190.693f);
    p.cubicTo (147.670f, 186.991f, 115.759f, 188.579f, 115.759f, 188.579f);
    p.cubicTo (137.235f, 180.233f, 160.840f, 175.611f, 185.622f, 175.611f);
    p.cubicTo (276.259f, 175.611f, 351.203f, 237.386f, 363.355f, 317.636f);
    p.lineTo (305.718f, 342.813f);
    p.lineTo (471.928f, 431.861f);
    p.lineTo (512.000f, 244.861f);
    p.lineTo (477.694f, 262.331f);
    p.closeSubPath();
    return p;
}

// Margins are the larger of 2 and a tenth of the width, or 0.12 of the height, truncated: 41 x 19
// gives (4, 2, 33, 15), 4 x 4 gives (2, 2, 0, 0).
juce::Rectangle<int> iconArea (int w, int h)
{
    const int mx = juce::jmax (2, (int) (0.1 * w)), my = juce::jmax (2, (int) (0.12 * h));
    return { mx, my, juce::jmax (0, w - 2 * mx), juce::jmax (0, h - 2 * my) };
}

// The mirror comes first, then the fit, so the flipped path is rescaled and centred in the same
// area rather than landing outside it.
juce::Path fittedIcon (bool mirrored, int w, int h)
{
    auto icon = iconFromPoints();
    if (mirrored)
        icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    // Fits with proportions kept, centred in the margins.
    icon.applyTransform (icon.getTransformToScaleToFit (iconArea (w, h).toFloat(), true, juce::Justification::centred));
    return icon;
}

// The icon's pixels are white on a black body: the red channel is its coverage.
struct Mass
{
    // Total coverage and the coverage-weighted x and y, which become the centre once divided.
    double amount = 0, x = 0, y = 0;
};

Mass centreOfMass (const juce::Image& image)
{
    Mass m;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // With a black body and a white icon, red alone measures how much of the pixel the
            // icon covers.
            const auto coverage = image.getPixelAt (x, y).getRed() / 255.0;
            m.amount += coverage;
            // Adding 0.5 weighs each pixel at its centre, so a mirrored image gives x' = width - x
            // exactly.
            m.x += coverage * (x + 0.5);
            m.y += coverage * (y + 0.5);
        }
    m.x /= m.amount;
    m.y /= m.amount;
    return m;
}

// Grows the bounds around every pixel that differs from the body by more than 2, to find where the
// icon was painted.
juce::Rectangle<int> paintedBounds (const juce::Image& image, juce::Colour body)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! GuiTest::coloursClose (image.getPixelAt (x, y), body, 2))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// Black body, white icon: the colours that make coverage readable.
const juce::uint32 iconColours[] = { 0xff000000, 0xff000000, 0xffffffff, 0xff808080 };
} // namespace

TEST_F (ButtonLookAndFeel, UndoRedoIconIsTheCurvedArrowFittedInsideTheMargins)
{
    struct Case { const char* id; int w, h; };
    // "anything" is not "undo", so it is drawn unmirrored like redo.
    const Case cases[] = { { "redo", 41, 19 }, { "undo", 41, 19 }, { "redo", 120, 80 }, { "undo", 120, 80 },
                           { "undo", 33, 16 }, { "anything", 60, 60 } };

    for (const auto& c : cases)
    {
        auto drawn = drawnWith<KuCLAF_UndoRedoButton> (c.w, c.h, "Undo");
        setColours (drawn->button, iconColours);
        drawn->button.setComponentID (c.id);
        const bool mirrored = juce::String (c.id) == "undo";
        const auto image = drawn->paint();

        const auto expected = reference (c.w, c.h, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            g.fillPath (fittedIcon (mirrored, c.w, c.h));
        });
        // Tolerance 2 allows small anti-aliasing differences between the two fills.
        EXPECT_TRUE (imagesMatch (image, expected, 2)) << c.id << " " << c.w << " x " << c.h;

        // The icon (0..512 wide, 80.137..431.861 high) keeps its proportions inside the margins.
        const auto area = iconArea (c.w, c.h).toFloat();
        // The icon spans 512 by 351.724, 431.861 - 80.137; the smaller ratio limits it, which for
        // 120 x 80 is the height: 62 / 351.724 against 96 / 512.
        const auto scale = juce::jmin (area.getWidth() / 512.0f, area.getHeight() / 351.724f);
        const auto iconBounds = juce::Rectangle<float> (512.0f * scale, 351.724f * scale).withCentre (area.getCentre());
        const auto painted = paintedBounds (image, juce::Colours::black);
        EXPECT_NEAR (painted.getX(), iconBounds.getX(), 1.0) << c.id << " " << c.w << " x " << c.h;
        EXPECT_NEAR (painted.getRight(), iconBounds.getRight(), 1.0) << c.id << " " << c.w << " x " << c.h;
        EXPECT_NEAR (painted.getY(), iconBounds.getY(), 1.0) << c.id << " " << c.w << " x " << c.h;
        EXPECT_NEAR (painted.getBottom(), iconBounds.getBottom(), 1.0) << c.id << " " << c.w << " x " << c.h;
    }

    // 120 x 80: margins 12 and 9; the icon is as high as the area and centred across it.
    const auto area = iconArea (120, 80);
    // 120 x 80: 0.1 * 120 = 12 and 0.12 * 80 = 9.6 truncated to 9, leaving 96 by 62.
    EXPECT_EQ (area, juce::Rectangle<int> (12, 9, 96, 62));
}

TEST_F (ButtonLookAndFeel, UndoIconIsTheMirrorImageOfTheRedoIcon)
{
    for (const auto size : { juce::Point<int> (41, 19), juce::Point<int> (120, 80) })
    {
        juce::Image images[2];
        for (const bool undo : { false, true })
        {
            auto drawn = drawnWith<KuCLAF_UndoRedoButton> (size.x, size.y, "Redo");
            setColours (drawn->button, iconColours);
            drawn->button.setComponentID (undo ? "undo" : "redo");
            images[undo ? 1 : 0] = drawn->paint();
        }

        const auto redo = centreOfMass (images[0]);
        const auto undo = centreOfMass (images[1]);
        // Mirroring moves the coverage, so its amount must agree to 1 percent.
        EXPECT_NEAR (undo.amount, redo.amount, 0.01 * redo.amount) << size.toString();
        // Undo's centre is redo's reflected across the width, as x maps to size.x - x.
        EXPECT_NEAR (undo.x, size.x - redo.x, 0.05) << size.toString();
        EXPECT_NEAR (undo.y, redo.y, 0.05) << size.toString();
        // The arrow head carries the weight: right of centre for redo, left for undo.
        EXPECT_GT (redo.x, 0.5 * size.x + 0.5) << size.toString();
        EXPECT_LT (undo.x, 0.5 * size.x - 0.5) << size.toString();

        // Pixel x of undo must match pixel size.x - 1 - x of redo within 3.
        int differing = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (! GuiTest::coloursClose (images[1].getPixelAt (x, y), images[0].getPixelAt (size.x - 1 - x, y), 3))
                    ++differing;
        EXPECT_EQ (differing, 0) << size.toString();
    }
}

// The icon changes colour only through the button's own down state, not through the pressed flag.
TEST_F (ButtonLookAndFeel, UndoRedoIconTurnsWhiteOnlyWhileTheButtonIsInStateDown)
{
    // A green off text, which white edges over the dark body never resemble.
    const juce::uint32 colours[] = { 0xff323232, 0xff000000, 0xff20c040, 0xffdddddd };
    const auto offText = juce::Colour (colours[2]);
    const auto white = juce::Colour (0xffffffff);
    const juce::Rectangle<int> all (0, 0, 120, 80);

    auto drawn = drawnWith<KuCLAF_UndoRedoButton> (120, 80, "Undo");
    setColours (drawn->button, colours);
    drawn->button.setComponentID ("undo");

    const auto atRest = drawn->paint();
    EXPECT_GT (GuiTest::countPixels (atRest, all, offText), 100);
    EXPECT_EQ (GuiTest::countPixels (atRest, all, white), 0);

    // Drawn as pressed while the button's own state is not down: still off text.
    const auto drawnPressed = drawn->paintDirectly (true, true);
    EXPECT_GT (GuiTest::countPixels (drawnPressed, all, offText), 100);
    EXPECT_EQ (GuiTest::countPixels (drawnPressed, all, white), 0);

    drawn->button.setState (juce::Button::buttonDown);
    const auto down = drawn->paint();
    EXPECT_GT (GuiTest::countPixels (down, all, white), 100);
    EXPECT_EQ (GuiTest::countPixels (down, all, offText), 0);
}

//==============================================================================
TEST_F (ButtonLookAndFeel, UpDownTriangleIsChosenByTheComponentName)
{
    // The effect slot's colours: on fill transparent, off fill grey.
    const juce::uint32 colours[] = { 0xff808080, 0x00000000, 0xff000000, 0xff000000 };
    const auto fill = juce::Colour (colours[0]), outline = juce::Colour (0xff121212);
    const juce::Rectangle<int> all (0, 0, 20, 20);

    struct Case { const char* name; bool up, down; };
    // Only exactly "Up" or "Down" draws a triangle; "up" in lower case and the default name draw
    // none.
    const Case cases[] = { { "Up", true, false }, { "Down", false, true }, { "Up/Down Button", false, false },
                           { "up", false, false } };

    for (const auto& c : cases)
    {
        // The text says "Up" for every case: only the name counts.
        auto drawn = drawnWith<KuCLAF_UpDownButton> (20, 20, "Up");
        setColours (drawn->button, colours);
        drawn->button.setName (c.name);
        const auto image = drawn->paint();

        // 20 x 20: "Up" is (10, 4), (4, 16), (16, 16); "Down" is (10, 16), (4, 4), (16, 4). The
        // wide base fills (5, 15) or (5, 4), where the other triangle has its narrow tip.
        EXPECT_EQ (GuiTest::colourAt (image, 5, 15) == fill, c.up) << c.name;
        EXPECT_EQ (GuiTest::colourAt (image, 5, 4) == fill, c.down) << c.name;
        // Beyond the tip, at y = 2 for up or 17 for down, nothing is painted.
        EXPECT_TRUE (pixelIs (image, 10, c.down ? 17 : 2, transparent)) << c.name;
        if (! c.up && ! c.down)
        {
            // Without a triangle the button paints nothing at rest: all 400 pixels stay
            // transparent.
            EXPECT_EQ (GuiTest::countPixels (image, all, transparent), 400) << c.name;
        }

        // Hovered: the outline is added, for any name.
        drawn->button.setState (juce::Button::buttonOver);
        const auto hovered = drawn->paint();
        // A one-pixel outline round 20 x 20 is 2 * 20 + 2 * 18 = 76 pixels, 4 * 19.
        EXPECT_EQ (GuiTest::countPixels (hovered, all, outline), 4 * 19) << c.name;
        EXPECT_EQ (GuiTest::colourAt (hovered, 5, 15) == fill, c.up) << c.name;
        if (! c.up && ! c.down)
        {
            EXPECT_EQ (GuiTest::countPixels (hovered, all, transparent), 400 - 4 * 19) << c.name;
        }

        // Pressed: the triangle takes the on fill, here transparent.
        drawn->button.setState (juce::Button::buttonDown);
        // Down, the whole interior is transparent: the triangle takes the on fill and there is no
        // body.
        EXPECT_EQ (GuiTest::countPixels (drawn->paint(), { 1, 1, 18, 18 }, transparent), 18 * 18) << c.name;
    }
}

// No body ever; an outline appears only on hover, and the text colours ignore the button's colour
// ids.
TEST_F (ButtonLookAndFeel, FlatOutlinedButtonHasNoBodyAnOutlineOnlyWhileHoveredAndFixedTextColours)
{
    // The band strip's colours, which this look ignores for its text.
    const juce::uint32 colours[] = { 0xff404040, 0xffffffff, 0xff909090, 0xff121212 };
    // The outline colour is also fixed, whatever the button's colours.
    const auto outline = juce::Colour (0xffaaaaaa);

    struct Case { const char* text; bool on; const char* shown; };
    // "On/Off Button" is drawn as ON or OFF by its toggle; other texts are shown as they are.
    const Case cases[] = { { "M", false, "M" }, { "M", true, "M" }, { "Limit", true, "Limit" },
                           { "On/Off Button", true, "ON" }, { "On/Off Button", false, "OFF" } };

    for (const auto& c : cases)
    {
        auto drawn = drawnWith<KuTRESK_CLAF_FlatOutlinedButton> (49, 19, c.text);
        setColours (drawn->button, colours);
        drawn->button.setToggleState (c.on, juce::dontSendNotification);

        const auto textOnly = reference (49, 19, [&] (juce::Graphics& g) {
            // Text is 0xffdddddd when on and 0xff5f5f5f when off, at 0.83 of the height.
            caption (g, c.shown, "Robot Medium", 0.83f * 19.0f, juce::Colour (c.on ? 0xffdddddd : 0xff5f5f5f),
                     insetOf (49, 19));
        });
        const auto atRest = drawn->paint();
        EXPECT_TRUE (imagesMatch (atRest, textOnly)) << c.text << " " << c.on;
        EXPECT_GT (GuiTest::countPixels (atRest, { 0, 0, 49, 19 }, juce::Colour (c.on ? 0xffdddddd : 0xff5f5f5f)), 0)
            << c.text << " " << c.on;

        drawn->button.setState (juce::Button::buttonOver);
        const auto withOutline = reference (49, 19, [&] (juce::Graphics& g) {
            g.setColour (outline);
            g.drawRect (0, 0, 49, 19);
            caption (g, c.shown, "Robot Medium", 0.83f * 19.0f, juce::Colour (c.on ? 0xffdddddd : 0xff5f5f5f),
                     insetOf (49, 19));
        });
        const auto hovered = drawn->paint();
        EXPECT_TRUE (imagesMatch (hovered, withOutline)) << c.text << " " << c.on;
        EXPECT_EQ (GuiTest::countPixels (hovered, { 0, 0, 49, 1 }, outline), 49) << c.text;
        // Just inside the outline stays transparent, since no body is filled.
        EXPECT_TRUE (pixelIs (hovered, 1, 1, transparent)) << c.text;
    }
}

// The effect slot's toggles with a body, an outline and a caption that depends on the text.
TEST_F (ButtonLookAndFeel, EffectSlotToggleCaptions)
{
    // Effect buttons 1 and 4 and the on/off button share these colours in the slot.
    const juce::uint32 colours[] = { 0xff121212, 0xffcccccc, 0xffbbbbbb, 0xff121212 };

    using Make = std::function<std::unique_ptr<DrawnButton> (const juce::String&)>;
    const Make fxButton = [] (const juce::String& t) { return drawnWith<KuTRESK_CLAF_FxPanel_Button> (60, 19, t); };
    const Make fxFunc = [] (const juce::String& t) { return drawnWith<KuCLAF_FxFuncOnOffButton> (60, 19, t); };
    const Make onOff = [] (const juce::String& t) { return drawnWith<KuTRESK_FxPanel_OnOffButton> (60, 19, t); };

    // shown is the caption expected (nullptr for none), fontFraction its height as a part of 19,
    // outline the outline colour that look uses.
    struct Case
    {
        const char* what;
        const Make* make;
        const char* text;
        bool on;
        const char* shown; // nullptr: no caption
        float fontFraction;
        juce::uint32 outline;
    };
    // The function button shows ON/OFF only for "pingpong" and "Sprd" for "mtap"; "---", empty and
    // "PingPong" get no caption, since the match is exact.
    const Case cases[] = {
        { "fx button 1", &fxButton, "Sync", false, "Sync", 0.85f, 0xff080808 },
        { "fx button 1", &fxButton, "Sync", true, "Sync", 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "pingpong", true, "ON", 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "pingpong", false, "OFF", 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "mtap", true, "Sprd", 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "mtap", false, "Sprd", 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "---", true, nullptr, 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "", false, nullptr, 0.85f, 0xff080808 },
        { "fx button 4", &fxFunc, "PingPong", true, nullptr, 0.85f, 0xff080808 },
        { "on/off", &onOff, "On/Off Button", true, "ON", 0.93f, 0xff121212 },
        { "on/off", &onOff, "On/Off Button", false, "OFF", 0.93f, 0xff121212 },
        { "on/off", &onOff, "Sync", true, "ON", 0.93f, 0xff121212 },
    };

    for (const auto& c : cases)
    {
        // Each case makes its own button through the stored maker, so no state carries between
        // cases.
        auto drawn = (*c.make) (c.text);
        setColours (drawn->button, colours);
        drawn->button.setToggleState (c.on, juce::dontSendNotification);

        // Reference: the fill for the toggle, an outline, then the caption in on or off text when
        // one is expected.
        const auto expected = reference (60, 19, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colour (c.on ? colours[1] : colours[0]));
            g.setColour (juce::Colour (c.outline));
            g.drawRect (0, 0, 60, 19);
            if (c.shown != nullptr)
                caption (g, c.shown, "Robot Medium", c.fontFraction * 19.0f,
                         juce::Colour (c.on ? colours[3] : colours[2]), insetOf (60, 19));
        });
        const auto image = drawn->paint();
        EXPECT_TRUE (imagesMatch (image, expected)) << c.what << " \"" << c.text << "\" " << c.on;

        // Hover and press leave these toggles as they are.
        drawn->button.setState (juce::Button::buttonDown);
        EXPECT_TRUE (imagesMatch (drawn->paint(), image)) << c.what << " \"" << c.text << "\" pressed";
    }
}

// Sizes too small for the insets, margins and outlines give empty areas, never negative ones.
TEST_F (ButtonLookAndFeel, TinyButtonsDrawOnlyWhatFits)
{
    // Each size is below what the insets, margins or outlines need.
    const std::function<std::unique_ptr<DrawnButton>()> makers[] = {
        [] { return drawnWith<KuCLAF_AB_CompareButton> (1, 1); },
        [] { return drawnWith<KuCLAF_ArrowButton> (1, 1, "<"); },
        [] { return drawnWith<KuCLAF_CompareCopyPasteButton> (3, 1, "A > B"); },
        [] { return drawnWith<KuCLAF_FxFuncOnOffButton> (3, 1, "pingpong"); },
        [] { return drawnWith<KuCLAF_UpDownButton> (1, 1); },
        [] { return drawnWith<KuTRESK_CLAF_FlatOutlinedButton> (2, 1, "M"); },
        [] { return drawnWith<KuTRESK_CLAF_FxPanel_Button> (3, 1, "Sync"); },
        [] { return drawnWith<KuTRESK_CLAF_MenuButton> (1, 1, ">"); },
        [] { return drawnWith<KuTRESK_FxPanel_OnOffButton> (3, 1); },
    };
    for (const auto& make : makers)
    {
        auto drawn = make();
        setColours (drawn->button, headerColours);
        drawn->button.setState (juce::Button::buttonDown);
        const auto image = drawn->paint();
        // Each still paints an image of exactly its own bounds.
        EXPECT_EQ (image.getBounds(), drawn->button.getLocalBounds()) << drawn->button.getButtonText();
    }

    // Undo/redo 4 x 4: margins 2 leave an empty icon area, so only the body is drawn.
    auto undo = drawnWith<KuCLAF_UndoRedoButton> (4, 4, "Undo");
    setColours (undo->button, iconColours);
    undo->button.setComponentID ("undo");
    EXPECT_EQ (GuiTest::countPixels (undo->paint(), { 0, 0, 4, 4 }, juce::Colours::black), 16);

    // Plus/minus 2 x 2: the selected part is too small for an outline.
    auto plusMinus = drawnWith<KuTRESK_CLAF_PlusMinusButton> (2, 2);
    setColours (plusMinus->button, { 0xff121212, 0xffcccccc, 0xff585858, 0xffdddddd });
    // Within tolerance 16 no pixel comes near the outline colour.
    EXPECT_EQ (GuiTest::countPixels (plusMinus->paint(), { 0, 0, 2, 2 }, juce::Colour (0xffcccccc), 16), 0);
}

// The header caption follows a mouse button held on the button, which only a window receives.
TEST (HeaderCaptionDisplayTest, CaptionTakesTheOnTextWhileAMouseButtonIsHeldOnTheButton)
{
    KUTRESK_REQUIRE_DISPLAY();

    KuCLAF_Base fonts;
    GuiTest::ScopedDefaultLookAndFeel asDefault (fonts);
    // Green off text and red on text, which no anti-aliased edge of the other resembles.
    const juce::uint32 colours[] = { 0xff323232, 0xff000000, 0xff20c040, 0xffff2020 };
    const juce::Rectangle<int> all (0, 0, 83, 19);

    // The two header buttons whose caption follows a held mouse button.
    for (const auto& make : { std::function<std::unique_ptr<DrawnButton>()> (
                                  [] { return drawnWith<KuCLAF_CompareCopyPasteButton> (83, 19, "A > B"); }),
                              std::function<std::unique_ptr<DrawnButton>()> (
                                  [] { return drawnWith<KuTRESK_CLAF_MenuButton> (83, 19, "Menu"); }) })
    {
        auto drawn = make();
        auto& button = drawn->button;
        setColours (button, colours);
        button.setTopLeftPosition (60, 60);
        // A real window is needed, since only a peer delivers mouse events that set the held
        // state.
        button.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        button.setVisible (true);
        auto* peer = button.getPeer();
        ASSERT_NE (peer, nullptr);
        // Waits until the button is showing before any event is sent.
        ASSERT_TRUE (pumpUntil ([&] { return button.isShowing(); }));

        // Sends a mouse event through the peer at (40, 9), over the button, with the given buttons
        // held.
        const auto send = [&] (juce::ModifierKeys buttons) {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 40.0f, 9.0f }, buttons,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };
        // A move without buttons puts the mouse over the button first; then the left button goes
        // down on it.
        send ({});
        send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        ASSERT_TRUE (button.isMouseButtonDown());

        // While held the caption is in on text and no pixel comes within 16 of off text.
        const auto held = GuiTest::snapshot (button);
        EXPECT_GT (GuiTest::countPixels (held, all, juce::Colour (colours[3])), 10) << button.getButtonText();
        EXPECT_EQ (GuiTest::countPixels (held, all, juce::Colour (colours[2]), 16), 0) << button.getButtonText();

        // After release the caption is back in off text.
        send ({});
        EXPECT_FALSE (button.isMouseButtonDown());
        const auto released = GuiTest::snapshot (button);
        EXPECT_GT (GuiTest::countPixels (released, all, juce::Colour (colours[2])), 10) << button.getButtonText();
        EXPECT_EQ (GuiTest::countPixels (released, all, juce::Colour (colours[3]), 16), 0) << button.getButtonText();

        // Taken off the desktop before the next button is made.
        button.removeFromDesktop();
    }
}
