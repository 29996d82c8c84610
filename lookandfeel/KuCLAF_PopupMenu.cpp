/*
 * Forwards each popup-menu drawing call to the shared popup-menu drawing functions, passing itself
 * as the look-and-feel and, for the background, items and item size, popupMenuStyle.
 */
#include "KuCLAF_PopupMenu.h"

#include "KuPopupMenuDrawing.h"

KuCLAF_PopupMenu::~KuCLAF_PopupMenu() = default;

void KuCLAF_PopupMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    KuPopupMenuDrawing::drawBackground (*this, g, width, height, KuPopupMenuDrawing::popupMenuStyle);
}

// The shortcut text, icon and per-item text colour are not passed on, so they play no part in how
// an item is drawn.
void KuCLAF_PopupMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                          bool hasSubMenu, const juce::String& text, const juce::String&,
                                          const juce::Drawable*, const juce::Colour*)
{
    KuPopupMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                  text, KuPopupMenuDrawing::popupMenuStyle);
}

// The scroll arrows take no style argument, unlike the other three calls.
void KuCLAF_PopupMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    KuPopupMenuDrawing::drawUpDownArrow (*this, g, width, height, isScrollUpArrow);
}

// Measuring uses the same style as drawing, so an item is sized by the rules it is painted with.
void KuCLAF_PopupMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                  int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    KuPopupMenuDrawing::getIdealItemSize (*this, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight,
                                          KuPopupMenuDrawing::popupMenuStyle);
}
