#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The wet-level ramp of every effect that scales a wet signal: the level glides linearly across
// the block from the level applied at the end of the previous block, so gain and mix changes
// never step. An unchanged level is a plain gain: 1 leaves the samples alone, 0 clears them.
//
// The gain of sample i is from + i (to - from) / n. Most effects add the step sample by sample,
// as juce::AudioBuffer::applyGainRamp does; the modulation effects compute each sample's gain
// from its index, so no rounding is carried along the block. The two differ in the last bits
// only, and each effect keeps the one it was tuned with.
enum class KuRampSteps
{
    accumulated,
    fromIndex
};

// Scales n wet samples from level `from` to `to`. Returns false when the wet signal is silent
// (level 0 held), which lets a caller skip adding it.
template <KuRampSteps steps = KuRampSteps::accumulated>
inline bool rampWetLevel (float* wet, int numSamples, float from, float to) noexcept
{
    if (numSamples <= 0)
        return to != 0.0f || from != to;

    if (from == to)
    {
        if (to == 0.0f)
        {
            juce::FloatVectorOperations::clear (wet, numSamples);
            return false;
        }
        if (to != 1.0f)
            juce::FloatVectorOperations::multiply (wet, to, numSamples);
        return true;
    }

    const float step = (to - from) / (float) numSamples;
    if constexpr (steps == KuRampSteps::fromIndex)
    {
        for (int i = 0; i < numSamples; ++i)
            wet[i] *= from + (float) i * step;
    }
    else
    {
        float gain = from;
        for (int i = 0; i < numSamples; ++i)
        {
            wet[i] *= gain;
            gain += step;
        }
    }
    return true;
}

// The same for the first `numSamples` of every channel of a wet buffer.
template <KuRampSteps steps = KuRampSteps::accumulated>
inline bool rampWetLevel (juce::AudioBuffer<float>& wet, int numSamples, float from, float to) noexcept
{
    bool sounding = true;
    for (int ch = 0; ch < wet.getNumChannels(); ++ch)
        sounding = rampWetLevel<steps> (wet.getWritePointer (ch), numSamples, from, to);
    return sounding;
}

// The ramp of a wet path (samples or a buffer) that remembers the level it ended on.
template <KuRampSteps steps>
struct KuWetLevelRampWith
{
    float previousWetLevel = 1.0f;

    template <typename Wet>
    bool apply (Wet&& wet, int numSamples, float level) noexcept
    {
        const float from = previousWetLevel;
        previousWetLevel = level;
        return rampWetLevel<steps> (wet, numSamples, from, level);
    }
};

// The modulation effects' channels, and the wet gain of the delays.
using KuWetLevelRamp = KuWetLevelRampWith<KuRampSteps::fromIndex>;
using KuWetGain = KuWetLevelRampWith<KuRampSteps::accumulated>;

// For a record that keeps its own previousWetLevel.
template <typename Wet>
inline bool applyWetLevelRamp (Wet&& wet, int numSamples, float& previousWetLevel, float level) noexcept
{
    KuWetGain ramp { previousWetLevel };
    const bool sounding = ramp.apply (wet, numSamples, level);
    previousWetLevel = ramp.previousWetLevel;
    return sounding;
}
