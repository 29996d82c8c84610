#pragma once

#include "KuChannelPairEffect.h"
#include "KuSmoothedValue.h"
#include "LfoWavetable.h"

#include <array>
#include <cmath>

// Band-pass with unit gain at its centre frequency (transposed direct form II).
struct FormantBandPass
{
    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float inverseQuality = 1.0f / 7.0f;
    float frequency = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    void setSampleRate (float rate) noexcept;
    void setFrequency (float hz) noexcept;
    void process (float* samples, int numSamples) noexcept;

    float step (float u) noexcept
    {
        const float y = b0 * u + s1;
        s1 = flushTinyState (b1 * u + s2 - a1 * y);
        s2 = flushTinyState (b2 * u - a2 * y);
        return y;
    }
};

// One channel of the formant filter: three band-passes tuned to a vowel's formants.
struct FormantFilterChannel
{
    static constexpr int numFormants = 3;
    static constexpr int numVowels = 5;
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 8.0f;
    static constexpr bool stereoAtStart = false;

    explicit FormantFilterChannel (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* samples, const float* phases, int numSamples) noexcept;

    // A block in three parts: the LFO, the vowel row and the filter tuning; the three band-passes
    // over the block (into workBuffer channels 0-2); their weighted sum mixed into the samples.
    void beginBlock (const float* phases, int numSamples) noexcept;
    void endBlock (float* samples, int numSamples) noexcept;

    // Vowel row for depth d and smoothed LFO value: the LFO lift rounded half to even, plus
    // the knob's vowel, modulo 5.
    static int vowelRow (float d, float lfo, int knobVowel) noexcept;

    float sampleRate = 44100.0f;
    int vowel = 0;
    int vowelIndex = -1;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    std::array<FormantBandPass, numFormants> formantFilters;
    std::array<KuSmoothedValue, numFormants> formantFrequency;
    std::array<KuSmoothedValue, numFormants> formantGain;
    LfoWavetable lfoTable;
    float lfoValue = 0.0f;
    KuSmoothedValue dryMix;
    KuSmoothedValue depth;

private:
    void resetRamps() noexcept;
};

// Both channels' band-passes in one loop: six independent recursions at once.
void runChannelPair (FormantFilterChannel& left, FormantFilterChannel& right, float* leftSamples, float* rightSamples,
                     const float* leftPhases, const float* rightPhases, int numSamples) noexcept;

extern template class KuChannelPairEffect<FormantFilterChannel>;

// Formant (vowel) filter, effect type 12. A slow LFO, sampled once per block, can push the
// vowel through the five rows; with stereo on the right channel's LFO runs half a period behind.
class KuVowelProcessor : public KuChannelPairEffect<FormantFilterChannel>
{
};
