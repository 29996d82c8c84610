#pragma once

#include "KuTRESK_GuiCommon.h"

// The strip under the three band containers: the two crossover-frequency knobs, each with a
// label showing its frequency, and between them a drawing of the three-band split. The knobs are
// bound to "lowmid_freq" and "midhigh_freq"; the panel has no other behaviour.
class CrossBandPanel : public KuTRESK_GuiCommon
{
public:
    explicit CrossBandPanel (juce::AudioProcessorValueTreeState& state);
    ~CrossBandPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The crossover knobs sweep the upper half circle, 9 o'clock through 12 to 3 o'clock.
    static constexpr float rotaryStart = 1.5f * juce::MathConstants<float>::pi;
    static constexpr float rotaryEnd = 2.5f * juce::MathConstants<float>::pi;

private:
    void addCrossover (juce::Slider& knob, juce::Label& label, juce::AudioProcessorValueTreeState& state,
                       const juce::String& parameterId);

    juce::Slider lowMidKnob { "Low/Mid" };
    juce::Slider midHighKnob { "Mid/High" };
    // The names pick the label look-and-feel's frequency map.
    juce::Label lowMidLabel { "low/mid" };
    juce::Label midHighLabel { "mid/high" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossBandPanel)
};
