#pragma once

#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"

#include <memory>

// Stereo-linked noise gate: the larger magnitude of the two channels drives a four-state
// machine (closed, attack, open with hold, release) whose gain multiplies both channels.
struct GateEngine
{
    enum State { closed = 0, open = 1, attack = 2, release = 3 };

    explicit GateEngine (float rate);

    void reset();
    void setSampleRate (float rate);
    void setAttackTime (float milliseconds);
    void setReleaseTime (float milliseconds);

    // Runs the state machine over the work channels, given the per-sample detector values.
    void processGain (float* left, float* right, const float* detector, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float threshold = 0.044668358f;
    // The times are kept so that a rate change can recompute the per-sample steps.
    float attackTime = 3.971642f;   // ms
    float releaseTime = 122.4745f;  // ms
    float attackIncrement = 0.0f;
    float releaseDecrement = 0.0f;
    int holdSamples = 0;
    int holdCounter = 0;
    int state = closed;
    float level = 0.0f;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer { 2, 512 };
    juce::AudioBuffer<float> detectorBuffer { 3, 512 };
    KuSmoothedValue dryMix;
};

// Effect type 20 (Gate).
class KuGateProcessor : public KuFxProcessorBase
{
public:
    KuGateProcessor();
    ~KuGateProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    GateEngine* getEngine() noexcept { return engine.get(); }

private:
    std::unique_ptr<GateEngine> engine;
};
