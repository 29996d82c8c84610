#pragma once

#include "KuDelayRing.h"

// Schroeder allpass of fixed length that smears transients: w = g z + x is stored, y = z - g w.
class AllpassDiffuser
{
public:
    // Allocates: preparation only. The length is the time at this rate, truncated.
    void resize (float timeSeconds, float g, float rate)
    {
        time = timeSeconds;
        coefficient = g;
        sampleRate = rate;
        length = (int) (time * sampleRate);
        ring.allocate (length);
    }

    float process (float x) noexcept
    {
        const float z = ring.at (ring.getWritePosition());
        const float w = coefficient * z + x + kDenormalGuard;
        ring.write (w);
        return z - coefficient * w;
    }

    void process (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = process (samples[i]);
    }

    void clear() noexcept { ring.clear(); }

    int getLength() const noexcept { return ring.getLineLength(); }

private:
    float sampleRate = 44100.0f;
    float time = 0.0f;
    float coefficient = 0.0f;
    int length = 0;
    KuDelayRing ring;
};
