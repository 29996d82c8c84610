#pragma once

#include "KuDelayRing.h"
#include "KuSmoothedValue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Puts a ramp on a value at once, so a test can look at a settled control without running
// hundreds of blocks.
inline void settleRamp (KuSmoothedValue& ramp, float value)
{
    ramp.target = ramp.currentValue = value;
    ramp.countdown = 0;
}

// The delay in samples a reader currently reads at.
inline float readDelay (const KuAllpassReader& reader)
{
    return (float) reader.wholeDelay + 1.0f - reader.eta;
}

inline std::vector<float> constantPhases (float phase, int numSamples)
{
    return std::vector<float> ((size_t) numSamples, phase);
}

inline float peakOf (const float* x, int numSamples)
{
    return juce::FloatVectorOperations::findMaximum (x, numSamples) > -juce::FloatVectorOperations::findMinimum (x, numSamples)
             ? juce::FloatVectorOperations::findMaximum (x, numSamples)
             : -juce::FloatVectorOperations::findMinimum (x, numSamples);
}
