#pragma once

#include "KuDspMath.h"

#include <cmath>

// The wet/dry stage the modulation effects end with: equal-power mix law and the
// wet-level ramp across one block.

// Equal-power mix law with fastSqrt, so v = 0.5 gives 0.75 on both sides and the silent side
// keeps about 8.1e-20 instead of 0.
inline float dryShareOfMix (float v) noexcept { return fastSqrt (1.0f - v); }
inline float wetShareOfMix (float v) noexcept { return fastSqrt (v); }

// Moves the wet level from `from` to `to` across n samples with the law of
// juce::AudioBuffer::applyGainRamp (sample i gets from + i * (to - from) / n); an unchanged
// level is a plain gain (1 leaves the samples alone, 0 clears them). A block of 0 samples
// touches nothing.
inline void applyWetLevelRamp (float* samples, int numSamples, float from, float to) noexcept
{
    if (numSamples <= 0)
        return;

    if (from == to)
    {
        if (to == 0.0f)
            juce::FloatVectorOperations::clear (samples, numSamples);
        else if (to != 1.0f)
            juce::FloatVectorOperations::multiply (samples, to, numSamples);
        return;
    }

    const float increment = (to - from) / (float) numSamples;
    float gain = from;
    for (int i = 0; i < numSamples; ++i)
    {
        samples[i] *= gain;
        gain += increment;
    }
}
