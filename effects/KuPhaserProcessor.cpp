/*
 * Sets up and drives one phaser channel for the shared channel-pair effect. The constructor and
 * setSampleRate configure the three allpass stages and the feedback low-pass, and setControl
 * routes knob values through the mapping functions here into the smoothed feedback and depth. Each
 * block, begin takes those ramps once and hands copies of the stages and filter to a Running
 * object. runChannel steps that object per sample, and end copies its state back before mixing the
 * wet signal in.
 */
#include "KuPhaserProcessor.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }
float feedbackFromKnob (float v) noexcept { return (1.0f - exp20 (1.0f - v)) * 0.87f + 0.1f; }

// Stored corner frequencies of the stages until the sweep first replaces them.
constexpr float restingFrequency[PhaserChannel::numStages] = { 16.0f, 33.0f, 48.0f };
} // namespace

PhaserChannel::PhaserChannel (float rate)
    : KuModulationChannel (rate, 0.707f, 0.707f, 0.5f, 0.01)
{
    for (size_t k = 0; k < stages.size(); ++k)
    {
        stages[k].setSampleRate (sampleRate);
        stages[k].frequency = restingFrequency[k];
        // Valid coefficients from the start; each stage's countdown starts at 0, so the sweep
        // replaces them on the first sample.
        stages[k].setCoefficientsFor (restingFrequency[k]);
    }

    feedbackFilter.setSampleRate (sampleRate);
    // The feedback path subtracts this low-pass from its signal, so feedback below about 100 Hz is
    // removed.
    feedbackFilter.setCutoff (100.0f);
    feedback.reset (sampleRate, 0.0004);
    feedback.setValue (0.5f);
}

void PhaserChannel::setSampleRate (float rate)
{
    setRampRate (rate);
    // The countdowns run on: the sweep replaces these coefficients within 9 samples.
    for (auto& stage : stages)
    {
        stage.setSampleRate (rate);
        stage.setCoefficientsFor (stage.frequency);
        stage.clear();
    }
    feedbackFilter.setSampleRate (rate);
    feedbackFilter.clear();
    feedback.reset (rate, 0.0004);
}

void PhaserChannel::reset() noexcept
{
    // The values of knobs depth, feedback and mix at 0.5 and gain at 0; the sweep stays where it is.
    resetOutput (0.75f, 0.707f, 0.75f, depthFromKnob (0.5f));
    currentFeedback = 0.5f;
    feedbackSample = 0.0f;
    feedback.setValue (feedbackFromKnob (0.5f));
}

void PhaserChannel::setControl (int index, float v) noexcept
{
    setDepthFeedbackGainMix (index, v, feedback, depthFromKnob, feedbackFromKnob);
}

PhaserChannel::Running PhaserChannel::begin (int) noexcept
{
    // Feedback and depth advance one ramp step per block and hold for all of its samples.
    currentFeedback = feedback.getNextValue();
    currentDepth = depth.getNextValue();

    return { stages, stageSweep, feedbackFilter, currentFeedback, currentDepth, feedbackSample, lfoShape };
}

void PhaserChannel::end (const Running& running, float* x, int numSamples) noexcept
{
    // Whole stages come back, delay states and countdowns included, so the every-9th-sample
    // schedule carries across blocks; of the filter only its state is copied.
    stages = running.stages;
    feedbackFilter.state = running.feedbackFilter.state;
    feedbackSample = running.feedbackSample;
    lfoShape = running.lfoShape;
    mixWetInto (x, numSamples, 1.1f);
}

void PhaserChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    runChannel (*this, x, phases, numSamples);
}

template class KuChannelPairEffect<PhaserChannel>;
