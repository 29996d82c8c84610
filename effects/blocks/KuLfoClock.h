#pragma once

#include "KuDspMath.h"

#include <cmath>

// The LFO of a modulation effect, one clock for both channels. Each block it writes one phase
// (0..1) per sample into phaseBuffer: channel 0 for the left channel, or both; channel 1, half a
// period later, for the right channel in stereo mode.
struct KuLfoClock
{
    float lfoSampleRate = 44100.0f;
    float lfoRateValue = 0.3f;
    float lfoIncrement = 0.0f;
    float lfoPhase = 0.0f;
    float lfoMinRate = 1.0f;
    float lfoMaxRate = 1.0f;
    juce::AudioBuffer<float> phaseBuffer;

    void initialise (float rate, float minRateHz, float maxRateHz)
    {
        lfoSampleRate = rate;
        lfoMinRate = minRateHz;
        lfoMaxRate = maxRateHz;
        lfoPhase = 0.0f;
        setRateValue (lfoRateValue);
        phaseBuffer.setSize (2, 4096);
        phaseBuffer.clear();
    }

    // Rates spread exponentially over the range, so the knob feels even across octaves.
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

    void setSampleRate (float rate) noexcept
    {
        lfoSampleRate = rate;
        setRateValue (lfoRateValue);
        lfoPhase = 0.0f;
    }

    void run (int numSamples, bool stereo) noexcept
    {
        float* left = phaseBuffer.getWritePointer (0);
        for (int i = 0; i < numSamples; ++i)
        {
            lfoPhase += lfoIncrement;
            if (lfoPhase > 1.0f)
                lfoPhase -= 1.0f;
            left[i] = lfoPhase;
        }

        if (! stereo)
            return;

        float* right = phaseBuffer.getWritePointer (1);
        for (int i = 0; i < numSamples; ++i)
        {
            float p = left[i] + 0.5f;
            if (p > 1.0f)
                p -= 1.0f;
            right[i] = p;
        }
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
