/*
 * Runs the two channels of the simple delay one block at a time. beginEcho reads the block's
 * feedback, feedback dip and delay-time target and copies the glide and line state into a
 * KuGlidingEcho. The echo loop writes the echoes into the work buffer, keep hands the state back,
 * and the gated output stage mixes the echoes into the samples. Controls only set smoothed
 * targets, and those targets are read once per block.
 */
#include "KuSimpleDelayProcessor.h"

#include "KuDspMath.h"

SimpleDelayChannel::SimpleDelayChannel (bool isLeftChannel, float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), isLeft (isLeftChannel)
{
    workBuffer.clear();
    timeBuffer.clear();
    glide.setSampleRate (sampleRate);
    output.setSampleRate (sampleRate);
    output.toneFilter.setCutoff (18000.0f);

    time.delayTime.reset (sampleRate, 0.0001);
    time.feedbackDip.ramp.reset (sampleRate, 0.0006);
    feedback.reset (sampleRate, 0.0004);

    output.panGain.setValue (0.707f);
    feedback.setValue (0.5f);
    time.feedbackDip.ramp.setValue (1.0f);
    output.wetLevel.setValue (0.5f);
    output.cutoff.setValue (18000.0f);

    allocateDelayBuffer();
    updateDelayTime();
}

void SimpleDelayChannel::allocateDelayBuffer()
{
    // The line holds five seconds of samples, e.g. 220500 at 44100 Hz; the interpolation state and
    // the glided time restart from 0 with the new line.
    line.allocate ((int) std::floor (5.0f * sampleRate));
    line.reader.interpolationState = 0.0f;
    glide.smoothedTime = 0.0;
}

void SimpleDelayChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    output.setSampleRate (rate);
    // The ramps are rebuilt for the new rate and the line is reallocated, so its length stays five
    // seconds.
    time.delayTime.reset (rate, 0.0001);
    time.feedbackDip.ramp.reset (rate, 0.0006);
    feedback.reset (rate, 0.0004);
    allocateDelayBuffer();
    glide.setSampleRate (rate);
}

void SimpleDelayChannel::setBlockSize (int numSamples)
{
    resizeAndClear (workBuffer, numSamples);
    resizeAndClear (timeBuffer, numSamples);
}

void SimpleDelayChannel::setControl (int index, float v)
{
    switch (index)
    {
        case 0: time.setTimeKnob (v); break;
        case 1: feedback.setValue (echoFeedbackFromKnob (v)); break;
        case 2:
            // Any value above 0 switches the low-pass on; 0 leaves it off.
            output.lowPassOn = v > 0.0f;
            output.cutoff.setValue (toneCutoffFromKnob (v, 18000.0f, 17700.0f));
            break;
        // Equal-power pan: v 0.5 gives 0.707 on both sides, while v 0 gives the left 1 and the
        // right 0.
        case 3: output.panGain.setValue (isLeft ? fastSqrt (1.0f - v) : fastSqrt (v)); break;
        case 4: output.wetLevel.setValue (v); break;
        case 5: time.setSync (v > 0.0f); break;
        default: break;
    }
}

void SimpleDelayChannel::reset()
{
    time.syncOn = false;
    output.lowPassOn = false;
    line.reader.clearCache();
    time.timeValue = 0.5f;
    output.wetGain.previousWetLevel = 0.5f;
    // The read state, the DC blocker and the tone state carry audio too: cleared with the ring
    // so nothing from before the reset is heard afterwards.
    line.clearAudio();
    output.toneFilter.clear();
    // This runs after timeValue and syncOn are set, so the delay time is rebuilt from the reset
    // values.
    updateDelayTime();
    feedback.setValue (0.7375f);
    output.cutoff.setValue (18000.0f);
    output.panGain.setValue (0.75f);
    output.wetLevel.setValue (0.5f);
}

KuGlidingEcho SimpleDelayChannel::beginEcho() noexcept
{
    // Feedback, dip and time target are each taken once, so the whole block runs on one value of
    // each.
    const float fb = feedback.getNextValue();
    const float dip = time.feedbackDip.next();
    return { glide, line, time.delayTime.getNextValue(), sampleRate, fb, dip };
}

void SimpleDelayChannel::process (float* samples, int numSamples)
{
    auto echo = beginEcho();
    // The tone filter acts on the output only, not inside the feedback loop.
    KuGlidingEcho::run (echo, samples, timeBuffer.getWritePointer (0), workBuffer.getWritePointer (0), numSamples);
    // The state copies go back before the output stage; without keep, the next block would start
    // from the old glide and line state.
    echo.keep (glide, line);
    output.process (workBuffer, samples, numSamples);
}

void SimpleDelayChannel::processPair (SimpleDelayChannel& left, SimpleDelayChannel& right, float* leftSamples,
                                      float* rightSamples, int numSamples) noexcept
{
    // Both echoes are begun before the shared loop, and each keeps its own state afterwards, so
    // the channels share a loop but no signal.
    auto l = left.beginEcho();
    auto r = right.beginEcho();
    KuGlidingEcho::runPair (l, r, leftSamples, rightSamples, left.timeBuffer.getWritePointer (0),
                            right.timeBuffer.getWritePointer (0), left.workBuffer.getWritePointer (0),
                            right.workBuffer.getWritePointer (0), numSamples);
    l.keep (left.glide, left.line);
    r.keep (right.glide, right.line);
    KuGatedToneOutput::processPair (left.output, right.output, left.workBuffer, right.workBuffer, leftSamples,
                                    rightSamples, numSamples);
}

void KuSimpleDelayProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // When beginBlock refuses the block, the buffer passes through unchanged.
    if (! beginBlock (numSamples))
        return;

    SimpleDelayChannel::processPair (*leftChannel, *rightChannel, buffer.getWritePointer (0), buffer.getWritePointer (1),
                                     numSamples);
}
