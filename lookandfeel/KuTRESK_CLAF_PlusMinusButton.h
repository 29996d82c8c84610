/*
 * Declares the look-and-feel for the "+" | "-" switch. It draws everything from the toggle state
 * in the background pass and overrides the text pass so that JUCE draws no caption of its own.
 */
#pragma once

#include "KuCLAF_Base.h"

// A "+" | "-" switch: toggle off selects "+", on selects "-"; the selected part is outlined.
class KuTRESK_CLAF_PlusMinusButton : public KuCLAF_Base
{
public:
    KuTRESK_CLAF_PlusMinusButton() = default;
    ~KuTRESK_CLAF_PlusMinusButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_CLAF_PlusMinusButton)
};
