#pragma once

#include <cmath>

// Phase clock of a block-rate LFO or carrier held by a processor and shared by its two channels.
// The rate follows a knob exponentially between minRate and maxRate; the clock writes the
// per-sample phases of a block, and optionally a second run offset by part of a period for the
// right channel.
struct KuLfoPhaseClock
{
    float sampleRate = 44100.0f;
    float rateValue = 0.0f;
    float increment = 0.0f;
    float phase = 0.0f;
    float minRate = 1.0f;
    float maxRate = 1.0f;

    static float rateInHz (float v, float minHz, float maxHz) noexcept
    {
        const float logMin = std::log (minHz);
        return std::exp ((std::log (maxHz) - logMin) * v + logMin);
    }

    void setRange (float minHz, float maxHz) noexcept
    {
        minRate = minHz;
        maxRate = maxHz;
    }

    void setRateValue (float v) noexcept
    {
        rateValue = v;
        increment = rateInHz (v, minRate, maxRate) / sampleRate;
    }

    // A new rate restarts the period, so both channels begin from the same point.
    void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        setRateValue (rateValue);
        phase = 0.0f;
    }

    // Advances the clock by numSamples. offsetPhases (may be null) receives phase + offset,
    // wrapped once, with offset in 0..1.
    void fillPhases (float* phases, float* offsetPhases, float offset, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            phase += increment;
            if (phase > 1.0f)
                phase -= 1.0f;
            phases[i] = phase;
        }

        if (offsetPhases != nullptr)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                float p = phases[i] + offset;
                if (p > 1.0f)
                    p -= 1.0f;
                offsetPhases[i] = p;
            }
        }
    }
};
