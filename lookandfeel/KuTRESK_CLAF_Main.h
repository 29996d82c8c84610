#pragma once

#include "KuCLAF_Base.h"

// The editor-wide look-and-feel, installed as JUCE's default: plain text buttons, alert windows
// with their buttons, the tooltip window, and popup menus that have no look-and-feel of their
// own. Being the default also makes its font lookup the one every typeface goes through.
// Alerts are shown asynchronously by their callers; this class only creates and draws them.
class KuTRESK_CLAF_Main : public KuCLAF_Base
{
public:
    ~KuTRESK_CLAF_Main() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool isMouseOverButton, bool isButtonDown) override;

    // Owned by the caller. Return answers 1 and Escape 0 with two buttons; with three, Escape
    // answers 0 and the first two buttons have only their letter keys.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;

    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    int getAlertWindowButtonHeight() override;

    // "Robot Medium" scaled with getAlertWindowButtonHeight(), where JUCE's are fixed sizes.
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour) const;
};
