#pragma once

#include "KuCLAF_Base.h"

// The band strip's and input/output panel's toggles: no body, an outline only while hovered,
// the text in fixed light or dark grey by the toggle state.
class KuTRESK_CLAF_FlatOutlinedButton : public KuCLAF_Base
{
public:
    KuTRESK_CLAF_FlatOutlinedButton() = default;
    ~KuTRESK_CLAF_FlatOutlinedButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_CLAF_FlatOutlinedButton)
};
