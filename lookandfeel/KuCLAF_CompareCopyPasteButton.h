#pragma once

#include "KuCLAF_Base.h"

// The snapshot copy button: a flat body, lighter while hovered, with its text.
class KuCLAF_CompareCopyPasteButton : public KuCLAF_Base
{
public:
    KuCLAF_CompareCopyPasteButton() = default;
    ~KuCLAF_CompareCopyPasteButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_CompareCopyPasteButton)
};
