#pragma once

#include "KuOnePole.h"
#include "KuSmoothedValue.h"

// The darkening low-pass of the drive effects: a one-pole filter whose cutoff follows a ramp
// that steps once per block. The coefficient is only recomputed while the ramp moves.
inline void stepToneCutoff (KuSmoothedValue& cutoff, KuOnePole& toneFilter) noexcept
{
    if (cutoff.isSmoothing())
        toneFilter.setCutoff (cutoff.getNextValue());
}

// A new sample rate: the ramp jumps to its target and the filter, which only a moving ramp
// retunes, goes there with it; it starts from silence.
inline void retimeToneFilter (KuSmoothedValue& cutoff, KuOnePole& toneFilter, float rate) noexcept
{
    cutoff.reset (rate, 0.0004);
    toneFilter.setSampleRate (rate);
    toneFilter.setCutoff (cutoff.getTargetValue());
    toneFilter.clear();
}

// The end of a drive effect's block for both channels, once each has shaped its signal into its
// workBuffer: the tone filters darken both in one loop, then finishBlock (x, n) mixes each into
// its samples.
template <typename Channel>
void finishToneChannelPair (Channel& left, Channel& right, float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    KuOnePole::processLowPassPair (left.toneFilter, right.toneFilter, left.workBuffer.getWritePointer (0),
                                   right.workBuffer.getWritePointer (0), numSamples);
    left.finishBlock (leftSamples, numSamples);
    right.finishBlock (rightSamples, numSamples);
}

// High-damping knob: 18000 Hz at v = 0 falling steeply to 100 Hz at v = 1.
inline float toneCutoffForKnob (float v) noexcept
{
    return 18000.0f - 17900.0f * (1.0f - exp20 (1.0f - v));
}
