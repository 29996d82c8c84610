#pragma once

#include "KuCLAF_Base.h"

// The effect slot's fourth effect button: "pingpong" shows ON/OFF, "mtap" shows "Sprd",
// any other text only the body.
class KuCLAF_FxFuncOnOffButton : public KuCLAF_Base
{
public:
    KuCLAF_FxFuncOnOffButton() = default;
    ~KuCLAF_FxFuncOnOffButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_FxFuncOnOffButton)
};
