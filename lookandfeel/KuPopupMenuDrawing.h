#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one flat, translucent popup-menu design of the editor. The menu look-and-feels differ only
// in the values of a Style; each passes its own and calls these functions from its overrides.
// Colours come from the look-and-feel's own table (the PopupMenu colour ids).
namespace KuPopupMenuDrawing
{
enum class Separator
{
    textLine,    // one line in the text colour at alpha 0x4C, centred
    shadowLines  // two dark lines, 0x33000000 over 0x44000000, from h / 2 - 1
};

struct Style
{
    bool roundedBackground;    // corner 4.0 (the corners stay transparent), else square
    Separator separator;
    bool narrowHighlight;      // highlight inset by 1 % of the inner width on each side
    float inactiveOpacity;     // text and arrow of an inactive, unticked row
    const char* rowFontName;   // bold, scaled by the row height
    float rowFontScale;
    bool rowsOneAndAHalfHigh;  // rows (int) (1.5 x) the standard item height, else equal to it
};

// The table of differences between the three menu look-and-feels.
// KuCLAF_PopupMenu: the main menu and the preset menu.
inline constexpr Style popupMenuStyle { true, Separator::textLine, false, 0.3f, "Robot Regular", 0.68f, false };
// KuTRESK_CLAF_FxPanel_FlatMenu: the effect selector's list.
inline constexpr Style flatMenuStyle { true, Separator::shadowLines, true, 0.3f, "Robot Medium", 0.63f, true };
// KuTRESK_CLAF_Main: every menu without a look-and-feel of its own.
inline constexpr Style mainStyle { false, Separator::textLine, true, 0.4f, "Robot Medium", 0.63f, true };

// Where the parts of a w x h row go; arrowSize is 0.6 x the popup-menu font's ascent.
struct RowLayout
{
    juce::Rectangle<int> inner;      // the row less 1 pixel on every side
    juce::Rectangle<int> highlight;
    int iconWidth;                   // left part of the inner rectangle left empty
    int arrowWidth;                  // 0 without a sub-menu
    juce::Rectangle<int> textBox;
};

RowLayout layoutRow (int width, int height, bool hasSubMenu, float arrowSize, const Style& style);

void drawBackground (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, int width, int height,
                     const Style& style);

void drawItem (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Rectangle<int>& area,
               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
               const juce::String& text, const Style& style);

// V2's scroll arrow but for the triangle's alpha: 0x7F where V2's gives 0x80.
void drawUpDownArrow (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, int width, int height,
                      bool isScrollUpArrow);

// V2's row size, with the row height of the style; standardItemHeight is 0 when the menu has
// none. The popup-menu font (JUCE's default face at 17) sizes the rows; the row text has a font
// of its own.
void getIdealItemSize (juce::LookAndFeel_V2& lookAndFeel, const juce::String& text, bool isSeparator,
                       int standardItemHeight, int& idealWidth, int& idealHeight, const Style& style);
} // namespace KuPopupMenuDrawing
