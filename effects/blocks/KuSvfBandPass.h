#pragma once

#include "KuDspMath.h"

#include <cmath>

// State-variable band-pass (trapezoidal form) with a fixed damping k: a Q of about 3.5.
struct KuSvfBandPass
{
    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float frequency = 12000.0f;
    float g = 0.0f;
    float gPlusK = 0.0f;
    float h = 0.0f;
    float k = 0.28488168f;
    float s1 = 0.0f;
    float s2 = 0.0f;

    KuSvfBandPass() noexcept { setFrequency (frequency); }

    void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        inverseRate = 1.0f / rate;
        setFrequency (frequency);
        clear();
    }

    void setFrequency (float hz) noexcept
    {
        frequency = hz;
        g = tanApprox (3.1415927f * hz * inverseRate);
        gPlusK = g + k;
        h = 1.0f / (gPlusK * g + 1.0f);
    }

    float process (float x) noexcept
    {
        const float hp = (x - gPlusK * s1 - s2) * h;
        const float bp = g * hp + s1;
        s1 += 2.0f * g * hp;
        s2 += 2.0f * g * bp;
        // Flushing the idle states keeps them out of the subnormal range.
        if (std::abs (s1) <= 1.0e-8f)
            s1 = 0.0f;
        if (std::abs (s2) <= 1.0e-8f)
            s2 = 0.0f;
        return bp;
    }

    void process (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = process (samples[i]);
    }

    // Two filters over their own samples in one loop: the two recursions overlap.
    static void processPair (KuSvfBandPass& a, KuSvfBandPass& b, float* x, float* y, int numSamples) noexcept
    {
        runFilterPair (a, b, x, y, numSamples, [] (KuSvfBandPass& f, float v) noexcept { return f.process (v); });
    }

    void clear() noexcept { s1 = s2 = 0.0f; }
};
