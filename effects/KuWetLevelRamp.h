#pragma once

#include "KuDspMath.h"

#include <cmath>

// Applies the wet level to a block, gliding linearly across the block from the level applied at
// the end of the previous one, so gain and mix changes never step.
struct KuWetLevelRamp
{
    float previousWetLevel = 1.0f;

    void apply (float* wet, int numSamples, float level) noexcept
    {
        const float start = previousWetLevel;
        previousWetLevel = level;

        if (numSamples <= 0)
            return;

        if (start != level)
        {
            const float step = (level - start) / (float) numSamples;
            for (int i = 0; i < numSamples; ++i)
                wet[i] *= start + (float) i * step;
        }
        else if (level == 0.0f)
        {
            juce::FloatVectorOperations::clear (wet, numSamples);
        }
        else if (level != 1.0f)
        {
            juce::FloatVectorOperations::multiply (wet, level, numSamples);
        }
    }
};

// The wet gain knob: 0..+12 dB, evaluated in double precision as it always was.
inline float wetGainFromKnob (float v) noexcept
{
    return (float) std::pow (10.0, (0.0 + 12.0 * (double) v) * 0.05);
}
