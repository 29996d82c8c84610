#pragma once

#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

#include <algorithm>

// Feedback multiplier of the delays: every re-timing pulls it down to a depth and, once there,
// back up to 1 over a ramp of the same length, so the jump of the read position is not fed
// back at full gain. It scales the feedback only, never the output.
struct KuFeedbackDip
{
    KuSmoothedValue ramp;

    void dipTo (float depth) noexcept { ramp.setValue (depth); }

    float next() noexcept
    {
        const float d = ramp.getNextValue();
        if (ramp.getCountdown() <= 0 && ramp.getTargetValue() != 1.0f)
            ramp.setValue (1.0f);
        return d;
    }
};

// How a delay maps its time knob when it is not synced to the tempo.
enum class KuFreeTimeCurve
{
    exponential, // freeDelayTime: 0.03..1 s
    reverse      // 0.05 + 0.95 exp20 (v): 0.05..1 s
};

// The set delay time of a delay effect: the time knob, the sync button and the tempo give the
// target of the delayTime ramp, and every computation starts a feedback dip.
struct KuDelayTimeState
{
    KuDelayTimeState (float dipDepthToUse, float initialTimeValue,
                      KuFreeTimeCurve curve = KuFreeTimeCurve::exponential) noexcept
        : timeValue (initialTimeValue), dipDepth (dipDepthToUse), freeCurve (curve)
    {
    }

    float computeSeconds() const noexcept
    {
        if (syncOn)
            return syncedDelayTime (timeValue, tempo);

        if (freeCurve == KuFreeTimeCurve::reverse)
            return juce::jlimit (0.0f, 4.0f, exp20 (timeValue) * 0.95f + 0.05f);

        return freeDelayTime (timeValue);
    }

    void update() noexcept
    {
        delayTime.setValue (computeSeconds());
        feedbackDip.dipTo (dipDepth);
    }

    void setTimeKnob (float v) noexcept
    {
        timeValue = v;
        update();
    }

    void setSync (bool on) noexcept
    {
        syncOn = on;
        update();
    }

    void setTempo (float bpm) noexcept
    {
        tempo = bpm > 0.0f ? bpm : 120.0f;
        update();
    }

    float timeValue;
    bool syncOn = false;
    float tempo = 120.0f;
    float dipDepth;
    KuFreeTimeCurve freeCurve;
    KuSmoothedValue delayTime;
    KuFeedbackDip feedbackDip;
};

// Per-sample glide of the delay time towards the block's target: the distance halves every
// 80 ms, which turns block-wise time jumps into smooth pitch bends. The state is a double: in
// float the step towards a long time falls below the state's resolution while still short of it
// (a 4 s echo came 27 samples early at 44.1 kHz and 507 at 192 kHz).
struct KuTimeGlide
{
    double smoothedTime = 0.0;
    float coefficient = 0.0f;

    void setSampleRate (float rate) noexcept { coefficient = 0.693147f / juce::jmax (1.0f, 0.08f * rate); }

    // Glides only while a step still moves the time (checked once per block). Close to a long
    // target a step falls below the double's resolution about 1e-13 s short of it; from then on
    // every step gives the same time, and the glide counts as finished.
    bool glidesTo (float target) const noexcept
    {
        return smoothedTime != (double) target && nextValue (target) + kDenormalGuard != smoothedTime;
    }

    // The time of every sample of a block that does not glide: what each step would give.
    float heldTime (float target) const noexcept
    {
        return smoothedTime == (double) target ? target : (float) nextValue (target);
    }

    float step (double goal) noexcept
    {
        const double s = nextValue (goal);
        smoothedTime = s + kDenormalGuard;
        return (float) s;
    }

private:
    double nextValue (double goal) const noexcept { return smoothedTime + (goal - smoothedTime) * coefficient; }
};

// One-pole low-pass of a delay time (the one-pole law of KuOnePole), for the delays that smooth
// their time this way. Its state is a double for the reason given at KuTimeGlide: in float a
// synced 4 s multi-tap echo stalled 4 ms short at 44.1 kHz and 17 ms short at 192 kHz.
struct KuTimeLowPass
{
    KuOnePole coefficients; // rate and cutoff; its own float state is not used
    double state = 0.0;

    void setSampleRate (float rate) noexcept { coefficients.setSampleRate (rate); }
    void setCutoff (float hz) noexcept { coefficients.setCutoff (hz); }
    void clear() noexcept { state = 0.0; }

    float step (float time) noexcept
    {
        const double v = ((double) time - state) * (double) coefficients.coefficient;
        const double y = v + state;
        state = y + v + kDenormalGuard;
        return (float) y;
    }

    void process (float* times, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            times[i] = step (times[i]);
    }
};

// Reads the host tempo once per block and stores it in the effect. True only when it changed:
// the caller then re-times its delays, and an unchanged tempo must not start a feedback dip.
inline bool followHostTempo (KuFxProcessorBase& effect)
{
    float bpm = 0.0f;
    if (! effect.readHostTempo (bpm) || bpm == effect.tempo)
        return false;

    effect.tempo = bpm;
    return true;
}
