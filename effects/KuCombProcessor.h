#pragma once

#include "KuChannelPairEffect.h"
#include "KuModulationChannel.h"

// One channel of the comb filter: a feedback comb whose delay the LFO sweeps between a tenth of
// the delay time and (0.1 + 0.9 x depth) of it; the feedback is saturated and high-passed.
// No control sets its wet gain.
struct CombChannel : KuSweptDelayChannel
{
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 20.0f;
    static constexpr bool stereoAtStart = false;

    explicit CombChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    struct Running
    {
        Sweep sweep;
        float depth, longest, shortest, lfoShape;

        float step (float x, float phase) noexcept
        {
            lfoShape = squaredTriangle (phase) * depth;
            sweep.setDelay (lfoShape * longest * 0.9f + shortest);
            const float y = sweep.read();
            float fed = sweep.feedback * y;
            fed = fed / (0.28f * fed * fed + 1.0f);
            sweep.feed (fed, x);
            return y;
        }
    };

    Running begin (int numSamples) noexcept;
    void end (const Running& running, float* x, int numSamples) noexcept;

    KuSmoothedValue delayTime;
};

extern template class KuChannelPairEffect<CombChannel>;

// Effect type 8, "Comb Filter".
class KuCombProcessor : public KuChannelPairEffect<CombChannel>
{
};
