/*
 * Builds and runs the ping-pong delay engine and routes the effect's knobs into it. The
 * constructor, setSampleRate and reset set up the two nine-second lines, their time glides, the
 * band-pass pair and the smoothed controls, and setParameter maps knob values into those ramps.
 * Each block, process takes one ramp value for feedback, time, ratio and dip. It then runs both
 * lines sample by sample, with each line's echo written into the other, and finally filters,
 * scales and adds the echoes to the dry input.
 */
#include "KuPingPongDelayProcessor.h"

#include "KuDspMath.h"

PingPongDelayEngine::PingPongDelayEngine (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.clear();
    timeBuffer.clear();
    glideLeft.setSampleRate (sampleRate);
    glideRight.setSampleRate (sampleRate);

    for (auto* ramp : { &time.delayTime, &timeRatio, &feedback, &bandPassFrequency, &wetLevel })
        ramp->reset (sampleRate, 0.0004);
    time.feedbackDip.ramp.reset (sampleRate, 0.00045);

    timeRatio.setValue (0.5f);
    feedback.setValue (0.5f);
    time.feedbackDip.ramp.setValue (1.0f);
    wetLevel.setValue (0.5f);

    allocateDelayBuffer();
    updateDelayTime();
    // The band-pass mapping at knob 0.5: exp(2.8134103 * 0.5 + 5.7037826) is about 1224.7 Hz, the
    // geometric mean of its ends, about 300 Hz at 0 and 5000 Hz at 1.
    bandPassFrequency.setValue (1224.745f);
}

void PingPongDelayEngine::allocateDelayBuffer()
{
    // Nine seconds per line, e.g. 432000 samples at 48000 Hz.
    const int lineLength = (int) std::floor (9.0f * sampleRate);
    lineLeft.allocate (lineLength);
    lineRight.allocate (lineLength);
    // The glides start over against the freshly allocated lines.
    glideLeft.smoothedTime = 0.0;
    glideRight.smoothedTime = 0.0;
}

void PingPongDelayEngine::setSampleRate (float rate)
{
    sampleRate = rate;
    bandPassLeft.setSampleRate (rate);
    bandPassRight.setSampleRate (rate);
    // The band-pass frequency ramp keeps the length it was built with.
    for (auto* ramp : { &time.delayTime, &feedback, &timeRatio, &wetLevel, &time.feedbackDip.ramp })
        ramp->reset (rate, 0.0004);
    allocateDelayBuffer();
    glideLeft.setSampleRate (rate);
    glideRight.setSampleRate (rate);
}

void PingPongDelayEngine::setBlockSize (int numSamples)
{
    resizeAndClear (workBuffer, numSamples);
    resizeAndClear (timeBuffer, numSamples);
}

void PingPongDelayEngine::reset()
{
    time.syncOn = false;
    for (auto* line : { &lineLeft, &lineRight })
    {
        line->reader.clearCache();
        line->reader.wholeDelay = 0;
        // Read states, DC blockers and rings: nothing from before the reset is heard again.
        line->clearAudio();
    }
    bandPassLeft.clear();
    bandPassRight.clear();
    time.timeValue = 0.5f;
    wetGain.previousWetLevel = 0.5f;
    updateDelayTime();
    feedback.setValue (0.7375f);
    // 1.045 is the ratio mapping 1.89 * v + 0.1 at v = 0.5.
    timeRatio.setValue (1.045f);
    time.feedbackDip.dipTo (0.7f);
    bandPassFrequency.setValue (1224.745f);
    wetLevel.setValue (0.5f);
    bandPassOn = false;
}

void KuPingPongDelayProcessor::setParameter (int index, float v)
{
    if (engine == nullptr)
        return;

    auto& e = *engine;
    switch (index)
    {
        case 0: e.time.setTimeKnob (v); break;
        case 1:
            // The ratio runs from 0.1 at knob 0 to 1.99 at knob 1; it is 1, an even bounce, near v
            // = 0.476.
            e.timeRatio.setValue (1.89f * v + 0.1f);
            // A ratio change also starts a feedback dip to 0.7.
            e.time.feedbackDip.dipTo (0.7f);
            break;
        case 2: e.feedback.setValue (echoFeedbackFromKnob (v)); break;
        case 3: e.bandPassFrequency.setValue (std::exp (2.8134103f * v + 5.7037826f)); break;
        case 4: e.wetLevel.setValue (v); break;
        case 5: e.time.setSync (v > 0.0f); break;
        case 8: e.bandPassOn = v > 0.0f; break;
        default: break;
    }
}

void KuPingPongDelayProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (! beginBlock (numSamples))
        return;

    auto& e = *engine;
    auto* inLeft = buffer.getWritePointer (0);
    auto* inRight = buffer.getWritePointer (1);

    // These controls advance one ramp step per block and hold for all of its samples.
    const float fb = e.feedback.getNextValue();
    const float setTime = e.time.delayTime.getNextValue();
    const float ratio = e.timeRatio.getNextValue();

    // The ramp moves two steps per block, the right filter one step ahead of the left.
    float leftFrequency, rightFrequency;
    if (nextTwoSteps (e.bandPassFrequency, leftFrequency, rightFrequency))
    {
        // Clamped between 30 Hz and half of each filter's sample rate, so no knob value puts the
        // corner above Nyquist.
        e.bandPassLeft.setFrequency (juce::jlimit (30.0f, e.bandPassLeft.sampleRate * 0.5f, leftFrequency));
        e.bandPassRight.setFrequency (juce::jlimit (30.0f, e.bandPassRight.sampleRate * 0.5f, rightFrequency));
    }

    const float dip = e.time.feedbackDip.next();

    KuGlidingEcho left { e.glideLeft, e.lineLeft, setTime, e.sampleRate, fb, dip };
    // The right line's target time is the left one times the ratio.
    KuGlidingEcho right { e.glideRight, e.lineRight, setTime * ratio, e.sampleRate, fb, dip };
    auto* timesLeft = e.timeBuffer.getWritePointer (0);
    auto* timesRight = e.timeBuffer.getWritePointer (1);
    auto* wetLeft = e.workBuffer.getWritePointer (0);
    auto* wetRight = e.workBuffer.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        // Each line is read before it is written, so this sample's input is heard only once the
        // delay has passed.
        const float yLeft = left.read (timesLeft[i]);
        const float cLeft = left.feedback (yLeft);
        wetLeft[i] = yLeft;

        const float yRight = right.read (timesRight[i]);
        const float cRight = right.feedback (yRight);
        wetRight[i] = yRight;

        // Each line's echo feeds the other line: the bounce.
        left.write (inLeft[i] + cRight);
        right.write (inRight[i] + cLeft);
    }
    // Glide and line positions go back into the engine for the next block.
    left.keep (e.glideLeft, e.lineLeft);
    right.keep (e.glideRight, e.lineRight);

    // The filter colours the echoes on their way out, never inside the loop.
    if (e.bandPassOn)
    {
        KuSvfBandPass::processPair (e.bandPassLeft, e.bandPassRight, wetLeft, wetRight, numSamples);
        // With the band-pass on, the echoes get 1.2 twice, 1.44 in all; without it they get 1.2
        // once.
        e.workBuffer.applyGain (0, numSamples, 1.2f);
        e.workBuffer.applyGain (0, numSamples, 1.2f);
    }
    else
    {
        // The idle filters are cleared, so switching the band-pass back on starts it from silence
        // rather than from old state.
        e.bandPassLeft.clear();
        e.bandPassRight.clear();
        e.workBuffer.applyGain (0, numSamples, 1.2f);
    }

    e.wetGain.apply (e.workBuffer, numSamples, e.wetLevel.getNextValue());
    // The scaled echoes are added onto the input, which remains the dry part.
    addWet (inLeft, wetLeft, numSamples);
    addWet (inRight, wetRight, numSamples);
}
