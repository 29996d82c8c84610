#pragma once

#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"

#include <memory>

// One channel of the ring modulator: wet = input x (1 + carrier), mixed with the dry input.
struct RingModChannel
{
    explicit RingModChannel (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void process (float* samples, const float* carrier, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float wetGain = 1.0f;
    float wetMix = 0.707f;
    float previousWetLevel = 0.707f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue dryMix;
};

// Ring modulator (effect type 11). One sine carrier, optionally soft-clipped towards a square,
// serves both channels; with stereo on the right carrier runs half a period behind.
class KuRingModProcessor : public KuFxProcessorBase
{
public:
    KuRingModProcessor();
    ~KuRingModProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<RingModChannel> leftChannel, rightChannel;
    KuSmoothedValue carrierFrequency;
    float carrierSampleRate = 44100.0f;
    float carrierPhase = 0.0f;
    float carrierIncrement = 100.0f / 44100.0f;
    float carrierFrequencyInUse = 100.0f;
    KuSmoothedValue carrierShape;
    juce::AudioBuffer<float> carrierBuffer;
    bool stereo = false;

private:
    void fillCarrier (int numSamples) noexcept;
};
