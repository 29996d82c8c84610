/*
 * Maps the comb knobs to depth, delay time and feedback and runs one channel per block through
 * begin, runChannel and end, the last writing the sweep and LFO shape back and mixing the wet
 * signal in at 1.2 times.
 */
#include "KuCombProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v) * 0.8f + 0.2f; }

// 3..30 ms: 0.003 x 10^v seconds.
float delayTimeFromKnob (float v) noexcept { return std::exp (2.3025851f * v - 5.809143f); }

float feedbackFromKnob (float v) noexcept { return (1.0f - exp20 (1.0f - v)) * 0.495f + 0.5f; }
} // namespace

CombChannel::CombChannel (float rate)
    : KuSweptDelayChannel (rate, 0.707f, 0.707f, 0.5f, 0.01, 0.1f, 80.0f)
{
    delayTime.reset (sampleRate, 0.001);
    // The delay time of knob 0.5: 0.003 x 10^0.5 seconds.
    delayTime.setValue (0.0094868345f);
    feedback.setValue (0.5f);
}

void CombChannel::setSampleRate (float rate)
{
    setLineRate (rate);
    // Only the delay-time ramp is rebuilt for the new rate; its target and the depth and feedback
    // values stay.
    delayTime.reset (rate, 0.001);
}

void CombChannel::reset() noexcept
{
    // The values of knobs depth, delay, feedback and mix at 0.5.
    resetOutput (0.75f, 0.707f, 0.75f, depthFromKnob (0.5f));
    delayTime.setValue (delayTimeFromKnob (0.5f));
    feedback.setValue (feedbackFromKnob (0.5f));
    clearLine();
}

void CombChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        // Index 0 and anything above 4 fall to the default and change nothing.
        case 1: depth.setValue (depthFromKnob (v)); break;
        case 2: delayTime.setValue (delayTimeFromKnob (v)); break;
        case 3: feedback.setValue (feedbackFromKnob (v)); break;
        case 4: mix.setMix (v); break;
        default: break;
    }
}

CombChannel::Running CombChannel::begin (int) noexcept
{
    auto sweep = beginSweep();
    // The delay time in samples: 0.0094868 s at 44.1 kHz is 418.4, so the sweep's floor is 41.8.
    const float longest = delayTime.getNextValue() * sampleRate;
    currentDepth = depth.getNextValue();
    return { sweep, currentDepth, longest, 0.1f * longest, lfoShape };
}

void CombChannel::end (const Running& running, float* x, int numSamples) noexcept
{
    endSweep (running.sweep);
    lfoShape = running.lfoShape;
    mixWetInto (x, numSamples, 1.2f);
}

void CombChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    runChannel (*this, x, phases, numSamples);
}

template class KuChannelPairEffect<CombChannel>;
