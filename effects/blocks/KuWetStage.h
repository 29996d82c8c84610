#pragma once

#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

#include <cmath>

// Tone knob law of the delays: `top` Hz as v leaves 0, falling steeply to top - span at 1.
inline float toneCutoffFromKnob (float v, float top, float span) noexcept
{
    return ((std::exp (2.9957323f * (1.0f - v)) - 1.0f) / -19.0f + 1.0f) * -span + top;
}

// Adds the wet signal to the dry one. Wet samples far below hearing are dropped: a decayed echo
// scaled by a near-zero pan gain would otherwise reach a silent output as a subnormal.
inline void addWet (float* samples, const float* wet, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] += std::abs (wet[i]) < 1.0e-20f ? 0.0f : wet[i];
}

// Output stage of the gated delays: optional tone low-pass, make-up gain and the wet x pan gain
// ramp. While the block's echoes stay at or below the threshold the stage is skipped and the
// dry samples leave untouched; the ramps still move on so the next loud block starts right.
struct KuGatedToneOutput
{
    KuGatedToneOutput (float gateThreshold, float makeUp) noexcept
        : threshold (gateThreshold), makeUpGain (makeUp)
    {
    }

    // The ramps jump to their targets; the filter, which only a moving ramp retunes, goes to the
    // cutoff's target with them.
    void setSampleRate (float rate) noexcept
    {
        for (auto* ramp : { &cutoff, &wetLevel, &panGain })
            ramp->reset (rate, 0.0004);
        toneFilter.setSampleRate (rate);
        toneFilter.setCutoff (cutoff.getTargetValue());
        toneFilter.clear();
    }

    void process (juce::AudioBuffer<float>& wet, float* samples, int numSamples) noexcept
    {
        if (! isOpen (wet, numSamples))
        {
            passClosed();
            return;
        }

        if (startTone())
            toneFilter.processLowPass (wet.getWritePointer (0), numSamples);
        finishOpen (wet, samples, numSamples);
    }

    // Both channels of a delay; their tone filters run in one loop.
    static void processPair (KuGatedToneOutput& left, KuGatedToneOutput& right, juce::AudioBuffer<float>& leftWet,
                             juce::AudioBuffer<float>& rightWet, float* leftSamples, float* rightSamples, int numSamples) noexcept
    {
        const bool leftOpen = left.isOpen (leftWet, numSamples);
        const bool rightOpen = right.isOpen (rightWet, numSamples);
        const bool leftTone = leftOpen && left.startTone();
        const bool rightTone = rightOpen && right.startTone();

        if (leftTone && rightTone)
            KuOnePole::processLowPassPair (left.toneFilter, right.toneFilter, leftWet.getWritePointer (0),
                                           rightWet.getWritePointer (0), numSamples);
        else if (leftTone)
            left.toneFilter.processLowPass (leftWet.getWritePointer (0), numSamples);
        else if (rightTone)
            right.toneFilter.processLowPass (rightWet.getWritePointer (0), numSamples);

        leftOpen ? left.finishOpen (leftWet, leftSamples, numSamples) : left.passClosed();
        rightOpen ? right.finishOpen (rightWet, rightSamples, numSamples) : right.passClosed();
    }

    // The block's echoes rise above the threshold.
    bool isOpen (const juce::AudioBuffer<float>& wet, int numSamples) const noexcept
    {
        return wet.getMagnitude (0, 0, numSamples) > threshold;
    }

    // True when the tone filter runs over this block (after its cutoff took a step).
    bool startTone() noexcept
    {
        if (! lowPassOn)
        {
            toneFilter.clear();
            return false;
        }

        if (cutoff.isSmoothing())
            toneFilter.setCutoff (cutoff.getNextValue());
        return true;
    }

    void finishOpen (juce::AudioBuffer<float>& wet, float* samples, int numSamples) noexcept
    {
        wet.applyGain (0, numSamples, makeUpGain);
        wetGain.apply (wet, numSamples, wetLevel.getNextValue() * panGain.getNextValue());
        addWet (samples, wet.getReadPointer (0), numSamples);
    }

    // A quiet block leaves the dry samples untouched; the ramps still move on so the next loud
    // block starts right.
    void passClosed() noexcept
    {
        if (cutoff.isSmoothing())
            toneFilter.setCutoff (cutoff.getNextValue());
        if (wetLevel.isSmoothing() || panGain.isSmoothing())
            wetGain.previousWetLevel = wetLevel.getNextValue() * panGain.getNextValue();
        toneFilter.clear();
    }

    const float threshold;
    const float makeUpGain;
    bool lowPassOn = false;
    KuSmoothedValue cutoff, wetLevel, panGain;
    KuOnePole toneFilter;
    KuWetGain wetGain { 0.5f };
};
