/*
 * Ring-modulates a stereo block. fillCarrier writes one block of sine carrier into carrierBuffer,
 * soft-clipped when the shape drive is above 1. Each RingModChannel then turns its samples into
 * x(1 + c) scaled by 1.4, ramps the wet level and mixes the result with the dry input. The
 * channels exist only after initialise, and every public entry point checks for them first.
 * Frequency, shape and dry share are smoothed values read once per block, so each block runs on
 * one value of each. With stereo off, the right channel reads the left carrier column.
 */
#include "KuRingModProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"
#include "KuWorkBufferGuard.h"

namespace
{
// Ramp length in seconds for the dry-mix, carrier-shape and carrier-frequency smoothers.
constexpr double rampSeconds = 0.0004;
constexpr float twoPi = 6.2831855f;

// Cubic soft clip of the carrier; a drive of exactly 1 leaves the sine alone.
inline float shapeCarrier (float y, float drive) noexcept
{
    // The negated test also sends a NaN drive down the unshaped path. Worked example: y 0.25 at
    // drive 2 gives u 0.5 and 0.5 · 0.5 · 2.75 = 0.6875; the cubic meets the clip at u = ±1, where
    // it gives exactly ±1.
    if (! (drive > 1.0f))
        return y;

    const float u = y * drive;
    if (u > 1.0f)
        return 1.0f;
    if (u < -1.0f)
        return -1.0f;
    return 0.5f * u * (3.0f - u * u);
}
} // namespace

// A non-positive rate falls back to 44100 Hz before the dry-mix ramp is set up with it.
RingModChannel::RingModChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), workBuffer (2, 512)
{
    workBuffer.clear();
    dryMix.reset (sampleRate, rampSeconds);
    dryMix.setValue (0.707f);
}

void RingModChannel::reset() noexcept
{
    wetGain = 1.0f;
    wetMix = 0.75f;
    previousWetLevel = 0.707f;
    dryMix.setValue (0.75f);
}

void RingModChannel::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    dryMix.reset (rate, rampSeconds);
}

void RingModChannel::process (float* samples, const float* carrier, int numSamples) noexcept
{
    float* wet = workBuffer.getWritePointer (0);

    // x (1 + c), scaled by 1.4
    juce::FloatVectorOperations::multiply (wet, samples, carrier, numSamples);
    juce::FloatVectorOperations::add (wet, samples, numSamples);
    juce::FloatVectorOperations::multiply (wet, 1.4f, numSamples);

    // The wet level heads for wetGain × wetMix from previousWetLevel; the dry share below is one
    // smoothed value for the whole block.
    applyWetLevelRamp (wet, numSamples, previousWetLevel, wetGain * wetMix);
    mixDryWet (samples, wet, numSamples, dryMix.getNextValue());
}

KuRingModProcessor::KuRingModProcessor()
{
    carrierShape.currentValue = 0.0f;
    carrierShape.target = 1.0f;
}

KuRingModProcessor::~KuRingModProcessor() = default;

void KuRingModProcessor::initialise()
{
    const double hostRate = getSampleRate();
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;

    leftChannel = std::make_unique<RingModChannel> (sampleRate);
    rightChannel = std::make_unique<RingModChannel> (sampleRate);

    carrierSampleRate = sampleRate;
    carrierShape.reset (sampleRate, rampSeconds);
    // The increment is in cycles per sample: the default 100 Hz at 44100 Hz gives about 0.00227.
    carrierIncrement = carrierFrequencyInUse / sampleRate;

    // The carrier glides from 0 to 50 Hz over the first blocks.
    carrierFrequency.reset (sampleRate, rampSeconds);
    carrierFrequency.setValue (50.0f);

    carrierBuffer.setSize (4, 4096);
    carrierBuffer.clear();
    stereo = false;
}

void KuRingModProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // The ramps and the increment are rebuilt only when the rate actually changes and initialise
    // has already created the channels.
    if (newSampleRate > 0.0 && newSampleRate != (double) sampleRate && leftChannel != nullptr)
    {
        sampleRate = (float) newSampleRate;
        leftChannel->setSampleRate (sampleRate);
        rightChannel->setSampleRate (sampleRate);
        carrierSampleRate = sampleRate;
        carrierShape.reset (sampleRate, rampSeconds);
        carrierFrequency.reset (sampleRate, rampSeconds);
        carrierIncrement = carrierFrequencyInUse / sampleRate;
    }

    if (leftChannel != nullptr)
        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock,
                            { &leftChannel->workBuffer, &rightChannel->workBuffer, &carrierBuffer });

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuRingModProcessor::reset()
{
    if (leftChannel != nullptr)
    {
        leftChannel->reset();
        rightChannel->reset();
    }
    stereo = false;
}

void KuRingModProcessor::setParameter (int index, float value)
{
    // Calls made before initialise, and indices outside 0..5, are ignored; index 4 also falls
    // through to default.
    if (index < 0 || index > 5 || leftChannel == nullptr || rightChannel == nullptr)
        return;

    switch (index)
    {
        case 0:
            // The frequency is 10 · 100^v Hz: v 0 gives 10 Hz, 0.5 gives 100 Hz and 1 gives 1000
            // Hz.
            carrierFrequency.setValue (std::exp (4.60517025f * value + 2.30258512f));
            break;
        case 1:
            // The drive is e^(0.833 v): v 0 gives drive 1, which shapeCarrier passes unchanged,
            // and v 1 gives about 2.3.
            carrierShape.setValue (std::exp (0.832909107f * value));
            break;
        case 2:
            leftChannel->wetGain = rightChannel->wetGain = wetGainFromKnob (value);
            break;
        case 3:
            for (auto* channel : { leftChannel.get(), rightChannel.get() })
            {
                channel->dryMix.setValue (dryShareOfMix (value));
                channel->wetMix = wetShareOfMix (value);
            }
            break;
        case 5:
            stereo = value > 0.0f;
            break;
        default:
            break;
    }
}

void KuRingModProcessor::fillCarrier (int numSamples) noexcept
{
    const float frequency = carrierFrequency.getNextValue();
    // The frequency is sampled once per block, and the division is redone only when it differs
    // from the one in use.
    if (frequency != carrierFrequencyInUse)
    {
        carrierFrequencyInUse = frequency;
        carrierIncrement = frequency / carrierSampleRate;
    }

    const float drive = carrierShape.getNextValue();
    float* left = carrierBuffer.getWritePointer (0);
    float* right = carrierBuffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        carrierPhase += carrierIncrement;
        // Dropping the integer part wraps the phase into [0, 1) as long as it stays non-negative.
        carrierPhase -= (float) (int) carrierPhase;
        left[i] = shapeCarrier (std::sin (twoPi * carrierPhase), drive);

        // Column 1 is written only in stereo; otherwise process feeds column 0 to the right
        // channel.
        if (stereo)
        {
            float q = carrierPhase + 0.5f;
            q -= (float) (int) q;
            right[i] = shapeCarrier (std::sin (twoPi * q), drive);
        }
    }
}

void KuRingModProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // Mono buffers, and calls made before initialise, leave the audio untouched.
    if (leftChannel == nullptr || buffer.getNumChannels() < 2)
        return;
    numSamples = juce::jmax (0, numSamples);

    if (! growWorkBuffersForBlock (blockSize, numSamples, { &leftChannel->workBuffer, &rightChannel->workBuffer, &carrierBuffer }))
        return;

    // The carrier is filled first because both channels read it in this same call.
    fillCarrier (numSamples);

    leftChannel->process (buffer.getWritePointer (0), carrierBuffer.getReadPointer (0), numSamples);
    rightChannel->process (buffer.getWritePointer (1), carrierBuffer.getReadPointer (stereo ? 1 : 0), numSamples);
}
