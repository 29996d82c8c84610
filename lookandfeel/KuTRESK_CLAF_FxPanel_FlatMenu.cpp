/*
 * Serves the effect selector. The four popup-menu overrides forward to KuPopupMenuDrawing with
 * flatMenuStyle, while the combo-box overrides draw the box's body and arrow and place its text
 * label. positionComboBoxText sets the label's font from getComboBoxFont, so both follow the box
 * height. The popup rows take their one-and-a-half height from flatMenuStyle through
 * getIdealPopupMenuItemSize.
 */
#include "KuTRESK_CLAF_FxPanel_FlatMenu.h"

#include "KuPopupMenuDrawing.h"

KuTRESK_CLAF_FxPanel_FlatMenu::~KuTRESK_CLAF_FxPanel_FlatMenu() = default;

void KuTRESK_CLAF_FxPanel_FlatMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    KuPopupMenuDrawing::drawBackground (*this, g, width, height, KuPopupMenuDrawing::flatMenuStyle);
}

void KuTRESK_CLAF_FxPanel_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       bool isSeparator, bool isActive, bool isHighlighted,
                                                       bool isTicked, bool hasSubMenu, const juce::String& text,
                                                       const juce::String&, const juce::Drawable*,
                                                       const juce::Colour*)
{
    KuPopupMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                  text, KuPopupMenuDrawing::flatMenuStyle);
}

void KuTRESK_CLAF_FxPanel_FlatMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height,
                                                              bool isScrollUpArrow)
{
    KuPopupMenuDrawing::drawUpDownArrow (*this, g, width, height, isScrollUpArrow);
}

void KuTRESK_CLAF_FxPanel_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                               int standardMenuItemHeight, int& idealWidth,
                                                               int& idealHeight)
{
    KuPopupMenuDrawing::getIdealItemSize (*this, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight,
                                          KuPopupMenuDrawing::flatMenuStyle);
}

// The body uses the box's own background colour id, then a 1-pixel near-black frame is drawn over
// the edge pixels. The pressed flag is ignored.
void KuTRESK_CLAF_FxPanel_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                                  int buttonX, int buttonY, int buttonW, int buttonH,
                                                  juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colour (0xff121212));
    g.drawRect (0, 0, width, height, 1);

    const auto bx = (float) buttonX;
    const auto by = (float) buttonY;
    const auto bw = (float) buttonW;
    const auto bh = (float) buttonH;

    // The arrow points down: its tip is at 75 % of the button height, and its base at 45 % spans
    // 30 % to 70 % of the width. A 20 x 20 button at the origin gives a base from x 6 to 14 at y 9
    // and the tip at 10, 15.
    juce::Path arrow;
    arrow.addTriangle (bx + 0.5f * bw, by + 0.75f * bh,
                       bx + 0.7f * bw, by + 0.45f * bh,
                       bx + 0.3f * bw, by + 0.45f * bh);

    // A pressed box looks like a released one.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f));
    // The arrow uses the text colour set just above, with its alpha cut to 30 % when the box is
    // disabled.
    g.fillPath (arrow);
}

juce::Font KuTRESK_CLAF_FxPanel_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // The height is 0.82 of the box height, so a 30-pixel box gets 24.6.
    return juce::Font ("Robot Bold", 0.82f * (float) box.getHeight(), juce::Font::bold);
}

void KuTRESK_CLAF_FxPanel_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The combo box passes the rest of its width, right of this text box, as the arrow's area.
    const int w = box.getWidth();
    const int h = box.getHeight();
    // The label starts 1 pixel down, is 2 pixels shorter than the box, and stops h - 1 pixels
    // short of the right edge. A 120 x 24 box gives a label 97 wide and 22 high.
    label.setBounds (0, 1, w + 1 - h, h - 2);
    label.setFont (getComboBoxFont (box));
}
