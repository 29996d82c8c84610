#include "GuiTestSupport.h"
#include "KuCLAF_PopupMenu.h"
#include "KuPopupMenuDrawing.h"
#include "KuTRESK_CLAF_FxPanel_FlatMenu.h"
#include "KuTRESK_CLAF_Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
const juce::Colour textColour (0x85ffffff);
const juce::Colour highlightFill (0xa01a8cff);
const juce::Colour highlightText (0xddffffff);

void setMenuColours (juce::LookAndFeel& lookAndFeel, juce::uint32 background)
{
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (background));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, textColour);
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightFill);
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, highlightText);
}

// The three menu look-and-feels with the colours their owners give them. The main one is the
// default look-and-feel, as in the editor, so nameless fonts get the embedded default face.
class PopupMenuLookAndFeelTest : public ::testing::Test
{
protected:
    PopupMenuLookAndFeelTest()
    {
        setMenuColours (popupMenu, 0xd0000000);
        setMenuColours (flatMenu, 0xaa000000);
        setMenuColours (main, 0xd0000000);
    }

    KuCLAF_PopupMenu popupMenu;
    KuTRESK_CLAF_FxPanel_FlatMenu flatMenu;
    KuTRESK_CLAF_Main main;
    GuiTest::ScopedDefaultLookAndFeel asDefault { main };

    struct Look
    {
        const char* name;
        juce::LookAndFeel& lookAndFeel;
    };
    Look looks[3] = { { "KuCLAF_PopupMenu", popupMenu },
                      { "KuTRESK_CLAF_FxPanel_FlatMenu", flatMenu },
                      { "KuTRESK_CLAF_Main", main } };
};

juce::Image row (juce::LookAndFeel& lookAndFeel, int w, int h, bool isSeparator, bool isActive, bool isHighlighted,
                 bool isTicked, bool hasSubMenu, const juce::String& text)
{
    return GuiTest::render (w, h, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                       text, {}, nullptr, nullptr);
    });
}

int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int most = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
    return most;
}

int textWidth (juce::Font font, const juce::String& text)
{
    return (int) std::ceil (font.getStringWidthFloat (text));
}
} // namespace

//==============================================================================
// Rows of a menu with a standard item height s: s for the main/preset menus, (int) (1.5 s) for
// the other two; without one, 22 (1.3 x the height-17 font). Widths come from the popup-menu
// font in use, shrunk to the row height / 1.3 where it would not fit.
TEST_F (PopupMenuLookAndFeelTest, IdealRowSizePerLookAndFeel)
{
    const juce::String text ("Load Preset");
    const auto widthAt = [&] (float fontHeight, int rowHeight) {
        return textWidth (juce::Font (17.0f).withHeight (fontHeight), text) + 2 * rowHeight;
    };

    struct Case
    {
        int look; // index into looks
        int standardHeight;
        bool isSeparator;
        int width, height;
    };
    const Case cases[] = {
        // KuCLAF_PopupMenu: 21 (the main and preset menus at 943 x 272), 31, none.
        { 0, 21, false, widthAt (21.0f / 1.3f, 21), 21 },
        { 0, 31, false, widthAt (17.0f, 31), 31 },
        { 0, 0, false, widthAt (17.0f, 22), 22 },
        { 0, 21, true, 50, 10 },
        { 0, 0, true, 50, 10 },
        // The flat menu: a 30-high effect selector's text box is 28 high, so rows are 42.
        { 1, 28, false, widthAt (17.0f, 42), 42 },
        { 1, 21, false, widthAt (17.0f, 31), 31 },
        { 1, 13, false, widthAt (19.0f / 1.3f, 19), 19 },
        { 1, 0, false, widthAt (17.0f, 22), 22 },
        { 1, 28, true, 50, 14 },
        { 1, 0, true, 50, 10 },
        // The main look: the slot menu at 943 x 272 passes 16, so its rows are 24.
        { 2, 16, false, widthAt (17.0f, 24), 24 },
        { 2, 21, false, widthAt (17.0f, 31), 31 },
        { 2, 0, false, widthAt (17.0f, 22), 22 },
        { 2, 16, true, 50, 8 },
        { 2, 0, true, 50, 10 },
    };

    for (const auto& c : cases)
    {
        int width = -1, height = -1;
        looks[c.look].lookAndFeel.getIdealPopupMenuItemSize (text, c.isSeparator, c.standardHeight, width, height);
        EXPECT_EQ (width, c.width) << looks[c.look].name << ", s = " << c.standardHeight << ", separator "
                                   << c.isSeparator;
        EXPECT_EQ (height, c.height) << looks[c.look].name << ", s = " << c.standardHeight << ", separator "
                                     << c.isSeparator;
    }
}

// JUCE's combo box passes its text box height as the standard item height of its list.
TEST_F (PopupMenuLookAndFeelTest, EffectSelectorListRowsAreOneAndAHalfTextBoxesHigh)
{
    juce::ComboBox box;
    box.setLookAndFeel (&flatMenu);
    box.setSize (100, 30);
    box.addItem ("Delay", 1);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    const auto options = flatMenu.getOptionsForComboBoxPopupMenu (box, *label);
    EXPECT_EQ (options.getStandardItemHeight(), 28);
    EXPECT_EQ (options.getMinimumWidth(), 100);

    int width = 0, height = 0;
    flatMenu.getIdealPopupMenuItemSize ("Delay", false, options.getStandardItemHeight(), width, height);
    EXPECT_EQ (height, 42);
    box.setLookAndFeel (nullptr);
}

//==============================================================================
// The main/preset menus and the main look: one line in the text colour at alpha 0x4C, at the
// row nearest 0.5 h - 0.5 (halves to even); the flat menu: two dark lines from h / 2 - 1. All
// run from x = 5 to w - 6.
TEST_F (PopupMenuLookAndFeelTest, SeparatorLinesSitAtTheirRows)
{
    const juce::Colour textLine (0x4cffffff);
    const juce::Colour upperShadow (0x33000000), lowerShadow (0x44000000);

    struct Case
    {
        int look, height;
        std::vector<std::pair<int, juce::Colour>> lines; // row, colour
    };
    const Case cases[] = {
        { 0, 10, { { 4, textLine } } }, // 4.5 goes to 4
        { 0, 12, { { 6, textLine } } }, // 5.5 goes to 6
        { 0, 11, { { 5, textLine } } },
        { 2, 10, { { 4, textLine } } },
        { 2, 12, { { 6, textLine } } },
        { 1, 10, { { 4, upperShadow }, { 5, lowerShadow } } },
        { 1, 12, { { 5, upperShadow }, { 6, lowerShadow } } },
        { 1, 11, { { 4, upperShadow }, { 5, lowerShadow } } },
    };
    const int w = 60;

    for (const auto& c : cases)
    {
        const auto image = row (looks[c.look].lookAndFeel, w, c.height, true, true, false, false, false, "ignored");
        const auto where = juce::String (looks[c.look].name) + ", height " + juce::String (c.height);

        int linePixels = 0;
        for (const auto& [y, colour] : c.lines)
        {
            EXPECT_TRUE (GuiTest::pixelIs (image, 5, y, colour, 1)) << where;
            EXPECT_TRUE (GuiTest::pixelIs (image, w - 6, y, colour, 1)) << where;
            EXPECT_EQ (GuiTest::countPixels (image, { 5, y, w - 10, 1 }, colour, 1), w - 10) << where;
            linePixels += w - 10;
        }
        // Nothing else: no text, no highlight, nothing left of x = 5 or right of w - 6.
        EXPECT_EQ (GuiTest::countPixels (image, image.getBounds(), juce::Colours::transparentBlack),
                   w * c.height - linePixels)
            << where;
    }
}

//==============================================================================
// Rounded window corners (4.0) for the main/preset and flat menus; the main look fills square.
TEST_F (PopupMenuLookAndFeelTest, MenuBackgroundCorners)
{
    for (const auto& look : looks)
    {
        const auto image = GuiTest::render (100, 60, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
            look.lookAndFeel.drawPopupMenuBackground (g, 100, 60);
        });
        const auto fill = look.lookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
        const bool rounded = &look.lookAndFeel != &main;

        EXPECT_TRUE (GuiTest::pixelIs (image, 50, 30, fill, 1)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, 50, 0, fill, 1)) << look.name;
        for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 0, 0 }, { 99, 0 }, { 0, 59 }, { 99, 59 } })
            EXPECT_TRUE (GuiTest::pixelIs (image, x, y, rounded ? juce::Colours::transparentBlack : fill, 1))
                << look.name << " at " << x << ", " << y;
    }
}

// The highlight fills the row less 1 pixel all round; the flat menu and the main look take a
// further 1 % of the inner width off each side (4 pixels for a 402-wide row).
TEST_F (PopupMenuLookAndFeelTest, HighlightInsets)
{
    const int w = 402, h = 30;
    for (const auto& look : looks)
    {
        const auto image = row (look.lookAndFeel, w, h, false, true, true, false, false, "Item");
        const int inset = &look.lookAndFeel == &popupMenu ? 0 : 4;

        // Translucent colours come back from the premultiplied image within 2 steps.
        EXPECT_TRUE (GuiTest::pixelIs (image, 1 + inset, 1, highlightFill, 2)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, w - 2 - inset, h - 2, highlightFill, 2)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, inset, 15, juce::Colours::transparentBlack)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, w - 1 - inset, 15, juce::Colours::transparentBlack)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, 200, 0, juce::Colours::transparentBlack)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, 200, h - 1, juce::Colours::transparentBlack)) << look.name;
    }
}

// An inactive row that is not ticked draws its text at opacity 0.3 (0.4 in the main look);
// ticked rows are not dimmed, and a highlight fill keeps its full strength.
TEST_F (PopupMenuLookAndFeelTest, InactiveUntickedRowsAreDimmed)
{
    const int w = 300, h = 40;
    const juce::Rectangle<int> textArea (48, 3, 200, 35); // right of the icon column

    for (const auto& look : looks)
    {
        const int dimmed = &look.lookAndFeel == &main ? 102 : 77; // 0.4 and 0.3 of 255

        struct Case
        {
            bool isActive, isTicked;
            int maxAlpha;
        };
        const Case cases[] = { { true, false, 0x85 }, { false, false, dimmed }, { false, true, 0x85 },
                               { true, true, 0x85 } };
        for (const auto& c : cases)
        {
            const auto image = row (look.lookAndFeel, w, h, false, c.isActive, false, c.isTicked, false, "MMMM");
            EXPECT_NEAR (maxAlpha (image, textArea), c.maxAlpha, 1)
                << look.name << ", active " << c.isActive << ", ticked " << c.isTicked;
            // A ticked row shows no tick mark in the icon column.
            EXPECT_EQ (maxAlpha (image, { 0, 0, 47, h }), 0) << look.name;
        }

        const auto highlighted = row (look.lookAndFeel, w, h, false, false, true, false, false, "MMMM");
        EXPECT_TRUE (GuiTest::pixelIs (highlighted, 20, 20, highlightFill, 2)) << look.name;
    }
}

//==============================================================================
// The text box: right of the icon column (rh * 5 / 4), from (int) (0.1 rh) down, less the
// arrow's width and 5 % of the row width; the text in the row font ("Robot Regular" 0.68 h for
// the main/preset menus, "Robot Medium" 0.63 h for the other two), left-aligned, one line,
// squeezed down to 1 % before it is shortened.
TEST_F (PopupMenuLookAndFeelTest, RowTextFontAndBox)
{
    struct Case
    {
        int look, w, h;
        const char* text;
        const char* fontName;
        float fontHeight;
        juce::Rectangle<int> textBox;
    };
    const juce::String longText = juce::String::repeatedString ("Squeeze ", 20);
    const Case cases[] = {
        { 0, 300, 40, "Preset One", "Robot Regular", 0.68f * 40, { 48, 3, 236, 35 } },
        { 1, 300, 40, "Delay", "Robot Medium", 0.63f * 40, { 48, 3, 236, 35 } },
        { 2, 300, 40, "Copy", "Robot Medium", 0.63f * 40, { 48, 3, 236, 35 } },
        { 0, 216, 21, "Save as...", "Robot Regular", 0.68f * 21, { 24, 1, 181, 18 } },
        { 2, 120, 24, "Initialize", "Robot Medium", 0.63f * 24, { 28, 2, 85, 20 } },
        { 1, 200, 42, longText.toRawUTF8(), "Robot Medium", 0.63f * 42, { 51, 4, 138, 36 } },
    };

    for (const auto& c : cases)
    {
        auto& lookAndFeel = looks[c.look].lookAndFeel;
        const auto actual = row (lookAndFeel, c.w, c.h, false, true, false, false, false, c.text);
        const auto expected = GuiTest::render (c.w, c.h, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
            g.setColour (textColour);
            g.setFont (juce::Font (c.fontName, c.fontHeight, juce::Font::bold));
            g.drawFittedText (c.text, c.textBox, juce::Justification::centredLeft, 1, 0.01f);
        });

        EXPECT_GT (maxAlpha (actual, actual.getBounds()), 0) << looks[c.look].name << ": no text";
        EXPECT_EQ (GuiTest::differingPixels (actual, expected), 0) << looks[c.look].name << ", " << c.w << " x " << c.h;
    }

    // Squeezed, not shortened: the long text's ink reaches into the last tenth of its box.
    const auto squeezed = row (flatMenu, 200, 42, false, true, false, false, false, longText);
    EXPECT_GT (maxAlpha (squeezed, { 51 + 138 - 14, 4, 14, 36 }), 0x40);
}

// Geometry of a row with the Part's integer rules; the arrow is as wide as (int) (0.6 x the
// popup-menu font's ascent) and sits flush with the inner rectangle's right edge.
TEST_F (PopupMenuLookAndFeelTest, RowLayoutTable)
{
    using namespace KuPopupMenuDrawing;
    struct Case
    {
        int w, h;
        bool hasSubMenu;
        const Style* style;
        juce::Rectangle<int> highlight;
        int iconWidth, arrowWidth;
        juce::Rectangle<int> textBox;
    };
    const Case cases[] = {
        { 300, 40, false, &popupMenuStyle, { 1, 1, 298, 38 }, 47, 0, { 48, 3, 236, 35 } },
        { 300, 40, false, &flatMenuStyle, { 3, 1, 294, 38 }, 47, 0, { 48, 3, 236, 35 } },
        { 300, 40, true, &mainStyle, { 3, 1, 294, 38 }, 47, 9, { 48, 3, 227, 35 } },
        { 216, 21, true, &popupMenuStyle, { 1, 1, 214, 19 }, 23, 9, { 24, 1, 172, 18 } },
        { 99, 24, false, &mainStyle, { 1, 1, 97, 22 }, 27, 0, { 28, 2, 66, 20 } },
        // Rows too narrow for the icon column leave nothing for text or arrow.
        { 20, 40, true, &flatMenuStyle, { 1, 1, 18, 38 }, 18, 0, { 19, 3, 0, 35 } },
        { 1, 1, false, &popupMenuStyle, { 1, 1, 0, 0 }, 0, 0, { 1, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = layoutRow (c.w, c.h, c.hasSubMenu, 9.7f, *c.style);
        const auto where = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_EQ (layout.inner, juce::Rectangle<int> (1, 1, juce::jmax (0, c.w - 2), juce::jmax (0, c.h - 2))) << where;
        EXPECT_EQ (layout.highlight, c.highlight) << where;
        EXPECT_EQ (layout.iconWidth, c.iconWidth) << where;
        EXPECT_EQ (layout.arrowWidth, c.arrowWidth) << where;
        EXPECT_EQ (layout.textBox, c.textBox) << where;
    }
}

// The sub-menu arrow: a right-pointing triangle of height a = 0.6 x the popup-menu font's
// ascent, its base at x = 1 + rw - (int) a, centred on 1 + rh / 2, in the row's colour.
TEST_F (PopupMenuLookAndFeelTest, SubMenuArrowFlushRight)
{
    const int w = 300, h = 40;
    const float a = 0.6f * juce::Font (17.0f).getAscent();
    const int baseX = 1 + (w - 2) - (int) a;
    const int centreY = 1 + (h - 2) / 2;

    for (const auto& look : looks)
    {
        const auto plain = row (look.lookAndFeel, w, h, false, true, false, false, true, "");
        EXPECT_TRUE (GuiTest::pixelIs (plain, baseX + 1, centreY, textColour, 2)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (plain, baseX - 1, centreY, juce::Colours::transparentBlack)) << look.name;
        EXPECT_TRUE (GuiTest::pixelIs (plain, baseX + 1, centreY - (int) a, juce::Colours::transparentBlack))
            << look.name;
        EXPECT_EQ (maxAlpha (plain, { (int) std::ceil (baseX + 0.6f * a) + 1, 0, w, h }), 0) << look.name;

        const auto highlighted = row (look.lookAndFeel, w, h, false, true, true, false, true, "");
        EXPECT_TRUE (GuiTest::pixelIs (highlighted, baseX + 1, centreY, highlightFill.overlaidWith (highlightText), 2))
            << look.name;

        // Inactive and unticked: the arrow is dimmed like the text.
        const auto inactive = row (look.lookAndFeel, w, h, false, false, false, false, true, "");
        EXPECT_NEAR (maxAlpha (inactive, inactive.getBounds()), &look.lookAndFeel == &main ? 102 : 77, 1)
            << look.name;
    }
}

//==============================================================================
// The scroll buttons: the background colour, opaque on the arrow's side and fading out toward
// the other edge, and a triangle in the text colour at alpha 0x7F.
TEST_F (PopupMenuLookAndFeelTest, ScrollArrowsFadeAwayFromTheirPoint)
{
    const int w = 100, h = 20;
    for (const auto& look : looks)
    {
        const auto background = look.lookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
        const auto triangle = background.overlaidWith (textColour.withAlpha ((juce::uint8) 0x7f));

        for (bool up : { true, false })
        {
            const auto image = GuiTest::render (w, h, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
                look.lookAndFeel.drawPopupMenuUpDownArrow (g, w, h, up);
            });
            const auto where = juce::String (look.name) + (up ? ", up" : ", down");
            const int solidY = up ? 4 : h - 5;
            const int fadedY = up ? h - 2 : 1;

            EXPECT_TRUE (GuiTest::pixelIs (image, 10, solidY, background, 1)) << where;
            EXPECT_LT ((int) GuiTest::colourAt (image, 10, fadedY).getAlpha(), background.getAlpha() / 4) << where;
            EXPECT_TRUE (GuiTest::pixelIs (image, 0, solidY, juce::Colours::transparentBlack)) << where;
            // Inside the triangle, on the opaque side of the gradient.
            EXPECT_TRUE (GuiTest::pixelIs (image, w / 2, up ? 8 : 10, triangle, 2)) << where;
            EXPECT_TRUE (GuiTest::pixelIs (image, w / 2 + 8, up ? 8 : 10, background, 1)) << where;
        }
    }
}

//==============================================================================
// The effect selector box: body in the box's own colour with a 0xff121212 outline; a down arrow
// in the box's text colour (alpha x 0.3 when disabled) right of the text box at (0, 1, W + 1 - H,
// H - 2), whose font is "Robot Bold" 0.82 H.
TEST_F (PopupMenuLookAndFeelTest, EffectSelectorBox)
{
    juce::ComboBox box ("FX Select Menu");
    box.setComponentID ("fxmenu");
    box.setLookAndFeel (&flatMenu);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff757575));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xe6121212));

    juce::Component parent;
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 100, 30);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getName(), "");
    EXPECT_EQ (label->getText(), "");
    GuiTest::expectBounds (box, { { 100, 30, { "text box", *label }, { 0, 1, 71, 28 } },
                                  { 120, 20, { "text box", *label }, { 0, 1, 101, 18 } } });
    EXPECT_EQ (label->getFont().getTypefaceName(), "Robot Bold");
    EXPECT_TRUE (label->getFont().isBold());
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 0.82f * 20.0f);

    box.setSize (100, 30);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 0.82f * 30.0f);

    const juce::Colour body (0xff757575), outline (0xff121212), arrow (0xe6121212);
    // The arrow spans x 71 + 0.3 x 29 .. 71 + 0.7 x 29 (79.7 .. 91.3) and y 13.5 .. 22.5.
    for (bool enabled : { true, false })
    {
        box.setEnabled (enabled);
        const auto image = GuiTest::snapshot (box);
        const auto arrowColour = body.overlaidWith (arrow.withAlpha ((juce::uint8) (enabled ? 0xe6 : 69)));
        const auto where = enabled ? "enabled" : "disabled";

        EXPECT_TRUE (GuiTest::pixelIs (image, 85, 16, arrowColour, 1)) << where;
        EXPECT_TRUE (GuiTest::pixelIs (image, 85, 12, body)) << where;
        EXPECT_TRUE (GuiTest::pixelIs (image, 85, 24, body)) << where;
        EXPECT_TRUE (GuiTest::pixelIs (image, 78, 16, body)) << where;
        EXPECT_TRUE (GuiTest::pixelIs (image, 93, 16, body)) << where;
        EXPECT_TRUE (GuiTest::pixelIs (image, 40, 15, body)) << where;
        for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 0, 15 }, { 99, 15 }, { 50, 0 }, { 50, 29 } })
            EXPECT_TRUE (GuiTest::pixelIs (image, x, y, outline)) << where << " outline at " << x << ", " << y;
    }

    box.setLookAndFeel (nullptr);
}
