#pragma once

#include "KuTRESK_BandPanel_Main.h"
#include "KuTRESK_GuiCommon.h"
#include "StereoLevelMeter.h"

// The master section beside the band containers: input, pan and output knobs, the master Limit
// and Bypass toggles and the output level meter lying on its side under the knobs. Every control
// acts through its parameter attachment only; nothing reports to the editor.
class KuTRESK_InOutPanel : public KuTRESK_GuiCommon
{
public:
    // The master knobs show the same value texts and centre snap as the band strip's knobs.
    using CustomSliderInOut = KuTRESK_BandPanel_Main::CustomSliderInOut;

    explicit KuTRESK_InOutPanel (juce::AudioProcessorValueTreeState& state);
    ~KuTRESK_InOutPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The output level, left and right; the editor's meter timer feeds it.
    StereoLevelMeter meter;

    // In knob order: Input, Pan, Output.
    const juce::StringArray knobParameterIds { "master_input", "master_pan", "master_output" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_InOutPanel)
};
