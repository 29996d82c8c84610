#pragma once

#include "KuDelayLifecycle.h"
#include "KuDelayTime.h"
#include "KuFeedbackDelayLine.h"
#include "KuWetStage.h"

// One channel of the envelope delay: the set time plus the input level, scaled by the amount
// and the polarity, is the glide target of the block.
struct EnvDelayChannel
{
    static constexpr int lastControl = 6;

    EnvDelayChannel (bool isLeftChannel, float rate);

    void allocateDelayBuffer();
    void updateDelayTime() { time.update(); }
    void setSampleRate (float rate);
    void setBlockSize (int numSamples);
    void setControl (int index, float v);
    void reset();
    void process (float* samples, int numSamples, float envelope);

    // Both channels of a block: their echoes in one loop, then their output stages.
    static void processPair (EnvDelayChannel& left, EnvDelayChannel& right, float* leftSamples, float* rightSamples,
                             int numSamples, float envelope) noexcept;

    // The block's echo: feedback, dip and the time target that the envelope moves.
    KuGlidingEcho beginEcho (float envelope) noexcept;
    void mixWet (float* samples, int numSamples) noexcept;

    float sampleRate;
    bool isLeft;
    KuDelayTimeState time { 0.77f, 0.499f };
    float envelopeAmount = 0.5f;   // seconds added per unit of RMS level
    float envelopePolarity = 1.0f; // -1: loud passages shorten the delay
    KuSmoothedValue feedback, panGain, wetLevel;
    KuWetGain wetGain { 0.5f };
    KuTimeGlide glide;
    KuFeedbackDelayLine line;
    juce::AudioBuffer<float> workBuffer { 1, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 4096 };
};

// Effect type 2 ("EnvDelay"): a stereo echo whose delay time follows the loudness of the input,
// so level changes bend the echoes' pitch. No tone filter and no gate.
class KuEnvDelayProcessor : public KuDelayPairEffect<EnvDelayChannel>
{
public:
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
};
