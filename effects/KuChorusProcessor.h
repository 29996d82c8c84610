/*
 * Defines one chorus channel as a swept delay with an LFO between 0.15 and 0.75 Hz, whose
 * per-sample work lives in Running, and the chorus effect as a pair of such channels.
 */
#pragma once

#include "KuChannelPairEffect.h"
#include "KuModulationChannel.h"

// One channel of the chorus: 7 ms plus up to 15 ms of swept delay, high-passed feedback.
struct ChorusChannel : KuSweptDelayChannel
{
    static constexpr float lfoMinRate = 0.15f;
    static constexpr float lfoMaxRate = 0.75f;
    static constexpr bool stereoAtStart = true;

    explicit ChorusChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    struct Running
    {
        Sweep sweep;
        KuOnePole toneFilter;
        float depth, depthRange, baseDelay, lfoShape;
        int updateCountdown;

        float step (float x, float phase) noexcept
        {
            const float toned = toneFilter.processLowPass (x);

            // The delay moves every 4th sample of the signal, across block boundaries.
            if (updateCountdown > 1)
            {
                --updateCountdown;
            }
            else
            {
                // With lfoShape 0.5 at 44.1 kHz the delay becomes 0.5 x 661.5 + 308.7 = 639.45
                // samples.
                lfoShape = squaredTriangle (phase) * depth;
                sweep.setDelay (lfoShape * depthRange + baseDelay);
                // Counted down 4, 3, 2, 1 over the following calls, so the fourth sample after
                // this one sets the delay again.
                updateCountdown = 4;
            }

            const float y = sweep.read();
            sweep.feed (sweep.feedback * y, toned);
            return y;
        }
    };

    Running begin (int numSamples) noexcept;
    void end (const Running& running, float* x, int numSamples) noexcept;

    float baseTime = 0.007f;
    float baseDelay = 0.0f;
    float depthRange = 0.0f;
    KuOnePole toneFilter;
    // Zero makes the first step of the first block set the delay at once.
    int updateCountdown = 0;
};

extern template class KuChannelPairEffect<ChorusChannel>;

// Effect type 5, "Chorus".
class KuChorusProcessor : public KuChannelPairEffect<ChorusChannel>
{
};
