#include "ThreeBandSplitProcessor.h"
#include "KuDspMath.h"
#include "KuFloatLanes.h"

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

void ThreeBandSplitProcessor::settleGlides() noexcept
{
    applyPendingParameters();
    snapRunningGlides();
}

void ThreeBandSplitProcessor::snapRunningGlides() noexcept
{
    for (auto* filter : { &lowMidFilter, &midHighFilter, &lowAllpassFilter })
        if (filter->cutoff.isSmoothing())
            filter->snapToTarget();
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

namespace
{
// Crossover records side by side, one lane each, stepped together: one vector operation runs
// every lane, and their recursions overlap.
struct CrossoverLanes
{
    KuFloatLanes a {}, k {}, s0 {}, s1 {}, s2 {};

    void load (int lane, const CrossoverFilter& filter) noexcept
    {
        const auto r = filter.begin();
        a[lane] = r.a;
        k[lane] = r.k;
        s0[lane] = r.s0;
        s1[lane] = r.s1;
        s2[lane] = r.s2;
    }

    void keep (int lane, CrossoverFilter& filter) const noexcept
    {
        filter.end ({ a[lane], k[lane], s0[lane], s1[lane], s2[lane] });
    }

    inline void step (KuFloatLanes x, KuFloatLanes& low, KuFloatLanes& high) noexcept
    {
        const KuFloatLanes guard { kDenormalGuard, kDenormalGuard, kDenormalGuard, kDenormalGuard };
        CrossoverFilter::step (x, a, k, s0, s1, s2, guard, low, high);
    }
};
} // namespace

void ThreeBandSplitProcessor::processPair (ThreeBandSplitProcessor& left, ThreeBandSplitProcessor& right,
                                           juce::AudioBuffer<float>& leftBuffer, juce::AudioBuffer<float>& rightBuffer,
                                           juce::MidiBuffer& midi, int numSamples)
{
    const int n = left.beginBlock (leftBuffer, numSamples);
    if (n < 0 || right.beginBlock (rightBuffer, numSamples) != n || ! left.inputActive || ! right.inputActive)
    {
        // Unequal or silent blocks: each channel on its own (the pending values are applied already).
        left.process (leftBuffer, midi, numSamples);
        right.process (rightBuffer, midi, numSamples);
        return;
    }

    for (auto* split : { &left, &right })
        for (auto* filter : { &split->lowMidFilter, &split->midHighFilter, &split->lowAllpassFilter })
            filter->advanceCutoff();

    // Lanes: the low/mid point of left and right (two lanes idle); then the mid/high point on
    // their high parts and the mid/high allpass on their low parts, of left and right.
    CrossoverLanes first, second;
    const auto forEachRecord = [&] (auto&& visit) {
        visit (first, 0, left.lowMidFilter);
        visit (first, 1, right.lowMidFilter);
        visit (second, 0, left.midHighFilter);
        visit (second, 1, right.midHighFilter);
        visit (second, 2, left.lowAllpassFilter);
        visit (second, 3, right.lowAllpassFilter);
    };
    forEachRecord ([] (CrossoverLanes& lanes, int lane, CrossoverFilter& filter) { lanes.load (lane, filter); });

    auto* lowL = leftBuffer.getWritePointer (0);
    auto* midL = leftBuffer.getWritePointer (1);
    auto* highL = leftBuffer.getWritePointer (2);
    auto* lowR = rightBuffer.getWritePointer (0);
    auto* midR = rightBuffer.getWritePointer (1);
    auto* highR = rightBuffer.getWritePointer (2);

    for (int i = 0; i < n; ++i)
    {
        KuFloatLanes low, high, lower, upper;
        first.step (KuFloatLanes { lowL[i], lowR[i], 0.0f, 0.0f }, low, high);
        second.step (KuFloatLanes { high[0], high[1], low[0], low[1] }, lower, upper);

        const KuFloatLanes sum = lower + upper; // lanes 2, 3: the low band
        lowL[i] = sum[2];
        lowR[i] = sum[3];
        midL[i] = lower[0];
        midR[i] = lower[1];
        highL[i] = upper[0];
        highR[i] = upper[1];
    }

    forEachRecord ([] (CrossoverLanes& lanes, int lane, CrossoverFilter& filter) { lanes.keep (lane, filter); });
    left.wasActive = right.wasActive = true;
}

int ThreeBandSplitProcessor::beginBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    applyPendingParameters();

    // Never read or write past what the caller handed over.
    const int n = juce::jmin (numSamples, buffer.getNumSamples());
    if (buffer.getNumChannels() < 3 || n < 0)
        return -1;

    growWorkBuffers (blockSize, n, { &lowBuffer, &midBuffer, &highBuffer });
    return n;
}

void ThreeBandSplitProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    const int n = beginBlock (buffer, numSamples);
    if (n < 0)
        return;

    auto* lowOut = buffer.getWritePointer (0);
    auto* midOut = buffer.getWritePointer (1);
    auto* highOut = buffer.getWritePointer (2);

    if (inputActive)
    {
        // The three records in one pass: their recursions overlap instead of running one after
        // another.
        lowMidFilter.advanceCutoff();
        midHighFilter.advanceCutoff();
        lowAllpassFilter.advanceCutoff();
        auto lowMid = lowMidFilter.begin();
        auto midHigh = midHighFilter.begin();
        auto lowAllpass = lowAllpassFilter.begin();

        for (int i = 0; i < n; ++i)
        {
            float low, high, mid, top, lowBand, lowRest;
            lowMid.step (lowOut[i], low, high);
            midHigh.step (high, mid, top);
            lowAllpass.step (low, lowBand, lowRest);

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

        // Held still in silence, a glide would sweep from the old frequency once audio returns
        // (a crossover moved while the host is stopped). The queue was applied at the block's start.
        snapRunningGlides();

        juce::FloatVectorOperations::clear (lowOut, n);
        juce::FloatVectorOperations::clear (midOut, n);
        juce::FloatVectorOperations::clear (highOut, n);
    }
}
