/*
 * Implements a stereo reverse delay from two channel objects driven as a pair. Each channel
 * combines a segment buffer read through a two-hump window, a six-second delay line with glided
 * time and feedback, a 20 Hz high-pass, and a gated tone and pan output stage. Each block, begin
 * gathers ramp values and copies of the filters, reader and ring cursor into a Running object,
 * step runs per sample, and end writes the state back. processPair interleaves both channels'
 * steps, and only the right channel applies the offset factor to its time.
 */
#include "KuReverseDelayProcessor.h"

#include "KuDelayLifecycle.h"
#include "KuDspMath.h"

#include <cmath>

namespace
{
constexpr float longestTime = 1.5f; // also the clip of Running::step
}

ReverseDelayChannel::ReverseDelayChannel()
{
    workBuffer.clear();
    timeBuffer.clear();
    // One slot beyond the longest segment; setSampleRate resizes it the same way for a new rate.
    segmentBuffer.setSize (1, longestSegment + 1);
    segmentBuffer.clear();

    highPass.setSampleRate (sampleRate);
    highPass.setCutoff (20.0f);
    output.setSampleRate (sampleRate);
    output.toneFilter.setCutoff (18000.0f);
    timeFilter.setSampleRate (sampleRate);
    timeFilter.setCutoff (0.3f);

    time.delayTime.reset (sampleRate, 0.0001);
    timeFactor.reset (sampleRate, 0.0008);
    time.feedbackDip.ramp.reset (sampleRate, 0.0006);
    feedback.reset (sampleRate, 0.0004);

    timeFactor.setValue (1.0f);
    output.panGain.setValue (0.707f);
    feedback.setValue (0.5f);
    time.feedbackDip.ramp.setValue (1.0f);
    output.wetLevel.setValue (0.5f);
    output.cutoff.setValue (18000.0f);

    allocateDelayBuffer();

    // Two half-sine humps: zero at 0, 1023 and 2046, one near 511 and 1534.
    for (int i = 0; i < windowLength; ++i)
        windowTable[(size_t) i] = std::abs (std::sin ((float) i * 3.1415927f / 1023.0f));
    windowTable[windowLength] = 0.0f;

    updateDelayTime();
}

void ReverseDelayChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    // One second of samples; begin counts silence longer than half of this as a gap, e.g. 24000
    // samples at 48000 Hz.
    segmentCapacity = (int) rate;
    // Sized for the longest segment the time rules can produce (1.5 s), not just one second.
    longestSegment = (int) (longestTime * rate);
    resizeAndClear (segmentBuffer, longestSegment + 1);
    // Playback starts again from the start, since an old position could lie beyond the new size.
    segmentPosition = 0;

    highPass.setSampleRate (rate);
    highPass.clear();
    timeFilter.setSampleRate (rate);
    timeFilter.clear();

    output.setSampleRate (rate);
    time.delayTime.reset (rate, 0.0001);
    timeFactor.reset (rate, 0.0008);
    time.feedbackDip.ramp.reset (rate, 0.0006);
    feedback.reset (rate, 0.0004);
    allocateDelayBuffer();
}

void ReverseDelayChannel::allocateDelayBuffer()
{
    // Six seconds of ring, e.g. 264600 samples at 44100 Hz.
    delayLine.allocate ((int) std::floor (6.0f * sampleRate));
    reader.clearCache(); // a cache for the old length could point past the new ring
    reader.interpolationState = 0.0f;
}

void ReverseDelayChannel::setBlockSize (int numSamples)
{
    resizeAndClear (workBuffer, numSamples);
    resizeAndClear (timeBuffer, numSamples);
}

void ReverseDelayChannel::reset()
{
    reader.clearCache();
    time.timeValue = 0.5f;
    reader.interpolationState = 0.0f;
    output.wetGain.previousWetLevel = 0.5f;
    delayLine.clear();
    timeBuffer.clear();
    // The recorded segment and the output filters hold audio too: cleared so nothing from
    // before the reset is reversed or rings out afterwards.
    segmentBuffer.clear();
    highPass.clear();
    output.toneFilter.clear();
    updateDelayTime();
    time.syncOn = false;
    // Run again after sync is switched off, so the time follows the unsynced knob value.
    updateDelayTime();
    feedback.setValue (0.485f);
    output.cutoff.setValue (18000.0f);
    output.panGain.setValue (0.75f);
    output.wetLevel.setValue (0.5f);
    output.lowPassOn = false;
}

float ReverseDelayChannel::reverseSample (float x, int segmentLength) noexcept
{
    ReverseSegment segment { segmentBuffer.getWritePointer (0), windowTable.data(), segmentPosition, restartSegment };
    // The segment works on local copies of the position and restart flag, and both are stored
    // afterwards, the same hand-off that begin and end make for a whole block.
    const float reversed = segment.reverse (x, segmentLength);
    segmentPosition = segment.position;
    restartSegment = segment.restart;
    return reversed;
}

ReverseDelayChannel::Running ReverseDelayChannel::begin (const float* samples, int numSamples) noexcept
{
    // Judged by magnitude: a block of only negative samples is not silence.
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    // The block counts as silent when its peak magnitude is below 3e-6.
    if (juce::jmax (-range.getStart(), range.getEnd()) < 3.0e-6f)
    {
        // Saturates: only "more than half a second" matters, and hours of silence must not overflow.
        silentSamples = juce::jmin (silentSamples + numSamples, segmentCapacity + 1);
    }
    else
    {
        // After more than half a second of silence, the first sounding block sets restartSegment;
        // at 48000 Hz with 512-sample blocks, 47 silent blocks (24064 samples) are enough and 46
        // (23552) are not.
        if (silentSamples > segmentCapacity / 2)
            restartSegment = true;
        silentSamples = 0;
    }

    const float fb = feedback.getNextValue();
    const float dip = time.feedbackDip.next();

    const float factor = timeFactor.getNextValue();
    const float setTime = time.delayTime.getNextValue();
    // A factor of 1 leaves the right time at exactly setTime; knob 3 at 1 gives a factor of 1.1,
    // so a set time of 0.5 becomes 0.55 on the right.
    const float target = (isLeft || factor == 1.0f) ? setTime : setTime * factor;

    return { timeFilter,
             { segmentBuffer.getWritePointer (0), windowTable.data(), segmentPosition, restartSegment },
             delayLine.cursor(),
             reader,
             highPass,
             target,
             sampleRate,
             fb,
             dip,
             longestSegment };
}

void ReverseDelayChannel::end (const Running& running) noexcept
{
    // Only filter states are copied back, and the filters' settings stay with the channel; the
    // reader comes back whole and the ring keeps its position through the cursor.
    timeFilter.state = running.timeFilter.state;
    segmentPosition = running.segment.position;
    restartSegment = running.segment.restart;
    delayLine.keep (running.ring);
    reader = running.reader;
    highPass.state = running.highPass.state;
}

void ReverseDelayChannel::process (float* samples, int numSamples)
{
    // begin must come before the steps and end after them: step changes only the copies in
    // running, and end makes those changes last.
    auto running = begin (samples, numSamples);
    auto* times = timeBuffer.getWritePointer (0);
    auto* wet = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        wet[i] = running.step (samples[i], times[i]);
    end (running);
    output.process (workBuffer, samples, numSamples);
}

void ReverseDelayChannel::processPair (ReverseDelayChannel& left, ReverseDelayChannel& right, float* leftSamples,
                                       float* rightSamples, int numSamples) noexcept
{
    auto l = left.begin (leftSamples, numSamples);
    auto r = right.begin (rightSamples, numSamples);
    auto* leftTimes = left.timeBuffer.getWritePointer (0);
    auto* rightTimes = right.timeBuffer.getWritePointer (0);
    auto* leftWet = left.workBuffer.getWritePointer (0);
    auto* rightWet = right.workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        leftWet[i] = l.step (leftSamples[i], leftTimes[i]);
        rightWet[i] = r.step (rightSamples[i], rightTimes[i]);
    }
    left.end (l);
    right.end (r);
    KuGatedToneOutput::processPair (left.output, right.output, left.workBuffer, right.workBuffer, leftSamples,
                                    rightSamples, numSamples);
}

void KuReverseDelayProcessor::initialise()
{
    const double rate = getSampleRate();
    sampleRate = rate > 0.0 ? (float) rate : 44100.0f;
    blockSize = 0;
    leftChannel.setSampleRate (sampleRate);
    rightChannel.setSampleRate (sampleRate);
    // Only the right channel is marked, so only it applies the time factor in begin.
    rightChannel.isLeft = false;
}

void KuReverseDelayProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    prepareDelayParts (*this, newSampleRate, newBlockSize, leftChannel, rightChannel);
    setPlayConfigDetails (2, 2, newSampleRate, newBlockSize);
}

void KuReverseDelayProcessor::reset()
{
    leftChannel.reset();
    rightChannel.reset();
}

void KuReverseDelayProcessor::setParameter (int index, float v)
{
    switch (index)
    {
        case 0:
            leftChannel.time.setTimeKnob (v);
            rightChannel.time.setTimeKnob (v);
            break;
        case 1:
            // Feedback tops out at 0.97 with the knob at 1.
            leftChannel.feedback.setValue (0.97f * v);
            rightChannel.feedback.setValue (0.97f * v);
            break;
        case 2:
            for (auto* channel : { &leftChannel, &rightChannel })
            {
                // Any value above 0 switches the low-pass on; at 0 it is off whatever the cutoff.
                channel->output.lowPassOn = v > 0.0f;
                channel->output.cutoff.setValue (toneCutoffFromKnob (v, 18000.0f, 17700.0f));
            }
            break;
        case 3:
            // Cubic curve for fine control near 1: v = 0.5 gives 1 + 0.1 * 0.125 = 1.0125.
            rightChannel.timeFactor.setValue (1.0f + 0.100000024f * v * v * v);
            // A factor change also dips the right channel's feedback to 0.83.
            rightChannel.time.feedbackDip.dipTo (0.83f);
            break;
        case 4:
            leftChannel.output.wetLevel.setValue (v);
            rightChannel.output.wetLevel.setValue (v);
            break;
        case 5:
            leftChannel.time.setSync (v > 0.0f);
            rightChannel.time.setSync (v > 0.0f);
            break;
        default: break;
    }
}

void KuReverseDelayProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // When beginDelayBlock declines the block, the buffer is left untouched.
    if (! beginDelayBlock (*this, numSamples, leftChannel, rightChannel))
        return;

    ReverseDelayChannel::processPair (leftChannel, rightChannel, buffer.getWritePointer (0), buffer.getWritePointer (1),
                                      numSamples);
}
