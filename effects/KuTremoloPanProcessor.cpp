#include "KuTremoloPanProcessor.h"

#include "KuWorkBufferGuard.h"

namespace
{
// 0.65^(1 - v): even the lowest setting pulls the gain down to 0.35.
float depthFromKnob (float v) noexcept { return std::exp (0.43078294f * v - 0.43078294f); }

// 4^v: how far the sine is driven into its ceiling.
float shapeFromKnob (float v) noexcept { return std::exp (1.3862944f * v); }
} // namespace

TremoloPanChannel::TremoloPanChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 1.0f;
    wetLevel.previousWetLevel = 1.0f;
    mix.dryMix.reset (sampleRate, 0.0004);
    depth.reset (sampleRate, 0.01);
    depth.setValue (1.0f);
}

void TremoloPanChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    mix.dryMix.reset (rate, 0.0004);
    depth.reset (rate, 0.01);
}

void TremoloPanChannel::reset() noexcept
{
    // Depth, shape and gain knobs at 1, 0 and 0, fully wet.
    wetGain = 1.0f;
    mix.wetMix = 1.0f;
    wetLevel.previousWetLevel = 1.0f;
    currentDepth = 0.5f;
    shape = 1.0f;
    mix.dryMix.setValue (fastSqrt (0.0f));
    depth.setValue (1.0f);
}

void TremoloPanChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    const float d = depth.getNextValue();
    currentDepth = d;

    float* wet = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        float m = 0.5f + 0.5f * std::sin (2.0f * 3.1415927f * phases[i]);
        if (shape > 1.0f)
            m = std::min (1.0f, m * shape);
        wet[i] = (1.0f - m * d) * x[i];
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.3f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}

KuTremoloPanProcessor::KuTremoloPanProcessor() = default;
KuTremoloPanProcessor::~KuTremoloPanProcessor() = default;

void KuTremoloPanProcessor::initialise()
{
    const double current = getSampleRate();
    sampleRate = current > 0.0 ? (float) current : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;
    leftChannel = std::make_unique<TremoloPanChannel> (sampleRate);
    rightChannel = std::make_unique<TremoloPanChannel> (sampleRate);
    lfo.lfoRateValue = 0.3f;
    lfo.initialise (sampleRate, 0.1f, 12.0f);
    stereo = false;
}

void KuTremoloPanProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if (leftChannel != nullptr && rightChannel != nullptr)
    {
        if (newSampleRate > 0.0 && newSampleRate != (double) sampleRate)
        {
            sampleRate = (float) newSampleRate;
            leftChannel->setSampleRate (sampleRate);
            rightChannel->setSampleRate (sampleRate);
            lfo.setSampleRate (sampleRate);
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock,
                            { &leftChannel->workBuffer, &rightChannel->workBuffer, &lfo.phaseBuffer });
    }

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuTremoloPanProcessor::reset()
{
    if (leftChannel != nullptr && rightChannel != nullptr)
    {
        leftChannel->reset();
        rightChannel->reset();
    }
    lfo.setRateValue (0.3f);
    stereo = false;
}

void KuTremoloPanProcessor::setParameter (int index, float value)
{
    if (index < 0 || index > 5 || leftChannel == nullptr || rightChannel == nullptr)
        return;

    for (auto* channel : { leftChannel.get(), rightChannel.get() })
    {
        switch (index)
        {
            case 1: channel->depth.setValue (depthFromKnob (value)); break;
            case 2: channel->shape = shapeFromKnob (value); break;
            case 3: channel->wetGain = wetGainFromKnob (value); break;
            case 4: channel->mix.setMix (value); break;
            default: break;
        }
    }

    if (index == 0)
        lfo.setRateValue (value);
    else if (index == 5)
        stereo = value > 0.0f;
}

void KuTremoloPanProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    if (leftChannel == nullptr || rightChannel == nullptr || buffer.getNumChannels() < 2)
        return;
    if (! growWorkBuffersForBlock (blockSize, n, { &leftChannel->workBuffer, &rightChannel->workBuffer, &lfo.phaseBuffer }))
        return;

    const bool stereoBlock = stereo;
    lfo.run (n, stereoBlock);
    leftChannel->process (buffer.getWritePointer (0), lfo.leftPhases(), n);
    rightChannel->process (buffer.getWritePointer (1), lfo.rightPhases (stereoBlock), n);
}
