#include "KuFlangerProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }

// 0.2..0.97, rising steeply first; 0.77000004 is 0.97 - 0.2 in single precision.
float feedbackFromKnob (float v) noexcept { return (1.0f - exp20 (1.0f - v)) * 0.77000004f + 0.2f; }
} // namespace

FlangerChannel::FlangerChannel (float rate)
    : KuSweptDelayChannel (rate, 0.707f, 0.707f, 0.5f, 0.0004, 0.5f, 80.0f)
{
    baseDelay = baseTime * sampleRate;
    depthRange = 0.007f * sampleRate;
    offsetRange = 0.008f * sampleRate;
    feedback.setValue (0.5f);
    sweepDepth = depth.getCurrentValue();
}

void FlangerChannel::setSampleRate (float rate)
{
    setLineRate (rate);
    baseDelay = baseTime * rate;
    depthRange = 0.007f * rate;
    offsetRange = 0.008f * rate;
    // The depth jumped to its target and the line is empty: nothing to glide from.
    sweepDepth = depth.getCurrentValue();
}

void FlangerChannel::reset() noexcept
{
    // The values of knobs depth, feedback and mix at 0.5 and gain at 0.
    resetOutput (0.75f, 0.707f, 0.75f, depthFromKnob (0.5f));
    feedback.setValue (feedbackFromKnob (0.5f));
    clearLine();
}

void FlangerChannel::setControl (int index, float v) noexcept
{
    setDepthFeedbackGainMix (index, v, feedback, depthFromKnob, feedbackFromKnob);
}

FlangerChannel::Running FlangerChannel::begin (int numSamples) noexcept
{
    auto sweep = beginSweep();
    currentDepth = depth.getNextValue();
    const float start = (1.0f - currentDepth) * offsetRange;
    float startStep = 0.0f;

    // An empty block leaves the glide where it was.
    if (numSamples > 0)
    {
        startStep = (start - (1.0f - sweepDepth) * offsetRange) / (float) numSamples;
        sweepDepth = currentDepth;
    }

    return { sweep, start, startStep, (float) numSamples, depthRange, baseDelay, lfoShape };
}

void FlangerChannel::end (const Running& running, float* x, int numSamples) noexcept
{
    endSweep (running.sweep);
    lfoShape = running.lfoShape;
    mixWetInto (x, numSamples, 1.2f);
}

void FlangerChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    runChannel (*this, x, phases, numSamples);
}

template class KuChannelPairEffect<FlangerChannel>;
