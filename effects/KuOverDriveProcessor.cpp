#include "KuOverDriveProcessor.h"

#include "KuDryWetMix.h"
#include "KuDspMath.h"
#include "KuToneFilter.h"
#include "KuWorkBufferGuard.h"

namespace
{
constexpr double rampSeconds = 0.0004;
// Blocks whose every sample stays within this skip the signal path.
constexpr float silenceLevel = 1.0e-7f;

float validRate (double rate) { return rate > 0.0 ? (float) rate : 44100.0f; }
} // namespace

OverDriveChannel::OverDriveChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      workBuffer (2, 512)
{
    workBuffer.clear();
    for (auto* ramp : { &rectify, &dryMix, &drive, &cutoff, &outputLevel })
        ramp->reset (sampleRate, rampSeconds);

    // Drive, tone and output level rise from 0 until the slot sends values.
    drive.setValue (1.0f);
    cutoff.setValue (18000.0f);
    outputLevel.setValue (1.0f);

    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (18000.0f);
}

void OverDriveChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &rectify, &dryMix, &drive, &outputLevel })
        ramp->reset (sampleRate, rampSeconds);
    retimeToneFilter (cutoff, toneFilter, sampleRate);
}

void OverDriveChannel::reset()
{
    maxShaperArgument = 1.5707964f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    rectify.setValue (0.0f);
    dryMix.setValue (fastSqrt (0.0f));
    drive.setValue (1.0f);
    cutoff.setValue (18000.0f);
}

void OverDriveChannel::resizeWorkBuffer (int numSamples) { resizeAndClear (workBuffer, numSamples); }

void OverDriveChannel::process (float* x, int numSamples, bool sounding)
{
    if (! sounding)
    {
        rectify.getNextValue();
        drive.getNextValue();
        stepToneCutoff (cutoff, toneFilter);
        dryMix.getNextValue();
        outputLevel.getNextValue();
        toneFilter.clear();
        return;
    }

    const float r = rectify.getNextValue();
    float* w = workBuffer.getWritePointer (0);
    if (r > 0.0f)
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = (1.0f - r) * x[i] + r * std::abs (x[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = x[i];
    }

    const float k = drive.getNextValue() * 3.1415927f * 0.1f;
    const float h = k < 0.01f ? 0.01f : std::min (k, maxShaperArgument);
    // Normalises a full-scale input back to full scale while k stays within pi / 2.
    const float normaliser = 1.0f / parabolicSine (h);

    for (int i = 0; i < numSamples; ++i)
        w[i] = overDriveShape (w[i] * k) * normaliser;

    stepToneCutoff (cutoff, toneFilter);
    toneFilter.processLowPass (w, numSamples);

    applyWetLevelRamp (w, numSamples, previousWetLevel, wetMix);
    const float d = dryMix.getNextValue();
    mixDryWet (x, w, numSamples, d, outputLevel.getNextValue());
}

KuOverDriveProcessor::KuOverDriveProcessor() = default;
KuOverDriveProcessor::~KuOverDriveProcessor() = default;

void KuOverDriveProcessor::initialise()
{
    sampleRate = validRate (getSampleRate());
    tempo = 120.0f;
    blockSize = 0;
    left = std::make_unique<OverDriveChannel> (sampleRate);
    right = std::make_unique<OverDriveChannel> (sampleRate);
}

void KuOverDriveProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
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

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock, { &left->workBuffer, &right->workBuffer });
    }

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuOverDriveProcessor::reset()
{
    if (left != nullptr && right != nullptr)
    {
        left->reset();
        right->reset();
    }
}

void KuOverDriveProcessor::setParameter (int index, float value)
{
    if (index < 0 || index > 4 || left == nullptr || right == nullptr)
        return;

    for (auto* channel : { left.get(), right.get() })
    {
        switch (index)
        {
            case 0: channel->rectify.setValue (exp20 (value)); break;
            case 1: channel->drive.setValue (1.0f + 39.0f * exp20 (value)); break;
            case 2: channel->cutoff.setValue (toneCutoffForKnob (value)); break;
            case 3:
                channel->dryMix.setValue (fastSqrt (1.0f - value));
                channel->wetMix = fastSqrt (value);
                break;
            case 4: channel->outputLevel.setValue (value); break;
            default: break;
        }
    }
}

void KuOverDriveProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples < 0 || buffer.getNumChannels() < 2)
        return;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    if (! growWorkBuffersForBlock (blockSize, numSamples, { &left->workBuffer, &right->workBuffer }))
        return;

    const bool sounding = numSamples > 0 && buffer.getMagnitude (0, numSamples) > silenceLevel;
    left->process (buffer.getWritePointer (0), numSamples, sounding);
    right->process (buffer.getWritePointer (1), numSamples, sounding);
}
