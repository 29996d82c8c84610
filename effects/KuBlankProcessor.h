#pragma once

#include "KuFxProcessorBase.h"

// Effect type 0 ("None"): leaves the audio untouched and ignores every control.
class KuBlankProcessor : public KuFxProcessorBase
{
public:
    KuBlankProcessor();
    ~KuBlankProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
};
