/*
 * A one-pole low-pass in trapezoidal form keeps one state per filter; its coefficient g / (1 + g)
 * takes g from tanApprox of pi times cutoff over rate, and its high-pass is the input minus the
 * low-pass output, so both outputs advance that same state. A first-order DC blocker for feedback
 * paths follows.
 */
#pragma once

#include "KuDspMath.h"

// One-pole low-pass (and its high-pass complement) with the tangent-series coefficient.
struct KuOnePole
{
    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float state = 0.0f;
    float coefficient = 0.0f;
    float cutoff = 0.0f;

    void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        inverseRate = 1.0f / rate;
        // The coefficient depends on the rate, so the stored cutoff is applied again.
        setCutoff (cutoff);
    }

    void setCutoff (float hz) noexcept
    {
        cutoff = hz;
        const float g = tanApprox (hz * 6.283184f * inverseRate * 0.5f);
        // Example: g = 1 gives a coefficient of 0.5; as g grows the coefficient nears 1 and the
        // state follows the input faster.
        coefficient = g / (1.0f + g);
    }

    float processLowPass (float x) noexcept
    {
        const float v = (x - state) * coefficient;
        const float y = v + state;
        // The next state is y + v, that is the old state plus 2v, the trapezoidal integrator step.
        state = y + v + kDenormalGuard;
        return y;
    }

    // Runs the low-pass recursion, so each call moves the same state as processLowPass.
    float processHighPass (float x) noexcept { return x - processLowPass (x); }

    void processLowPass (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processLowPass (samples[i]);
    }

    void processHighPass (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processHighPass (samples[i]);
    }

    // Two filters over their own samples in one loop: the two recursions overlap.
    static void processLowPassPair (KuOnePole& a, KuOnePole& b, float* x, float* y, int numSamples) noexcept
    {
        runFilterPair (a, b, x, y, numSamples, [] (KuOnePole& f, float v) noexcept { return f.processLowPass (v); });
    }

    void clear() noexcept { state = 0.0f; }
};

// DC blocker of the delay feedback paths: y = x - x1 + 0.995 y1.
struct KuDcBlocker
{
    float previousInput = 0.0f;
    float state = 0.0f;

    float process (float x) noexcept
    {
        // A held input decays away: input 1 from rest gives 1, then 0.995, then about 0.990.
        const float y = 0.995f * state + x - previousInput;
        previousInput = x;
        state = y;
        return y;
    }

    void clear() noexcept { previousInput = state = 0.0f; }
};
