#pragma once

#include "KuDelayLifecycle.h"
#include "KuDelayTime.h"
#include "KuFeedbackDelayLine.h"
#include "KuWetStage.h"

// One channel of the simple delay: its own line, time glide and gated output stage. The two
// channels never exchange signal; they differ only in the side of the pan law.
struct SimpleDelayChannel
{
    static constexpr int lastControl = 5;

    SimpleDelayChannel (bool isLeftChannel, float rate);

    void allocateDelayBuffer();
    void updateDelayTime() { time.update(); }
    void setSampleRate (float rate);
    void setBlockSize (int numSamples);
    void setControl (int index, float v);
    void reset();
    void process (float* samples, int numSamples);

    // Both channels of a block: their echoes in one loop, then their output stages.
    static void processPair (SimpleDelayChannel& left, SimpleDelayChannel& right, float* leftSamples,
                             float* rightSamples, int numSamples) noexcept;

    // The block's echo: its feedback, dip and time target taken, states copied.
    KuGlidingEcho beginEcho() noexcept;

    float sampleRate;
    bool isLeft;
    KuDelayTimeState time { 0.83f, 0.5f };
    KuSmoothedValue feedback;
    KuTimeGlide glide;
    KuFeedbackDelayLine line;
    KuGatedToneOutput output { 3.0e-6f, 1.2f };
    juce::AudioBuffer<float> workBuffer { 1, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 4096 };
};

// Effect type 1 ("Delay"): a stereo echo, free (0.03..1 s) or tempo-synced (0.03..4 s), with
// DC-blocked feedback, a tone low-pass on the echoes, level and equal-power pan. The dry
// signal passes at unity gain.
class KuSimpleDelayProcessor : public KuDelayPairEffect<SimpleDelayChannel>
{
public:
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
};
