/*
 * Runs the two channels of the envelope delay. Each block, the louder input channel's RMS level,
 * scaled by the amount and sign, moves the delay time away from the set time, and the channel's
 * echo glides toward that target. beginEcho takes one step of each ramp and builds a
 * KuGlidingEcho, run or runPair writes the echo into workBuffer, keep hands the glide and line
 * state back, and mixWet scales and adds the wet signal.
 */
#include "KuEnvDelayProcessor.h"

#include "KuDspMath.h"

EnvDelayChannel::EnvDelayChannel (bool isLeftChannel, float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), isLeft (isLeftChannel)
{
    workBuffer.clear();
    timeBuffer.clear();
    glide.setSampleRate (sampleRate);

    // All five ramps are given their 0.4 ms glide at this rate before their starting values are
    // set.
    for (auto* ramp : { &time.delayTime, &time.feedbackDip.ramp, &feedback, &panGain, &wetLevel })
        ramp->reset (sampleRate, 0.0004);

    panGain.setValue (0.707f);
    feedback.setValue (0.5f);
    time.feedbackDip.ramp.setValue (1.0f);
    wetLevel.setValue (0.5f);

    allocateDelayBuffer();
    updateDelayTime();
}

void EnvDelayChannel::allocateDelayBuffer()
{
    // Five seconds of ring: 220500 samples at 44.1 kHz. The glide's smoothed time restarts at zero
    // with each new ring.
    line.allocate ((int) std::floor (5.0f * sampleRate));
    glide.smoothedTime = 0.0;
}

void EnvDelayChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &time.delayTime, &time.feedbackDip.ramp, &feedback, &panGain, &wetLevel })
        ramp->reset (rate, 0.0004);
    glide.setSampleRate (rate);
    allocateDelayBuffer();
}

void EnvDelayChannel::setBlockSize (int numSamples)
{
    resizeAndClear (workBuffer, numSamples);
    resizeAndClear (timeBuffer, numSamples);
}

void EnvDelayChannel::setControl (int index, float v)
{
    switch (index)
    {
        case 0: time.setTimeKnob (v); break;
        case 1: envelopeAmount = exp20 (v); break;
        case 2: feedback.setValue (echoFeedbackFromKnob (v)); break;
        // Equal-power pan: knob 0.5 gives about 0.707 on each side, knob 0 puts the echo all in
        // the left.
        case 3: panGain.setValue (isLeft ? fastSqrt (1.0f - v) : fastSqrt (v)); break;
        case 4: wetLevel.setValue (v); break;
        case 5: time.setSync (v > 0.0f); break;
        // Any positive button value selects -1; zero or below selects 1.
        case 6: envelopePolarity = v > 0.0f ? -1.0f : 1.0f; break;
        default: break;
    }
}

void EnvDelayChannel::reset()
{
    time.syncOn = false;
    line.reader.clearCache();
    time.timeValue = 0.5f;
    wetGain.previousWetLevel = 0.5f;
    envelopeAmount = 0.0f;
    envelopePolarity = 1.0f;
    // Read state and DC blocker cleared with the ring, so nothing from before the reset is heard.
    line.clearAudio();
    updateDelayTime();
    feedback.setValue (0.7375f);
    panGain.setValue (0.75f);
    wetLevel.setValue (0.5f);
}

namespace
{
// The larger RMS level of the first two channels (the rule of juce::AudioBuffer::getRMSLevel:
// float squares summed in double), both sums in one loop.
float louderLevel (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // An empty block or a buffer flagged as cleared counts as silence, level 0.
    if (numSamples <= 0 || buffer.hasBeenCleared())
        return 0.0f;

    const float* left = buffer.getReadPointer (0);
    // A mono buffer reads its one channel twice, but only the left level is kept.
    const float* right = buffer.getNumChannels() > 1 ? buffer.getReadPointer (1) : left;
    double leftSum = 0.0, rightSum = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        leftSum += left[i] * left[i];
        rightSum += right[i] * right[i];
    }

    const float levelLeft = (float) std::sqrt (leftSum / numSamples);
    const float levelRight = buffer.getNumChannels() > 1 ? (float) std::sqrt (rightSum / numSamples) : 0.0f;
    return levelRight > levelLeft ? levelRight : levelLeft;
}
} // namespace

KuGlidingEcho EnvDelayChannel::beginEcho (float envelope) noexcept
{
    const float fb = feedback.getNextValue();
    // Example: level 0.2, amount 0.5, polarity 1 and a 0.4 s set time give a 0.5 s target;
    // polarity -1 gives 0.3 s.
    const float setTime = time.delayTime.getNextValue();

    // Every delay time, synced ones included, is held below a second here.
    const float target = juce::jlimit (0.03f, 0.99f, envelope * envelopeAmount * envelopePolarity + setTime);
    const float dip = time.feedbackDip.next();
    return { glide, line, target, sampleRate, fb, dip };
}

void EnvDelayChannel::mixWet (float* samples, int numSamples) noexcept
{
    // The echo is raised 1.2 times, ramped toward wet level times pan gain, then added to the dry
    // samples.
    workBuffer.applyGain (0, numSamples, 1.2f);
    wetGain.apply (workBuffer, numSamples, wetLevel.getNextValue() * panGain.getNextValue());
    addWet (samples, workBuffer.getReadPointer (0), numSamples);
}

void EnvDelayChannel::process (float* samples, int numSamples, float envelope)
{
    auto echo = beginEcho (envelope);
    KuGlidingEcho::run (echo, samples, timeBuffer.getWritePointer (0), workBuffer.getWritePointer (0), numSamples);
    echo.keep (glide, line);
    mixWet (samples, numSamples);
}

void EnvDelayChannel::processPair (EnvDelayChannel& left, EnvDelayChannel& right, float* leftSamples, float* rightSamples,
                                   int numSamples, float envelope) noexcept
{
    // Both echoes are built before the shared loop and handed back before either wet stage, so
    // each keep stores the state the loop ended with.
    auto l = left.beginEcho (envelope);
    auto r = right.beginEcho (envelope);
    KuGlidingEcho::runPair (l, r, leftSamples, rightSamples, left.timeBuffer.getWritePointer (0),
                            right.timeBuffer.getWritePointer (0), left.workBuffer.getWritePointer (0),
                            right.workBuffer.getWritePointer (0), numSamples);
    l.keep (left.glide, left.line);
    r.keep (right.glide, right.line);
    left.mixWet (leftSamples, numSamples);
    right.mixWet (rightSamples, numSamples);
}

void KuEnvDelayProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // If beginBlock refuses the block, the audio is left as it came.
    if (! beginBlock (numSamples))
        return;

    // The louder channel's level over this block's samples only: the buffer is often longer than
    // the block and its tail holds stale audio. Taken before either channel writes its output.
    const float envelope = louderLevel (buffer, numSamples);

    EnvDelayChannel::processPair (*leftChannel, *rightChannel, buffer.getWritePointer (0), buffer.getWritePointer (1),
                                  numSamples, envelope);
}
