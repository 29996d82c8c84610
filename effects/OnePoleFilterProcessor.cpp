#include "OnePoleFilterProcessor.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

void startAt (KuSmoothedValue& ramp, float value, float rate)
{
    ramp.target = value;
    ramp.reset (rate, rampSeconds);
}

// Scales both channels; exactly 1 leaves them alone and exactly 0 clears them.
void applyGain (juce::AudioBuffer<float>& buffer, int numSamples, float g) noexcept
{
    if (g == 1.0f)
        return;

    for (int ch = 0; ch < 2; ++ch)
    {
        if (g == 0.0f)
            juce::FloatVectorOperations::clear (buffer.getWritePointer (ch), numSamples);
        else
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), g, numSamples);
    }
}
} // namespace

OnePoleFilterProcessor::OnePoleFilterProcessor()
{
    for (auto* f : { &highPassLeft, &highPassRight })
    {
        f->setSampleRate (44100.0f);
        f->setCutoff (20.0f);
    }
    for (auto* f : { &lowPassLeft, &lowPassRight })
    {
        f->setSampleRate (44100.0f);
        f->setCutoff (18000.0f);
    }
    startAt (highPassCutoff, 20.0f, 44100.0f);
    startAt (lowPassCutoff, 18000.0f, 44100.0f);

    initialise();
    setFilterSampleRate (sampleRate);

    gain.reset (sampleRate, rampSeconds);
    outputLevel.reset (sampleRate, rampSeconds);
    gain.setValue (1.0f);
    outputLevel.setValue (1.0f);
}

OnePoleFilterProcessor::~OnePoleFilterProcessor() = default;

void OnePoleFilterProcessor::initialise()
{
    const double hostRate = getSampleRate();
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    setPlayConfigDetails (2, 2, 44100.0, 2048);
}

void OnePoleFilterProcessor::setFilterSampleRate (float rate)
{
    filterRate = rate;

    // A glide cut short by the rate change ends at its target, and so must the filters: left at
    // the glide's last step they would keep a cutoff nobody set until the knob moves again.
    const auto endGlide = [rate] (KuSmoothedValue& cutoff, KuOnePole& left, KuOnePole& right) {
        const bool gliding = cutoff.isSmoothing();
        cutoff.reset (rate, rampSeconds);
        if (gliding)
            left.cutoff = right.cutoff = cutoff.getTargetValue();
    };
    endGlide (highPassCutoff, highPassLeft, highPassRight);
    endGlide (lowPassCutoff, lowPassLeft, lowPassRight);

    for (auto* f : { &lowPassLeft, &lowPassRight, &highPassLeft, &highPassRight })
    {
        f->setSampleRate (rate);
        f->clear();
    }
}

void OnePoleFilterProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = (float) newSampleRate;
        setFilterSampleRate (sampleRate);
        gain.reset (sampleRate, rampSeconds);
        outputLevel.reset (sampleRate, rampSeconds);
    }

    blockSize = maximumExpectedSamplesPerBlock;
    setPlayConfigDetails (2, 2, sampleRate, blockSize);
}

void OnePoleFilterProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0: highPassCutoff.setValue (std::exp (5.5214605f * value + 2.9957323f)); break;
        case 1: lowPassCutoff.setValue (std::exp ((1.0f - value) * 5.192957f + 4.6051702f)); break;
        case 2: gain.setValue ((float) std::pow (10.0, (0.0 + 12.0 * (double) value) * 0.05)); break;
        case 3: outputLevel.setValue (value); break;
        default: break; // knob 5, the buttons and -1
    }
}

void OnePoleFilterProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (buffer.getNumChannels() < 2)
        return;

    // A level ramp that ends a hair above 0 must not scale the filters' 1e-25 rest into subnormals.
    juce::ScopedNoDenormals noDenormals;

    const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    if (n > blockSize)
        blockSize = n;

    if (highPassCutoff.isSmoothing())
    {
        const float c = highPassCutoff.getNextValue();
        highPassLeft.setCutoff (c);
        highPassRight.setCutoff (c);
    }

    if (lowPassCutoff.isSmoothing())
    {
        const float c = lowPassCutoff.getNextValue();
        lowPassLeft.setCutoff (c);
        lowPassRight.setCutoff (c);
    }

    // Each channel runs high-pass then low-pass; the channels share one loop so that their
    // independent chains overlap, and the filters work on local copies so that the stores to
    // the channels cannot force their states back to memory.
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    auto hpL = highPassLeft, lpL = lowPassLeft, hpR = highPassRight, lpR = lowPassRight;
    for (int i = 0; i < n; ++i)
    {
        left[i] = lpL.processLowPass (hpL.processHighPass (left[i]));
        right[i] = lpR.processLowPass (hpR.processHighPass (right[i]));
    }
    highPassLeft.state = hpL.state;
    lowPassLeft.state = lpL.state;
    highPassRight.state = hpR.state;
    lowPassRight.state = lpR.state;

    applyGain (buffer, n, gain.getNextValue());
    applyGain (buffer, n, outputLevel.getNextValue());
}
