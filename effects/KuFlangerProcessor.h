#pragma once

#include "KuDelayRing.h"
#include "KuEqualPowerMix.h"
#include "KuFxProcessorBase.h"
#include "KuLfoClock.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

#include <memory>

// One channel of the flanger: a 7 ms sweep whose position the depth moves (2-9 ms at full
// depth, 10-17 ms at none), with high-passed feedback.
struct FlangerChannel
{
    explicit FlangerChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float baseTime = 0.002f;
    float baseDelay = 0.0f;
    float depthRange = 0.0f;
    float offsetRange = 0.0f;
    float lfoShape = 0.0f;
    float wetGain = 1.0f;
    float currentDepth = 0.5f;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue feedback;
    KuSmoothedValue depth;
    KuOnePole feedbackFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
};

// Effect type 6, "Flanger".
class KuFlangerProcessor : public KuFxProcessorBase
{
public:
    KuFlangerProcessor();
    ~KuFlangerProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<FlangerChannel> leftChannel, rightChannel;
    KuLfoClock lfo;
    bool stereo = false;
};
