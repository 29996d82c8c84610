#pragma once

#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"

#include <memory>

// Stereo transient shaper: four envelope followers on |L + R| mark onsets (fast minus slow
// attack) and tails (short minus long release); their sum modulates the gain of a lightly
// low-passed copy of each channel, which is then soft-saturated.
struct TransientShaperEngine
{
    explicit TransientShaperEngine (float rate);

    void reset();
    void setAttack (float v);
    void setSustain (float v);
    void setAttackBoost (bool boost);
    void setSustainBoost (bool boost);
    void updateAttackCoefficients();
    void updateSustainCoefficients();

    void process (float* left, float* right, int numSamples) noexcept;

    // Odd soft saturator, about x for small x and tending to +-1.0022 for large x.
    static float saturate (float x) noexcept;
    static float saturate (float x, float magnitude, float square) noexcept;

    float sampleRate = 44100.0f;
    float attackValue = 0.0f, sustainValue = 0.0f;
    bool attackBoost = true, sustainBoost = true;
    float attackAmount = 0.5f, sustainAmount = 0.5f;
    float attackRise1 = 0.031622775f, attackRise2 = 0.031622775f;
    float attackFall = 0.9996019f;
    float sustainRise = 0.039810721f;
    float sustainFall1 = 0.99996835f, sustainFall2 = 0.99996835f;
    float envelopes[4] = {}; // A1, A2, S1, S2
    float toneState[2] = {};
    float toneInputGain = 0.964f, toneFeedback = 0.036f;
    float outputScale = 1.0f;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer { 2, 512 };
    juce::AudioBuffer<float> scratchBuffer { 2, 512 };
    KuSmoothedValue dryMix;
};

// Effect type 19 (EnvShaper).
class KuEnvShaperProcessor : public KuFxProcessorBase
{
public:
    KuEnvShaperProcessor();
    ~KuEnvShaperProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    TransientShaperEngine* getEngine() noexcept { return engine.get(); }

private:
    std::unique_ptr<TransientShaperEngine> engine;
};
