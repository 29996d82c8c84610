#include "ThreeBandSplitProcessor.h"
#include "KuDspMath.h"

#include <cmath>

namespace
{
constexpr double cutoffRampSeconds = 0.0008;
constexpr int initialBufferSize = 512;

// Cutoffs are kept below this fraction of the rate: at 22.05 kHz the 14 kHz top of "midhigh_freq"
// lies above Nyquist, and near Nyquist the allpass pole approaches the unit circle.
constexpr float maxCutoffRatio = 0.45f;

float lowMidFrequency (float v) noexcept { return std::exp (3.2580967f * v + 3.912023f); }   // 50 x 26^v
float midHighFrequency (float v) noexcept { return std::exp (2.3025856f * v + 7.2442274f); } // 1400 x 10^v
} // namespace

//==============================================================================
CrossoverFilter::CrossoverFilter() noexcept
{
    cutoff.stepsToTarget = 35;
    cutoff.target = 500.0f;
}

void CrossoverFilter::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    cutoff.reset (sampleRate, cutoffRampSeconds);
    clearState();
    coefficientsDirty = true;
}

void CrossoverFilter::snapToTarget() noexcept
{
    cutoff.reset (sampleRate, cutoffRampSeconds);
    coefficientsDirty = true;
}

void CrossoverFilter::clearState() noexcept
{
    state[0] = state[1] = state[2] = 0.0f;
}

void CrossoverFilter::updateCoefficients (float hz) noexcept
{
    coefficientsDirty = false;
    frequency = juce::jmin (hz, maxCutoffRatio * sampleRate);
    omega = 2.0f * frequency * 3.1415927f / sampleRate;

    // (sin w - 1) / cos w written through t = tan (w / 2): the same value, but with no division by
    // cos w, which is zero at a quarter of the rate. Below Nyquist t is finite and |a| < 1.
    const double t = std::tan (0.5 * (double) omega);
    allpassCoefficient = (float) ((t - 1.0) / (t + 1.0));
    lowpassCoefficient = (allpassCoefficient + 1.0f) * 0.5f;
}

void CrossoverFilter::advanceCutoff() noexcept
{
    if (cutoff.countdown >= 1)
        updateCoefficients (cutoff.getNextValue());
    else if (coefficientsDirty)
        updateCoefficients (cutoff.target);
}

void CrossoverFilter::end (const Running& running) noexcept
{
    state[0] = running.s0;
    state[1] = running.s1;
    state[2] = running.s2;
}

void CrossoverFilter::process (const float* in, float* low, float* high, int numSamples) noexcept
{
    advanceCutoff();
    auto running = begin();

    for (int i = 0; i < numSamples; ++i)
        running.step (in[i], low[i], high[i]);

    end (running);
}

//==============================================================================
ThreeBandSplitProcessor::ThreeBandSplitProcessor()
{
    initialise();

    for (auto* filter : { &lowMidFilter, &midHighFilter, &lowAllpassFilter })
        filter->prepare (sampleRate);

    lowMidFilter.cutoff.setValue (150.0f);
    midHighFilter.cutoff.setValue (2000.0f);
    lowAllpassFilter.cutoff.setValue (2000.0f);

    lowBuffer.setSize (3, initialBufferSize);
    midBuffer.setSize (1, initialBufferSize);
    highBuffer.setSize (2, initialBufferSize);
    lowBuffer.clear();
    midBuffer.clear();
    highBuffer.clear();
}

ThreeBandSplitProcessor::~ThreeBandSplitProcessor() = default;

void ThreeBandSplitProcessor::initialise()
{
    const double rate = getSampleRate();
    sampleRate = rate > 0.0 ? (float) rate : 44100.0f;
    blockSize = 0;
    setPlayConfigDetails (3, 3, 44100.0, 2048);
    wasActive = true;
    inputActive = true;
}

void ThreeBandSplitProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Values queued before preparation reach the ramps first, so a rate change snaps them too.
    applyPendingParameters();

    // A rate of 0 or less would make every coefficient non-finite; keep the last usable one.
    if (newSampleRate > 0.0 && (float) newSampleRate != sampleRate)
    {
        sampleRate = (float) newSampleRate;
        for (auto* filter : { &lowMidFilter, &midHighFilter, &lowAllpassFilter })
            filter->prepare (sampleRate);
    }

    prepareWorkBuffers (blockSize, newBlockSize, { &lowBuffer, &midBuffer, &highBuffer });

    setPlayConfigDetails (3, 3, (double) sampleRate, newBlockSize);
}

void ThreeBandSplitProcessor::snapToTargets() noexcept
{
    applyPendingParameters();
    for (auto* filter : { &lowMidFilter, &midHighFilter, &lowAllpassFilter })
        filter->snapToTarget();
}

void ThreeBandSplitProcessor::clearFilterStates() noexcept
{
    for (auto* filter : { &lowMidFilter, &midHighFilter, &lowAllpassFilter })
        filter->clearState();
}

void ThreeBandSplitProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    if (parameterID == "lowmid_freq" || parameterID == "midhigh_freq")
        pendingParameters.push (parameterID, value);
}

void ThreeBandSplitProcessor::applyPendingParameters() noexcept
{
    pendingParameters.drain ([this] (std::string_view id, float value) { applyParameter (id, value); });
}

void ThreeBandSplitProcessor::applyParameter (std::string_view id, float value) noexcept
{
    // A non-finite value would poison the filter states for good.
    if (! std::isfinite (value))
        return;

    const float v = juce::jlimit (0.0f, 1.0f, value);

    if (id == "lowmid_freq")
        lowMidFilter.cutoff.setValue (lowMidFrequency (v));

    if (id == "midhigh_freq")
    {
        const float hz = midHighFrequency (v);
        midHighFilter.cutoff.setValue (hz);
        lowAllpassFilter.cutoff.setValue (hz);
    }
}

void ThreeBandSplitProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    applyPendingParameters();

    // Never read or write past what the caller handed over.
    const int n = juce::jmin (numSamples, buffer.getNumSamples());
    if (buffer.getNumChannels() < 3 || n < 0)
        return;

    growWorkBuffers (blockSize, n, { &lowBuffer, &midBuffer, &highBuffer });

    auto* lowOut = buffer.getWritePointer (0);
    auto* midOut = buffer.getWritePointer (1);
    auto* highOut = buffer.getWritePointer (2);

    if (inputActive)
    {
        // The three records in one pass: their recursions overlap instead of running one after
        // another. The work buffers still receive each record's parts.
        lowMidFilter.advanceCutoff();
        midHighFilter.advanceCutoff();
        lowAllpassFilter.advanceCutoff();
        auto lowMid = lowMidFilter.begin();
        auto midHigh = midHighFilter.begin();
        auto lowAllpass = lowAllpassFilter.begin();

        auto* lowPart = lowBuffer.getWritePointer (0);
        auto* lowLow = lowBuffer.getWritePointer (1);
        auto* lowHigh = lowBuffer.getWritePointer (2);
        auto* midPart = midBuffer.getWritePointer (0);
        auto* highPart = highBuffer.getWritePointer (0);
        auto* highHigh = highBuffer.getWritePointer (1);

        for (int i = 0; i < n; ++i)
        {
            float low, high, mid, top, lowBand, lowRest;
            lowMid.step (lowOut[i], low, high);
            midHigh.step (high, mid, top);
            lowAllpass.step (low, lowBand, lowRest);

            lowPart[i] = low;
            highPart[i] = high;
            midPart[i] = mid;
            highHigh[i] = top;
            lowLow[i] = lowBand;
            lowHigh[i] = lowRest;

            lowOut[i] = lowBand + lowRest;
            midOut[i] = mid;
            highOut[i] = top;
        }

        lowMidFilter.end (lowMid);
        midHighFilter.end (midHigh);
        lowAllpassFilter.end (lowAllpass);
        wasActive = true;
    }
    else
    {
        if (wasActive)
        {
            clearFilterStates();
            wasActive = false;
        }

        juce::FloatVectorOperations::clear (lowOut, n);
        juce::FloatVectorOperations::clear (midOut, n);
        juce::FloatVectorOperations::clear (highOut, n);
    }
}
