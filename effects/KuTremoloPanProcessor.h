#pragma once

#include "KuEqualPowerMix.h"
#include "KuFxProcessorBase.h"
#include "KuLfoClock.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

#include <memory>

// One channel of the tremolo: a gain that a (squared-off) sine pulls down once per period.
struct TremoloPanChannel
{
    explicit TremoloPanChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float wetGain = 1.0f;
    float currentDepth = 0.5f;
    float shape = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue depth;
};

// Effect type 9, Tremolo/Pan: with the stereo button the right gain curve runs half a period
// behind the left one, which pans the sound from side to side.
class KuTremoloPanProcessor : public KuFxProcessorBase
{
public:
    KuTremoloPanProcessor();
    ~KuTremoloPanProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<TremoloPanChannel> leftChannel, rightChannel;
    KuLfoClock lfo;
    bool stereo = false;
};
