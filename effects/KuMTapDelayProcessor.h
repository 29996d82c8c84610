#pragma once

#include "KuDelayLifecycle.h"
#include "KuDelayRing.h"
#include "KuDelayTime.h"
#include "KuOnePole.h"
#include "KuWetStage.h"

#include <array>

// One read tap of the multi-tap delay, on both lines, with its own gain into each wet side.
struct DelayTap
{
    KuAllpassReader left, right;
    KuSmoothedValue gainLeft, gainRight;
};

// The multi-tap delay's signal state: two lines with four taps each at a quarter, a half, three
// quarters and the whole of the delay time; only the whole tap feeds back.
struct MultiTapDelayEngine
{
    explicit MultiTapDelayEngine (float rate);

    void allocateDelayBuffer();
    void updateDelayTime() { time.update(); }
    void applyPattern();
    void setSampleRate (float rate);
    void setBlockSize (int numSamples);
    void reset();

    static constexpr int numTaps = 4;
    static constexpr int numPatterns = 12;
    static constexpr float tapMultipliers[numTaps] = { 0.25f, 0.5f, 0.75f, 1.0f };
    static constexpr float gainPatterns[numPatterns][numTaps] = {
        { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 }, { 1, 1, 0, 0 }, { 0, 1, 1, 0 },
        { 0, 0, 1, 1 }, { 1, 0, 1, 0 }, { 0, 1, 0, 1 }, { 1, 1, 1, 0 }, { 0, 1, 1, 1 }, { 1, 1, 1, 1 }
    };
    static constexpr float panPatterns[numPatterns][numTaps] = {
        { 0.5f, 0, 0, 0 }, { 0, 0.5f, 0, 0 }, { 0, 0, 0.5f, 0 }, { 0, 0, 0, 0.5f },
        { 0.2f, 0.8f, 0, 0 }, { 0, 0.2f, 0.8f, 0 }, { 0, 0, 0.2f, 0.8f }, { 0.2f, 0, 0.8f, 0 },
        { 0, 0.2f, 0, 0.8f }, { 0.2f, 0.5f, 0.8f, 0 }, { 0, 0.2f, 0.5f, 0.8f }, { 0.2f, 0.4f, 0.6f, 0.8f }
    };

    float sampleRate;
    KuDelayTimeState time { 0.77f, 0.499f };
    KuSmoothedValue feedback, damping, wetLevel;
    KuWetGain wetGain { 0.5f };
    std::array<DelayTap, numTaps> taps;
    KuTimeLowPass timeFilter;
    KuOnePole toneFilterLeft, toneFilterRight;
    KuDcBlocker dcLeft, dcRight;
    KuDelayRing lineLeft, lineRight;
    juce::AudioBuffer<float> workBuffer { 2, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 4096 };
    bool spreadOn = false;
    int pattern = 0;
};

// Effect type 23 ("M-Tap Delay"): four echoes per side picked by one of 12 patterns; spread pans
// the taps and crosses the feedback between the lines. An always-on low-pass darkens the echoes.
class KuMTapDelayProcessor : public KuDelayEngineEffect<MultiTapDelayEngine>
{
public:
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
};
