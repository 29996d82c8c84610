/*
 * Implements the compressor channel. Knob values become a threshold, ratio, attack and release
 * times and a make-up gain, and each block runs in three passes over detectorBuffer on a Running
 * copy of the state, then end stores the state and applies make-up. processPair does the same for
 * both channels, each pass covering left and right together, and the effect hands its first two
 * buffer channels to it. Threshold and ratio are folded into gainExponent and gainFactor whenever
 * either changes, so the per-sample gain computer needs one power.
 */
#include "KuCompressorProcessor.h"

#include "KuDspMath.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// Times at knob values 0.3 (attack, release after reset) and 0.5 (release at construction).
constexpr float defaultAttackTime = 0.0017138978f;
constexpr float constructionReleaseTime = 0.07071067f;
constexpr float resetReleaseTime = 0.024506371f;

// The distance to the target falls to 1 % (ln 100 is about 4.605) in the given time.
float coefficientFor (float seconds, float rate) { return std::exp (-4.605f / (seconds * rate)); }
} // namespace

CompressorChannel::CompressorChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      detectorBuffer (2, 512)
{
    detectorBuffer.clear();
    attackTime = defaultAttackTime;
    releaseTime = constructionReleaseTime;
    updateTimeCoefficients();

    makeupGain.reset (sampleRate, rampSeconds);
    makeupGain.setValue (1.0f); // rises from 0 until the slot sends values
}

void CompressorChannel::updateTimeCoefficients()
{
    // For 70.7 ms at 44.1 kHz: exp(-4.605 / 3118.3) is about 0.99852.
    attackCoefficient = coefficientFor (attackTime, sampleRate);
    releaseCoefficient = coefficientFor (releaseTime, sampleRate);
    // The detector releases in a quarter of the gain's release time: 70.7 ms gives 17.7 ms.
    detectorReleaseCoefficient = coefficientFor (releaseTime * 0.25f, sampleRate);
}

void CompressorChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    makeupGain.reset (sampleRate, rampSeconds);
    updateTimeCoefficients();
}

void CompressorChannel::reset()
{
    threshold = 1.9952623f;
    unityGain = 1.0f;
    // Runs after threshold and unityGain are set so gainFactor is built from them; ratio 1 gives
    // exponent 0 and factor 1, a gain of exactly 1 above the threshold.
    setRatio (1.0f);
    attackTime = defaultAttackTime;
    releaseTime = resetReleaseTime;
    updateTimeCoefficients();
    gain = 1.0f;
    makeupGain.setValue (1.0f);
}

void CompressorChannel::setThreshold (float linear)
{
    threshold = linear;
    // Both setters rebuild gainFactor, so threshold and ratio may change in either order.
    gainFactor = std::pow (threshold, 1.0f - 1.0f / ratio) * unityGain;
}

void CompressorChannel::setRatio (float r)
{
    ratio = r;
    inverseRatio = 1.0f / r;
    // For ratio 2 and threshold 1, an envelope of 4 gives 4^-0.5 = 0.5.
    gainExponent = 1.0f / r - 1.0f;
    gainFactor = std::pow (threshold, 1.0f - 1.0f / r) * unityGain;
}

void CompressorChannel::setAttackTime (float seconds)
{
    attackTime = seconds;
    attackCoefficient = coefficientFor (attackTime, sampleRate);
}

void CompressorChannel::setReleaseTime (float seconds)
{
    releaseTime = seconds;
    releaseCoefficient = coefficientFor (releaseTime, sampleRate);
    detectorReleaseCoefficient = coefficientFor (releaseTime * 0.25f, sampleRate);
}

void CompressorChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        // Knob 0 gives -60 dB (0.001) and knob 1 gives +6 dB, the reset threshold.
        case 0: setThreshold ((float) std::pow (10.0, (66.0 * (double) v - 60.0) * 0.05)); break;
        case 1: setRatio (1.0f / (1.0f - std::log (92.0f * exp20 (v) + 1.0f) / 4.6151204f)); break;
        // 0.3 ms at knob 0 to 100 ms at knob 1; knob 0.3 gives the default 1.71 ms.
        case 2: setAttackTime (std::exp (5.809143f * v - 1.2039728f) / 1000.0f); break;
        // 5 ms at knob 0 to 1 s at knob 1; knob 0.5 gives 70.7 ms and knob 0.3 gives 24.5 ms.
        case 3: setReleaseTime (std::exp (5.2983174f * v + 1.609438f) / 1000.0f); break;
        // 0 to +16 dB of make-up, 1 to about 6.31 linear.
        case 4: makeupGain.setValue ((float) std::pow (10.0, (0.0 + 16.0 * (double) v) * 0.05)); break;
        default: break;
    }
}

CompressorChannel::Running CompressorChannel::begin() const noexcept
{
    return { envelope, gain, threshold, gainExponent, gainFactor, unityGain,
             attackCoefficient, releaseCoefficient, detectorReleaseCoefficient };
}

void CompressorChannel::end (Running running, float* x, int numSamples) noexcept
{
    envelope = running.envelope;
    gain = running.gain;

    // Read once per block, so every sample of the block gets the same make-up value.
    const float m = makeupGain.getNextValue();
    for (int i = 0; i < numSamples; ++i)
        x[i] *= m;
}

void CompressorChannel::process (float* x, int numSamples)
{
    auto running = begin();
    float* d = detectorBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        d[i] = running.follow (x[i]);
    // The targets need the finished envelopes and the smoothing needs the targets, so each pass
    // completes before the next begins.
    for (int i = 0; i < numSamples; ++i)
        d[i] = running.target (d[i]);
    for (int i = 0; i < numSamples; ++i)
        x[i] = running.apply (x[i], d[i]);
    end (running, x, numSamples);
}

void CompressorChannel::processPair (CompressorChannel& left, CompressorChannel& right, float* leftSamples,
                                     float* rightSamples, int numSamples) noexcept
{
    auto l = left.begin();
    auto r = right.begin();
    float* leftDetector = left.detectorBuffer.getWritePointer (0);
    float* rightDetector = right.detectorBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        leftDetector[i] = l.follow (leftSamples[i]);
        rightDetector[i] = r.follow (rightSamples[i]);
    }
    for (int i = 0; i < numSamples; ++i)
    {
        leftDetector[i] = l.target (leftDetector[i]);
        rightDetector[i] = r.target (rightDetector[i]);
    }
    for (int i = 0; i < numSamples; ++i)
    {
        leftSamples[i] = l.apply (leftSamples[i], leftDetector[i]);
        rightSamples[i] = r.apply (rightSamples[i], rightDetector[i]);
    }
    left.end (l, leftSamples, numSamples);
    right.end (r, rightSamples, numSamples);
}

void KuCompressorProcessor::processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    CompressorChannel::processPair (*left, *right, buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
