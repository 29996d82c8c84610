#include "KuChorusProcessor.h"

#include "KuWorkBufferGuard.h"

namespace
{
float depthFromKnob (float v) noexcept { return exp20 (v); }
float feedbackFromKnob (float v) noexcept { return 0.4f * v + 0.1f; }
} // namespace

ChorusChannel::ChorusChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    baseDelay = baseTime * sampleRate;
    depthRange = 0.015f * sampleRate;
    workBuffer.setSize (1, 512);
    workBuffer.clear();

    mix.wetMix = 0.707f;
    wetLevel.previousWetLevel = 0.707f;
    mix.dryMix.reset (sampleRate, 0.0004);
    mix.dryMix.setValue (0.707f);
    feedback.reset (sampleRate, 0.0004);
    depth.reset (sampleRate, 0.01);
    depth.setValue (0.5f);

    feedbackFilter.setSampleRate (sampleRate);
    feedbackFilter.setCutoff (60.0f);
    toneFilter.setSampleRate (sampleRate);
    toneFilter.setCutoff (8000.0f);
    delayLine.allocate ((int) std::floor (0.1f * sampleRate));
}

void ChorusChannel::setSampleRate (float rate)
{
    sampleRate = rate;
    feedbackFilter.setSampleRate (rate);
    feedbackFilter.clear();
    toneFilter.setSampleRate (rate);
    toneFilter.clear();
    mix.dryMix.reset (rate, 0.0004);
    feedback.reset (rate, 0.0004);
    depth.reset (rate, 0.01);
    delayLine.allocate ((int) std::floor (0.1f * rate));
    baseDelay = baseTime * rate;
    depthRange = 0.015f * rate;
    // The read position may be used before the next update: keep it inside the new ring.
    reader.setDelaySamples ((float) reader.wholeDelay + 1.0f - reader.eta, delayLine.getLineLength());
}

void ChorusChannel::reset() noexcept
{
    lfoShape = 0.0f;
    wetGain = 1.0f;
    mix.wetMix = 0.75f;
    wetLevel.previousWetLevel = 0.707f;
    currentDepth = 0.5f;
    // The values of knobs depth 0.5, feedback 0, gain 0 and mix 0.5.
    mix.dryMix.setValue (0.75f);
    feedback.setValue (feedbackFromKnob (0.0f));
    depth.setValue (depthFromKnob (0.5f));
    delayLine.clear();
    reader.interpolationState = 0.0f;
    updateCountdown = 0;
}

void ChorusChannel::process (float* x, const float* phases, int numSamples) noexcept
{
    const float fb = feedback.getNextValue();
    currentDepth = depth.getNextValue();

    float* wet = workBuffer.getWritePointer (0);
    if (numSamples > 0)
    {
        juce::FloatVectorOperations::copy (wet, x, numSamples);
        toneFilter.processLowPass (wet, numSamples);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // The delay moves every 4th sample of the signal, across block boundaries.
        if (updateCountdown > 1)
        {
            --updateCountdown;
        }
        else
        {
            lfoShape = squaredTriangle (phases[i]) * currentDepth;
            reader.setDelaySamples (lfoShape * depthRange + baseDelay, delayLine.getLineLength());
            updateCountdown = 4;
        }

        const float y = reader.read (delayLine);
        const float f = fb * y;
        const float lowPart = feedbackFilter.processLowPass (f);
        delayLine.write ((f - lowPart) + wet[i]);
        wet[i] = y;
    }

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (wet, 1.3f, numSamples);
    wetLevel.apply (wet, numSamples, wetGain * mix.wetMix);
    mix.mixInto (x, wet, numSamples);
}

KuChorusProcessor::KuChorusProcessor() = default;
KuChorusProcessor::~KuChorusProcessor() = default;

void KuChorusProcessor::initialise()
{
    const double current = getSampleRate();
    sampleRate = current > 0.0 ? (float) current : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;
    leftChannel = std::make_unique<ChorusChannel> (sampleRate);
    rightChannel = std::make_unique<ChorusChannel> (sampleRate);
    lfo.initialise (sampleRate, 0.15f, 0.75f);
    stereo = true;
}

void KuChorusProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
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

void KuChorusProcessor::reset()
{
    if (leftChannel != nullptr && rightChannel != nullptr)
    {
        leftChannel->reset();
        rightChannel->reset();
    }
    lfo.setRateValue (0.3f);
    stereo = true;
}

void KuChorusProcessor::setParameter (int index, float value)
{
    if (index < 0 || index > 5 || leftChannel == nullptr || rightChannel == nullptr)
        return;

    for (auto* channel : { leftChannel.get(), rightChannel.get() })
    {
        switch (index)
        {
            case 1: channel->depth.setValue (depthFromKnob (value)); break;
            case 2: channel->feedback.setValue (feedbackFromKnob (value)); break;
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

void KuChorusProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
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
