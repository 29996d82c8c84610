#include "KuReverbProcessor.h"

#include <cmath>

KuReverbProcessor::KuReverbProcessor() = default;
KuReverbProcessor::~KuReverbProcessor() = default;

void KuReverbProcessor::initialise()
{
    const double current = getSampleRate();
    const float rate = current > 0.0 ? (float) current : 44100.0f;

    // Built aside first: if an allocation throws, the previous engine stays in place.
    auto fresh = std::make_unique<ReverbEngine> (rate);
    engine = std::move (fresh);
    sampleRate = rate;
    blockSize = 0;
}

void KuReverbProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate that is not a positive number cannot size the lines; the stored one stays.
    if (newSampleRate > 0.0 && std::isfinite (newSampleRate) && newSampleRate != (double) sampleRate)
    {
        if (engine != nullptr)
            engine->setSampleRate ((float) newSampleRate);
        sampleRate = (float) newSampleRate;
    }

    if (maximumExpectedSamplesPerBlock != blockSize)
    {
        if (engine != nullptr)
            engine->growWorkBuffers (maximumExpectedSamplesPerBlock);
        blockSize = maximumExpectedSamplesPerBlock;
    }

    setPlayConfigDetails (2, 2, (double) sampleRate, blockSize);
}

void KuReverbProcessor::reset()
{
    if (engine != nullptr)
        engine->reset();
}

void KuReverbProcessor::setParameter (int index, float value)
{
    if (engine == nullptr || index < 0 || index > 3 || ! std::isfinite (value))
        return;

    // The slot only sends 0..1; beyond it the decay would exceed unity gain and the damping
    // cutoff turn negative, both of which make the tank diverge.
    const float v = juce::jlimit (0.0f, 1.0f, value);

    switch (index)
    {
        case 0: engine->setPreDelay (v); break;
        case 1: engine->setDecay (v); break;
        case 2: engine->setDamping (v); break;
        case 3: engine->setMix (v); break;
        default: break;
    }
}

void KuReverbProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (engine == nullptr || buffer.getNumChannels() < 2)
        return;

    const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);

    if (n > blockSize)
    {
        // The one allocation allowed here. If it fails the block passes through dry and the
        // next longer block tries again; nothing may throw into the host's callback.
        try
        {
            engine->growWorkBuffers (n);
            blockSize = n;
        }
        catch (...)
        {
            return;
        }
    }

    if (n > engine->getWorkBufferSize())
        return;

    engine->process (buffer, n);
}
