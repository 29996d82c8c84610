#pragma once

#include "KuChannelPairEffect.h"
#include "KuEqualPowerMix.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

// One channel of the tremolo: a gain that a (squared-off) sine pulls down once per period.
struct TremoloPanChannel
{
    static constexpr float lfoMinRate = 0.1f;
    static constexpr float lfoMaxRate = 12.0f;
    static constexpr bool stereoAtStart = false;

    explicit TremoloPanChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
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
class KuTremoloPanProcessor : public KuChannelPairEffect<TremoloPanChannel>
{
public:
    // The rate knob starts at 0.3 again whenever the effect is built anew.
    void initialise() override
    {
        lfo.lfoRateValue = 0.3f;
        KuChannelPairEffect::initialise();
    }
};
