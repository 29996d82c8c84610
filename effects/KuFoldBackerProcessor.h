#pragma once

#include "KuDrivePairEffect.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

// Triangle fold of period 4t that keeps w within -t..t; samples inside -t..t pass unchanged.
// t must be above 0.
inline float foldBack (float w, float t) noexcept
{
    // Both sides computed and one picked: on noise a branch here is mispredicted half the time.
    const float folded = std::abs (std::abs (remainderOf (w - t, 4.0f * t)) - 2.0f * t) - t;
    return std::abs (w) > t ? folded : w;
}

// One channel of the clipper and wave folder: bias, clip or fold, tone, output gain, dry/wet.
struct FoldBackerChannel
{
    static constexpr int lastControl = 6;

    explicit FoldBackerChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void setControl (int index, float v) noexcept;
    void process (float* x, int numSamples);

    // A block in three parts: bias and clip or fold into workBuffer (and the tone cutoff's step);
    // the tone low-pass over it; output gain and mix into x.
    void shapeBlock (const float* x, int numSamples) noexcept;
    void finishBlock (float* x, int numSamples) noexcept;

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
class KuFoldBackerProcessor : public KuDrivePairEffect<FoldBackerChannel>
{
protected:
    void processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
};
