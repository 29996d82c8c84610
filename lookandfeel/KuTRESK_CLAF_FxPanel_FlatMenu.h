#pragma once

#include "KuCLAF_Base.h"

// The effect selector of an effect slot panel: the combo box (flat body, dark outline, down
// arrow, text box in "Robot Bold") and the list it pops up, whose rows are 1.5 x the text box
// height. Set on the combo box with juce::Component::setLookAndFeel.
class KuTRESK_CLAF_FxPanel_FlatMenu : public KuCLAF_Base
{
public:
    ~KuTRESK_CLAF_FxPanel_FlatMenu() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;

    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
};
