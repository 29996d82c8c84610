#pragma once

#include "KuCLAF_Base.h"

// The main menu and the preset menu with its folder sub-menus: flat, translucent rows with
// rounded window corners. Attached to those menus with juce::PopupMenu::setLookAndFeel; their
// sub-menus inherit it.
class KuCLAF_PopupMenu : public KuCLAF_Base
{
public:
    ~KuCLAF_PopupMenu() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
};
