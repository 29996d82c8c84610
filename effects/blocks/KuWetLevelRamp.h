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

// Output stage of the effects that build their wet signal in a stereo work buffer.
//
// The wet level fades linearly across the block from the level applied at the end of the
// previous block (JUCE's gain-ramp law: sample i is scaled by L0 + i (L1 - L0) / n; equal
// levels scale plainly, 1 leaves the samples alone and 0 clears them).
inline void applyWetLevelRamp (juce::AudioBuffer<float>& wet, int numSamples,
                               float& previousWetLevel, float wetLevel) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        wet.applyGainRamp (ch, 0, numSamples, previousWetLevel, wetLevel);

    previousWetLevel = wetLevel;
}

// out[i] = out[i] x dryGain + wet[i], for the left and right channels.
inline void mixDryWithWet (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& wet,
                           int numSamples, float dryGain) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* out = buffer.getWritePointer (ch);
        const auto* w = wet.getReadPointer (ch);

        for (int i = 0; i < numSamples; ++i)
            out[i] = out[i] * dryGain + w[i];
    }
}
