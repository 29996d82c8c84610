#pragma once

#include "KuCLAF_Base.h"

// The effect slot's first effect button: a toggle body with a dark outline and its caption.
class KuTRESK_CLAF_FxPanel_Button : public KuCLAF_Base
{
public:
    KuTRESK_CLAF_FxPanel_Button() = default;
    ~KuTRESK_CLAF_FxPanel_Button() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_CLAF_FxPanel_Button)
};
