#pragma once

#include <cfloat>
#include <cmath>

// Fades the wet level linearly across a block from the level applied at the end of the previous
// block to the new one (the applyGainRamp rule for one channel), so a mix or gain change made
// between blocks does not click. Equal levels multiply plainly: left alone at 1, cleared at 0.
inline void applyWetLevelRamp (float* wet, int numSamples, float& previousWetLevel, float newLevel) noexcept
{
    if (numSamples > 0)
    {
        if (newLevel == previousWetLevel)
        {
            if (newLevel == 0.0f)
                for (int i = 0; i < numSamples; ++i)
                    wet[i] = 0.0f;
            else if (newLevel != 1.0f)
                for (int i = 0; i < numSamples; ++i)
                    wet[i] *= newLevel;
        }
        else
        {
            const float increment = (newLevel - previousWetLevel) / (float) numSamples;
            float level = previousWetLevel;
            for (int i = 0; i < numSamples; ++i)
            {
                wet[i] *= level;
                level += increment;
            }
        }
    }

    previousWetLevel = newLevel;
}

// x = (x * dryGain + wet) * outputGain. The equal-power law never gives exactly 0 (its "off" side
// is about 8.1e-20), so a silent input with the other side off would leave subnormal sums; those
// are flushed to 0 here, which changes nothing audible.
inline void mixDryWet (float* x, const float* wet, int numSamples, float dryGain, float outputGain = 1.0f) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float y = (x[i] * dryGain + wet[i]) * outputGain;
        x[i] = std::abs (y) < FLT_MIN ? 0.0f : y;
    }
}
