#include "KuCombProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v) * 0.8f + 0.2f; }

// 3..30 ms: 0.003 x 10^v seconds.
float delayTimeFromKnob (float v) noexcept { return std::exp (2.3025851f * v - 5.809143f); }

float feedbackFromKnob (float v) noexcept { return (1.0f - exp20 (1.0f - v)) * 0.495f + 0.5f; }
} // namespace

CombChannel::CombChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 0.707f;
    wetLevel.previousWetLevel = 0.707f;
    delayTime.reset (sampleRate, 0.001);
    delayTime.setValue (0.0094868345f);
    mix.dryMix.reset (sampleRate, 0.0004);
    mix.dryMix.setValue (0.707f);
    feedback.reset (sampleRate, 0.0004);
    feedback.setValue (0.5f);
    depth.reset (sampleRate, 0.01);
    depth.setValue (0.5f);

    feedbackFilter.setSampleRate (sampleRate);
    feedbackFilter.setCutoff (80.0f);
    delayLine.allocate ((int) std::floor (0.1f * sampleRate));
}

void CombChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    delayLine.allocate ((int) std::floor (0.1f * rate));
    feedbackFilter.setSampleRate (rate);
    feedbackFilter.clear();
    delayTime.reset (rate, 0.001);
    mix.dryMix.reset (rate, 0.0004);
    feedback.reset (rate, 0.0004);
    depth.reset (rate, 0.01);
}

void CombChannel::reset() noexcept
{
    lfoShape = 0.0f;
    wetGain = 1.0f;
    mix.wetMix = 0.75f;
    wetLevel.previousWetLevel = 0.707f;
    currentDepth = 0.5f;
    // The values of knobs depth, delay, feedback and mix at 0.5.
    delayTime.setValue (delayTimeFromKnob (0.5f));
    mix.dryMix.setValue (0.75f);
    feedback.setValue (feedbackFromKnob (0.5f));
    depth.setValue (depthFromKnob (0.5f));
    delayLine.clear();
    reader.interpolationState = 0.0f;
}

void CombChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        case 1: depth.setValue (depthFromKnob (v)); break;
        case 2: delayTime.setValue (delayTimeFromKnob (v)); break;
        case 3: feedback.setValue (feedbackFromKnob (v)); break;
        case 4: mix.setMix (v); break;
        default: break;
    }
}

void CombChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    const float fb = feedback.getNextValue();
    const float longest = delayTime.getNextValue() * sampleRate;
    currentDepth = depth.getNextValue();

    float* wet = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        lfoShape = squaredTriangle (phases[i]) * currentDepth;
        reader.setDelaySamples (lfoShape * longest * 0.9f + 0.1f * longest, delayLine.getLineLength());

        const float y = reader.read (delayLine);
        float fed = fb * y;
        fed = fed / (0.28f * fed * fed + 1.0f);
        const float lowPart = feedbackFilter.processLowPass (fed);
        delayLine.write ((fed - lowPart) + x[i]);
        wet[i] = y;
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.2f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}
