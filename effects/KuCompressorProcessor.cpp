#include "KuCompressorProcessor.h"

#include "KuDspMath.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// Times at knob values 0.3 (attack, release after reset) and 0.5 (release at construction).
constexpr float defaultAttackTime = 0.0017138978f;
constexpr float constructionReleaseTime = 0.07071067f;
constexpr float resetReleaseTime = 0.024506371f;

float validRate (double rate) { return rate > 0.0 ? (float) rate : 44100.0f; }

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
    attackCoefficient = coefficientFor (attackTime, sampleRate);
    releaseCoefficient = coefficientFor (releaseTime, sampleRate);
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
    setRatio (1.0f);
    attackTime = defaultAttackTime;
    releaseTime = resetReleaseTime;
    updateTimeCoefficients();
    gain = 1.0f;
    makeupGain.setValue (1.0f);
}

void CompressorChannel::resizeDetectorBuffer (int numSamples) { resizeAndClear (detectorBuffer, numSamples); }

void CompressorChannel::setThreshold (float linear)
{
    threshold = linear;
    gainFactor = std::pow (threshold, 1.0f - 1.0f / ratio) * unityGain;
}

void CompressorChannel::setRatio (float r)
{
    ratio = r;
    inverseRatio = 1.0f / r;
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

void CompressorChannel::process (float* x, int numSamples)
{
    // The offset keeps the detector away from 0 and its decay away from subnormals.
    float* d = detectorBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        d[i] = std::abs (x[i]) + 1.0e-9f;

    for (int i = 0; i < numSamples; ++i)
    {
        if (d[i] >= envelope)
            envelope = d[i];
        else
            envelope = d[i] + (envelope - d[i]) * detectorReleaseCoefficient;

        // (envelope / threshold)^(1 / R - 1), folded into one power.
        const float target = envelope > threshold ? std::pow (envelope, gainExponent) * gainFactor : unityGain;

        if (gain > target)
            gain = target + (gain - target) * attackCoefficient;
        else
            gain = target + (gain - target) * releaseCoefficient;

        x[i] *= gain;
    }

    const float m = makeupGain.getNextValue();
    for (int i = 0; i < numSamples; ++i)
        x[i] *= m;
}

KuCompressorProcessor::KuCompressorProcessor() = default;
KuCompressorProcessor::~KuCompressorProcessor() = default;

void KuCompressorProcessor::initialise()
{
    sampleRate = validRate (getSampleRate());
    tempo = 120.0f;
    blockSize = 0;
    left = std::make_unique<CompressorChannel> (sampleRate);
    right = std::make_unique<CompressorChannel> (sampleRate);
}

void KuCompressorProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    const float rate = validRate (newSampleRate);
    if (left != nullptr && right != nullptr)
    {
        if (rate != sampleRate)
        {
            sampleRate = rate;
            left->setSampleRate (rate);
            right->setSampleRate (rate);
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock, { &left->detectorBuffer, &right->detectorBuffer });
    }

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuCompressorProcessor::reset()
{
    if (left != nullptr && right != nullptr)
    {
        left->reset();
        right->reset();
    }
}

void KuCompressorProcessor::setParameter (int index, float value)
{
    if (index < 0 || index > 4 || left == nullptr || right == nullptr)
        return;

    for (auto* channel : { left.get(), right.get() })
    {
        switch (index)
        {
            case 0: channel->setThreshold ((float) std::pow (10.0, (66.0 * (double) value - 60.0) * 0.05)); break;
            case 1: channel->setRatio (1.0f / (1.0f - std::log (92.0f * exp20 (value) + 1.0f) / 4.6151204f)); break;
            case 2: channel->setAttackTime (std::exp (5.809143f * value - 1.2039728f) / 1000.0f); break;
            case 3: channel->setReleaseTime (std::exp (5.2983174f * value + 1.609438f) / 1000.0f); break;
            case 4: channel->makeupGain.setValue ((float) std::pow (10.0, (0.0 + 16.0 * (double) value) * 0.05)); break;
            default: break;
        }
    }
}

void KuCompressorProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples < 0 || buffer.getNumChannels() < 2)
        return;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    if (! growWorkBuffersForBlock (blockSize, numSamples, { &left->detectorBuffer, &right->detectorBuffer }))
        return;

    left->process (buffer.getWritePointer (0), numSamples);
    right->process (buffer.getWritePointer (1), numSamples);
}
