#pragma once

#include "KuDspMath.h"
#include "KuSmoothedValue.h"

#include <cmath>

// The dry/wet mix stage of the effects.

// Equal-power mix law with fastSqrt: v = 0.5 gives 0.75 on both sides, and the silent side keeps
// about 8.1e-20 instead of 0.
inline float dryShareOfMix (float v) noexcept { return fastSqrt (1.0f - v); }
inline float wetShareOfMix (float v) noexcept { return fastSqrt (v); }

// Results that the near-zero side of the law leaves behind, flushed to 0 by the effects that ask
// for it: below 1e-30 (-600 dB) in the modulation effects, the subnormal range in the drive effects.
constexpr float kMixFloorModulation = 1.0e-30f;
constexpr float kMixFloorSubnormal = 1.17549435e-38f; // FLT_MIN

// x = (x dryGain + wet) outputGain; a result whose magnitude is below flushBelow leaves as 0.
inline void mixDryWet (float* x, const float* wet, int numSamples, float dryGain, float outputGain = 1.0f,
                       float flushBelow = 0.0f) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float y = (x[i] * dryGain + wet[i]) * outputGain;
        x[i] = std::abs (y) < flushBelow ? 0.0f : y;
    }
}

// The mix of a modulation effect's channel: the dry gain is a ramp stepped once per block, the
// wet share is applied by the channel's wet-level ramp.
struct KuEqualPowerMix
{
    KuSmoothedValue dryMix;
    float wetMix = 1.0f;

    void setMix (float v) noexcept
    {
        dryMix.setValue (dryShareOfMix (v));
        wetMix = wetShareOfMix (v);
    }

    // x = dry gain x x + wet, the dry gain taking one ramp step for the block.
    void mixInto (float* x, const float* wet, int numSamples) noexcept
    {
        mixDryWet (x, wet, numSamples, dryMix.getNextValue(), 1.0f, kMixFloorModulation);
    }
};
