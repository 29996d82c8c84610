#pragma once

#include "KuChannelPairEffect.h"
#include "KuDelayRing.h"
#include "KuEqualPowerMix.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

// One channel of the comb filter: a feedback comb whose delay the LFO sweeps between a tenth of
// the delay time and (0.1 + 0.9 x depth) of it; the feedback is saturated and high-passed.
struct CombChannel
{
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 20.0f;
    static constexpr bool stereoAtStart = false;

    explicit CombChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float lfoShape = 0.0f;
    float wetGain = 1.0f; // no control sets it
    float currentDepth = 0.5f;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue delayTime;
    KuSmoothedValue feedback;
    KuSmoothedValue depth;
    KuOnePole feedbackFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
};

// Effect type 8, "Comb Filter".
class KuCombProcessor : public KuChannelPairEffect<CombChannel>
{
};
