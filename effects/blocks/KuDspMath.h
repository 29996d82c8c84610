#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

// Added to recursive states when they are stored, so they never decay into subnormals.
constexpr float kDenormalGuard = 1.0e-25f;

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
