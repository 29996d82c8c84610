#include "KuTremoloPanProcessor.h"

namespace
{
// 0.65^(1 - v): even the lowest setting pulls the gain down to 0.35.
float depthFromKnob (float v) noexcept { return std::exp (0.43078294f * v - 0.43078294f); }

// 4^v: how far the sine is driven into its ceiling.
float shapeFromKnob (float v) noexcept { return std::exp (1.3862944f * v); }
} // namespace

TremoloPanChannel::TremoloPanChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 1.0f;
    wetLevel.previousWetLevel = 1.0f;
    mix.dryMix.reset (sampleRate, 0.0004);
    depth.reset (sampleRate, 0.01);
    depth.setValue (1.0f);
}

void TremoloPanChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    mix.dryMix.reset (rate, 0.0004);
    depth.reset (rate, 0.01);
}

void TremoloPanChannel::reset() noexcept
{
    // Depth, shape and gain knobs at 1, 0 and 0, fully wet.
    wetGain = 1.0f;
    mix.wetMix = 1.0f;
    wetLevel.previousWetLevel = 1.0f;
    currentDepth = 0.5f;
    shape = 1.0f;
    mix.dryMix.setValue (fastSqrt (0.0f));
    depth.setValue (1.0f);
}

void TremoloPanChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        case 1: depth.setValue (depthFromKnob (v)); break;
        case 2: shape = shapeFromKnob (v); break;
        case 3: wetGain = wetGainFromKnob (v); break;
        case 4: mix.setMix (v); break;
        default: break;
    }
}

void TremoloPanChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    const float d = depth.getNextValue();
    currentDepth = d;

    float* wet = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        float m = 0.5f + 0.5f * std::sin (2.0f * 3.1415927f * phases[i]);
        if (shape > 1.0f)
            m = std::min (1.0f, m * shape);
        wet[i] = (1.0f - m * d) * x[i];
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.3f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}
