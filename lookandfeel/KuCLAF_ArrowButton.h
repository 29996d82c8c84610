#pragma once

#include "KuCLAF_Base.h"

// The effect slot's stepping arrows: a body with an outline and, for the text "<" or ">", an
// arrow triangle at fractional coordinates.
class KuCLAF_ArrowButton : public KuCLAF_Base
{
public:
    KuCLAF_ArrowButton() = default;
    ~KuCLAF_ArrowButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_ArrowButton)
};
