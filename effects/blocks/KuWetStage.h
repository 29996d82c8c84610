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
        if (wet.getMagnitude (0, 0, numSamples) > threshold)
        {
            auto* w = wet.getWritePointer (0);
            if (lowPassOn)
            {
                if (cutoff.isSmoothing())
                    toneFilter.setCutoff (cutoff.getNextValue());
                toneFilter.processLowPass (w, numSamples);
            }
            else
            {
                toneFilter.clear();
            }

            wet.applyGain (0, numSamples, makeUpGain);
            wetGain.apply (wet, numSamples, wetLevel.getNextValue() * panGain.getNextValue());
            addWet (samples, w, numSamples);
            return;
        }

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
