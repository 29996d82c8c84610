#pragma once

#include "KuDelayRing.h"
#include "ReverbSineLfo.h"

// Tank allpass whose delay swings slowly below its nominal length, read with the
// allpass-interpolated tap of the shared ring. The delay is refreshed every 16th sample.
class ModulatedAllpass
{
public:
    // Allocates: preparation only. Time and swing are in seconds, so the modulation is the
    // same at every rate; the delay moves between time - 2 swing and time.
    void resize (float timeSeconds, float g, float excursionSeconds, float rate)
    {
        sampleRate = rate;
        time = timeSeconds;
        coefficient = g;
        excursion = excursionSeconds;
        centreTime = time - excursion;
        length = (int) (time * sampleRate);
        // One slot more than the length: a tap reads its sample and the one before, so the
        // longest swing (the full length) needs length + 1 slots of history.
        ring.allocate (length + 1);
        reader = {};
        updateCountdown = 0;
        lfo.reset (rate);
    }

    float process (float x) noexcept
    {
        lfo.advance();

        const int c = updateCountdown--;
        if (c <= 1)
        {
            const float value = lfo.read();
            updateCountdown = 16;
            reader.setDelaySamples ((value * excursion + centreTime) * sampleRate, ring.getLineLength());
        }

        const float y = reader.read (ring);
        const float w = x + coefficient * y;
        ring.write (w);
        return y - coefficient * w;
    }

    // Empties the ring and the interpolated read; the modulation runs on.
    void clear() noexcept
    {
        ring.clear();
        reader.interpolationState = 0.0f;
    }

    int getLength() const noexcept { return length; }

private:
    float sampleRate = 44100.0f;
    float time = 0.0f;
    float coefficient = 0.0f;
    float centreTime = 0.0f;
    int length = 0;
    float excursion = 0.0f;
    int updateCountdown = 0;
    KuDelayRing ring;
    KuAllpassReader reader;
    ReverbSineLfo lfo;
};
