#pragma once

#include "KuCLAF_Base.h"

// The A/B compare button: an "A" half and a "B" half, the active snapshot's half (toggle off
// = A) in the on colours. The button's own text is not drawn.
class KuCLAF_AB_CompareButton : public KuCLAF_Base
{
public:
    KuCLAF_AB_CompareButton() = default;
    ~KuCLAF_AB_CompareButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_AB_CompareButton)
};
