#include "KuFoldBackerProcessor.h"

#include "KuDryWetMix.h"
#include "KuDspMath.h"
#include "KuToneFilter.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

float validRate (double rate) { return rate > 0.0 ? (float) rate : 44100.0f; }

// A threshold of 0 (or less) folds and clips everything to silence; fmod by 0 would give NaN.
void shape (float* w, int numSamples, float t, bool fold) noexcept
{
    if (! (t > 0.0f))
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = 0.0f;
        return;
    }

    if (fold)
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = foldBack (w[i], t);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = std::min (t, std::max (-t, w[i]));
    }
}
} // namespace

FoldBackerChannel::FoldBackerChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      workBuffer (2, 512)
{
    workBuffer.clear();

    for (auto* ramp : { &dryMix, &threshold, &bias, &cutoff })
        ramp->reset (sampleRate, rampSeconds);

    // Threshold and tone rise from 0 over the first blocks until the slot sends values.
    threshold.setValue (1.0f);
    cutoff.setValue (18000.0f);

    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (16000.0f);
}

void FoldBackerChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &dryMix, &threshold, &bias })
        ramp->reset (sampleRate, rampSeconds);
    retimeToneFilter (cutoff, toneFilter, sampleRate);
}

void FoldBackerChannel::reset()
{
    wetGain = 1.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    fold = false;
    biasPolarity = 1.0f;
    dryMix.setValue (fastSqrt (0.0f));
    threshold.setValue (1.0f);
    bias.setValue (0.0f);
    cutoff.setValue (18000.0f);
}

void FoldBackerChannel::resizeWorkBuffer (int numSamples) { resizeAndClear (workBuffer, numSamples); }

void FoldBackerChannel::process (float* x, int numSamples)
{
    const float t = threshold.getNextValue();
    const float b = bias.getNextValue();
    float* w = workBuffer.getWritePointer (0);

    if (b != 0.0f)
    {
        // With a bias set, near-silent input is gated to 0 so the offset does not sound alone.
        const float offset = biasPolarity * b;
        for (int i = 0; i < numSamples; ++i)
            w[i] = (x[i] > 0.01f || x[i] < -0.01f) ? x[i] + offset : 0.0f;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            w[i] = x[i];
    }

    shape (w, numSamples, t, fold);

    stepToneCutoff (cutoff, toneFilter);
    toneFilter.processLowPass (w, numSamples);

    applyWetLevelRamp (w, numSamples, previousWetLevel, wetGain * wetMix);
    mixDryWet (x, w, numSamples, dryMix.getNextValue());
}

KuFoldBackerProcessor::KuFoldBackerProcessor() = default;
KuFoldBackerProcessor::~KuFoldBackerProcessor() = default;

void KuFoldBackerProcessor::initialise()
{
    sampleRate = validRate (getSampleRate());
    tempo = 120.0f;
    blockSize = 0;
    left = std::make_unique<FoldBackerChannel> (sampleRate);
    right = std::make_unique<FoldBackerChannel> (sampleRate);
}

void KuFoldBackerProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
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

void KuFoldBackerProcessor::reset()
{
    if (left != nullptr && right != nullptr)
    {
        left->reset();
        right->reset();
    }
}

void KuFoldBackerProcessor::setParameter (int index, float value)
{
    if (index < 0 || index > 6 || left == nullptr || right == nullptr)
        return;

    for (auto* channel : { left.get(), right.get() })
    {
        switch (index)
        {
            case 0: channel->threshold.setValue (0.9f * value + 0.1f); break;
            case 1: channel->bias.setValue (exp20 (value) * 0.33f); break;
            case 2: channel->cutoff.setValue (toneCutoffForKnob (value)); break;
            case 3: channel->wetGain = (float) std::pow (10.0, (0.0 + 16.0 * (double) value) * 0.05); break;
            case 4:
                channel->dryMix.setValue (fastSqrt (1.0f - value));
                channel->wetMix = fastSqrt (value);
                break;
            case 5: channel->fold = value > 0.0f; break;
            case 6: channel->biasPolarity = value > 0.0f ? -1.0f : 1.0f; break;
            default: break;
        }
    }
}

void KuFoldBackerProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples < 0 || buffer.getNumChannels() < 2)
        return;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    if (! growWorkBuffersForBlock (blockSize, numSamples, { &left->workBuffer, &right->workBuffer }))
        return;

    left->process (buffer.getWritePointer (0), numSamples);
    right->process (buffer.getWritePointer (1), numSamples);
}
