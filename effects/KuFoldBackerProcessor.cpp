/*
 * Biases, then clips or folds, each channel's block around a smoothed threshold, low-passes the
 * result for tone, then ramps the output gain and mixes it with the dry signal. Work channel 0
 * carries the shaped signal from shapeBlock through the tone filter to finishBlock, so a block
 * must run those three in that order. The smoothed threshold, bias, cutoff and dry mix advance one
 * step per block, not per sample. The processor shapes both channels first and then hands them to
 * a shared tone-and-finish step.
 */
#include "KuFoldBackerProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuToneFilter.h"
#include "KuWetLevelRamp.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// A threshold of 0 (or less) folds and clips everything to silence; fmod by 0 would give NaN.
void shape (float* w, int numSamples, float t, bool fold) noexcept
{
    // Written as a negated comparison so that a NaN threshold also takes the silent path.
    if (! (t > 0.0f))
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = 0.0f;
        return;
    }

    if (fold)
    {
        // Samples past the threshold reflect back inside it: with t = 0.5, an input of 0.7 folds
        // to 0.3.
        for (int i = 0; i < numSamples; ++i)
            w[i] = foldBack (w[i], t);
    }
    else
    {
        // Hard clip to -t..t.
        for (int i = 0; i < numSamples; ++i)
            w[i] = std::min (t, std::max (-t, w[i]));
    }
}
} // namespace

FoldBackerChannel::FoldBackerChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      workBuffer (2, 512)
{
    workBuffer.clear();

    // Each ramp glides to a new target over 0.4 ms of samples.
    for (auto* ramp : { &dryMix, &threshold, &bias, &cutoff })
        ramp->reset (sampleRate, rampSeconds);

    // Threshold and tone rise from 0 over the first blocks until the slot sends values.
    threshold.setValue (1.0f);
    cutoff.setValue (18000.0f);

    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (16000.0f);
}

void FoldBackerChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &dryMix, &threshold, &bias })
        ramp->reset (sampleRate, rampSeconds);
    // The cutoff and the filter are retimed together by the shared helper.
    retimeToneFilter (cutoff, toneFilter, sampleRate);
}

void FoldBackerChannel::reset()
{
    wetGain = 1.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    fold = false;
    biasPolarity = 1.0f;
    dryMix.setValue (fastSqrt (0.0f));
    threshold.setValue (1.0f);
    bias.setValue (0.0f);
    cutoff.setValue (18000.0f);
}

void FoldBackerChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        // Knob 0..1 maps to a threshold of 0.1..1.0, so the knob alone never reaches the silent
        // case; 0.5 gives 0.55.
        case 0: threshold.setValue (0.9f * v + 0.1f); break;
        case 1: bias.setValue (exp20 (v) * 0.33f); break;
        case 2: cutoff.setValue (toneCutoffForKnob (v)); break;
        // 0 to +16 dB of output gain: knob 0.5 gives 10^(8/20), about 2.51.
        case 3: wetGain = (float) std::pow (10.0, (0.0 + 16.0 * (double) v) * 0.05); break;
        case 4:
            dryMix.setValue (dryShareOfMix (v));
            wetMix = wetShareOfMix (v);
            break;
        // The two buttons switch between clip and fold, and invert the bias.
        case 5: fold = v > 0.0f; break;
        case 6: biasPolarity = v > 0.0f ? -1.0f : 1.0f; break;
        default: break;
    }
}

void FoldBackerChannel::shapeBlock (const float* x, int numSamples) noexcept
{
    // One step of each ramp per block.
    const float t = threshold.getNextValue();
    const float b = bias.getNextValue();
    float* w = workBuffer.getWritePointer (0);

    if (b != 0.0f)
    {
        // With a bias set, near-silent input is gated to 0 so the offset does not sound alone.
        const float offset = biasPolarity * b;
        // Samples at or below 0.01 in magnitude become 0 instead of carrying the offset.
        for (int i = 0; i < numSamples; ++i)
            w[i] = std::abs (x[i]) > 0.01f ? x[i] + offset : 0.0f;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = x[i];
    }

    shape (w, numSamples, t, fold);
    stepToneCutoff (cutoff, toneFilter);
}

void FoldBackerChannel::finishBlock (float* x, int numSamples) noexcept
{
    float* w = workBuffer.getWritePointer (0);
    // Glides from the last block's wet level to gain times wet share across this block, then
    // stores the new level.
    applyWetLevelRamp (w, numSamples, previousWetLevel, wetGain * wetMix);
    mixDryWet (x, w, numSamples, dryMix.getNextValue(), 1.0f, kMixFloorSubnormal);
}

void FoldBackerChannel::process (float* x, int numSamples)
{
    shapeBlock (x, numSamples);
    toneFilter.processLowPass (workBuffer.getWritePointer (0), numSamples);
    finishBlock (x, numSamples);
}

void KuFoldBackerProcessor::processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    float* l = buffer.getWritePointer (0);
    float* r = buffer.getWritePointer (1);
    // Both channels are shaped before either is finished, as the shared finishing step needs both
    // work buffers filled.
    left->shapeBlock (l, numSamples);
    right->shapeBlock (r, numSamples);
    finishToneChannelPair (*left, *right, l, r, numSamples);
}
