#include "KuChorusProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }
float feedbackFromKnob (float v) noexcept { return 0.4f * v + 0.1f; }
} // namespace

ChorusChannel::ChorusChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    baseDelay = baseTime * sampleRate;
    depthRange = 0.015f * sampleRate;
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 0.707f;
    wetLevel.previousWetLevel = 0.707f;
    mix.dryMix.reset (sampleRate, 0.0004);
    mix.dryMix.setValue (0.707f);
    feedback.reset (sampleRate, 0.0004);
    depth.reset (sampleRate, 0.01);
    depth.setValue (0.5f);

    feedbackFilter.setSampleRate (sampleRate);
    feedbackFilter.setCutoff (60.0f);
    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (8000.0f);
    delayLine.allocate ((int) std::floor (0.1f * sampleRate));
}

void ChorusChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    feedbackFilter.setSampleRate (rate);
    feedbackFilter.clear();
    toneFilter.setSampleRate (rate);
    toneFilter.clear();
    mix.dryMix.reset (rate, 0.0004);
    feedback.reset (rate, 0.0004);
    depth.reset (rate, 0.01);
    delayLine.allocate ((int) std::floor (0.1f * rate));
    baseDelay = baseTime * rate;
    depthRange = 0.015f * rate;
    // The read position may be used before the next update: keep it inside the new ring.
    reader.setDelaySamples ((float) reader.wholeDelay + 1.0f - reader.eta, delayLine.getLineLength());
}

void ChorusChannel::reset() noexcept
{
    lfoShape = 0.0f;
    wetGain = 1.0f;
    mix.wetMix = 0.75f;
    wetLevel.previousWetLevel = 0.707f;
    currentDepth = 0.5f;
    // The values of knobs depth 0.5, feedback 0, gain 0 and mix 0.5.
    mix.dryMix.setValue (0.75f);
    feedback.setValue (feedbackFromKnob (0.0f));
    depth.setValue (depthFromKnob (0.5f));
    delayLine.clear();
    reader.interpolationState = 0.0f;
    updateCountdown = 0;
}

void ChorusChannel::setControl (int index, float v) noexcept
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

void ChorusChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    const float fb = feedback.getNextValue();
    currentDepth = depth.getNextValue();

    float* wet = workBuffer.getWritePointer (0);
    if (numSamples > 0)
    {
        juce::FloatVectorOperations::copy (wet, x, numSamples);
        toneFilter.processLowPass (wet, numSamples);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // The delay moves every 4th sample of the signal, across block boundaries.
        if (updateCountdown > 1)
        {
            --updateCountdown;
        }
        else
        {
            lfoShape = squaredTriangle (phases[i]) * currentDepth;
            reader.setDelaySamples (lfoShape * depthRange + baseDelay, delayLine.getLineLength());
            updateCountdown = 4;
        }

        const float y = reader.read (delayLine);
        const float f = fb * y;
        const float lowPart = feedbackFilter.processLowPass (f);
        delayLine.write ((f - lowPart) + wet[i]);
        wet[i] = y;
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.3f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}
