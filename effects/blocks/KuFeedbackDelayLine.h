#pragma once

#include "KuDelayRing.h"
#include "KuOnePole.h"

// Feedback knob law of the echo delays: 0.01 at 0, 0.7375 at 0.5, 0.98 at 1.
inline float echoFeedbackFromKnob (float v) noexcept { return 0.97f * fastSqrt (v) + 0.01f; }

// One delay line of an echo: the ring, its allpass-interpolated read and the DC blocker that
// keeps offsets from building up in the feedback path.
struct KuFeedbackDelayLine
{
    KuDelayRing ring;
    KuAllpassReader reader;
    KuDcBlocker dcBlocker;

    void allocate (int lineLength)
    {
        ring.allocate (lineLength);
        // A cache computed for the old length could point past the new ring.
        reader.clearCache();
    }

    float read (float seconds, float sampleRate) noexcept
    {
        reader.setDelayTime (seconds, sampleRate, ring.getLineLength());
        return reader.read (ring);
    }

    // Every audio-carrying state, so nothing heard before comes back out.
    void clearAudio() noexcept
    {
        ring.clear();
        reader.interpolationState = 0.0f;
        dcBlocker.clear();
    }

    // The mono echo: reads the line at the block's per-sample times into wet, and writes the
    // input plus the DC-blocked feedback (gain x dip) back.
    void runEchoes (const float* input, const float* times, float* wet, int numSamples,
                    float sampleRate, float feedbackGain, float dip) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float y = read (times[i], sampleRate);
            const float c = dcBlocker.process (feedbackGain * y * dip);
            ring.write (input[i] + c);
            wet[i] = y;
        }
    }
};
