#pragma once

#include "KuFxProcessorBase.h"
#include "KuLfoPhaseClock.h"
#include "KuSmoothedValue.h"
#include "LfoWavetable.h"

#include <array>
#include <memory>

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
};

// One channel of the formant filter: three band-passes tuned to a vowel's formants.
struct FormantFilterChannel
{
    static constexpr int numFormants = 3;
    static constexpr int numVowels = 5;

    explicit FormantFilterChannel (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void process (float* samples, const float* phases, int numSamples) noexcept;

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

// Formant (vowel) filter, effect type 12. A slow LFO, sampled once per block, can push the
// vowel through the five rows; with stereo on the right channel's LFO runs half a period behind.
class KuVowelProcessor : public KuFxProcessorBase
{
public:
    KuVowelProcessor();
    ~KuVowelProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<FormantFilterChannel> leftChannel, rightChannel;
    KuLfoPhaseClock lfo;
    juce::AudioBuffer<float> phaseBuffer;
    bool stereo = false;
};
