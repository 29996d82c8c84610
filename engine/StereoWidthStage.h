#pragma once

#include "KuSmoothedValue.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Mid/side width of a band strip: w = 0 folds the band to mono, 1 leaves it, 1.99 widens it.
// The width glides over 22 blocks whatever the sample rate.
struct StereoWidthStage
{
    static constexpr int rampSteps = 22;

    StereoWidthStage()
    {
        width.currentValue = width.target = 1.0f;
        setRampSteps();
    }

    // Gives the ramp its 22 steps and lets it jump to its target. The gains follow the jump:
    // process only recomputes them while the ramp runs.
    void setRampSteps() noexcept
    {
        width.reset (1.0, (double) rampSteps);
        setGains (width.getCurrentValue());
    }

    void setKnob (float v) noexcept
    {
        active = v != 0.5f;
        width.setValue (v == 0.5f ? 1.0f : 1.99f * v);
    }

    // Per block, in place on the first numSamples of left and right.
    void process (float* left, float* right, int numSamples) noexcept
    {
        if (! active && ! width.isSmoothing())
            return;

        if (width.isSmoothing())
            setGains (width.getNextValue());

        // Computed per sample in place: M and S never need a buffer of their own.
        for (int i = 0; i < numSamples; ++i)
        {
            const float mid = (left[i] + right[i]) * midGain;
            const float side = (left[i] - right[i]) * sideGain;
            left[i] = mid + side;
            right[i] = mid - side;
        }
    }

    void setGains (float w) noexcept
    {
        midGain = 1.0f / juce::jmax (2.0f, w + 1.0f);
        sideGain = w * midGain;
    }

    float midGain = 0.5f;
    float sideGain = 0.5f;
    bool active = false;
    KuSmoothedValue width;
};
