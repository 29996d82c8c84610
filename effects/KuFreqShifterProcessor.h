#pragma once

#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuLfoClock.h"
#include "KuSmoothedValue.h"

#include <array>
#include <cmath>
#include <memory>

// Second-order allpass (b0 = a2, b1 = a1, b2 = 1), transposed direct form II.
struct FreqShifterAllpass
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 1.0f, a1 = 0.0f, a2 = 0.0f;
    float s2 = 0.0f, s1 = 0.0f;

    void setCoefficients (float newA1, float newA2) noexcept
    {
        a1 = b1 = newA1;
        a2 = b0 = newA2;
        b2 = 1.0f;
    }

    void process (const float* input, float* output, int numSamples) noexcept;

    float step (float u) noexcept
    {
        const float y = b0 * u + s1;
        s1 = flushTinyState (b1 * u - a1 * y + s2);
        s2 = flushTinyState (b2 * u - a2 * y);
        return y;
    }
};

// One channel of the frequency shifter: a 90-degree allpass pair and a quadrature carrier pair
// give a single-sideband shift up by the carrier frequency.
struct FreqShifterChannel
{
    static constexpr int carrierTableSize = 257;

    explicit FreqShifterChannel (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void process (float* samples, const float* phases, int numSamples) noexcept;

    // Both channels of a block; their allpass cascades run in one loop.
    static void processPair (FreqShifterChannel& left, FreqShifterChannel& right, float* leftSamples,
                             float* rightSamples, const float* leftPhases, const float* rightPhases,
                             int numSamples) noexcept;

    float sampleRate = 44100.0f;
    bool active = false;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    std::array<FreqShifterAllpass, 4> allpassSections;
    juce::AudioBuffer<float> allpassBuffer;
    juce::AudioBuffer<float> carrierTable;
    float carrierA = 0.0f; // smoothed carrier at the phase
    float carrierB = 0.0f; // smoothed carrier a quarter period later
    int updateCountdown = 0;
    juce::AudioBuffer<float> workBuffer;
    int carriedLength = 0; // samples of work channel 3 the last feedback block wrote
    KuSmoothedValue dryMix;
    KuSmoothedValue feedback;

private:
    float lookUpCarrier (float phase) const noexcept;
    void fillCarriers (const float* phases, int numSamples) noexcept;

    // An active block in three parts: carriers and input (the signal plus the carried feedback);
    // the two allpass chains, lagging into allpassBuffer 0 and leading into 1; the sideband,
    // the feedback to carry and the mix.
    void beginBlock (const float* samples, const float* phases, float fb, int numSamples) noexcept;
    void runAllpasses (int numSamples) noexcept;
    void endBlock (float* samples, float fb, int numSamples) noexcept;
};

// Frequency shifter, effect type 13. The carrier's phase is the processor's clock, shared by
// both channels; the offset knob delays the right channel's carrier by up to half a period.
// With the shift knob at exactly 0 the audio passes untouched.
class KuFreqShifterProcessor : public KuFxProcessorBase
{
public:
    KuFreqShifterProcessor();
    ~KuFreqShifterProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<FreqShifterChannel> leftChannel, rightChannel;
    KuLfoClock lfo;
    float phaseOffset = 0.0f;
    juce::AudioBuffer<float> phaseBuffer;
    bool offsetActive = false;
};
