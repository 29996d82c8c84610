#pragma once

#include "KuFxProcessorBase.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

#include <memory>

// One channel of the lo-fi crusher: amplitude quantiser with an LFO-widened step, tone, dry/wet.
struct LofiChannel
{
    explicit LofiChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void resizeWorkBuffer (int numSamples);
    void process (float* x, const float* phases, int numSamples);

    float sampleRate = 44100.0f;
    float modulation = 0.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue crush;
    KuSmoothedValue dryMix;
    KuSmoothedValue depth;
    KuSmoothedValue cutoff;
    KuOnePole toneFilter;
};

// Effect type 16 ("Lofi").
class KuLofiProcessor : public KuFxProcessorBase
{
public:
    KuLofiProcessor();
    ~KuLofiProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    // LFO rate in Hz for knob value v: 0.05 x 200^v.
    float lfoRateHz (float v) const noexcept;
    void updateLfoIncrement() noexcept;

    std::unique_ptr<LofiChannel> left, right;
    float lfoSampleRate = 44100.0f;
    float lfoRateValue = 0.3f;
    float lfoMinRate = 0.05f;
    float lfoMaxRate = 10.0f;
    float lfoIncrement = 0.0f;
    float lfoPhase = 0.0f;
    juce::AudioBuffer<float> phaseBuffer;
    bool stereo = false;
};
