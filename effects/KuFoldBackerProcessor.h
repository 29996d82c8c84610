#pragma once

#include "KuFxProcessorBase.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

#include <memory>

// Triangle fold of period 4t that keeps w within -t..t; samples inside -t..t pass unchanged.
// t must be above 0.
inline float foldBack (float w, float t) noexcept
{
    if (w > t || w < -t)
        return std::abs (std::abs (std::fmod (w - t, 4.0f * t)) - 2.0f * t) - t;
    return w;
}

// One channel of the clipper and wave folder: bias, clip or fold, tone, output gain, dry/wet.
struct FoldBackerChannel
{
    explicit FoldBackerChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void resizeWorkBuffer (int numSamples);
    void process (float* x, int numSamples);

    float sampleRate = 44100.0f;
    float wetGain = 1.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    bool fold = false;
    float biasPolarity = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue dryMix;
    KuSmoothedValue threshold;
    KuSmoothedValue bias;
    KuSmoothedValue cutoff;
    KuOnePole toneFilter;
};

// Effect type 15 ("Clipper").
class KuFoldBackerProcessor : public KuFxProcessorBase
{
public:
    KuFoldBackerProcessor();
    ~KuFoldBackerProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    std::unique_ptr<FoldBackerChannel> left, right;
};
