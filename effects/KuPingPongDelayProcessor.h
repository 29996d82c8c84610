#pragma once

#include "KuDelayLifecycle.h"
#include "KuDelayTime.h"
#include "KuFeedbackDelayLine.h"
#include "KuSvfBandPass.h"
#include "KuWetStage.h"

// The ping-pong delay's signal state: two lines whose feedback crosses over, the right one
// running at the left time times a ratio.
struct PingPongDelayEngine
{
    explicit PingPongDelayEngine (float rate);

    void allocateDelayBuffer();
    void updateDelayTime() { time.update(); }
    void setSampleRate (float rate);
    void setBlockSize (int numSamples);
    void reset();

    float sampleRate;
    KuDelayTimeState time { 0.77f, 0.499f };
    KuSmoothedValue timeRatio, feedback, bandPassFrequency, wetLevel;
    KuWetGain wetGain { 0.5f };
    KuSvfBandPass bandPassLeft, bandPassRight;
    bool bandPassOn = false;
    KuFeedbackDelayLine lineLeft, lineRight;
    KuTimeGlide glideLeft, glideRight;
    juce::AudioBuffer<float> workBuffer { 2, 512 };
    juce::AudioBuffer<float> timeBuffer { 2, 4096 };
};

// Effect type 3 ("PingPong"): a stereo echo that bounces between the sides, with an uneven
// bounce when the ratio is not 1 and an optional resonant band-pass on the echoes.
class KuPingPongDelayProcessor : public KuDelayEngineEffect<PingPongDelayEngine>
{
public:
    void setParameter (int index, float value) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
};
