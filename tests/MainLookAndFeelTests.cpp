#include "GuiTestSupport.h"
#include "KuTRESK_CLAF_Main.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The main look-and-feel with the colours the editor gives it, installed as the default (as the
// editor does), so nameless fonts resolve to the embedded default face.
class MainLookAndFeelTest : public ::testing::Test
{
protected:
    MainLookAndFeelTest()
    {
        const std::pair<int, juce::uint32> colours[] = {
            { juce::TooltipWindow::backgroundColourId, 0xff000000 },
            { juce::TooltipWindow::outlineColourId, 0xffaaaaaa },
            { juce::TooltipWindow::textColourId, 0xffdddddd },
            { juce::AlertWindow::backgroundColourId, 0xff222222 },
            { juce::AlertWindow::textColourId, 0xcccccccc },
            { juce::AlertWindow::outlineColourId, 0xff707070 },
            { juce::TextButton::buttonOnColourId, 0xffcccccc },
            { juce::TextButton::buttonColourId, 0xff303030 },
            { juce::TextButton::textColourOnId, 0xff121212 },
            { juce::TextButton::textColourOffId, 0xff9f9f9f },
        };
        for (const auto& [id, argb] : colours)
            lookAndFeel.setColour (id, juce::Colour (argb));
    }

    KuTRESK_CLAF_Main lookAndFeel;
    GuiTest::ScopedDefaultLookAndFeel asDefault { lookAndFeel };
};

// JUCE lays an alert window out against the display it would appear on, so creating one needs
// a display; the windows are never put on the desktop.
class MainLookAndFeelAlertDisplayTest : public MainLookAndFeelTest
{
};

int pixelsUnlike (const juce::Image& image, juce::Colour colour)
{
    return image.getWidth() * image.getHeight() - GuiTest::countPixels (image, image.getBounds(), colour);
}

juce::Image buttonText (juce::LookAndFeel& lookAndFeel, juce::TextButton& button, juce::Colour background)
{
    return GuiTest::render (button.getWidth(), button.getHeight(), background, [&] (juce::Graphics& g) {
        lookAndFeel.drawButtonText (g, button, false, false);
    });
}
} // namespace

//==============================================================================
// Flat body: one fill, whatever the mouse does; on and off colours from the table, or the
// button's own colours when it has them.
TEST_F (MainLookAndFeelTest, TextButtonBodyIsOneFlatFillThatHoverAndPressDoNotChange)
{
    juce::TextButton button ("Go");
    button.setSize (40, 20);

    const auto bodyOf = [&] (bool over, bool down) {
        return GuiTest::render (40, 20, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, over, down);
        });
    };

    for (bool on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const juce::Colour expected (on ? 0xffcccccc : 0xff303030);
        for (bool over : { false, true })
            for (bool down : { false, true })
                EXPECT_EQ (pixelsUnlike (bodyOf (over, down), expected), 0)
                    << "on " << on << ", over " << over << ", down " << down;
    }

    button.setToggleState (false, juce::dontSendNotification);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2060a0));
    EXPECT_EQ (pixelsUnlike (bodyOf (true, true), juce::Colour (0xff2060a0)), 0);
}

// The text colour comes from the look-and-feel's table alone: the button's own text colours and
// its enablement change nothing.
TEST_F (MainLookAndFeelTest, ButtonTextTakesTheLookAndFeelsColoursNotTheButtons)
{
    juce::TextButton button ("HHHH");
    button.setSize (120, 30);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
    const juce::Colour background (0xff303030);

    for (bool on : { false, true })
        for (bool enabled : { true, false })
        {
            button.setToggleState (on, juce::dontSendNotification);
            button.setEnabled (enabled);
            const juce::Colour expected (on ? 0xff121212 : 0xff9f9f9f);
            const auto image = buttonText (lookAndFeel, button, background);

            EXPECT_GT (GuiTest::countPixels (image, image.getBounds(), expected), 20)
                << "on " << on << ", enabled " << enabled;
            EXPECT_EQ (GuiTest::countPixels (image, image.getBounds(), juce::Colours::red, 60), 0);
        }
}

// Font "Robot Medium" bold at round (0.8 h), centred in one line between the indents; a width
// that leaves no room between the indents draws nothing.
TEST_F (MainLookAndFeelTest, ButtonTextSizeAndIndentsFollowTheButtonSize)
{
    struct Case
    {
        int width, height, connectedEdges;
        float fontHeight;
        juce::Rectangle<int> textArea; // (leftIndent, yIndent, textWidth, h - 2 yIndent)
    };
    const Case cases[] = {
        { 100, 20, 0, 16.0f, { 7, 4, 86, 12 } },
        { 10, 20, 0, 16.0f, { 4, 4, 2, 12 } }, // indents min (10, 2 + 5 / 2) = 4
        { 60, 35, 0, 28.0f, { 10, 4, 40, 27 } },
        { 100, 20, juce::Button::ConnectedOnLeft, 16.0f, { 4, 4, 89, 12 } },
        { 40, 9, juce::Button::ConnectedOnRight, 7.0f, { 4, 3, 33, 3 } },
    };
    const juce::Colour background (0xff303030);
    const juce::Colour textColour (0xff9f9f9f);

    for (const auto& c : cases)
    {
        juce::TextButton button ("Wide Text");
        button.setSize (c.width, c.height);
        button.setConnectedEdges (c.connectedEdges);

        const auto actual = buttonText (lookAndFeel, button, background);
        const auto expected = GuiTest::render (c.width, c.height, background, [&] (juce::Graphics& g) {
            g.setColour (textColour);
            g.setFont (juce::Font ("Robot Medium", c.fontHeight, juce::Font::bold));
            g.drawFittedText ("Wide Text", c.textArea, juce::Justification::centred, 1);
        });

        EXPECT_GT (pixelsUnlike (actual, background), 0) << c.width << " x " << c.height << ": no text drawn";
        EXPECT_EQ (GuiTest::differingPixels (actual, expected), 0) << c.width << " x " << c.height;
    }

    // 8 wide: the indents of 4 on each side leave no width, so nothing at all is drawn.
    for (int height : { 20, 12 })
    {
        juce::TextButton button ("Wide Text");
        button.setSize (8, height);
        EXPECT_EQ (pixelsUnlike (buttonText (lookAndFeel, button, background), background), 0) << height;
    }
}

//==============================================================================
namespace
{
// What the alert answers to a key: the return value it finishes with, or -1 when the key does
// nothing. The window is made modal without a modal loop, as the asynchronous alerts are.
int answerToKey (juce::LookAndFeel& lookAndFeel, int numButtons, const char* b1, const char* b2, const char* b3,
                 const juce::KeyPress& key)
{
    std::unique_ptr<juce::AlertWindow> window (lookAndFeel.createAlertWindow (
        "Title", "Message", b1, b2, b3, juce::MessageBoxIconType::NoIcon, numButtons, nullptr));

    constexpr int notFinished = -100;
    constexpr int endedByTest = -2;
    int result = notFinished;
    window->enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), false);

    // Through Component, where keyPressed is public, as the window's peer calls it.
    if (! static_cast<juce::Component&> (*window).keyPressed (key))
        window->exitModalState (endedByTest);

    // Buttons post their click to the message loop; the callback follows asynchronously too.
    const bool finished = pumpUntil ([&] { return result != notFinished; }, 2000);
    EXPECT_TRUE (finished) << "the alert never finished";
    if (! finished)
    {
        window->exitModalState (endedByTest);
        pumpUntil ([&] { return result != notFinished; }, 2000);
    }
    return result == endedByTest ? -1 : result;
}
} // namespace

TEST_F (MainLookAndFeelAlertDisplayTest, AlertKeysAnswerAsTheirButtons)
{
    KUTRESK_REQUIRE_DISPLAY();

    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
    const auto letter = [] (char c) { return juce::KeyPress ((int) c, 0, 0); };

    struct Case
    {
        int numButtons;
        const char *b1, *b2, *b3;
        juce::KeyPress key;
        int answer;
    };
    const Case cases[] = {
        { 1, "OK", "", "", returnKey, 0 },
        { 1, "OK", "", "", escapeKey, 0 },
        { 1, "OK", "", "", letter ('x'), -1 },
        { 2, "OK", "Cancel", "", returnKey, 1 },
        { 2, "OK", "Cancel", "", escapeKey, 0 },
        { 2, "OK", "Cancel", "", letter ('o'), 1 },
        { 2, "OK", "Cancel", "", letter ('C'), 0 },
        { 2, "OK", "Cancel", "", letter ('x'), -1 },
        // Both start with o (either case): only the first button has the letter.
        { 2, "Ok", "other", "", letter ('o'), 1 },
        { 2, "Ok", "other", "", returnKey, 1 },
        { 2, "Ok", "other", "", escapeKey, 0 },
        { 2, "open", "Overwrite", "", letter ('O'), 1 },
        { 3, "Yes", "No", "Cancel", letter ('y'), 1 },
        { 3, "Yes", "No", "Cancel", letter ('n'), 2 },
        { 3, "Yes", "No", "Cancel", escapeKey, 0 },
        { 3, "Yes", "No", "Cancel", returnKey, -1 },
        { 3, "Yes", "No", "Cancel", letter ('c'), -1 },
        { 3, "Save", "skip", "Cancel", letter ('s'), 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (answerToKey (lookAndFeel, c.numButtons, c.b1, c.b2, c.b3, c.key), c.answer)
            << c.numButtons << " buttons \"" << c.b1 << "\", \"" << c.b2 << "\", \"" << c.b3 << "\", key "
            << c.key.getTextDescription();
}

// A repeated first letter leaves the second button with no letter key at all; button counts
// other than 1 to 3 get no buttons.
TEST_F (MainLookAndFeelAlertDisplayTest, AlertButtonsByCount)
{
    KUTRESK_REQUIRE_DISPLAY();

    for (int numButtons : { 2, 3 })
    {
        std::unique_ptr<juce::AlertWindow> window (lookAndFeel.createAlertWindow (
            {}, "Message", "Ok", "other", "Cancel", juce::MessageBoxIconType::NoIcon, numButtons, nullptr));
        ASSERT_EQ (window->getNumButtons(), numButtons);

        juce::Button* second = nullptr;
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "other")
                second = button;
        ASSERT_NE (second, nullptr);
        for (char c = 'a'; c <= 'z'; ++c)
            EXPECT_FALSE (second->isRegisteredForShortcut (juce::KeyPress ((int) c, 0, 0)))
                << numButtons << " buttons, letter " << c;
    }

    for (int numButtons : { 0, 4, -1 })
    {
        std::unique_ptr<juce::AlertWindow> window (lookAndFeel.createAlertWindow (
            "T", "M", "A", "B", "C", juce::MessageBoxIconType::QuestionIcon, numButtons, nullptr));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getNumButtons(), 0) << numButtons;
    }
}

// Flags, button height and the three fonts, which scale with the button height a derived class
// returns.
TEST_F (MainLookAndFeelTest, AlertFontsAreRobotMediumBoldScaledByTheButtonHeight)
{
    EXPECT_EQ (lookAndFeel.getAlertBoxWindowFlags(), 0x101);
    EXPECT_EQ (lookAndFeel.getAlertWindowButtonHeight(), 28);

    struct TallerButtons : KuTRESK_CLAF_Main
    {
        int getAlertWindowButtonHeight() override { return 40; }
    } taller;

    struct Case
    {
        juce::LookAndFeel* lookAndFeel;
        float title, message, text;
    };
    const Case cases[] = { { &lookAndFeel, 11.2f, 19.6f, 14.0f }, { &taller, 16.0f, 28.0f, 20.0f } };

    for (const auto& c : cases)
    {
        const std::pair<juce::Font, float> fonts[] = { { c.lookAndFeel->getAlertWindowTitleFont(), c.title },
                                                       { c.lookAndFeel->getAlertWindowMessageFont(), c.message },
                                                       { c.lookAndFeel->getAlertWindowFont(), c.text } };
        for (const auto& [font, height] : fonts)
        {
            EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
            EXPECT_TRUE (font.isBold());
            EXPECT_FLOAT_EQ (font.getHeight(), height);
        }
    }
}

//==============================================================================
namespace
{
juce::Image alertBox (juce::LookAndFeel& lookAndFeel, juce::AlertWindow& window, juce::Rectangle<int> textArea,
                      juce::TextLayout& layout)
{
    return GuiTest::render (window.getWidth(), window.getHeight(), juce::Colours::transparentBlack,
                            [&] (juce::Graphics& g) { lookAndFeel.drawAlertBox (g, window, textArea, layout); });
}

juce::TextLayout greenText (const juce::String& text)
{
    juce::AttributedString string (text);
    string.setFont (juce::Font (20.0f));
    string.setColour (juce::Colour (0xff00ff00));
    juce::TextLayout layout;
    layout.createLayout (string, 200.0f);
    return layout;
}

// Leftmost column holding a clearly green pixel, or -1.
int leftmostGreen (const juce::Image& image)
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto c = image.getPixelAt (x, y);
            if ((int) c.getGreen() > (int) c.getRed() + 100)
                return x;
        }
    return -1;
}
} // namespace

// Background, outline and the light band over the left part: (0, 0), (0.55 W, 0), (0.1 W, H), (0, H).
TEST_F (MainLookAndFeelAlertDisplayTest, AlertBoxFillOutlineAndLightBand)
{
    KUTRESK_REQUIRE_DISPLAY();

    std::unique_ptr<juce::AlertWindow> window (lookAndFeel.createAlertWindow (
        {}, {}, "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
    window->setSize (400, 200);
    juce::TextLayout layout;
    const auto image = alertBox (lookAndFeel, *window, { 20, 20, 300, 40 }, layout);

    const juce::Colour background (0xff222222), outline (0xff707070), band (0x11ffffff);
    struct Pixel
    {
        int x, y;
        juce::Colour colour;
    };
    const Pixel pixels[] = {
        { 200, 100, background },                      // right of the band at mid height (x < 130 there)
        { 120, 100, background.overlaidWith (band) },  // inside the band
        { 200, 5, background.overlaidWith (band) },    // near the top the band reaches 216
        { 225, 5, background },
        { 10, 190, background.overlaidWith (band) },   // near the bottom it reaches 40
        { 60, 190, background },
        { 399, 100, outline },
        { 200, 199, outline },
        { 0, 100, outline.overlaidWith (band) },
    };
    for (const auto& p : pixels)
        EXPECT_TRUE (GuiTest::pixelIs (image, p.x, p.y, p.colour, 1)) << p.x << ", " << p.y;
}

// Icon size min (130, H + 20), at (S / -10, S / -10); with more than two buttons or extra
// components it is limited to the text area's height + 50. With any icon the text starts 80
// pixels right of the text area's left edge; without, at it.
TEST_F (MainLookAndFeelAlertDisplayTest, AlertIconSizePlaceAndTextOffset)
{
    KUTRESK_REQUIRE_DISPLAY();

    const juce::Colour background (0xff222222);
    const auto infoFill = background.overlaidWith (juce::Colour (0x605555ff));

    struct Case
    {
        int numButtons;
        bool extraComponent;
        int textAreaHeight;
        int centre, radius; // of the info ellipse: S / -10 + S / 2 and S / 2
    };
    const Case cases[] = {
        { 2, false, 30, 52, 65 },  // S = 130 at (-13, -13)
        { 3, false, 30, 32, 40 },  // S = 80 at (-8, -8)
        { 1, true, 20, 28, 35 },   // S = 70 at (-7, -7)
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AlertWindow> window (lookAndFeel.createAlertWindow (
            {}, {}, "One", "Two", "Three", juce::MessageBoxIconType::InfoIcon, c.numButtons, nullptr));
        if (c.extraComponent)
            window->addTextBlock ("More text");
        window->setSize (500, 200);

        juce::TextLayout layout;
        const auto image = alertBox (lookAndFeel, *window, { 150, 60, 300, c.textAreaHeight }, layout);

        // Below the character: the ellipse's right edge lies where S and its place put it.
        const int y = c.centre + c.radius / 2 + 4;
        const int halfChord = (int) std::sqrt ((double) (c.radius * c.radius - (y - c.centre) * (y - c.centre)));
        const auto bandAt = [&] (int x) { return x < (int) (0.55f * 500) - (0.45f * 500) * (float) y / 200.0f; };
        const int inside = c.centre + halfChord - 2;
        const int outside = c.centre + halfChord + 2;

        const auto expectedAt = [&] (int x, juce::Colour colour) {
            return bandAt (x) ? colour.overlaidWith (juce::Colour (0x11ffffff)) : colour;
        };
        EXPECT_TRUE (GuiTest::pixelIs (image, inside, y, expectedAt (inside, infoFill), 1))
            << c.numButtons << " buttons: inside the icon";
        EXPECT_TRUE (GuiTest::pixelIs (image, outside, y, expectedAt (outside, background), 1))
            << c.numButtons << " buttons: outside the icon";
    }

    const juce::Rectangle<int> textArea (20, 140, 300, 40);

    for (auto icon : { juce::MessageBoxIconType::NoIcon, juce::MessageBoxIconType::WarningIcon,
                       juce::MessageBoxIconType::QuestionIcon })
    {
        std::unique_ptr<juce::AlertWindow> window (
            lookAndFeel.createAlertWindow ({}, {}, "OK", {}, {}, icon, 1, nullptr));
        window->setSize (400, 200);
        auto layout = greenText ("Hello");

        const int left = leftmostGreen (alertBox (lookAndFeel, *window, textArea, layout));
        const int expectedStart = textArea.getX() + (icon == juce::MessageBoxIconType::NoIcon ? 0 : 80);
        EXPECT_GE (left, expectedStart) << (int) icon;
        EXPECT_LE (left, expectedStart + 4) << (int) icon;
    }
}

//==============================================================================
namespace
{
juce::Rectangle<int> tipSize (const juce::String& text)
{
    // The tooltip layout: nameless bold font of height 13, balanced lines at most 400 wide.
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, juce::Font (13.0f, juce::Font::bold), juce::Colours::white);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    return { 0, 0, (int) (layout.getWidth() + 14.0f), (int) (layout.getHeight() + 6.0f) };
}
} // namespace

// Right of the parent's centre the tip opens to the left, 12 clear of the mouse; left of it, 24
// to the right; below the centre it opens above, else 6 below; it stays inside the parent.
TEST_F (MainLookAndFeelTest, TooltipOpensAwayFromTheParentsCentreAndStaysInside)
{
    const juce::String text ("Tooltip text");
    const auto size = tipSize (text);
    const int w = size.getWidth(), h = size.getHeight();
    ASSERT_GT (w, 20);

    const juce::Rectangle<int> parent (100, 50, 601, 401); // centre (400, 250)

    struct Case
    {
        int x, y;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { 500, 100, { 500 - (w + 12), 106, w, h } },       // right half, upper half
        { 200, 100, { 224, 106, w, h } },                  // left half
        { 200, 400, { 224, 400 - (h + 6), w, h } },        // lower half
        { 400, 250, { 424, 256, w, h } },                  // on the centre counts as left and above
        { 401, 251, { 401 - (w + 12), 251 - (h + 6), w, h } },
        { 690, 445, { 690 - (w + 12), 445 - (h + 6), w, h } },
        { 120, 60, { 144, 66, w, h } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.getTooltipBounds (text, { c.x, c.y }, parent), c.expected) << c.x << ", " << c.y;

    // Near the edges the tip is moved inside: a left-half position whose tip would cross the
    // right edge, a position above the top, and a parent smaller than the tip.
    const juce::Rectangle<int> narrow (0, 0, 2 * w, 200); // centre x = w
    EXPECT_EQ (lookAndFeel.getTooltipBounds (text, { w - 10, 20 }, narrow), juce::Rectangle<int> (w, 26, w, h));
    EXPECT_EQ (lookAndFeel.getTooltipBounds (text, { 10, -30 }, narrow), juce::Rectangle<int> (34, 0, w, h));
    const juce::Rectangle<int> tiny (10, 10, w - 8, h - 4);
    EXPECT_EQ (lookAndFeel.getTooltipBounds (text, { 12, 12 }, tiny), tiny);

    for (int x = -50; x <= 800; x += 50)
        for (int y = -50; y <= 550; y += 50)
            EXPECT_TRUE (parent.contains (lookAndFeel.getTooltipBounds (text, { x, y }, parent))) << x << ", " << y;
}

// A text longer than 400 pixels wraps into lines of balanced length.
TEST_F (MainLookAndFeelTest, LongTooltipWrapsIntoBalancedLinesAtMost400Wide)
{
    juce::String text;
    for (int i = 0; i < 12; ++i)
        text << "word" << i << " spacing ";
    text = text.trim();
    ASSERT_GT (juce::Font (13.0f, juce::Font::bold).getStringWidthFloat (text), 500.0f);

    const auto bounds = lookAndFeel.getTooltipBounds (text, { 10, 10 }, { 0, 0, 2000, 2000 });
    EXPECT_EQ (bounds, tipSize (text).withPosition (34, 16));
    EXPECT_LE (bounds.getWidth(), 414);
    // Several lines of balanced length, well short of the 400 that filling each line would give.
    EXPECT_GT (bounds.getHeight(), 2 * 13);
    EXPECT_LT (bounds.getWidth() - 14, 350);
}

// Filled in the look-and-feel's tooltip background, with no outline; text in its tooltip colour.
TEST_F (MainLookAndFeelTest, TooltipIsABlackBoxWithLightTextAndNoOutline)
{
    const auto image = GuiTest::render (120, 24, juce::Colours::red, [&] (juce::Graphics& g) {
        lookAndFeel.drawTooltip (g, "HHHH", 120, 24);
    });

    for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 0, 0 }, { 119, 0 }, { 0, 23 }, { 119, 23 },
                                                                 { 60, 0 }, { 0, 12 }, { 5, 12 } })
        EXPECT_TRUE (GuiTest::pixelIs (image, x, y, juce::Colour (0xff000000))) << x << ", " << y;

    // Grey text on black, its strongest pixels close to 0xdddddd (the small glyphs cover few
    // pixels completely) and none brighter.
    int brightest = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            EXPECT_TRUE (c.getRed() == c.getGreen() && c.getGreen() == c.getBlue()) << x << ", " << y;
            brightest = juce::jmax (brightest, (int) c.getGreen());
        }
    EXPECT_GE (brightest, 0xc0);
    EXPECT_LE (brightest, 0xdd);
}
