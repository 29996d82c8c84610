/*
 * Shifts each channel's spectrum up by a carrier frequency. Two allpass chains turn the input into
 * a pair 90 degrees apart; each is multiplied by one of two quadrature carriers read from a sine
 * table, and their difference keeps one sideband. The processor's clock writes per-sample carrier
 * phases into phaseBuffer, with an offset copy for the right channel when the offset knob is up,
 * and processPair runs both channels. With feedback up, the saturated wet signal is kept in work
 * channel 3 and added to the next block's input. initialise must run before anything else, since
 * until then there are no channels.
 */
#include "KuFreqShifterProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;
// The clock's rate range and its starting knob value.
constexpr float lfoMinRate = 10.0f;
constexpr float lfoMaxRate = 200.0f;
constexpr float defaultLfoRateValue = 0.3f;

// Sections (1, 2) and (3, 4) form two chains whose phase responses differ by 90 degrees within
// about a degree between 100 Hz and 10 kHz at 44.1 kHz; chain (1, 2) lags.
constexpr float sectionCoefficients[4][2] = {
    { -1.94632f, 0.94657f },
    { -0.83774f, 0.06338f },
    { 0.02569f, -0.260502f },
    { -1.8685f, 0.870686f },
};

} // namespace

void FreqShifterAllpass::process (const float* input, float* output, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        output[i] = step (input[i]);
}

FreqShifterChannel::FreqShifterChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      allpassBuffer (4, 512),
      carrierTable (1, carrierTableSize),
      workBuffer (6, 512)
{
    // Section s takes row s of the coefficient table.
    for (size_t s = 0; s < allpassSections.size(); ++s)
        allpassSections[s].setCoefficients (sectionCoefficients[s][0], sectionCoefficients[s][1]);

    allpassBuffer.clear();
    workBuffer.clear();

    float* table = carrierTable.getWritePointer (0);
    // The half-period offset makes each entry the negated sine: entry 0 is about 0 and entry 64
    // about -1.
    for (int i = 0; i < carrierTableSize; ++i)
        table[i] = std::sin (6.2831855f * ((float) i / (float) carrierTableSize + 0.5f));

    dryMix.reset (sampleRate, rampSeconds);
    feedback.reset (sampleRate, rampSeconds);
}

void FreqShifterChannel::reset() noexcept
{
    active = false;
    wetGain = 1.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    dryMix.setValue (fastSqrt (0.0f));
    feedback.setValue (0.5f * fastSqrt (0.0f));
}

void FreqShifterChannel::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    dryMix.reset (rate, rampSeconds);
    feedback.reset (rate, rampSeconds);
}

float FreqShifterChannel::lookUpCarrier (float phase) const noexcept
{
    const float* table = carrierTable.getReadPointer (0);
    // The 255.999 scale keeps phase 1 below index 256, and the clamp keeps j + 1 within the 257
    // entries; phase 0.5 gives j = 127 and t of about 0.9995.
    const float y = phase * 255.999f;
    const int j = juce::jlimit (0, carrierTableSize - 2, (int) std::floor (y));
    const float t = y - (float) j;
    return (1.0f - t) * table[j] + t * table[j + 1];
}

void FreqShifterChannel::fillCarriers (const float* phases, int numSamples) noexcept
{
    float* a = workBuffer.getWritePointer (4);
    float* b = workBuffer.getWritePointer (5);

    for (int i = 0; i < numSamples; ++i)
    {
        // The carriers move only on every fifth sample and hold in between.
        if (updateCountdown > 0)
        {
            --updateCountdown;
        }
        else
        {
            // The second carrier is read a quarter period on, so the pair is in quadrature.
            float q = phases[i] + 0.25f;
            // Wraps only above 1; a phase of exactly 1 is valid for the lookup.
            if (q > 1.0f)
                q -= 1.0f;

            // Each update moves a carrier 5% of the way to the table value: from 0 toward 1, the
            // first update gives 0.05.
            carrierA = flushTinyState ((19.0f * carrierA + lookUpCarrier (phases[i])) * 0.05f);
            carrierB = flushTinyState ((19.0f * carrierB + lookUpCarrier (q)) * 0.05f);
            updateCountdown = 4;
        }

        a[i] = carrierA;
        b[i] = carrierB;
    }
}

void FreqShifterChannel::beginBlock (const float* samples, const float* phases, float fb, int numSamples) noexcept
{
    fillCarriers (phases, numSamples);

    float* input = workBuffer.getWritePointer (1);
    // Work channel 1 is the input to both allpass chains.
    juce::FloatVectorOperations::copy (input, samples, numSamples);
    // Past what the previous block wrote, the carried channel still holds an older block's tail.
    if (fb > 0.0f)
        juce::FloatVectorOperations::add (input, workBuffer.getReadPointer (3), juce::jmin (numSamples, carriedLength));
}

void FreqShifterChannel::runAllpasses (int numSamples) noexcept
{
    const float* input = workBuffer.getReadPointer (1);
    float* lagging = allpassBuffer.getWritePointer (0);
    float* leading = allpassBuffer.getWritePointer (1);
    // Sections 1 and 3 run in place; step reads each input sample before the output is written.
    allpassSections[0].process (input, lagging, numSamples);
    allpassSections[1].process (lagging, lagging, numSamples);
    allpassSections[2].process (input, leading, numSamples);
    allpassSections[3].process (leading, leading, numSamples);
}

void FreqShifterChannel::endBlock (float* samples, float fb, int numSamples) noexcept
{
    float* wet = workBuffer.getWritePointer (0);
    const float* lagging = allpassBuffer.getReadPointer (0);
    float* leading = allpassBuffer.getWritePointer (1);

    // With the carriers o1 = -sin(theta), o2 = -cos(theta), lagging x o1 - leading x o2 keeps
    // only the upper sideband.
    juce::FloatVectorOperations::multiply (wet, lagging, workBuffer.getReadPointer (4), numSamples);
    juce::FloatVectorOperations::multiply (leading, workBuffer.getReadPointer (5), numSamples);
    juce::FloatVectorOperations::subtract (wet, leading, numSamples);
    // A fixed make-up gain of 1.2 on the sideband.
    juce::FloatVectorOperations::multiply (wet, 1.2f, numSamples);

    // The carried signal is soft-limited: s = 1 is kept as 1 / 1.28, about 0.78. carriedLength
    // records how much of it the next block may add.
    if (fb > 0.0f)
    {
        float* carried = workBuffer.getWritePointer (3);
        for (int i = 0; i < numSamples; ++i)
        {
            const float s = fb * wet[i];
            carried[i] = s / (1.0f + 0.28f * s * s);
        }
        carriedLength = numSamples;
    }

    applyWetLevelRamp (wet, numSamples, previousWetLevel, wetGain * wetMix);
    // The dry share steps once per block here.
    mixDryWet (samples, wet, numSamples, dryMix.getNextValue());
}

void FreqShifterChannel::process (float* samples, const float* phases, int numSamples) noexcept
{
    // Stepped before the bypass check, so the feedback ramp keeps advancing while the channel is
    // idle.
    const float fb = feedback.getNextValue();
    // Inactive channels leave the samples untouched.
    if (! active)
        return;

    beginBlock (samples, phases, fb, numSamples);
    runAllpasses (numSamples);
    endBlock (samples, fb, numSamples);
}

void FreqShifterChannel::processPair (FreqShifterChannel& left, FreqShifterChannel& right, float* leftSamples,
                                      float* rightSamples, const float* leftPhases, const float* rightPhases,
                                      int numSamples) noexcept
{
    // If either channel is idle, both fall back to process, where an idle channel returns at once.
    if (! (left.active && right.active))
    {
        left.process (leftSamples, leftPhases, numSamples);
        right.process (rightSamples, rightPhases, numSamples);
        return;
    }

    const float leftFeedback = left.feedback.getNextValue();
    const float rightFeedback = right.feedback.getNextValue();
    left.beginBlock (leftSamples, leftPhases, leftFeedback, numSamples);
    right.beginBlock (rightSamples, rightPhases, rightFeedback, numSamples);

    // Eight allpass recursions at once: each channel's two chains of two sections.
    auto l = left.allpassSections;
    auto r = right.allpassSections;
    const float* leftInput = left.workBuffer.getReadPointer (1);
    const float* rightInput = right.workBuffer.getReadPointer (1);
    float* leftLagging = left.allpassBuffer.getWritePointer (0);
    float* leftLeading = left.allpassBuffer.getWritePointer (1);
    float* rightLagging = right.allpassBuffer.getWritePointer (0);
    float* rightLeading = right.allpassBuffer.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        const float u = leftInput[i], v = rightInput[i];
        // Same chain order as runAllpasses: sections 0 and 1 give the lagging signal, 2 and 3 the
        // leading one.
        leftLagging[i] = l[1].step (l[0].step (u));
        leftLeading[i] = l[3].step (l[2].step (u));
        rightLagging[i] = r[1].step (r[0].step (v));
        rightLeading[i] = r[3].step (r[2].step (v));
    }
    left.allpassSections = l;
    right.allpassSections = r;

    left.endBlock (leftSamples, leftFeedback, numSamples);
    right.endBlock (rightSamples, rightFeedback, numSamples);
}

KuFreqShifterProcessor::KuFreqShifterProcessor()
{
    lfo.setRange (lfoMinRate, lfoMaxRate);
    lfo.setRateValue (defaultLfoRateValue);
}

KuFreqShifterProcessor::~KuFreqShifterProcessor() = default;

void KuFreqShifterProcessor::initialise()
{
    // Falls back to 44100 when the host has no rate yet.
    const double hostRate = getSampleRate();
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    blockSize = 0;

    leftChannel = std::make_unique<FreqShifterChannel> (sampleRate);
    rightChannel = std::make_unique<FreqShifterChannel> (sampleRate);

    lfo.setRange (lfoMinRate, lfoMaxRate);
    lfo.setSampleRate (sampleRate);
    phaseOffset = 0.0f;

    // Phase channel 0 feeds the left carrier and channel 1 the offset carrier of the right.
    phaseBuffer.setSize (2, 4096);
    phaseBuffer.clear();
    offsetActive = false;
}

void KuFreqShifterProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if (leftChannel != nullptr)
    {
        // The channels and clock are retimed only when the rate really changes.
        if (newSampleRate > 0.0 && newSampleRate != (double) sampleRate)
        {
            sampleRate = (float) newSampleRate;
            leftChannel->setSampleRate (sampleRate);
            rightChannel->setSampleRate (sampleRate);
            lfo.setSampleRate (sampleRate);
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock,
                            { &leftChannel->workBuffer, &leftChannel->allpassBuffer,
                              &rightChannel->workBuffer, &rightChannel->allpassBuffer, &phaseBuffer });
    }

    // Runs even before initialise, when there are no channels to prepare.
    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuFreqShifterProcessor::reset()
{
    if (leftChannel != nullptr)
    {
        leftChannel->reset();
        rightChannel->reset();
    }
    // A rate value of 0 matches the channels' inactive state after their reset.
    lfo.setRateValue (0.0f);
    phaseOffset = 0.0f;
    offsetActive = false;
}

void KuFreqShifterProcessor::setParameter (int index, float value)
{
    // Only knobs 0-4 are handled; buttons and any call before initialise are ignored.
    if (index < 0 || index > 4 || leftChannel == nullptr || rightChannel == nullptr)
        return;

    switch (index)
    {
        case 0:
            lfo.setRateValue (value);
            // The shift knob also bypasses both channels when it is at exactly 0.
            leftChannel->active = rightChannel->active = value > 0.0f;
            break;
        case 1:
            // The offset knob spans 0 to half a carrier period.
            phaseOffset = 0.5f * value;
            offsetActive = value > 0.0f;
            break;
        case 2:
            leftChannel->feedback.setValue (0.5f * fastSqrt (value));
            rightChannel->feedback.setValue (0.5f * fastSqrt (value));
            break;
        case 3:
            leftChannel->wetGain = rightChannel->wetGain = wetGainFromKnob (value);
            break;
        case 4:
            for (auto* channel : { leftChannel.get(), rightChannel.get() })
            {
                channel->dryMix.setValue (dryShareOfMix (value));
                channel->wetMix = wetShareOfMix (value);
            }
            break;
        default:
            break;
    }
}

void KuFreqShifterProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (leftChannel == nullptr || buffer.getNumChannels() < 2)
        return;
    // A negative count is treated as an empty block.
    numSamples = juce::jmax (0, numSamples);

    // If the buffers cannot cover the block, the audio passes unprocessed.
    if (! growWorkBuffersForBlock (blockSize, numSamples,
                                   { &leftChannel->workBuffer, &leftChannel->allpassBuffer,
                                     &rightChannel->workBuffer, &rightChannel->allpassBuffer, &phaseBuffer }))
        return;

    // Read once, so the phase fill and the right channel's choice of phase channel agree for the
    // whole block.
    const bool offsetBlock = offsetActive;
    // Without an offset, channel 1 is not written and the right channel reads channel 0.
    lfo.fillPhases (phaseBuffer.getWritePointer (0), offsetBlock ? phaseBuffer.getWritePointer (1) : nullptr,
                    phaseOffset, numSamples);

    FreqShifterChannel::processPair (*leftChannel, *rightChannel, buffer.getWritePointer (0), buffer.getWritePointer (1),
                                     phaseBuffer.getReadPointer (0), phaseBuffer.getReadPointer (offsetBlock ? 1 : 0),
                                     numSamples);
}
