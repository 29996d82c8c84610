#pragma once

#include "KuDelayRing.h"

// One second of history read with the allpass-interpolated tap of the shared ring.
class PreDelayLine
{
public:
    // Allocates: preparation only. The read starts at the shortest valid delay.
    void resize (float rate)
    {
        capacity = rate;
        ring.allocate ((int) capacity);
        reader = {};
        setDelaySamples (0.0f);
    }

    // A tap below one sample would read the oldest slot of the ring (a second ago), not the
    // newest, so the shortest delay is one sample.
    void setDelaySamples (float samples) noexcept
    {
        reader.setDelaySamples (juce::jmax (1.0f, samples), ring.getLineLength());
    }

    void process (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float y = reader.read (ring);
            ring.write (samples[i]);
            samples[i] = y;
        }
    }

    void clear() noexcept
    {
        ring.clear();
        reader.interpolationState = 0.0f;
    }

    float getCapacity() const noexcept { return capacity; }
    int getWholeDelay() const noexcept { return reader.wholeDelay; }

private:
    float capacity = 44100.0f;
    KuDelayRing ring;
    KuAllpassReader reader;
};
