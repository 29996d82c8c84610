#pragma once

#include "KuDelayRing.h"
#include "KuEqualPowerMix.h"
#include "KuFxProcessorBase.h"
#include "KuLfoClock.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

#include <memory>

// One channel of the comb filter: a feedback comb whose delay the LFO sweeps between a tenth of
// the delay time and (0.1 + 0.9 x depth) of it; the feedback is saturated and high-passed.
struct CombChannel
{
    explicit CombChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float lfoShape = 0.0f;
    float wetGain = 1.0f; // no control sets it
    float currentDepth = 0.5f;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue delayTime;
    KuSmoothedValue feedback;
    KuSmoothedValue depth;
    KuOnePole feedbackFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
};

// Effect type 8, "Comb Filter".
class KuCombProcessor : public KuFxProcessorBase
{
public:
    KuCombProcessor();
    ~KuCombProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<CombChannel> leftChannel, rightChannel;
    KuLfoClock lfo;
    bool stereo = false;
};
