/*
 * Implements a two-tap pitch shifter whose tap rates and ramps run on a fixed 44100 timing. Knob
 * values become a shift amount, an offset factor and mode flags, which updateRates turns into two
 * smoothed tap rates. Each block, a tap generator yields two sawtooth phases half a period apart
 * and their windows are looked up in a table. Both channels' rings are then read at delays set by
 * the phases, and the windowed taps are summed into a wet buffer. The right channel uses the
 * second generator only when the offset knob is above 0, and wet and dry are then mixed into the
 * buffer.
 */
#include "KuPitchShifterProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// On silence a read settles at a trace of the readers' denormal guard (about 1e-26); scaled by
// a near-zero mix gain that would leave the effect as a subnormal.
inline float flushGuardResidue (float y) noexcept { return std::abs (y) < 1.0e-15f ? 0.0f : y; }
} // namespace

void PitchTapGenerator::setRate (float newRate) noexcept
{
    rate = newRate;
    // A negative rate gives falling phases, so the delay shrinks and the pitch rises; rising
    // phases lower it.
    rising = newRate >= 0.0f;
    absoluteRate = std::abs (newRate);
    // E.g. rate -20 gives 20 / 44100 per sample: one sweep of the 2205-sample ring every 2205
    // samples, a delay change of one sample per sample.
    increment = absoluteRate / sampleRate;
}

void PitchTapGenerator::fillPhases (float* tap1, float* tap2, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        // Keeps phase in (0, 1]; a loop rather than one subtraction also copes with increments
        // above 1.
        while (phase > 1.0f)
            phase -= 1.0f;
        // The second tap sits half a period on: phase 0.7 gives q = 1.2, wrapped to 0.2.
        float q = phase + 0.5f;
        while (q > 1.0f)
            q -= 1.0f;

        tap1[i] = rising ? phase : 1.0f - phase;
        tap2[i] = rising ? q : 1.0f - q;
    }
}

KuPitchShifterProcessor::KuPitchShifterProcessor()
    : windowTable (1, windowLength + 1),
      tapPhases (4, 512),
      tapWindows (4, 512),
      tapOutputs (4, 512),
      wetBuffer (2, 512)
{
    // Fades in over the first quarter of a tap period, holds for the middle half, fades out.
    float* w = windowTable.getWritePointer (0);
    for (int i = 0; i < windowLength; ++i)
    {
        if (i < 256)
            w[i] = 0.5f * (1.0f + std::cos (3.1415f * (2.0f * (float) i / 511.5f - 1.0f)));
        else if (i < 768)
            w[i] = 1.0f;
        else
            w[i] = 0.5f * (1.0f + std::cos (3.1415f * (2.0f * (float) i / 511.5f - 3.0f)));
    }
    // A phase of exactly 1 lands on this entry, so the window is 0 there.
    w[windowLength] = 0.0f;

    for (auto& ring : delayRing)
        ring.allocate (ringLength);

    tapPhases.clear();
    tapWindows.clear();
    tapOutputs.clear();
    wetBuffer.clear();
}

KuPitchShifterProcessor::~KuPitchShifterProcessor() = default;

void KuPitchShifterProcessor::resetRamps() noexcept
{
    // Ramps are timed at the fixed engine rate, not the host rate.
    rateA.reset (engineRate, rampSeconds);
    rateB.reset (engineRate, rampSeconds);
    dryMix.reset (engineRate, rampSeconds);
}

void KuPitchShifterProcessor::initialise()
{
    const double hostRate = getSampleRate();
    // A host rate of 0 or less falls back to 44100.
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    blockSize = 0;
    resetRamps();
}

void KuPitchShifterProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if (newSampleRate > 0.0 && newSampleRate != (double) sampleRate)
    {
        sampleRate = (float) newSampleRate;
        resetRamps();
    }

    prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock, { &tapPhases, &tapWindows, &tapOutputs, &wetBuffer });
    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuPitchShifterProcessor::reset()
{
    // Leaving the effect must not leave old audio behind for its next use.
    for (auto& ring : delayRing)
        ring.clear();
    // Zeroing the readers' interpolation states keeps a remnant of old audio from reaching the
    // next read.
    for (auto& reader : tapReaders)
        reader.interpolationState = 0.0f;
}

void KuPitchShifterProcessor::updateRates() noexcept
{
    const float c = amount;
    const float k = offsetFactor;
    float h1, h2;

    // With c = 1 and fine off, up gives h1 = 1 and a rate of -20 (pitch ratio 2, an octave up),
    // and down gives h1 = -0.5 and a rate of +10 (ratio 0.5, an octave down); fine mode scales
    // both down.
    if (up)
    {
        h1 = fine ? 0.0700000525f * c : c;
        // The second pair's shift is the first one's times offsetFactor, which goes from 1 to
        // about 1.3 as its knob goes from 0 to 1.
        h2 = fine ? 0.0499999523f * k * c : k * c;
    }
    else
    {
        h1 = fine ? -0.100000024f * c : -0.5f * c;
        h2 = fine ? -0.100000024f * k * c : -0.5f * k * c;
    }

    rateA.setValue (((1.0f + h1) - 1.0f) * -20.0f);
    rateB.setValue (((1.0f + h2) - 1.0f) * -20.0f);
}

void KuPitchShifterProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0:
            // Exponential knob: value 0 gives (1 - 1) / 19 = 0, raised to 0.001 by the clamp;
            // value 1 gives about (20 - 1) / 19 = 1.
            amount = juce::jlimit (0.001f, 1.0f, (std::exp (2.99573231f * value) - 1.0f) / 19.0f);
            updateRates();
            break;
        case 1:
            offsetFactor = 1.0f + 0.299999952f * value;
            updateRates();
            break;
        case 2:
            wetGain = wetGainFromKnob (value);
            break;
        case 3:
            dryMix.setValue (dryShareOfMix (value));
            wetMix = wetShareOfMix (value);
            break;
        case 5:
            fine = value > 0.0f;
            updateRates();
            break;
        case 6:
            // The button's off state (0 or below) selects an upward shift.
            up = value <= 0.0f;
            updateRates();
            break;
        default:
            break;
    }
}

void KuPitchShifterProcessor::lookUpWindows (const float* phases, float* windows, int numSamples) const noexcept
{
    const float* table = windowTable.getReadPointer (0);
    for (int n = 0; n < numSamples; ++n)
    {
        const float y = phases[n] * (float) windowLength;
        // The index is clamped into the table; the last entries interpolate toward entry 0, which
        // is also near 0, so the window closes smoothly at the wrap.
        const int i = juce::jlimit (0, windowLength, (int) std::floor (y));
        const float t = y - (float) i;
        const int j = i > windowLength - 2 ? 0 : i + 1;
        // Linear interpolation, e.g. phase 0.1 gives y = 102.4: 0.6 of entry 102 plus 0.4 of entry
        // 103.
        windows[n] = (1.0f - t) * table[i] + t * table[j];
    }
}

void KuPitchShifterProcessor::readTaps (const float* leftPhases1, const float* leftPhases2, const float* rightPhases1,
                                        const float* rightPhases2, const float* leftInput, const float* rightInput,
                                        int numSamples) noexcept
{
    // Both rings and their four readers on local copies, in one loop: four independent recursions.
    auto leftRing = delayRing[0].cursor();
    auto rightRing = delayRing[1].cursor();
    // The loop works on local copies, which are stored back after it.
    auto readers = tapReaders;
    float* out[4] = { tapOutputs.getWritePointer (0), tapOutputs.getWritePointer (1), tapOutputs.getWritePointer (2),
                      tapOutputs.getWritePointer (3) };
    const float length = (float) ringLength;

    for (int i = 0; i < numSamples; ++i)
    {
        readers[0].setDelaySamples (leftPhases1[i] * length, ringLength);
        readers[1].setDelaySamples (leftPhases2[i] * length, ringLength);
        readers[2].setDelaySamples (rightPhases1[i] * length, ringLength);
        readers[3].setDelaySamples (rightPhases2[i] * length, ringLength);
        // Taps read before the input sample is written, so a phase near 0 reads audio already in
        // the ring.
        out[0][i] = flushGuardResidue (readers[0].read (leftRing));
        out[1][i] = flushGuardResidue (readers[1].read (leftRing));
        out[2][i] = flushGuardResidue (readers[2].read (rightRing));
        out[3][i] = flushGuardResidue (readers[3].read (rightRing));
        leftRing.write (leftInput[i]);
        rightRing.write (rightInput[i]);
    }

    delayRing[0].keep (leftRing);
    delayRing[1].keep (rightRing);
    tapReaders = readers;
}

void KuPitchShifterProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (buffer.getNumChannels() < 2)
        return;
    // A negative count is treated as 0.
    numSamples = juce::jmax (0, numSamples);

    if (! growWorkBuffersForBlock (blockSize, numSamples, { &tapPhases, &tapWindows, &tapOutputs, &wetBuffer }))
        return;

    // With the offset knob at 0, offsetFactor is exactly 1, so the right channel shares the left
    // pair's phases and windows and generator B is not advanced.
    secondPairActive = offsetFactor != 1.0f;
    const float rA = rateA.getNextValue();
    const float rB = rateB.getNextValue();

    // setRate runs only when the smoothed rate has moved, which keeps its division out of steady
    // blocks.
    if (rA != tapGeneratorA.rate)
        tapGeneratorA.setRate (rA);
    tapGeneratorA.fillPhases (tapPhases.getWritePointer (0), tapPhases.getWritePointer (1), numSamples);
    lookUpWindows (tapPhases.getReadPointer (0), tapWindows.getWritePointer (0), numSamples);
    lookUpWindows (tapPhases.getReadPointer (1), tapWindows.getWritePointer (1), numSamples);

    if (secondPairActive)
    {
        if (rB != tapGeneratorB.rate)
            tapGeneratorB.setRate (rB);
        tapGeneratorB.fillPhases (tapPhases.getWritePointer (2), tapPhases.getWritePointer (3), numSamples);
        lookUpWindows (tapPhases.getReadPointer (2), tapWindows.getWritePointer (2), numSamples);
        lookUpWindows (tapPhases.getReadPointer (3), tapWindows.getWritePointer (3), numSamples);
    }

    // With one pair active, the right channel still reads its own ring, but at the left pair's
    // phases.
    const int rightPair = secondPairActive ? 2 : 0;
    readTaps (tapPhases.getReadPointer (0), tapPhases.getReadPointer (1), tapPhases.getReadPointer (rightPair),
              tapPhases.getReadPointer (rightPair + 1), buffer.getReadPointer (0), buffer.getReadPointer (1), numSamples);

    for (int ch = 0; ch < 2; ++ch)
    {
        const int pair = ch == 0 ? 0 : rightPair;
        float* wet = wetBuffer.getWritePointer (ch);
        float* tap2 = tapOutputs.getWritePointer (2 * ch + 1);
        // For each channel, wet = tap 1 times its window plus tap 2 times its window.
        juce::FloatVectorOperations::multiply (wet, tapOutputs.getReadPointer (2 * ch), tapWindows.getReadPointer (pair), numSamples);
        juce::FloatVectorOperations::multiply (tap2, tapWindows.getReadPointer (pair + 1), numSamples);
        juce::FloatVectorOperations::add (wet, tap2, numSamples);
    }
    applyWetLevelRamp (wetBuffer, numSamples, previousWetLevel, wetGain * wetMix);

    // The dry share takes one ramp step per block.
    const float dry = dryMix.getNextValue();
    for (int ch = 0; ch < 2; ++ch)
        mixDryWet (buffer.getWritePointer (ch), wetBuffer.getReadPointer (ch), numSamples, dry);
}
