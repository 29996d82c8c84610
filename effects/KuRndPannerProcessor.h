#pragma once

#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"

#include <memory>

// Stereo state of the random panner.
struct RndPannerEngine
{
    explicit RndPannerEngine (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void setPositionRate (float hz) noexcept;

    float sampleRate = 44100.0f;
    float positionRate = 1.4142135f; // Hz; kept so a new sample rate keeps the rate in Hz
    float positionPhase = 0.0f;
    float positionIncrement = 1.4142135f / 44100.0f;
    float range = 0.5f;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue dryMix;
    KuSmoothedValue leftPanGain, rightPanGain;
    juce::Random random;
};

// Random panner, effect type 10: at a steady rate it throws the image to a new random position
// (each side weighted by the equal-power law, never moved across) and mixes that with the dry
// signal. Gains change at block boundaries only.
class KuRndPannerProcessor : public KuFxProcessorBase
{
public:
    KuRndPannerProcessor();
    ~KuRndPannerProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    // Makes the positions repeatable (tests, offline comparisons): the generator starts from
    // this seed, now and after every initialise, and is no longer re-seeded from the clock.
    void useFixedSeed (juce::int64 seed);

    std::unique_ptr<RndPannerEngine> engine;

private:
    void drawPosition() noexcept;

    bool seedFixed = false;
    juce::int64 fixedSeed = 0;
};
