#pragma once

#include "KuDelayRing.h"
#include "KuEqualPowerMix.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

// What every channel of a modulation effect holds beside its algorithm: the depth ramp, the
// wet signal of the block, the wet gain knob, the equal-power mix and the wet-level ramp.
struct KuModulationChannel
{
    // Built at a rate (44100 when not positive), mixing startWet of the wet signal with startDry
    // of the dry one, the depth gliding over depthSeconds (one step per block) to startDepth.
    KuModulationChannel (float rate, float startWet, float startDry, float startDepth, double depthSeconds)
        : sampleRate (rate > 0.0f ? rate : 44100.0f), depthRampSeconds (depthSeconds)
    {
        workBuffer.setSize (1, 512);
        workBuffer.clear();
        mix.wetMix = startWet;
        wetLevel.previousWetLevel = startWet;
        mix.dryMix.reset (sampleRate, 0.0004);
        mix.dryMix.setValue (startDry);
        depth.reset (sampleRate, depthRampSeconds);
        depth.setValue (startDepth);
    }

    // The ramps take the new rate and jump to their targets.
    void setRampRate (float rate) noexcept
    {
        sampleRate = rate;
        mix.dryMix.reset (rate, 0.0004);
        depth.reset (rate, depthRampSeconds);
    }

    // Gain knob at 0; the given mix shares, the wet ramp starting from previousLevel.
    void resetOutput (float wetShare, float previousLevel, float dryShare, float depthTarget) noexcept
    {
        wetGain = 1.0f;
        currentDepth = 0.5f;
        mix.wetMix = wetShare;
        wetLevel.previousWetLevel = previousLevel;
        mix.dryMix.setValue (dryShare);
        depth.setValue (depthTarget);
    }

    // Knobs 1 to 4 of chorus, flanger and phaser: depth and feedback along the effect's own
    // curves, then the wet gain and the mix.
    void setDepthFeedbackGainMix (int index, float v, KuSmoothedValue& feedbackValue, float (*depthCurve) (float),
                                  float (*feedbackCurve) (float)) noexcept
    {
        switch (index)
        {
            case 1: depth.setValue (depthCurve (v)); break;
            case 2: feedbackValue.setValue (feedbackCurve (v)); break;
            case 3: wetGain = wetGainFromKnob (v); break;
            case 4: mix.setMix (v); break;
            default: break;
        }
    }

    // The end of a block: the wet signal made up by a fixed gain, faded to the wet level, mixed
    // into the dry samples.
    void mixWetInto (float* x, int numSamples, float makeUp) noexcept
    {
        float* wet = workBuffer.getWritePointer (0);
        if (numSamples > 0)
            juce::FloatVectorOperations::multiply (wet, makeUp, numSamples);
        wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
        mix.mixInto (x, wet, numSamples);
    }

    float sampleRate;
    double depthRampSeconds;
    float wetGain = 1.0f;
    float currentDepth = 0.5f;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue depth;
};

// A modulation channel whose wet signal is a swept delay line with high-passed feedback
// (chorus, flanger, comb filter).
struct KuSweptDelayChannel : KuModulationChannel
{
    // The line holds lineSeconds; the feedback high-pass sits at feedbackCutoff.
    KuSweptDelayChannel (float rate, float startWet, float startDry, float startDepth, double depthSeconds,
                         float lineSeconds, float feedbackCutoff)
        : KuModulationChannel (rate, startWet, startDry, startDepth, depthSeconds), lineTime (lineSeconds)
    {
        feedback.reset (sampleRate, 0.0004);
        feedbackFilter.setSampleRate (sampleRate);
        feedbackFilter.setCutoff (feedbackCutoff);
        delayLine.allocate ((int) std::floor (lineTime * sampleRate));
    }

    // A new rate empties the line and the feedback filter.
    void setLineRate (float rate)
    {
        setRampRate (rate);
        delayLine.allocate ((int) std::floor (lineTime * rate));
        feedbackFilter.setSampleRate (rate);
        feedbackFilter.clear();
        feedback.reset (rate, 0.0004);
    }

    // Nothing heard before comes back out.
    void clearLine() noexcept
    {
        lfoShape = 0.0f;
        delayLine.clear();
        reader.interpolationState = 0.0f;
    }

    // The line, its read and its feedback filter copied for one block's loop.
    struct Sweep
    {
        KuDelayRing::Cursor ring;
        KuAllpassReader reader;
        KuOnePole feedbackFilter;
        float feedback;

        void setDelay (float samples) noexcept { reader.setDelaySamples (samples, ring.lineLength); }
        float read() noexcept { return reader.read (ring); }

        // Writes the input plus the high-passed feedback f into the line.
        void feed (float f, float input) noexcept
        {
            const float lowPart = feedbackFilter.processLowPass (f);
            ring.write ((f - lowPart) + input);
        }
    };

    Sweep beginSweep() noexcept { return { delayLine.cursor(), reader, feedbackFilter, feedback.getNextValue() }; }

    void endSweep (const Sweep& sweep) noexcept
    {
        delayLine.keep (sweep.ring);
        reader = sweep.reader;
        feedbackFilter.state = sweep.feedbackFilter.state;
    }

    float lineTime;
    float lfoShape = 0.0f;
    KuSmoothedValue feedback;
    KuOnePole feedbackFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
};
