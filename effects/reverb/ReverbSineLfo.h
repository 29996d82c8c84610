#pragma once

#include "KuDspMath.h"

#include <array>
#include <cmath>

// Slow sine of the tank's modulated allpasses, read from a 258-entry table whose period spans
// 257 steps; the last entry is 0, so a phase of exactly 1 reads a short step towards 0.
class ReverbSineLfo
{
public:
    void reset (float rate) noexcept
    {
        sampleRate = rate;
        increment = 0.1 / (double) rate; // 0.1 Hz
        phase = 0.0;
        lastOutput = 0.0f;
    }

    void advance() noexcept
    {
        phase += increment;
        while (phase > 1.0)
            phase -= 1.0;
    }

    float read() noexcept
    {
        const auto& t = table();
        const float pos = (float) phase * 256.0f;
        const int k = juce::jlimit (0, 256, (int) pos);
        const float f = pos - (float) k;
        float value = (1.0f - f) * t[(size_t) k] + f * t[(size_t) k + 1];
        if (std::abs ((double) value) <= 1.0e-8)
            value = 0.0f;
        lastOutput = value;
        return value;
    }

private:
    using Table = std::array<float, 258>;

    // Shared by every instance and filled on first use, which happens in preparation.
    static const Table& table()
    {
        static const Table t = []
        {
            Table values {};
            for (int i = 0; i <= 256; ++i)
                values[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / 257.0);
            values[257] = 0.0f;
            return values;
        }();
        return t;
    }

    float sampleRate = 44100.0f;
    double increment = 0.0;
    double phase = 0.0;
    float lastOutput = 0.0f;
};
