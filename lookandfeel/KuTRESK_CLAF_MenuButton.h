#pragma once

#include "KuCLAF_Base.h"

// The main panel's header buttons: a flat body, lighter while hovered; "<" and ">" are drawn
// as arrow triangles on whole pixels instead of text.
class KuTRESK_CLAF_MenuButton : public KuCLAF_Base
{
public:
    KuTRESK_CLAF_MenuButton() = default;
    ~KuTRESK_CLAF_MenuButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_CLAF_MenuButton)
};
