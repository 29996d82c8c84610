/*
 * Implements the formant filter channel: three band-passes tuned to one of five vowel rows, whose
 * outputs are weighted, summed, scaled by the wet level and mixed with the dry signal. Each block
 * runs in a fixed order: beginBlock reads depth and the LFO once, picks the row, starts glides and
 * retunes the filters; then the band-passes fill workBuffer channels 0-2; then endBlock sums them.
 * runChannelPair keeps that order for two channels but runs all six recursions in one sample loop.
 * Every ramp advances one step per block, not per sample.
 */
#include "KuVowelProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"

#include <cmath>

namespace
{
// Ramp times given to KuSmoothedValue::reset with the channel's sample rate.
constexpr double controlRampSeconds = 0.0004;
constexpr double frequencyRampSeconds = 0.00065;
constexpr double gainRampSeconds = 0.0006;

struct VowelRow
{
    float frequency[3];
    float gain[3];
};

// Formant frequencies in Hz and linear gains of the five vowels.
constexpr VowelRow vowelTable[5] = {
    { { 375.0f, 1810.0f, 2500.0f }, { 0.7079458f, 0.07079457f, 0.04466836f } },
    { { 530.0f, 1500.0f, 2500.0f }, { 0.7943282f, 0.1412538f, 0.06309573f } },
    { { 700.0f, 1200.0f, 2600.0f }, { 0.8912509f, 0.5623413f, 0.03981072f } },
    { { 350.0f, 640.0f, 2550.0f }, { 0.7079458f, 0.1122018f, 0.007079458f } },
    { { 500.0f, 1200.0f, 2675.0f }, { 0.8912509f, 0.3162278f, 0.04466836f } },
};

// Construction tunings of the filters and construction targets of the ramps; the constructor then
// sets the ramps' current values to 0 while these targets stay.
constexpr float startFrequencies[3] = { 16.0f, 33.0f, 48.0f };
constexpr float startFrequencyTargets[3] = { 390.0f, 1990.0f, 2550.0f };
constexpr float startGainTargets[3] = { 0.708f, 0.0708f, 0.0447f };

// Starts a glide to v. A ramp still parked below its construction target (a ramp whose target
// was set without a glide) would ignore that same target and leave its filter where it was, so
// it is made to glide from where it stands.
void glideTo (KuSmoothedValue& ramp, float v) noexcept
{
    // Only a ramp at rest whose target already equals v but whose current value differs, which is
    // the parked case, gets its target pulled back so that setValue sees a change.
    if (v == ramp.target && ! ramp.isSmoothing() && ramp.currentValue != v)
        ramp.target = ramp.currentValue;
    ramp.setValue (v);
}

// Examples: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0, since floor is -1 and -1 % 2 is odd.
int roundHalfToEven (float x) noexcept
{
    const float lower = std::floor (x);
    const float fraction = x - lower;
    int n = (int) lower;
    if (fraction > 0.5f || (fraction == 0.5f && (n % 2) != 0))
        ++n;
    return n;
}
} // namespace

void FormantBandPass::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    inverseRate = 1.0f / rate;
    // Re-tunes at the stored centre frequency so the coefficients match the new rate.
    setFrequency (frequency);
}

void FormantBandPass::setFrequency (float hz) noexcept
{
    frequency = hz;
    // Bilinear pre-warp, with k the tangent of pi times the normalised frequency; c is k divided
    // by Q, here 7.
    const float k = tanApprox (3.1415927f * hz * inverseRate);
    const float c = inverseQuality * k;
    const float kk = k * k;
    const float n = 1.0f / (c + 1.0f + kk);
    // The zero b1 and opposite b0 and b2 give a band-pass whose peak gain is c*n / (c*n) = 1.
    b0 = c * n;
    b1 = 0.0f;
    b2 = -c * n;
    a1 = 2.0f * (kk - 1.0f) * n;
    a2 = (1.0f - c + kk) * n;
}

void FormantBandPass::process (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = step (samples[i]);
}

// A non-positive rate falls back to 44100 Hz before any coefficient is computed from it.
FormantFilterChannel::FormantFilterChannel (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), workBuffer (3, 512)
{
    workBuffer.clear();

    for (int j = 0; j < numFormants; ++j)
    {
        formantFilters[(size_t) j].sampleRate = sampleRate;
        formantFilters[(size_t) j].inverseRate = 1.0f / sampleRate;
        formantFilters[(size_t) j].setFrequency (startFrequencies[j]);
        formantFrequency[(size_t) j].target = startFrequencyTargets[j];
        formantGain[(size_t) j].target = startGainTargets[j];
    }

    // Resetting snaps each ramp to the target just set; the loop after it then drops the current
    // values to 0, leaving the ramps parked below their targets.
    resetRamps();

    for (int j = 0; j < numFormants; ++j)
    {
        formantFrequency[(size_t) j].currentValue = 0.0f;
        formantGain[(size_t) j].currentValue = 0.0f;
    }
}

void FormantFilterChannel::resetRamps() noexcept
{
    for (auto& ramp : formantFrequency)
        ramp.reset (sampleRate, frequencyRampSeconds);
    for (auto& ramp : formantGain)
        ramp.reset (sampleRate, gainRampSeconds);
    dryMix.reset (sampleRate, controlRampSeconds);
    depth.reset (sampleRate, controlRampSeconds);
}

void FormantFilterChannel::reset() noexcept
{
    vowel = 0;
    // -1 matches no row from vowelRow, which always returns 0-4, so the first block always applies
    // a row.
    vowelIndex = -1;
    wetGain = 1.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    dryMix.setValue (fastSqrt (0.0f));
    depth.setValue (0.0f);
}

void FormantFilterChannel::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    resetRamps();

    // The frequency ramps have just jumped to their targets; the filters follow them, since a
    // filter only re-tunes while its ramp runs and would otherwise stay off its vowel.
    for (int j = 0; j < numFormants; ++j)
    {
        auto& filter = formantFilters[(size_t) j];
        filter.sampleRate = rate;
        filter.inverseRate = 1.0f / rate;
        // Before any row has been applied the filters keep their own tuning.
        filter.setFrequency (vowelIndex >= 0 ? formantFrequency[(size_t) j].getTargetValue() : filter.frequency);
    }
}

void FormantFilterChannel::setControl (int index, float v) noexcept
{
    switch (index)
    {
        case 1: depth.setValue (exp20 (v)); break;
        // The knob is split into five vowels by truncation: 0.6 gives 2.4 and so 2, while 1.0
        // gives 4.
        case 2: vowel = juce::jlimit (0, 4, (int) (4.0f * v)); break;
        case 3: wetGain = wetGainFromKnob (v); break;
        case 4:
            dryMix.setValue (dryShareOfMix (v));
            wetMix = wetShareOfMix (v);
            break;
        default: break;
    }
}

int FormantFilterChannel::vowelRow (float d, float lfo, int knobVowel) noexcept
{
    const int row = roundHalfToEven (16.0f * d * lfo) + knobVowel;
    // The double modulo keeps negative rows in range: -1 gives 4. Example: d 0.5, lfo 0.4 and knob
    // 2 give round(3.2) + 2 = 5, which wraps to row 0.
    return ((row % numVowels) + numVowels) % numVowels;
}

void FormantFilterChannel::beginBlock (const float* phases, int numSamples) noexcept
{
    const float d = depth.getNextValue();

    // The LFO is read once per block, at the block's first phase.
    if (numSamples > 0)
    {
        // Maps the phase onto the wavetable, then interpolates linearly between neighbouring
        // entries.
        const float y = phases[0] * 255.999f;
        const int i = juce::jlimit (0, LfoWavetable::size - 1, (int) std::floor (y));
        const float t = y - (float) i;
        const float a = (1.0f - t) * lfoTable[i] + t * lfoTable[i + 1];
        // One-pole smoothing once per block: the new value is 0.95 of the old plus 0.05 of the
        // table value.
        lfoValue = flushTinyState ((19.0f * lfoValue + a) * 0.05f);
    }

    const int row = vowelRow (d, lfoValue, vowel);
    // Glides start only when the row changes, so a steady row leaves running glides alone.
    if (row != vowelIndex)
    {
        for (int j = 0; j < numFormants; ++j)
        {
            auto& frequency = formantFrequency[(size_t) j];
            glideTo (frequency, vowelTable[row].frequency[j]);
            glideTo (formantGain[(size_t) j], vowelTable[row].gain[j]);

            // A rate change lands the ramps on their construction targets without moving the
            // filters; a row sharing such a target starts no glide, so the filter goes there now.
            if (! frequency.isSmoothing() && formantFilters[(size_t) j].frequency != frequency.getTargetValue())
                formantFilters[(size_t) j].setFrequency (frequency.getTargetValue());
        }
        vowelIndex = row;
    }

    for (int j = 0; j < numFormants; ++j)
    {
        auto& frequency = formantFrequency[(size_t) j];
        // One ramp step per block, so a glide retunes its filter once per block.
        if (frequency.isSmoothing())
            formantFilters[(size_t) j].setFrequency (frequency.getNextValue());
    }
}

void FormantFilterChannel::endBlock (float* samples, int numSamples) noexcept
{
    float* wet = workBuffer.getWritePointer (0);
    // Band 0 is scaled in place, then bands 1 and 2 are added with their own gains, one ramp step
    // each; the sum is then tripled.
    const float g1 = formantGain[0].getNextValue();
    if (g1 == 0.0f)
        juce::FloatVectorOperations::clear (wet, numSamples);
    else if (g1 != 1.0f)
        juce::FloatVectorOperations::multiply (wet, g1, numSamples);
    juce::FloatVectorOperations::addWithMultiply (wet, workBuffer.getReadPointer (1), formantGain[1].getNextValue(), numSamples);
    juce::FloatVectorOperations::addWithMultiply (wet, workBuffer.getReadPointer (2), formantGain[2].getNextValue(), numSamples);
    juce::FloatVectorOperations::multiply (wet, 3.0f, numSamples);

    // previousWetLevel carries the last applied level across blocks, so the applied level wetGain
    // * wetMix moves from it to the new value.
    applyWetLevelRamp (wet, numSamples, previousWetLevel, wetGain * wetMix);
    mixDryWet (samples, wet, numSamples, dryMix.getNextValue());
}

void FormantFilterChannel::process (float* samples, const float* phases, int numSamples) noexcept
{
    // beginBlock must run before the filters so they use this block's tuning, and endBlock after
    // so it reads filled bands.
    beginBlock (phases, numSamples);
    for (int j = 0; j < numFormants; ++j)
    {
        float* band = workBuffer.getWritePointer (j);
        juce::FloatVectorOperations::copy (band, samples, numSamples);
        formantFilters[(size_t) j].process (band, numSamples);
    }
    endBlock (samples, numSamples);
}

void runChannelPair (FormantFilterChannel& left, FormantFilterChannel& right, float* leftSamples, float* rightSamples,
                     const float* leftPhases, const float* rightPhases, int numSamples) noexcept
{
    left.beginBlock (leftPhases, numSamples);
    right.beginBlock (rightPhases, numSamples);

    // The filter arrays are copied so their states live in locals during the loop; the writes back
    // afterwards are what keep the state for the next block.
    auto l = left.formantFilters;
    auto r = right.formantFilters;
    float* leftBands[] = { left.workBuffer.getWritePointer (0), left.workBuffer.getWritePointer (1),
                           left.workBuffer.getWritePointer (2) };
    float* rightBands[] = { right.workBuffer.getWritePointer (0), right.workBuffer.getWritePointer (1),
                            right.workBuffer.getWritePointer (2) };
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = leftSamples[i], y = rightSamples[i];
        for (size_t j = 0; j < FormantFilterChannel::numFormants; ++j)
        {
            leftBands[j][i] = l[j].step (x);
            rightBands[j][i] = r[j].step (y);
        }
    }
    left.formantFilters = l;
    right.formantFilters = r;

    left.endBlock (leftSamples, numSamples);
    right.endBlock (rightSamples, numSamples);
}

// Explicit instantiation answering the extern template declaration in the header.
template class KuChannelPairEffect<FormantFilterChannel>;
