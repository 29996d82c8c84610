#pragma once

#include "KuFxProcessorBase.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

// Effect type 21 (HPLP): a first-order high-pass then a first-order low-pass per channel, both
// with gliding cutoffs, then a gain and an output level. It has no reset of its own: the slot's
// reset leaves filters, cutoffs and levels as they are.
class OnePoleFilterProcessor : public KuFxProcessorBase
{
public:
    OnePoleFilterProcessor();
    ~OnePoleFilterProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    void setFilterSampleRate (float rate);

    float filterRate = 44100.0f;
    KuSmoothedValue highPassCutoff;
    KuSmoothedValue lowPassCutoff;
    KuOnePole lowPassLeft, lowPassRight, highPassLeft, highPassRight;
    KuSmoothedValue gain;
    KuSmoothedValue outputLevel;
};
