#include "KuEnvDelayProcessor.h"

#include "KuDspMath.h"

EnvDelayChannel::EnvDelayChannel (bool isLeftChannel, float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), isLeft (isLeftChannel)
{
    workBuffer.clear();
    timeBuffer.clear();
    glide.setSampleRate (sampleRate);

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
        case 3: panGain.setValue (isLeft ? fastSqrt (1.0f - v) : fastSqrt (v)); break;
        case 4: wetLevel.setValue (v); break;
        case 5: time.setSync (v > 0.0f); break;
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

void EnvDelayChannel::process (float* samples, int numSamples, float envelope)
{
    const float fb = feedback.getNextValue();
    const float setTime = time.delayTime.getNextValue();

    // Every delay time, synced ones included, is held below a second here.
    const float target = juce::jlimit (0.03f, 0.99f, envelope * envelopeAmount * envelopePolarity + setTime);

    auto* times = timeBuffer.getWritePointer (0);
    auto* wet = workBuffer.getWritePointer (0);
    glide.fill (times, numSamples, target);

    const float dip = time.feedbackDip.next();
    line.runEchoes (samples, times, wet, numSamples, sampleRate, fb, dip);

    workBuffer.applyGain (0, numSamples, 1.2f);
    wetGain.apply (workBuffer, numSamples, wetLevel.getNextValue() * panGain.getNextValue());
    addWet (samples, wet, numSamples);
}

void KuEnvDelayProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (! beginBlock (numSamples))
        return;

    // The louder channel's level over this block's samples only: the buffer is often longer than
    // the block and its tail holds stale audio. Taken before either channel writes its output.
    const float levelLeft = buffer.getRMSLevel (0, 0, numSamples);
    const float levelRight = buffer.getNumChannels() > 1 ? buffer.getRMSLevel (1, 0, numSamples) : 0.0f;
    const float envelope = levelRight > levelLeft ? levelRight : levelLeft;

    leftChannel->process (buffer.getWritePointer (0), numSamples, envelope);
    rightChannel->process (buffer.getWritePointer (1), numSamples, envelope);
}
