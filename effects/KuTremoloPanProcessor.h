#pragma once

#include "KuChannelPairEffect.h"
#include "KuModulationChannel.h"

// One channel of the tremolo: a gain that a (squared-off) sine pulls down once per period.
struct TremoloPanChannel : KuModulationChannel
{
    static constexpr float lfoMinRate = 0.1f;
    static constexpr float lfoMaxRate = 12.0f;
    static constexpr bool stereoAtStart = false;

    explicit TremoloPanChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    struct Running
    {
        float depth, shape;

        // The sine's pull at this phase, squared off by the shape.
        float pull (float phase) const noexcept
        {
            float m = 0.5f + 0.5f * std::sin (2.0f * 3.1415927f * phase);
            if (shape > 1.0f)
                m = std::min (1.0f, m * shape);
            return m;
        }

        float step (float x, float phase) const noexcept { return (1.0f - pull (phase) * depth) * x; }
    };

    Running begin (int numSamples) noexcept;
    void end (const Running& running, float* x, int numSamples) noexcept;

    float shape = 1.0f;
};

// Both channels of the tremolo. With the stereo button off they read the same phases, and the
// sine is computed once for both.
void runChannelPair (TremoloPanChannel& left, TremoloPanChannel& right, float* leftSamples, float* rightSamples,
                     const float* leftPhases, const float* rightPhases, int numSamples) noexcept;

extern template class KuChannelPairEffect<TremoloPanChannel>;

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
