#include "KuMTapDelayProcessor.h"

#include "KuDspMath.h"

#include <cmath>

MultiTapDelayEngine::MultiTapDelayEngine (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.clear();
    timeBuffer.clear();

    timeFilter.setSampleRate (sampleRate);
    timeFilter.setCutoff (0.42f);
    for (auto* tone : { &toneFilterLeft, &toneFilterRight })
    {
        tone->setSampleRate (sampleRate);
        tone->setCutoff (17000.0f);
    }

    for (auto& tap : taps)
    {
        tap.gainLeft.reset (sampleRate, 0.0004);
        tap.gainRight.reset (sampleRate, 0.0004);
    }
    for (auto* ramp : { &time.delayTime, &feedback, &damping, &wetLevel })
        ramp->reset (sampleRate, 0.0004);
    time.feedbackDip.ramp.reset (sampleRate, 0.00045);

    feedback.setValue (0.5f);
    damping.setValue (17000.0f);
    time.feedbackDip.ramp.setValue (1.0f);
    wetLevel.setValue (0.5f);

    allocateDelayBuffer();
    // The pattern is not applied here: every tap stays silent until knob 2 or button 4 arrives.
    updateDelayTime();
}

void MultiTapDelayEngine::allocateDelayBuffer()
{
    const int lineLength = (int) std::floor (9.0f * sampleRate);
    lineLeft.allocate (lineLength);
    lineRight.allocate (lineLength);
    // Caches computed for the old length could point past the new rings.
    for (auto& tap : taps)
    {
        tap.left.clearCache();
        tap.right.clearCache();
    }
}

void MultiTapDelayEngine::applyPattern()
{
    for (int k = 0; k < numTaps; ++k)
    {
        const float gain = gainPatterns[pattern][k];
        if (spreadOn)
        {
            // A tap the pattern switches off stays silent when spread too.
            const float pan = panPatterns[pattern][k];
            taps[(size_t) k].gainLeft.setValue (gain * std::sqrt (1.0f - pan));
            taps[(size_t) k].gainRight.setValue (gain * std::sqrt (pan));
        }
        else
        {
            taps[(size_t) k].gainLeft.setValue (gain);
            taps[(size_t) k].gainRight.setValue (gain);
        }
    }
}

void MultiTapDelayEngine::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto& tap : taps)
    {
        tap.gainLeft.reset (rate, 0.0004);
        tap.gainRight.reset (rate, 0.0004);
    }
    for (auto* filter : { &toneFilterLeft, &toneFilterRight })
    {
        filter->setSampleRate (rate);
        filter->clear();
    }
    timeFilter.setSampleRate (rate);
    timeFilter.clear();
    for (auto* ramp : { &time.delayTime, &feedback, &wetLevel, &time.feedbackDip.ramp, &damping })
        ramp->reset (rate, 0.0004);
    // Only a moving ramp retunes the tone filters, and the damping ramp has just jumped to its target.
    toneFilterLeft.setCutoff (damping.getTargetValue());
    toneFilterRight.setCutoff (damping.getTargetValue());
    allocateDelayBuffer();
}

void MultiTapDelayEngine::setBlockSize (int numSamples)
{
    resizeAndClear (workBuffer, numSamples);
    resizeAndClear (timeBuffer, numSamples);
}

void MultiTapDelayEngine::reset()
{
    time.syncOn = false;
    for (auto& tap : taps)
        tap.left.interpolationState = tap.right.interpolationState = 0.0f;
    timeFilter.clear();
    time.timeValue = 0.5f;
    wetGain.previousWetLevel = 0.5f;
    lineLeft.clear();
    lineRight.clear();
    // The DC blockers carry audio too: cleared with the rings so nothing old is heard again.
    dcLeft.clear();
    dcRight.clear();
    updateDelayTime();
    feedback.setValue (0.46f);
    damping.setValue (17000.0f);
    wetLevel.setValue (0.5f);
    toneFilterLeft.clear();
    toneFilterRight.clear();
}

void KuMTapDelayProcessor::setParameter (int index, float v)
{
    if (engine == nullptr)
        return;

    auto& e = *engine;
    switch (index)
    {
        case 0: e.time.setTimeKnob (v); break;
        case 1:
            e.pattern = juce::jlimit (0, MultiTapDelayEngine::numPatterns - 1, (int) (12.0f * v));
            e.applyPattern();
            break;
        case 2: e.feedback.setValue (0.90000004f * v + 0.01f); break;
        case 3: e.damping.setValue (toneCutoffFromKnob (v, 17000.0f, 16700.0f)); break;
        case 4: e.wetLevel.setValue (v); break;
        case 5: e.time.setSync (v > 0.0f); break;
        case 8:
            e.spreadOn = v > 0.0f;
            e.applyPattern();
            break;
        default: break;
    }
}

void KuMTapDelayProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (! beginBlock (numSamples))
        return;

    auto& e = *engine;
    auto* inLeft = buffer.getWritePointer (0);
    auto* inRight = buffer.getWritePointer (1);

    const float fb = e.feedback.getNextValue();
    const float setTime = e.time.delayTime.getNextValue();

    const float dip = e.time.feedbackDip.next();

    float gainLeft[MultiTapDelayEngine::numTaps], gainRight[MultiTapDelayEngine::numTaps];
    for (int k = 0; k < MultiTapDelayEngine::numTaps; ++k)
    {
        gainLeft[k] = e.taps[(size_t) k].gainLeft.getNextValue();
        gainRight[k] = e.taps[(size_t) k].gainRight.getNextValue();
    }

    // Two steps per block when running, the right filter one step ahead of the left.
    float leftCutoff, rightCutoff;
    if (nextTwoSteps (e.damping, leftCutoff, rightCutoff))
    {
        e.toneFilterLeft.setCutoff (leftCutoff);
        e.toneFilterRight.setCutoff (rightCutoff);
    }

    // The loop works on copies of the states, so that they stay in registers.
    auto timeFilter = e.timeFilter;
    auto taps = e.taps;
    auto lineLeft = e.lineLeft.cursor();
    auto lineRight = e.lineRight.cursor();
    auto dcLeft = e.dcLeft, dcRight = e.dcRight;
    const bool spread = e.spreadOn;
    const float rate = e.sampleRate;
    const int lineLength = lineLeft.lineLength;

    auto* times = e.timeBuffer.getWritePointer (0);
    auto* wetLeft = e.workBuffer.getWritePointer (0);
    auto* wetRight = e.workBuffer.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        // The time moves through a 0.42 Hz low-pass rather than the glide of the other delays.
        const float time = timeFilter.step (setTime);
        times[i] = time;

        float sumLeft = 0.0f, sumRight = 0.0f, fullLeft = 0.0f, fullRight = 0.0f;
        for (int k = MultiTapDelayEngine::numTaps - 1; k >= 0; --k)
        {
            auto& tap = taps[(size_t) k];
            const float tapTime = MultiTapDelayEngine::tapMultipliers[k] * time;
            tap.left.setDelayTime (tapTime, rate, lineLength);
            tap.right.setDelayTime (tapTime, rate, lineLength);
            const float yLeft = tap.left.read (lineLeft);
            const float yRight = tap.right.read (lineRight);
            sumLeft += gainLeft[k] * yLeft;
            sumRight += gainRight[k] * yRight;
            if (k == MultiTapDelayEngine::numTaps - 1)
            {
                fullLeft = yLeft;
                fullRight = yRight;
            }
        }
        wetLeft[i] = sumLeft;
        wetRight[i] = sumRight;

        // Only the whole tap feeds back; spread crosses it over to the other line.
        const float cLeft = dcLeft.process (fb * fullLeft * dip);
        const float cRight = dcRight.process (fb * fullRight * dip);
        lineLeft.write (inLeft[i] + (spread ? cRight : cLeft));
        lineRight.write (inRight[i] + (spread ? cLeft : cRight));
    }

    e.timeFilter.state = timeFilter.state;
    e.lineLeft.keep (lineLeft);
    e.lineRight.keep (lineRight);
    e.dcLeft = dcLeft;
    e.dcRight = dcRight;
    for (size_t k = 0; k < taps.size(); ++k)
    {
        e.taps[k].left = taps[k].left;
        e.taps[k].right = taps[k].right;
    }

    // The tone filter acts on the output only, not inside the loop.
    KuOnePole::processLowPassPair (e.toneFilterLeft, e.toneFilterRight, wetLeft, wetRight, numSamples);
    e.workBuffer.applyGain (0, numSamples, 1.2f);

    e.wetGain.apply (e.workBuffer, numSamples, e.wetLevel.getNextValue());
    addWet (inLeft, wetLeft, numSamples);
    addWet (inRight, wetRight, numSamples);
}
