#pragma once

#include "KuDelayRing.h"
#include "KuDelayTime.h"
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

    // The line copied into locals for one block's loop; keep() puts it back.
    struct Running
    {
        KuDelayRing::Cursor ring;
        KuAllpassReader reader;
        KuDcBlocker dcBlocker;

        float read (float seconds, float sampleRate) noexcept
        {
            reader.setDelayTime (seconds, sampleRate, ring.lineLength);
            return reader.read (ring);
        }

    };

    Running begin() const noexcept { return { ring.cursor(), reader, dcBlocker }; }

    void keep (const Running& running) noexcept
    {
        ring.keep (running.ring);
        reader = running.reader;
        dcBlocker = running.dcBlocker;
    }
};

// One channel of an echo delay for a block: its time glides towards the block's target (when
// not there yet) and its line echoes the input at that time.
struct KuGlidingEcho
{
    KuTimeGlide glide;
    KuFeedbackDelayLine::Running line;
    float target, sampleRate, feedbackGain, dip;
    bool gliding;
    float heldTime; // the time of every sample while not gliding

    KuGlidingEcho (const KuTimeGlide& g, const KuFeedbackDelayLine& l, float blockTarget, float rate, float gain, float feedbackDip) noexcept
        : glide (g), line (l.begin()), target (blockTarget), sampleRate (rate), feedbackGain (gain), dip (feedbackDip),
          gliding (g.glidesTo (blockTarget)), heldTime (g.heldTime (blockTarget))
    {
    }

    // The echo of this sample, at its glided delay time (written into `time`).
    float read (float& time) noexcept
    {
        time = gliding ? glide.step (target) : heldTime;
        return line.read (time, sampleRate);
    }

    // What an echo feeds back: gain x dip, DC-blocked.
    float feedback (float y) noexcept { return line.dcBlocker.process (feedbackGain * y * dip); }

    void write (float x) noexcept { line.ring.write (x); }

    // One sample of an echo that feeds itself: its delay time into `time`, its echo returned.
    float step (float input, float& time) noexcept
    {
        const float y = read (time);
        write (input + feedback (y));
        return y;
    }

    void keep (KuTimeGlide& g, KuFeedbackDelayLine& l) const noexcept
    {
        g.smoothedTime = glide.smoothedTime;
        l.keep (line);
    }

    // A block of one channel, or of both in one loop (their lines never meet).
    static void run (KuGlidingEcho& echo, const float* input, float* times, float* wet, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            wet[i] = echo.step (input[i], times[i]);
    }

    static void runPair (KuGlidingEcho& left, KuGlidingEcho& right, const float* leftInput, const float* rightInput,
                         float* leftTimes, float* rightTimes, float* leftWet, float* rightWet, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            leftWet[i] = left.step (leftInput[i], leftTimes[i]);
            rightWet[i] = right.step (rightInput[i], rightTimes[i]);
        }
    }
};
