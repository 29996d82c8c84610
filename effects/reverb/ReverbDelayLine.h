#pragma once

#include "KuDelayRing.h"

// Fixed delay of the reverb tank: returns the sample stored `length` samples earlier.
class ReverbDelayLine
{
public:
    // Allocates: preparation only.
    void resize (float timeSeconds, float rate)
    {
        time = timeSeconds;
        sampleRate = rate;
        length = (int) (time * sampleRate);
        ring.allocate (length);
    }

    float process (float x) noexcept
    {
        const float y = ring.at (ring.getWritePosition());
        ring.write (x);
        return y;
    }

    void clear() noexcept { ring.clear(); }
    int getLength() const noexcept { return ring.getLineLength(); }

private:
    float sampleRate = 44100.0f;
    KuDelayRing ring;
    int length = 0;
    float time = 0.0f;
};
