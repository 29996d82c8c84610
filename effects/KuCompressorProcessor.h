#pragma once

#include "KuDrivePairEffect.h"
#include "KuSmoothedValue.h"

// One channel of the compressor: peak detector, hard-knee gain computer, attack and release
// smoothing of the gain, make-up gain. The times are kept so a new sample rate keeps them.
struct CompressorChannel
{
    static constexpr int lastControl = 4;

    explicit CompressorChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void setControl (int index, float v) noexcept;
    void resizeDetectorBuffer (int numSamples);
    void process (float* x, int numSamples);

    void setThreshold (float linear);
    void setRatio (float r);
    void setAttackTime (float seconds);
    void setReleaseTime (float seconds);
    void updateTimeCoefficients();

    float sampleRate = 44100.0f;
    float threshold = 1.9952623f;
    float ratio = 1.0f;
    float inverseRatio = 1.0f;
    float gainExponent = 0.0f;
    float gainFactor = 1.0f;
    float unityGain = 1.0f;
    float attackTime = 0.0017138978f;
    float releaseTime = 0.07071067f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float detectorReleaseCoefficient = 0.0f;
    float envelope = 0.0f;
    float gain = 1.0f;
    juce::AudioBuffer<float> detectorBuffer;
    KuSmoothedValue makeupGain;
};

// Effect type 18 ("Compressor"). The channels compress independently (no stereo link).
class KuCompressorProcessor : public KuDrivePairEffect<CompressorChannel, &CompressorChannel::detectorBuffer>
{
protected:
    void processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
};
