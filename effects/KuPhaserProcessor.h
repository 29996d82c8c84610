#pragma once

#include "KuChannelPairEffect.h"
#include "KuEqualPowerMix.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "KuWetLevelRamp.h"

// First-order allpass (a + z^-1) / (1 + a z^-1) with a swept corner frequency.
struct PhaserAllpassStage
{
    PhaserAllpassStage();

    void setSampleRate (float rate) noexcept;
    void setCoefficientsFor (float hz) noexcept;
    float process (float x) noexcept;
    void clear() noexcept;

    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float frequency = 60.0f;
    float coefficient = 0.0f;
    float x1 = 0.0f, y1 = 0.0f;
    int updateCountdown = 0;
};

// One channel of the phaser: three swept allpass stages with saturated, high-passed feedback.
struct PhaserChannel
{
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 20.0f;
    static constexpr bool stereoAtStart = false;

    explicit PhaserChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    static constexpr int numStages = 3;
    static constexpr float stageBase[numStages] = { 33.0f, 48.0f, 98.0f };

    float sampleRate = 44100.0f;
    float stageSweep[numStages] = { 3267.0f, 4752.0f, 9702.0f };
    float lfoShape = 0.0f;
    float currentDepth = 0.5f;
    float currentFeedback = 0.5f;
    float feedbackSample = 0.0f;
    float wetGain = 1.0f;
    PhaserAllpassStage stages[numStages];
    KuOnePole feedbackFilter;
    juce::AudioBuffer<float> workBuffer;
    KuEqualPowerMix mix;
    KuWetLevelRamp wetLevel;
    KuSmoothedValue feedback;
    KuSmoothedValue depth;
};

// Effect type 7, "Phaser".
class KuPhaserProcessor : public KuChannelPairEffect<PhaserChannel>
{
};
