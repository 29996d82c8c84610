/*
 * Maps the chorus knobs to depth and feedback and runs one channel per block. begin copies the
 * live state into a Running value, runChannel drives it over the block's samples and phases, and
 * end writes the sweep, tone filter, LFO shape and countdown back, then mixes the wet signal in at
 * 1.3 times.
 */
#include "KuChorusProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }
// Knob 0 gives 0.1 and knob 1 gives 0.5.
float feedbackFromKnob (float v) noexcept { return 0.4f * v + 0.1f; }
} // namespace

ChorusChannel::ChorusChannel (float rate)
    : KuSweptDelayChannel (rate, 0.707f, 0.707f, 0.5f, 0.01, 0.1f, 60.0f)
{
    // At 44.1 kHz the base delay is 308.7 samples and the sweep can add up to 661.5 more.
    baseDelay = baseTime * sampleRate;
    depthRange = 0.015f * sampleRate;
    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (8000.0f);
}

void ChorusChannel::setSampleRate (float rate)
{
    setLineRate (rate);
    toneFilter.setSampleRate (rate);
    toneFilter.clear();
    baseDelay = baseTime * rate;
    depthRange = 0.015f * rate;
    // The read position may be used before the next update: keep it inside the new ring.
    reader.setDelaySamples ((float) reader.wholeDelay + 1.0f - reader.eta, delayLine.getLineLength());
}

void ChorusChannel::reset() noexcept
{
    // The values of knobs depth 0.5, feedback 0, gain 0 and mix 0.5.
    resetOutput (0.75f, 0.707f, 0.75f, depthFromKnob (0.5f));
    feedback.setValue (feedbackFromKnob (0.0f));
    clearLine();
    updateCountdown = 0;
}

void ChorusChannel::setControl (int index, float v) noexcept
{
    setDepthFeedbackGainMix (index, v, feedback, depthFromKnob, feedbackFromKnob);
}

// end must be given this same Running afterwards, or the block's changes to the filter, countdown
// and LFO shape are lost.
ChorusChannel::Running ChorusChannel::begin (int) noexcept
{
    auto sweep = beginSweep();
    currentDepth = depth.getNextValue();
    return { sweep, toneFilter, currentDepth, depthRange, baseDelay, lfoShape, updateCountdown };
}

void ChorusChannel::end (const Running& running, float* x, int numSamples) noexcept
{
    endSweep (running.sweep);
    toneFilter.state = running.toneFilter.state;
    lfoShape = running.lfoShape;
    updateCountdown = running.updateCountdown;
    mixWetInto (x, numSamples, 1.3f);
}

void ChorusChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    runChannel (*this, x, phases, numSamples);
}

// Explicit instantiation matching the extern declaration in the header, so other files use this
// one.
template class KuChannelPairEffect<ChorusChannel>;
