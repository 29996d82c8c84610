#pragma once

#include "KuDspMath.h"

#include <cmath>

// Delay ring of lineLength samples plus one: the first write lands on the extra last sample,
// after that the ring cycles over the first lineLength samples. The sample at the write
// position is the one written lineLength samples ago.
class KuDelayRing
{
public:
    // Where the ring writes next, over which samples. A per-sample loop works on a copy, which
    // stays in registers, and hands it back with keep().
    struct Cursor
    {
        float* data = nullptr;
        int lineLength = 0;
        int writePosition = 0;

        void write (float x) noexcept
        {
            data[writePosition] = x;
            if (++writePosition >= lineLength)
                writePosition = 0;
        }

        // Index of the sample written `delay` samples ago (delay 0: lineLength samples ago).
        int positionBack (int delay) const noexcept
        {
            int p = writePosition - delay;
            if (p < 0)
                p += lineLength;
            return p;
        }

        int wrappedBefore (int p) const noexcept { return p > 0 ? p - 1 : p - 1 + lineLength; }

        float at (int p) const noexcept { return data[p]; }
    };

    void allocate (int newLineLength)
    {
        const int length = juce::jmax (2, newLineLength);
        storage.setSize (1, length + 1, false, true, false);
        storage.clear();
        state = { storage.getWritePointer (0), length, length };
    }

    void clear() noexcept
    {
        if (state.data != nullptr)
            std::fill (state.data, state.data + state.lineLength + 1, 0.0f);
    }

    void write (float x) noexcept { state.write (x); }
    int positionBack (int delay) const noexcept { return state.positionBack (delay); }
    int wrappedBefore (int p) const noexcept { return state.wrappedBefore (p); }
    float at (int p) const noexcept { return state.at (p); }
    int getLineLength() const noexcept { return state.lineLength; }
    int getWritePosition() const noexcept { return state.writePosition; }

    Cursor cursor() const noexcept { return state; }
    void keep (const Cursor& c) noexcept { state.writePosition = c.writePosition; }

private:
    juce::AudioBuffer<float> storage;
    Cursor state;
};

// First-order allpass interpolated read of a KuDelayRing, with its own cache of the delay it
// last computed. Several readers can share one ring (multi-tap).
struct KuAllpassReader
{
    int wholeDelay = 0;
    float eta = 0.0f;
    float lastDelayTime = -1.0f;
    float interpolationState = 0.0f;

    void setDelaySamples (float samples, int lineLength) noexcept
    {
        // Guard the ring: a delay never reaches past the stored history.
        const float d = juce::jlimit (0.0f, (float) (lineLength - 1), samples);
        // Never negative here, so truncation is the floor, without a library call.
        wholeDelay = (int) d;
        eta = 1.0f - (d - (float) wholeDelay);
    }

    // Recomputes the cache only when the time differs from the one it was computed for.
    void setDelayTime (float seconds, float sampleRate, int lineLength) noexcept
    {
        if (seconds != lastDelayTime)
        {
            lastDelayTime = seconds;
            setDelaySamples (seconds * sampleRate, lineLength);
        }
    }

    float read (const KuDelayRing& ring) noexcept { return read (ring.cursor()); }

    float read (const KuDelayRing::Cursor& ring) noexcept
    {
        const int p = ring.positionBack (wholeDelay);
        const int q = ring.wrappedBefore (p);
        const float y = eta * ring.at (p) + ring.at (q) - eta * interpolationState;
        interpolationState = y + kDenormalGuard;
        return y;
    }

    void clearCache() noexcept
    {
        lastDelayTime = -1.0f;
        eta = 0.0f;
    }
};
