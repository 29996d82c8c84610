#pragma once

#include "KuDelayRing.h"
#include "KuDelayTime.h"
#include "KuFxProcessorBase.h"
#include "KuOnePole.h"
#include "KuWetStage.h"

#include <array>

// One channel of the reverse delay. The input is recorded into a segment as long as the delay
// time and read back backwards, half a segment at a time under a half-sine window; the reversed
// grains then enter a feedback delay line.
struct ReverseDelayChannel
{
    ReverseDelayChannel();

    void setSampleRate (float rate);
    void allocateDelayBuffer();
    void updateDelayTime() { time.update(); }
    void setBlockSize (int numSamples);
    void reset();
    void process (float* samples, int numSamples);

    // Records x at the segment position and returns the windowed sample read backwards.
    float reverseSample (float x, int segmentLength) noexcept;

    float sampleRate = 44100.0f;
    bool isLeft = true; // only the right channel stretches its time by timeFactor
    KuDelayTimeState time { 0.83f, 0.5f, KuFreeTimeCurve::reverse };
    KuSmoothedValue timeFactor, feedback;
    KuGatedToneOutput output { 1.0e-7f, 1.3f };
    KuOnePole highPass;
    KuTimeLowPass timeFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
    juce::AudioBuffer<float> workBuffer { 1, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 512 };

    static constexpr int windowLength = 2048;
    std::array<float, windowLength + 1> windowTable {};
    juce::AudioBuffer<float> segmentBuffer;
    int segmentPosition = 0;
    int segmentCapacity = 44100; // one second: the silence rule restarts after half of it
    int longestSegment = 66150;  // the longest segment the 1.5 s time clip allows
    int silentSamples = 0;
    bool restartSegment = true;
};

// Effect type 22 ("Reverse Delay"): echoes whose repeats play backwards, high-passed at 20 Hz,
// with an optional tone low-pass; the right channel's time can run up to 10 % longer.
class KuReverseDelayProcessor : public KuFxProcessorBase
{
public:
    KuReverseDelayProcessor() = default;
    ~KuReverseDelayProcessor() override = default;

    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    ReverseDelayChannel leftChannel, rightChannel;
};
