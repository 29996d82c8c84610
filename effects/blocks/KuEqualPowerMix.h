#pragma once

#include "KuDspMath.h"
#include "KuSmoothedValue.h"

#include <cmath>

// Equal-power dry/wet law with fastSqrt: mix 0 gives a dry gain of exactly 1 and a wet share of
// about 8.1e-20. The dry gain is a ramp stepped once per block; the wet share is applied by the
// owner's wet-level ramp.
struct KuEqualPowerMix
{
    KuSmoothedValue dryMix;
    float wetMix = 1.0f;

    void setMix (float v) noexcept
    {
        dryMix.setValue (fastSqrt (1.0f - v));
        wetMix = fastSqrt (v);
    }

    // x = dry gain x x + wet, the dry gain taking one ramp step for the block.
    // The law's near-zero gains times a quiet signal (or a denormal guard) land in the subnormal
    // range, so results below 1e-30 (-600 dB) leave as 0.
    void mixInto (float* x, const float* wet, int numSamples) noexcept
    {
        const float dry = dryMix.getNextValue();
        for (int i = 0; i < numSamples; ++i)
        {
            const float y = dry * x[i] + wet[i];
            x[i] = std::abs (y) < 1.0e-30f ? 0.0f : y;
        }
    }
};
