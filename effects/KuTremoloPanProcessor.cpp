/*
 * Applies the tremolo-pan wet gain to each channel from per-sample LFO phases. begin takes the
 * block's smoothed depth and the shape, each sample's gain is 1 − m · depth with m the shaped pull
 * of its phase, and end mixes the wet signal into the samples. runChannelPair handles both
 * channels and shares one pull per sample when they read the same phases with the same shape.
 */
#include "KuTremoloPanProcessor.h"

namespace
{
// 0.65^(1 - v): even the lowest setting pulls the gain down to 0.35.
float depthFromKnob (float v) noexcept { return std::exp (0.43078294f * v - 0.43078294f); }

// 4^v: how far the sine is driven into its ceiling.
float shapeFromKnob (float v) noexcept { return std::exp (1.3862944f * v); }
} // namespace

TremoloPanChannel::TremoloPanChannel (float rate)
    : KuModulationChannel (rate, 1.0f, 0.0f, 1.0f, 0.01)
{
}

void TremoloPanChannel::setSampleRate (float rate) { setRampRate (rate); }

void TremoloPanChannel::reset() noexcept
{
    // Depth, shape and gain knobs at 1, 0 and 0, fully wet.
    resetOutput (1.0f, 1.0f, fastSqrt (0.0f), 1.0f);
    // A shape of 1 equals shapeFromKnob (0), the lowest shape setting.
    shape = 1.0f;
}

void TremoloPanChannel::setControl (int index, float v) noexcept
{
    // Index 0 and indices above 4 are not handled by the channel.
    switch (index)
    {
        case 1: depth.setValue (depthFromKnob (v)); break;
        case 2: shape = shapeFromKnob (v); break;
        case 3: wetGain = wetGainFromKnob (v); break;
        case 4: mix.setMix (v); break;
        default: break;
    }
}

TremoloPanChannel::Running TremoloPanChannel::begin (int) noexcept
{
    // The depth is kept in currentDepth as well as returned with the shape for the block's loop.
    currentDepth = depth.getNextValue();
    return { currentDepth, shape };
}

void TremoloPanChannel::end (const Running&, float* x, int numSamples) noexcept
{
    mixWetInto (x, numSamples, 1.3f);
}

void TremoloPanChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    runChannel (*this, x, phases, numSamples);
}

void runChannelPair (TremoloPanChannel& left, TremoloPanChannel& right, float* leftSamples, float* rightSamples,
                     const float* leftPhases, const float* rightPhases, int numSamples) noexcept
{
    const auto l = left.begin (numSamples);
    const auto r = right.begin (numSamples);
    float* leftWet = left.workBuffer.getWritePointer (0);
    float* rightWet = right.workBuffer.getWritePointer (0);

    // The same phase array and the same shape give the same pull, so one call serves both sides,
    // each with its own depth: depth 0.5 and m 0.6 give a gain of 0.7.
    if (leftPhases == rightPhases && l.shape == r.shape)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float m = l.pull (leftPhases[i]);
            leftWet[i] = (1.0f - m * l.depth) * leftSamples[i];
            rightWet[i] = (1.0f - m * r.depth) * rightSamples[i];
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            leftWet[i] = l.step (leftSamples[i], leftPhases[i]);
            rightWet[i] = r.step (rightSamples[i], rightPhases[i]);
        }
    }

    left.end (l, leftSamples, numSamples);
    right.end (r, rightSamples, numSamples);
}

// This explicit instantiation compiles the pair effect's members for this channel type here.
template class KuChannelPairEffect<TremoloPanChannel>;
