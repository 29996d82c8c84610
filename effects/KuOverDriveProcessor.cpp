/*
 * An overdrive applied per channel. Each channel blends in a full-wave rectified copy, drives it
 * through a parabolic sine shaper scaled back to full level, low-passes it for tone, and mixes it
 * with the dry signal at an output level. The processor checks the whole block first. If every
 * sample stays within silenceLevel, both channels only advance their ramps and clear the tone
 * filter, without writing to the buffer.
 */
#include "KuOverDriveProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuToneFilter.h"
#include "KuWetLevelRamp.h"

namespace
{
constexpr double rampSeconds = 0.0004;
// Blocks whose every sample stays within this skip the signal path.
constexpr float silenceLevel = 1.0e-7f;
} // namespace

OverDriveChannel::OverDriveChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      workBuffer (2, 512)
{
    workBuffer.clear();
    for (auto* ramp : { &rectify, &dryMix, &drive, &cutoff, &outputLevel })
        ramp->reset (sampleRate, rampSeconds);

    // Drive, tone and output level rise from 0 until the slot sends values.
    drive.setValue (1.0f);
    cutoff.setValue (18000.0f);
    outputLevel.setValue (1.0f);

    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (18000.0f);
}

void OverDriveChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &rectify, &dryMix, &drive, &outputLevel })
        ramp->reset (sampleRate, rampSeconds);
    retimeToneFilter (cutoff, toneFilter, sampleRate);
}

void OverDriveChannel::reset()
{
    maxShaperArgument = 1.5707964f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    rectify.setValue (0.0f);
    dryMix.setValue (fastSqrt (0.0f));
    drive.setValue (1.0f);
    cutoff.setValue (18000.0f);
}

void OverDriveChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        case 0: rectify.setValue (exp20 (v)); break;
        case 1: drive.setValue (1.0f + 39.0f * exp20 (v)); break;
        case 2: cutoff.setValue (toneCutoffForKnob (v)); break;
        case 3:
            dryMix.setValue (dryShareOfMix (v));
            wetMix = wetShareOfMix (v);
            break;
        case 4: outputLevel.setValue (v); break;
        default: break;
    }
}

void OverDriveChannel::passSilence() noexcept
{
    rectify.getNextValue();
    drive.getNextValue();
    stepToneCutoff (cutoff, toneFilter);
    dryMix.getNextValue();
    outputLevel.getNextValue();
    // The filter history is dropped so the next sounding block does not start from stale state.
    toneFilter.clear();
}

void OverDriveChannel::shapeBlock (const float* x, int numSamples) noexcept
{
    const float r = rectify.getNextValue();
    float* w = workBuffer.getWritePointer (0);
    if (r > 0.0f)
    {
        // The mix leans towards |x| as r rises: with r = 0.5, x = −0.4 gives −0.2 + 0.2 = 0.
        for (int i = 0; i < numSamples; ++i)
            w[i] = (1.0f - r) * x[i] + r * std::abs (x[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = x[i];
    }

    // The drive runs from 1 to 40, so k runs from about 0.314 to about 12.57.
    const float k = drive.getNextValue() * 3.1415927f * 0.1f;
    // Clamping h keeps the divisor away from zero. Above pi / 2 the normaliser stays at 1, since
    // parabolicSine(pi / 2) is 1.
    const float h = k < 0.01f ? 0.01f : std::min (k, maxShaperArgument);
    // Normalises a full-scale input back to full scale while k stays within pi / 2.
    const float normaliser = 1.0f / parabolicSine (h);

    // At drive 1, k ≈ 0.314 and parabolicSine(0.314) ≈ 0.360, so the normaliser is about 2.78 and
    // an input of 1 comes out as 1.
    for (int i = 0; i < numSamples; ++i)
        w[i] = overDriveShape (w[i] * k) * normaliser;

    stepToneCutoff (cutoff, toneFilter);
}

void OverDriveChannel::finishBlock (float* x, int numSamples) noexcept
{
    float* w = workBuffer.getWritePointer (0);
    applyWetLevelRamp (w, numSamples, previousWetLevel, wetMix);
    const float d = dryMix.getNextValue();
    mixDryWet (x, w, numSamples, d, outputLevel.getNextValue(), kMixFloorSubnormal);
}

void OverDriveChannel::process (float* x, int numSamples, bool sounding)
{
    if (! sounding)
    {
        passSilence();
        return;
    }

    shapeBlock (x, numSamples);
    toneFilter.processLowPass (workBuffer.getWritePointer (0), numSamples);
    finishBlock (x, numSamples);
}

void KuOverDriveProcessor::processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // getMagnitude takes the peak over both channels, so one sounding channel processes both. An
    // empty block counts as silent.
    if (! (numSamples > 0 && buffer.getMagnitude (0, numSamples) > silenceLevel))
    {
        left->passSilence();
        right->passSilence();
        return;
    }

    float* l = buffer.getWritePointer (0);
    float* r = buffer.getWritePointer (1);
    left->shapeBlock (l, numSamples);
    right->shapeBlock (r, numSamples);
    finishToneChannelPair (*left, *right, l, r, numSamples);
}
