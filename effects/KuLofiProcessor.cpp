/*
 * A lo-fi crusher that quantises each channel's amplitude onto a grid whose step comes from the
 * crush control plus an LFO term. Each block passes through shapeBlock, which quantises into the
 * work buffer, then the tone low-pass, then finishBlock, which halves the result, ramps the wet
 * level and mixes it into the input. The processor owns one LFO, runs it first in each block and
 * hands its phases to both channels. The right channel's phases depend on the stereo switch.
 */
#include "KuLofiProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuToneFilter.h"
#include "KuWetLevelRamp.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;
// The LFO depth glides far more slowly than the other controls.
constexpr double depthRampSeconds = 0.01;
} // namespace

LofiChannel::LofiChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      workBuffer (1, 512)
{
    workBuffer.clear();
    for (auto* ramp : { &crush, &dryMix, &cutoff })
        ramp->reset (sampleRate, rampSeconds);
    depth.reset (sampleRate, depthRampSeconds);

    cutoff.setValue (18000.0f); // rises from 0 until the slot sends values

    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (18000.0f);
}

void LofiChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &crush, &dryMix })
        ramp->reset (sampleRate, rampSeconds);
    depth.reset (sampleRate, depthRampSeconds);
    // The cutoff ramp is handed to retimeToneFilter rather than reset with the other ramps.
    retimeToneFilter (cutoff, toneFilter, sampleRate);
}

void LofiChannel::reset()
{
    modulation = 0.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    crush.setValue (0.0f);
    dryMix.setValue (fastSqrt (0.0f));
    depth.setValue (0.0f);
    cutoff.setValue (18000.0f);
}

// Knobs 2-5; knob 1 and button 1 belong to the processor's LFO.
void LofiChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        case 1: depth.setValue (exp20 (v) * 0.9f); break;
        case 2: crush.setValue (exp20 (v)); break;
        case 3: cutoff.setValue (toneCutoffForKnob (v)); break;
        case 4:
            dryMix.setValue (dryShareOfMix (v));
            wetMix = wetShareOfMix (v);
            break;
        default: break;
    }
}

void LofiChannel::shapeBlock (const float* x, const float* phases, int numSamples) noexcept
{
    const float c = crush.getNextValue();
    const float m = modulation;
    const float e = depth.getNextValue();

    // The step is fixed per block; the LFO reaches it through the previous block's last sample.
    const float f = c + m;
    // For f ≥ 0 the step is 0.0001 + 0.8999 × min(f, 1): f = 0 gives 0.0001, f = 0.5 gives
    // 0.45005, and f ≥ 1 gives 0.9.
    const float step = f < 0.0f ? 1.0f - 0.9999f : 1.0f - (0.9999f - 0.8999f * std::min (f, 1.0f));

    if (numSamples > 0)
    {
        // A triangle of the block's last phase: 1 at phase 0.5 and 0 at phase 0 or 1. Squared and
        // scaled by depth, it widens the next block's step.
        const float tri = 1.0f - 2.0f * std::abs (phases[numSamples - 1] - 0.5f);
        modulation = tri * tri * e;
    }

    // The input is doubled before quantising and halved after, so the grid is step / 2.
    float* w = workBuffer.getWritePointer (0);
    // Example with step 0.45005: x = 0.3 doubles to 0.6, and 0.6 / 0.45005 ≈ 1.33 rounds to 1,
    // giving 0.45005; finishBlock then halves this to about 0.225.
    for (int i = 0; i < numSamples; ++i)
        w[i] = roundHalfAway ((x[i] * 2.0f) / step) * step;

    stepToneCutoff (cutoff, toneFilter);
}

void LofiChannel::finishBlock (float* x, int numSamples) noexcept
{
    float* w = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        w[i] *= 0.5f;

    applyWetLevelRamp (w, numSamples, previousWetLevel, wetMix);
    mixDryWet (x, w, numSamples, dryMix.getNextValue(), 1.0f, kMixFloorSubnormal);
}

void LofiChannel::process (float* x, const float* phases, int numSamples)
{
    shapeBlock (x, phases, numSamples);
    toneFilter.processLowPass (workBuffer.getWritePointer (0), numSamples);
    finishBlock (x, numSamples);
}

void KuLofiProcessor::initialise()
{
    KuDrivePairEffect::initialise();
    lfo.lfoRateValue = 0.3f;
    lfo.initialise (sampleRate, 0.05f, 10.0f);
    stereo = false;
}

void KuLofiProcessor::reset()
{
    // Nothing is reset until both channels exist; setParameter makes the same check.
    if (left == nullptr || right == nullptr)
        return;

    KuDrivePairEffect::reset();
    lfo.setRateValue (0.3f);
    stereo = false;
}

void KuLofiProcessor::setParameter (int index, float value)
{
    if (left == nullptr || right == nullptr)
        return;

    // Indices 0 and 5 belong to the processor (LFO rate and stereo switch); every other index goes
    // to the base class.
    if (index == 0)
        lfo.setRateValue (value);
    else if (index == 5)
        stereo = value > 0.0f;
    else
        KuDrivePairEffect::setParameter (index, value);
}

void KuLofiProcessor::processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // The LFO must run first, because shapeBlock reads the phases it writes for this block.
    lfo.run (numSamples, stereo);
    float* l = buffer.getWritePointer (0);
    float* r = buffer.getWritePointer (1);
    left->shapeBlock (l, lfo.leftPhases(), numSamples);
    right->shapeBlock (r, lfo.rightPhases (stereo), numSamples);
    finishToneChannelPair (*left, *right, l, r, numSamples);
}
