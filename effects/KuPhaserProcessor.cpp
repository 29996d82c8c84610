#include "KuPhaserProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }
float feedbackFromKnob (float v) noexcept { return (1.0f - exp20 (1.0f - v)) * 0.87f + 0.1f; }

// Stored corner frequencies of the stages until the sweep first replaces them.
constexpr float restingFrequency[PhaserChannel::numStages] = { 16.0f, 33.0f, 48.0f };
} // namespace

PhaserAllpassStage::PhaserAllpassStage()
{
    setCoefficientsFor (frequency);
}

void PhaserAllpassStage::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    inverseRate = 1.0f / rate;
}

void PhaserAllpassStage::setCoefficientsFor (float hz) noexcept
{
    const float t = tanApprox (3.1415927f * hz * inverseRate);
    coefficient = (t - 1.0f) / (t + 1.0f);
}

float PhaserAllpassStage::process (float x) noexcept
{
    const float y = coefficient * x + x1 - coefficient * y1;
    y1 = y + kDenormalGuard;
    x1 = x + kDenormalGuard;
    return y;
}

void PhaserAllpassStage::clear() noexcept
{
    x1 = y1 = 0.0f;
}

PhaserChannel::PhaserChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    for (int k = 0; k < numStages; ++k)
    {
        stages[k].setSampleRate (sampleRate);
        stages[k].frequency = restingFrequency[k];
        stages[k].setCoefficientsFor (restingFrequency[k]);
    }

    feedbackFilter.setSampleRate (sampleRate);
    feedbackFilter.setCutoff (100.0f);
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 0.707f;
    wetLevel.previousWetLevel = 0.707f;
    mix.dryMix.reset (sampleRate, 0.0004);
    mix.dryMix.setValue (0.707f);
    feedback.reset (sampleRate, 0.0004);
    feedback.setValue (0.5f);
    depth.reset (sampleRate, 0.01);
    depth.setValue (0.5f);
}

void PhaserChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    // The countdowns run on: the sweep replaces these coefficients within 9 samples.
    for (auto& stage : stages)
    {
        stage.setSampleRate (rate);
        stage.setCoefficientsFor (stage.frequency);
        stage.clear();
    }
    feedbackFilter.setSampleRate (rate);
    feedbackFilter.clear();
    mix.dryMix.reset (rate, 0.0004);
    feedback.reset (rate, 0.0004);
    depth.reset (rate, 0.01);
}

void PhaserChannel::reset() noexcept
{
    currentDepth = 0.5f;
    currentFeedback = 0.5f;
    feedbackSample = 0.0f;
    wetGain = 1.0f;
    mix.wetMix = 0.75f;
    wetLevel.previousWetLevel = 0.707f;
    // The values of knobs depth, feedback and mix at 0.5 and gain at 0.
    mix.dryMix.setValue (0.75f);
    feedback.setValue (feedbackFromKnob (0.5f));
    depth.setValue (depthFromKnob (0.5f));
}

void PhaserChannel::setControl (int index, float v) noexcept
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

void PhaserChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    currentFeedback = feedback.getNextValue();
    currentDepth = depth.getNextValue();

    float* wet = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        const float h = squaredTriangle (phases[i]) * currentDepth;
        lfoShape = h;

        float s = x[i] + feedbackSample;
        for (int k = 0; k < numStages; ++k)
        {
            auto& stage = stages[k];
            // Coefficients cost a tangent and a division: every 9th sample, across blocks.
            if (stage.updateCountdown <= 0)
            {
                stage.setCoefficientsFor (stageSweep[k] * h + stageBase[k]);
                stage.updateCountdown = 8;
            }
            else
            {
                --stage.updateCountdown;
            }
            s = stage.process (s);
        }

        float fed = currentFeedback * s + kDenormalGuard;
        fed = fed / (0.28f * fed * fed + 1.0f);
        feedbackSample = fed - feedbackFilter.processLowPass (fed);
        wet[i] = s;
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.1f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}
