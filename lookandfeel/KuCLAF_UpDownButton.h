#pragma once

#include "KuCLAF_Base.h"

// The effect slot's "Up" and "Down" buttons: a triangle chosen by the component name, and an
// outline while hovered.
class KuCLAF_UpDownButton : public KuCLAF_Base
{
public:
    KuCLAF_UpDownButton() = default;
    ~KuCLAF_UpDownButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_UpDownButton)
};
