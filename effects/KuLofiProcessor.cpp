#include "KuLofiProcessor.h"

#include "KuDryWetMix.h"
#include "KuDspMath.h"
#include "KuToneFilter.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;
// The LFO depth glides far more slowly than the other controls.
constexpr double depthRampSeconds = 0.01;

float validRate (double rate) { return rate > 0.0 ? (float) rate : 44100.0f; }
} // namespace

LofiChannel::LofiChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      workBuffer (1, 512)
{
    workBuffer.clear();
    for (auto* ramp : { &crush, &dryMix, &cutoff })
        ramp->reset (sampleRate, rampSeconds);
    depth.reset (sampleRate, depthRampSeconds);

    cutoff.setValue (18000.0f); // rises from 0 until the slot sends values

    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (18000.0f);
}

void LofiChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    for (auto* ramp : { &crush, &dryMix })
        ramp->reset (sampleRate, rampSeconds);
    depth.reset (sampleRate, depthRampSeconds);
    retimeToneFilter (cutoff, toneFilter, sampleRate);
}

void LofiChannel::reset()
{
    modulation = 0.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    crush.setValue (0.0f);
    dryMix.setValue (fastSqrt (0.0f));
    depth.setValue (0.0f);
    cutoff.setValue (18000.0f);
}

void LofiChannel::resizeWorkBuffer (int numSamples) { resizeAndClear (workBuffer, numSamples); }

void LofiChannel::process (float* x, const float* phases, int numSamples)
{
    const float c = crush.getNextValue();
    const float m = modulation;
    const float e = depth.getNextValue();

    // The step is fixed per block; the LFO reaches it through the previous block's last sample.
    const float f = c + m;
    const float step = f < 0.0f ? 1.0f - 0.9999f : 1.0f - (0.9999f - 0.8999f * std::min (f, 1.0f));

    if (numSamples > 0)
    {
        const float tri = 1.0f - 2.0f * std::abs (phases[numSamples - 1] - 0.5f);
        modulation = tri * tri * e;
    }

    // The input is doubled before quantising and halved after, so the grid is step / 2.
    float* w = workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        w[i] = std::round ((x[i] * 2.0f) / step) * step;

    stepToneCutoff (cutoff, toneFilter);
    toneFilter.processLowPass (w, numSamples);

    for (int i = 0; i < numSamples; ++i)
        w[i] *= 0.5f;

    applyWetLevelRamp (w, numSamples, previousWetLevel, wetMix);
    mixDryWet (x, w, numSamples, dryMix.getNextValue());
}

KuLofiProcessor::KuLofiProcessor() = default;
KuLofiProcessor::~KuLofiProcessor() = default;

float KuLofiProcessor::lfoRateHz (float v) const noexcept
{
    const float lnMin = std::log (lfoMinRate);
    return std::exp (lnMin + v * (std::log (lfoMaxRate) - lnMin));
}

void KuLofiProcessor::updateLfoIncrement() noexcept { lfoIncrement = lfoRateHz (lfoRateValue) / lfoSampleRate; }

void KuLofiProcessor::initialise()
{
    sampleRate = validRate (getSampleRate());
    tempo = 120.0f;
    blockSize = 0;
    left = std::make_unique<LofiChannel> (sampleRate);
    right = std::make_unique<LofiChannel> (sampleRate);

    lfoSampleRate = sampleRate;
    lfoMinRate = 0.05f;
    lfoMaxRate = 10.0f;
    lfoRateValue = 0.3f;
    lfoPhase = 0.0f;
    updateLfoIncrement();
    phaseBuffer.setSize (2, 4096);
    phaseBuffer.clear();
    stereo = false;
}

void KuLofiProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    const float rate = validRate (newSampleRate);
    if (left != nullptr && right != nullptr)
    {
        if (rate != sampleRate)
        {
            sampleRate = rate;
            left->setSampleRate (rate);
            right->setSampleRate (rate);
            lfoSampleRate = rate;
            updateLfoIncrement();
            lfoPhase = 0.0f;
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock,
                            { &left->workBuffer, &right->workBuffer, &phaseBuffer });
    }

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuLofiProcessor::reset()
{
    if (left == nullptr || right == nullptr)
        return;

    left->reset();
    right->reset();
    lfoRateValue = 0.3f;
    updateLfoIncrement();
    stereo = false;
}

void KuLofiProcessor::setParameter (int index, float value)
{
    if (index < 0 || index > 5 || left == nullptr || right == nullptr)
        return;

    switch (index)
    {
        case 0:
            lfoRateValue = value;
            updateLfoIncrement();
            return;
        case 5:
            stereo = value > 0.0f;
            return;
        default:
            break;
    }

    for (auto* channel : { left.get(), right.get() })
    {
        switch (index)
        {
            case 1: channel->depth.setValue (exp20 (value) * 0.9f); break;
            case 2: channel->crush.setValue (exp20 (value)); break;
            case 3: channel->cutoff.setValue (toneCutoffForKnob (value)); break;
            case 4:
                channel->dryMix.setValue (fastSqrt (1.0f - value));
                channel->wetMix = fastSqrt (value);
                break;
            default: break;
        }
    }
}

void KuLofiProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples < 0 || buffer.getNumChannels() < 2)
        return;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    if (! growWorkBuffersForBlock (blockSize, numSamples, { &left->workBuffer, &right->workBuffer, &phaseBuffer }))
        return;

    float* leftPhases = phaseBuffer.getWritePointer (0);
    float* rightPhases = phaseBuffer.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        lfoPhase += lfoIncrement;
        if (lfoPhase > 1.0f)
            lfoPhase -= 1.0f;
        leftPhases[i] = lfoPhase;

        if (stereo)
        {
            float p = lfoPhase + 0.5f;
            if (p > 1.0f)
                p -= 1.0f;
            rightPhases[i] = p;
        }
    }

    left->process (buffer.getWritePointer (0), leftPhases, numSamples);
    right->process (buffer.getWritePointer (1), stereo ? rightPhases : leftPhases, numSamples);
}
