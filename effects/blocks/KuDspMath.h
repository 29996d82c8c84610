#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

// Added to recursive states when they are stored, so they never decay into subnormals.
constexpr float kDenormalGuard = 1.0e-25f;

// Filter states this small are dropped, so a decay never reaches the subnormal range.
inline float flushTinyState (float x) noexcept { return std::abs ((double) x) <= 1.0e-8 ? 0.0f : x; }

// Two filters of one kind over their own samples in one loop, on local copies, so the two
// recursions overlap; step (filter, x) is the filter's per-sample call.
template <typename Filter, typename Step>
inline void runFilterPair (Filter& a, Filter& b, float* x, float* y, int numSamples, Step step) noexcept
{
    auto first = a, second = b;
    for (int i = 0; i < numSamples; ++i)
    {
        x[i] = step (first, x[i]);
        y[i] = step (second, y[i]);
    }
    a = first;
    b = second;
}

// Knob curve (20^v - 1) / 19.
inline float exp20 (float v) noexcept
{
    return (std::exp (2.9957323f * v) - 1.0f) / 19.0f;
}

// Gain knob of a wet path: 0..+12 dB, evaluated in double precision.
inline float wetGainFromKnob (float v) noexcept
{
    return (float) std::pow (10.0, (0.0 + 12.0 * (double) v) * 0.05);
}

// Halves the exponent by bit arithmetic. Its exact results (0.75 at 0.5, about 8.13e-20 at 0)
// define the equal-power pan and mix laws, so it must not be replaced by std::sqrt.
inline float fastSqrt (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits = (bits >> 1) + 0x1fc00000;
    float result;
    std::memcpy (&result, &bits, sizeof result);
    return result;
}

// Third-order tangent series used for one-pole coefficients; its results define the cutoffs.
inline float tanApprox (float x) noexcept
{
    const float x2 = x * x;
    return x + 0.33333299f * x2 * x + 0.133333f * x2 * x2 * x;
}

// std::round (halves away from zero) to the bit, without the library call: exact for every
// float (checked against std::round over all of them); beyond the int range it is std::round.
inline float roundHalfAway (float v) noexcept
{
    const float a = std::abs (v);
    if (! (a < 2147483648.0f))
        return std::round (v);
    // The fraction of a float below 2^31 is exact, and so is twice it: its integer part is 1
    // exactly when the fraction is a half or more. No branch, which noise would mispredict.
    const float r = (float) (int) a;
    return std::copysign (r + (float) (int) ((a - r) * 2.0f), v);
}

// std::fmod (x, y) for y > 0 to the bit, in double arithmetic without the library's loop: the
// truncated quotient can only come out one step too far from zero, which shows as a remainder
// of the wrong sign. Quotients beyond 2^29 (where q y would round) go to std::fmod. Its only
// data-dependent branch is the rare correction, so noise does not upset the branch predictor.
inline float remainderOf (float x, float y) noexcept
{
    const double quotient = (double) x / (double) y;
    if (! (std::abs (quotient) < 536870912.0))
        return std::fmod (x, y);

    const double q = (double) (int) quotient; // truncation
    double r = (double) x - q * (double) y;
    if (r * (double) x < 0.0)
        r += std::copysign ((double) y, (double) x);
    return r == 0.0 ? std::copysign (0.0f, x) : (float) r;
}

// Delay time in seconds (0.03..4) for a note value chosen by v at the given tempo.
float syncedDelayTime (float v, float bpm) noexcept;

// Free delay time in seconds: 0.03 s at v = 0, 1 s at v = 1, at most 4 s.
float freeDelayTime (float v) noexcept;

// Gives the buffer n samples per channel, all zero. Shrinking keeps the allocation.
void resizeAndClear (juce::AudioBuffer<float>& buffer, int numSamples);

// Work-buffer rule. Buffers start with 512 samples; preparation for a block size other than the
// stored one records it and grows the buffers above 512; a block longer than the stored size does
// the same on the audio thread. Returns true when the buffers were re-sized.
bool prepareWorkBuffers (int& storedBlockSize, int newBlockSize,
                         std::initializer_list<juce::AudioBuffer<float>*> buffers);
bool growWorkBuffers (int& storedBlockSize, int numSamples,
                      std::initializer_list<juce::AudioBuffer<float>*> buffers);
