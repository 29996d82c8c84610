#pragma once

#include "KuChannelPairEffect.h"
#include "KuDelayRing.h"
#include "KuEqualPowerMix.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

// One channel of the chorus: 7 ms plus up to 15 ms of swept delay, high-passed feedback.
struct ChorusChannel
{
    static constexpr float lfoMinRate = 0.15f;
    static constexpr float lfoMaxRate = 0.75f;
    static constexpr bool stereoAtStart = true;

    explicit ChorusChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float baseTime = 0.007f;
    float baseDelay = 0.0f;
    float depthRange = 0.0f;
    float lfoShape = 0.0f;
    float wetGain = 1.0f;
    float currentDepth = 0.5f;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue feedback;
    KuSmoothedValue depth;
    KuOnePole feedbackFilter;
    KuOnePole toneFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
    int updateCountdown = 0;
};

// Effect type 5, "Chorus".
class KuChorusProcessor : public KuChannelPairEffect<ChorusChannel>
{
};
