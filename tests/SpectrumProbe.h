/*
 * dominantFrequency runs magnitudes itself, while levelNear takes a magnitude vector the caller
 * already holds, so one transform can serve several probes. n must be a power of two for the
 * in-place transform, and rate turns bin indexes into hertz.
 */
#pragma once

#include <cmath>
#include <complex>
#include <vector>

// Small spectrum tools for the effect tests: a Hann-windowed power-of-two FFT, the dominant
// frequency in a band (parabolic refinement on the log magnitude) and the peak level near a
// frequency.
namespace spectrum
{
inline std::vector<double> magnitudes (const float* samples, int n)
{
    std::vector<std::complex<double>> x ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / n);
        x[(size_t) i] = samples[i] * window;
    }

    // Bit-reversal reorder, with j holding the reversed index of i. For n = 8, i = 1 swaps with 4
    // and i = 3 swaps with 6, and the i < j test keeps each pair from swapping twice.
    for (int i = 1, j = 0; i < n; ++i)
    {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[(size_t) i], x[(size_t) j]);
    }

    for (int length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> w0 = std::polar (1.0, -2.0 * M_PI / length);
        for (int start = 0; start < n; start += length)
        {
            std::complex<double> w = 1.0;
            for (int k = 0; k < length / 2; ++k)
            {
                const auto a = x[(size_t) (start + k)];
                const auto b = x[(size_t) (start + k + length / 2)] * w;
                x[(size_t) (start + k)] = a + b;
                x[(size_t) (start + k + length / 2)] = a - b;
                w *= w0;
            }
        }
    }

    // A real input's spectrum mirrors above n/2, so only bins 0 to n/2 are kept; the values are
    // not normalised, so only ratios between levels carry meaning.
    std::vector<double> result ((size_t) n / 2 + 1);
    for (size_t k = 0; k < result.size(); ++k)
        result[k] = std::abs (x[k]);
    return result;
}

inline double dominantFrequency (const float* samples, int n, double rate, double lowHz, double highHz)
{
    const auto mags = magnitudes (samples, n);
    const double binHz = rate / n;
    // One bin stays clear at each end so that best - 1 and best + 1 exist. At 48000 Hz with n =
    // 4096 a bin is 11.71875 Hz, and a 100 Hz lower bound starts at bin 8.
    const int first = std::max (1, (int) (lowHz / binHz));
    const int last = std::min ((int) mags.size() - 2, (int) (highHz / binHz) + 1);

    int best = first;
    for (int k = first; k <= last; ++k)
        if (mags[(size_t) k] > mags[(size_t) best])
            best = k;

    // A parabola through the log magnitudes of the peak and its neighbours places the peak between
    // bins; 1e-30 keeps log away from zero, and a flat top gives offset 0.
    const double a = std::log (mags[(size_t) best - 1] + 1e-30);
    const double b = std::log (mags[(size_t) best] + 1e-30);
    const double c = std::log (mags[(size_t) best + 1] + 1e-30);
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return (best + offset) * binHz;
}

// Highest magnitude within halfWidthHz of hz.
inline double levelNear (const std::vector<double>& mags, int n, double rate, double hz, double halfWidthHz)
{
    const double binHz = rate / n;
    // At 48000 Hz with n = 4096, hz = 1000 and a half width of 50 scan bins 81 to 90; a range
    // entirely past the end leaves first above last and returns 0.
    const int first = std::max (0, (int) std::floor ((hz - halfWidthHz) / binHz));
    const int last = std::min ((int) mags.size() - 1, (int) std::ceil ((hz + halfWidthHz) / binHz));
    double level = 0.0;
    for (int k = first; k <= last; ++k)
        level = std::max (level, mags[(size_t) k]);
    return level;
}
} // namespace spectrum
