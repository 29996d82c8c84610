#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// The LFO clock of an effect, one for both channels: a phase 0..1 that advances by lfoIncrement
// per sample and wraps only above 1. The rate follows a knob exponentially between lfoMinRate
// and lfoMaxRate, so the knob feels even across octaves. A second run of phases, offset by part
// of a period, serves the right channel.
struct KuLfoClock
{
    float lfoSampleRate = 44100.0f;
    float lfoRateValue = 0.3f;
    float lfoIncrement = 0.0f;
    float lfoPhase = 0.0f;
    float lfoMinRate = 1.0f;
    float lfoMaxRate = 1.0f;
    juce::AudioBuffer<float> phaseBuffer; // the phases of run(): left (or both), right

    void setRange (float minRateHz, float maxRateHz) noexcept
    {
        lfoMinRate = minRateHz;
        lfoMaxRate = maxRateHz;
    }

    // A clock at this rate and range, from phase 0, with its phase buffer for blocks of 4096.
    void initialise (float rate, float minRateHz, float maxRateHz)
    {
        lfoSampleRate = rate;
        setRange (minRateHz, maxRateHz);
        lfoPhase = 0.0f;
        setRateValue (lfoRateValue);
        phaseBuffer.setSize (2, 4096);
        phaseBuffer.clear();
    }

    float rateInHz (float v) const noexcept
    {
        const float low = std::log (lfoMinRate);
        return std::exp (low + v * (std::log (lfoMaxRate) - low));
    }

    void setRateValue (float v) noexcept
    {
        lfoRateValue = v;
        lfoIncrement = rateInHz (v) / lfoSampleRate;
    }

    // A new rate restarts the period, so both channels begin from the same point.
    void setSampleRate (float rate) noexcept
    {
        lfoSampleRate = rate;
        setRateValue (lfoRateValue);
        lfoPhase = 0.0f;
    }

    // Advances the clock by numSamples, writing its phases. offsetPhases (may be null) receives
    // each phase plus offset (0..1), wrapped once.
    void fillPhases (float* phases, float* offsetPhases, float offset, int numSamples) noexcept
    {
        float phase = lfoPhase;
        for (int i = 0; i < numSamples; ++i)
        {
            phase += lfoIncrement;
            if (phase > 1.0f)
                phase -= 1.0f;
            phases[i] = phase;
        }
        lfoPhase = phase;

        if (offsetPhases == nullptr)
            return;

        for (int i = 0; i < numSamples; ++i)
        {
            float p = phases[i] + offset;
            if (p > 1.0f)
                p -= 1.0f;
            offsetPhases[i] = p;
        }
    }

    // One block into the phase buffer; in stereo the right channel runs half a period behind.
    void run (int numSamples, bool stereo) noexcept
    {
        fillPhases (phaseBuffer.getWritePointer (0), stereo ? phaseBuffer.getWritePointer (1) : nullptr, 0.5f, numSamples);
    }

    const float* leftPhases() const noexcept { return phaseBuffer.getReadPointer (0); }
    const float* rightPhases (bool stereo) const noexcept { return phaseBuffer.getReadPointer (stereo ? 1 : 0); }
};

// Triangle squared: 0 at phases 0 and 1, 1 at phase 0.5; lingers near the short end of a sweep.
inline float squaredTriangle (float phase) noexcept
{
    const float triangle = 1.0f - 2.0f * std::abs (phase - 0.5f);
    return triangle * triangle;
}
