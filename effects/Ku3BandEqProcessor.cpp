/*
 * A stereo three-band peaking equaliser. Parameter changes arrive in parameterChanged and are
 * queued in pendingChanges. Each process call first drains that queue through applyParameter,
 * which maps normalised values to gain in dB or frequency in Hz. Each PeakingBand is a two-state
 * filter per channel whose coefficients are recomputed once per block, only while its frequency
 * ramp glides or after a setter marked them dirty. prepareToPlay passes a new sample rate to all
 * three bands.
 */
#include "Ku3BandEqProcessor.h"

#include "KuDspMath.h"

#include <cmath>

PeakingBand::PeakingBand (float rate, float quality, float frequency)
    : sampleRate (rate), inverseSampleRate (1.0f / rate), q (quality)
{
    frequencyRamp.target = frequency;
    frequencyRamp.reset (rate, 0.0004);
}

void PeakingBand::setSampleRate (float fs)
{
    sampleRate = fs;
    inverseSampleRate = 1.0f / fs;
    frequencyRamp.reset (fs, 0.0004);
    coefficientsDirty = true;
}

void PeakingBand::setFrequency (float f)
{
    if (f == frequencyRamp.getTargetValue())
        return;

    frequencyRamp.setValue (f);
    // A glide clears this with its first step; without one (a ramp of 0 steps, below 2500 Hz)
    // the new frequency would otherwise wait for the next gain or rate change.
    coefficientsDirty = true;
}

void PeakingBand::setGain (float dB)
{
    // Storing dB/40 makes pow(10, gainExponent) the square root of the linear gain: +12 dB gives
    // 0.3, so the amplitude factor is about 1.995, and squaring it in m1 gives the linear gain of
    // about 3.98.
    gainExponent = dB / 40.0f;
    coefficientsDirty = true;
}

void PeakingBand::setQ (float newQ)
{
    q = newQ;
    coefficientsDirty = true;
}

void PeakingBand::updateCoefficients (float f) noexcept
{
    const float a = std::pow (10.0f, gainExponent);
    const float g = tanApprox (juce::MathConstants<float>::pi * f * inverseSampleRate);
    // Dividing by the amplitude factor narrows a boost and widens a cut for the same q. At 0 dB
    // the factor is 1, so m1 is 0 and the band passes input unchanged.
    const float k = 1.0f / (q * a);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    m1 = k * (a * a - 1.0f);
    coefficientsDirty = false;
}

void PeakingBand::process (float* left, float* right, int numSamples) noexcept
{
    // The ramp advances one step per block, not per sample, so a glide's length in time depends on
    // the block size.
    if (frequencyRamp.isSmoothing())
        updateCoefficients (frequencyRamp.getNextValue());
    else if (coefficientsDirty)
        updateCoefficients (frequencyRamp.getTargetValue());

    // Left and right are independent chains: one loop over both lets them overlap.
    float l1 = ic1eq[0], l2 = ic2eq[0], r1 = ic1eq[1], r2 = ic2eq[1];

    // Locals, so the stores to the channels cannot force the coefficients to be re-read.
    const float c1 = a1, c2 = a2, c3 = a3, mix = m1;

    // s1 and s2 carry the filter state between samples and blocks. The output is the input plus
    // the band-pass signal scaled by m1.
    const auto tick = [=] (float x, float& s1, float& s2) noexcept {
        const float d = x - s2;
        const float bp = c1 * s1 + c2 * d;
        const float lp = s2 + c2 * s1 + c3 * d;
        s1 = 2.0f * bp - s1 + kDenormalGuard;
        s2 = 2.0f * lp - s2 + kDenormalGuard;
        return x + mix * bp;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = tick (left[i], l1, l2);
        right[i] = tick (right[i], r1, r2);
    }

    ic1eq[0] = l1;
    ic2eq[0] = l2;
    ic1eq[1] = r1;
    ic2eq[1] = r2;
}

//==============================================================================
Ku3BandEqProcessor::Ku3BandEqProcessor()
{
    initialise();

    const std::pair<PeakingBand*, std::pair<float, float>> bands[] = {
        { &lowBand, { 100.0f, 0.75f } },
        { &midBand, { 1000.0f, 1.7f } },
        { &highBand, { 10000.0f, 0.75f } },
    };

    for (const auto& [band, settings] : bands)
    {
        // Re-applies the band's own rate so its ramp and inverse rate are reset before the default
        // frequency and Q are set.
        band->setSampleRate (band->sampleRate);
        band->setFrequency (settings.first);
        band->setQ (settings.second);
    }
}

Ku3BandEqProcessor::~Ku3BandEqProcessor() = default;

void Ku3BandEqProcessor::initialise()
{
    const double hostRate = getSampleRate();
    // Before the host has prepared the processor it reports a rate of 0, so 44100 is used instead.
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;
}

void Ku3BandEqProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = (float) newSampleRate;
        for (auto* band : { &lowBand, &midBand, &highBand })
            band->setSampleRate (sampleRate);
    }

    if (maximumExpectedSamplesPerBlock != blockSize)
        blockSize = maximumExpectedSamplesPerBlock;

    setPlayConfigDetails (2, 2, sampleRate, blockSize);
}

bool Ku3BandEqProcessor::applyParameter (std::string_view id, float v)
{
    // Maps v from 0..1 onto -12..+12 dB; v = 0.5 gives 0 dB.
    const auto gainDb = [v] { return 24.0f * v - 12.0f; };

    if (id == "mastereq_lowgain")
        lowBand.setGain (gainDb());
    else if (id == "mastereq_midgain")
        midBand.setGain (gainDb());
    else if (id == "mastereq_highgain")
        highBand.setGain (gainDb());
    else if (id == "mastereq_lowfreq")
        lowBand.setFrequency (std::exp (3.4011974f + 2.5902672f * v));
    else if (id == "mastereq_midfreq")
        midBand.setFrequency (std::exp (5.2983174f + 3.2188754f * v));
    else if (id == "mastereq_highfreq")
        highBand.setFrequency (std::exp (7.824046f + 1.974081f * v));
    else
        return false;

    return true;
}

void Ku3BandEqProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    // Only the equaliser's own IDs take an entry in the hand-over; every other ID changes nothing.
    for (const char* id : { "mastereq_lowgain", "mastereq_midgain", "mastereq_highgain",
                            "mastereq_lowfreq", "mastereq_midfreq", "mastereq_highfreq" })
    {
        if (parameterID == id)
        {
            pendingChanges.push (parameterID, value);
            return;
        }
    }
}

void Ku3BandEqProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // The queue is drained before the channel check, so changes still take effect on a mono
    // buffer, which is otherwise left untouched.
    pendingChanges.drain ([this] (std::string_view id, float value) { applyParameter (id, value); });

    if (buffer.getNumChannels() < 2)
        return;

    juce::ScopedNoDenormals noDenormals;

    // Clamping keeps a numSamples larger than the buffer, or negative, from reading past either
    // end.
    const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (auto* band : { &lowBand, &midBand, &highBand })
        band->process (left, right, n);
}
