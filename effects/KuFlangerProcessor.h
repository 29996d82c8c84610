#pragma once

#include "KuChannelPairEffect.h"
#include "KuModulationChannel.h"

// One channel of the flanger: a 7 ms sweep whose position the depth moves (2-9 ms at full
// depth, 10-17 ms at none), with high-passed feedback.
struct FlangerChannel : KuSweptDelayChannel
{
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 10.0f;
    static constexpr bool stereoAtStart = false;

    explicit FlangerChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    struct Running
    {
        Sweep sweep;
        float sweepStart, startStep, stepsLeft, depthRange, baseDelay, lfoShape;

        float step (float x, float phase) noexcept
        {
            // The depth ramp steps once a block, and a step moves the whole sweep by several samples:
            // the start glides there sample by sample instead, landing on the block's value exactly
            // at its last sample, so that the interpolated read does not ring at every block edge.
            stepsLeft -= 1.0f;
            lfoShape = squaredTriangle (phase);
            sweep.setDelay (sweepStart - stepsLeft * startStep + lfoShape * depthRange + baseDelay + 1.0f);
            const float y = sweep.read();
            sweep.feed (sweep.feedback * y, x);
            return y;
        }
    };

    Running begin (int numSamples) noexcept;
    void end (const Running& running, float* x, int numSamples) noexcept;

    float baseTime = 0.002f;
    float baseDelay = 0.0f;
    float depthRange = 0.0f;
    float offsetRange = 0.0f;

    // The depth of the sweep's start at the last sample played, where the next block's glide begins.
    float sweepDepth = 0.0f;
};

extern template class KuChannelPairEffect<FlangerChannel>;

// Effect type 6, "Flanger".
class KuFlangerProcessor : public KuChannelPairEffect<FlangerChannel>
{
public:
    KuFlangerProcessor() { setPlayConfigDetails (2, 2, 44100.0, 1024); }
};
