#pragma once

#include "KuCLAF_Base.h"

// The effect slot's on/off button: always "ON" or "OFF" by the toggle state, never its own
// text.
class KuTRESK_FxPanel_OnOffButton : public KuCLAF_Base
{
public:
    KuTRESK_FxPanel_OnOffButton() = default;
    ~KuTRESK_FxPanel_OnOffButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_FxPanel_OnOffButton)
};
