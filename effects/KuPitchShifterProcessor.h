#pragma once

#include "KuDelayRing.h"
#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"

#include <array>

// Sawtooth phase of a tap pair. The rate is in Hz against a fixed 44100, so the pitch ratio
// 1 + h does not depend on the sample rate.
struct PitchTapGenerator
{
    float sampleRate = 44100.0f;
    float rate = 0.3f;
    float absoluteRate = 0.3f;
    bool rising = true;
    float increment = 0.0f;
    float phase = 0.0f;

    void setRate (float newRate) noexcept;
    // Writes the two taps' phases, half a period apart, for numSamples samples.
    void fillPhases (float* tap1, float* tap2, int numSamples) noexcept;
};

// Pitch shifter, effect type 14: two taps per channel sweep through a 2205-sample ring half a
// period apart, each faded out by a window where its delay jumps. The right channel gets its own
// tap pair when the offset knob is above 0.
class KuPitchShifterProcessor : public KuFxProcessorBase
{
public:
    static constexpr int ringLength = 2205;
    static constexpr int windowLength = 1024;

    KuPitchShifterProcessor();
    ~KuPitchShifterProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    static constexpr float engineRate = 44100.0f;
    bool up = true;
    float amount = 0.0f;
    float offsetFactor = 1.0f;
    bool secondPairActive = false;
    bool fine = false;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 0.0f;
    // Left tap 1, left tap 2, right tap 1, right tap 2; each keeps its interpolation state.
    std::array<KuAllpassReader, 4> tapReaders;
    std::array<KuDelayRing, 2> delayRing;
    PitchTapGenerator tapGeneratorA, tapGeneratorB;
    juce::AudioBuffer<float> windowTable;
    juce::AudioBuffer<float> tapPhases;
    juce::AudioBuffer<float> tapWindows;
    juce::AudioBuffer<float> tapOutputs;
    juce::AudioBuffer<float> wetBuffer;
    KuSmoothedValue rateA, rateB;
    KuSmoothedValue dryMix;

private:
    void updateRates() noexcept;
    void resetRamps() noexcept;
    void lookUpWindows (const float* phases, float* windows, int numSamples) const noexcept;
    void readTaps (const float* leftPhases1, const float* leftPhases2, const float* rightPhases1, const float* rightPhases2,
                   const float* leftInput, const float* rightInput, int numSamples) noexcept;
};
