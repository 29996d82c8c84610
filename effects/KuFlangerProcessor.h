#pragma once

#include "KuChannelPairEffect.h"
#include "KuDelayRing.h"
#include "KuEqualPowerMix.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

// One channel of the flanger: a 7 ms sweep whose position the depth moves (2-9 ms at full
// depth, 10-17 ms at none), with high-passed feedback.
struct FlangerChannel
{
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 10.0f;
    static constexpr bool stereoAtStart = false;

    explicit FlangerChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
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
class KuFlangerProcessor : public KuChannelPairEffect<FlangerChannel>
{
public:
    KuFlangerProcessor() { setPlayConfigDetails (2, 2, 44100.0, 1024); }
};
