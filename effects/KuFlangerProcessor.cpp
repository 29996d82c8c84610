#include "KuFlangerProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }

// 0.2..0.97, rising steeply first; 0.77000004 is 0.97 - 0.2 in single precision.
float feedbackFromKnob (float v) noexcept { return (1.0f - exp20 (1.0f - v)) * 0.77000004f + 0.2f; }
} // namespace

FlangerChannel::FlangerChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    baseDelay = baseTime * sampleRate;
    depthRange = 0.007f * sampleRate;
    offsetRange = 0.008f * sampleRate;
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 0.707f;
    wetLevel.previousWetLevel = 0.707f;
    mix.dryMix.reset (sampleRate, 0.0004);
    mix.dryMix.setValue (0.707f);
    feedback.reset (sampleRate, 0.0004);
    feedback.setValue (0.5f);
    depth.reset (sampleRate, 0.0004);
    depth.setValue (0.5f);

    feedbackFilter.setSampleRate (sampleRate);
    feedbackFilter.setCutoff (80.0f);
    delayLine.allocate ((int) std::floor (0.5f * sampleRate));
}

void FlangerChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    delayLine.allocate ((int) std::floor (0.5f * rate));
    feedbackFilter.setSampleRate (rate);
    feedbackFilter.clear();
    mix.dryMix.reset (rate, 0.0004);
    feedback.reset (rate, 0.0004);
    depth.reset (rate, 0.0004);
    baseDelay = baseTime * rate;
    depthRange = 0.007f * rate;
    offsetRange = 0.008f * rate;
}

void FlangerChannel::reset() noexcept
{
    lfoShape = 0.0f;
    wetGain = 1.0f;
    mix.wetMix = 0.75f;
    wetLevel.previousWetLevel = 0.707f;
    currentDepth = 0.5f;
    // The values of knobs depth, feedback and mix at 0.5 and gain at 0.
    mix.dryMix.setValue (0.75f);
    feedback.setValue (feedbackFromKnob (0.5f));
    depth.setValue (depthFromKnob (0.5f));
    delayLine.clear();
    reader.interpolationState = 0.0f;
}

void FlangerChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        case 1: depth.setValue (depthFromKnob (v)); break;
        case 2: feedback.setValue (feedbackFromKnob (v)); break;
        case 3: wetGain = wetGainFromKnob (v); break;
        case 4: mix.setMix (v); break;
        default: break;
    }
}

void FlangerChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    const float fb = feedback.getNextValue();
    currentDepth = depth.getNextValue();
    const float sweepStart = (1.0f - currentDepth) * offsetRange;

    float* wet = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        lfoShape = squaredTriangle (phases[i]);
        reader.setDelaySamples (sweepStart + lfoShape * depthRange + baseDelay + 1.0f, delayLine.getLineLength());

        const float y = reader.read (delayLine);
        const float f = fb * y;
        const float lowPart = feedbackFilter.processLowPass (f);
        delayLine.write ((f - lowPart) + x[i]);
        wet[i] = y;
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.2f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}
