#pragma once

#include "KuDrivePairEffect.h"
#include "KuSmoothedValue.h"

#include <cmath>

// One channel of the compressor: peak detector, hard-knee gain computer, attack and release
// smoothing of the gain, make-up gain. The times are kept so a new sample rate keeps them.
struct CompressorChannel
{
    static constexpr int lastControl = 4;

    explicit CompressorChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void setControl (int index, float v) noexcept;
    void process (float* x, int numSamples);

    // Both channels of a block, each pass over both at once.
    static void processPair (CompressorChannel& left, CompressorChannel& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept;

    // A block in three passes over detectorBuffer, on local copies of the states: the detector's
    // envelope (a short recursion), the gain targets (a power each, no recursion, so the powers
    // overlap) and the smoothed gain applied (a short recursion).
    struct Running
    {
        float envelope, gain, threshold, gainExponent, gainFactor, unityGain;
        float attackCoefficient, releaseCoefficient, detectorReleaseCoefficient;

        // The rectified input's envelope: instant rise, release towards the input.
        float follow (float x) noexcept
        {
            // The offset keeps the detector away from 0 and its decay away from subnormals.
            const float d = std::abs (x) + 1.0e-9f;
            if (d >= envelope)
                envelope = d;
            else
                envelope = d + (envelope - d) * detectorReleaseCoefficient;
            return envelope;
        }

        // (envelope / threshold)^(1 / R - 1), folded into one power.
        float target (float e) const noexcept { return e > threshold ? std::pow (e, gainExponent) * gainFactor : unityGain; }

        float apply (float x, float t) noexcept
        {
            if (gain > t)
                gain = t + (gain - t) * attackCoefficient;
            else
                gain = t + (gain - t) * releaseCoefficient;
            return x * gain;
        }
    };

    Running begin() const noexcept;
    // The states back, the make-up gain applied.
    void end (Running running, float* x, int numSamples) noexcept;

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
