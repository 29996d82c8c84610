/*
 * Tests for ThreeBandSplitProcessor, which holds three CrossoverFilter members (lowMidFilter,
 * midHighFilter and lowAllpassFilter) plus band buffers. splitSignal writes the input into channel
 * 0 of a three-channel buffer and reads the low, mid and high bands back from channels 0, 1 and 2.
 * The lowmid_freq and midhigh_freq values sent through parameterChanged wait for the next process
 * call, and from then on each cutoff glides one ramp step per call. The tests compare the bands'
 * sum with a reference chain of two allpasses. They also check the mappings, inactive blocks, rate
 * changes, stability near a quarter of the rate and buffer growth. Finally they cover cross-thread
 * changes and processPair's bit-exact match with two separate processors.
 */
#include "ThreeBandSplitProcessor.h"
#include "EffectHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Advances every ramp to its target without touching the (cleared) filter states: a block of
// zero samples still takes one ramp step.
void settle (ThreeBandSplitProcessor& split)
{
    juce::AudioBuffer<float> buffer (3, 1);
    juce::MidiBuffer midi;
    // One hundred calls are more than the longest glide used here, which is 76 steps at 96 kHz.
    for (int i = 0; i < 100; ++i)
        split.process (buffer, midi, 0);
}

// Splits `input` block by block; returns the three bands, one vector each.
std::vector<std::vector<float>> splitSignal (ThreeBandSplitProcessor& split, const std::vector<float>& input, int blockSize)
{
    // The output vectors are sized to the input. The last block takes only the remaining n
    // samples, so lengths that are not a multiple of blockSize still split correctly.
    std::vector<std::vector<float>> bands (3, std::vector<float> (input.size()));
    juce::AudioBuffer<float> buffer (3, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        // Clears channels 1 and 2 so they hold nothing from the previous block; only channel 0
        // carries input into process.
        buffer.clear();
        buffer.copyFrom (0, 0, input.data() + start, n);
        split.process (buffer, midi, n);
        for (int ch = 0; ch < 3; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, bands[(size_t) ch].begin() + (long) start);
    }
    return bands;
}

std::vector<float> noise (size_t n, int seed)
{
    juce::Random random (seed);
    // Uniform in [−1, 1) and seeded, so equal seeds give identical signals, which the bit-exact
    // comparisons rely on.
    std::vector<float> v (n);
    for (auto& x : v)
        x = random.nextFloat() * 2.0f - 1.0f;
    return v;
}

// Reference copies of the mappings, both exponential in the value. lowmid spans 50 to 50 × 26 =
// 1300 Hz and midhigh spans 1400 to 14000 Hz. At 0.5 they give 50 × √26 ≈ 254.95 and 1400 × √10 ≈
// 4427.19.
double lowMidHz (double v) { return 50.0 * std::pow (26.0, v); }
double midHighHz (double v) { return 1400.0 * std::pow (10.0, v); }

// The first-order allpass coefficient in its textbook form (sin w - 1) / cos w.
double allpassCoefficientFor (double hz, double rate)
{
    // Example: 1000 Hz at 44.1 kHz gives w ≈ 0.1425, so the coefficient is (0.1420 − 1) / 0.9899 ≈
    // −0.867.
    const double w = 2.0 * pi * hz / rate;
    return (std::sin (w) - 1.0) / std::cos (w);
}

TEST (ThreeBandSplit, BandsSumToTheInputThroughBothAllpasses)
{
    struct Row { double rate; float lowV, highV; };
    for (const auto& row : { Row { 44100.0, 0.5f, 0.5f }, Row { 48000.0, 0.0f, 1.0f }, Row { 96000.0, 1.0f, 0.0f },
                             Row { 44100.0, 0.2f, 0.95f } })
    {
        SCOPED_TRACE (testing::Message() << "rate " << row.rate << ", lowmid " << row.lowV << ", midhigh " << row.highV);

        ThreeBandSplitProcessor split;
        split.prepareToPlay (row.rate, 256);
        split.parameterChanged ("lowmid_freq", row.lowV);
        split.parameterChanged ("midhigh_freq", row.highV);
        settle (split);

        const auto input = noise (4096, 7);
        // The bands are expected to sum to the input passed through both allpasses in series, not
        // to the input itself.
        const auto bands = splitSignal (split, input, 256);

        const double a1 = allpassCoefficientFor (lowMidHz (row.lowV), row.rate);
        const double a2 = allpassCoefficientFor (midHighHz (row.highV), row.rate);
        double s1 = 0.0, s2 = 0.0, worst = 0.0, bandEnergy[3] = {};

        for (size_t i = 0; i < input.size(); ++i)
        {
            // A first-order allpass with state s: v = x − a·s, y = a·v + s, giving (a + z⁻¹)/(1 +
            // a·z⁻¹). The first stage's output feeds the second, all in double precision.
            const double v1 = input[i] - a1 * s1;
            const double p1 = a1 * v1 + s1;
            s1 = v1;
            const double v2 = p1 - a2 * s2;
            const double p2 = a2 * v2 + s2;
            s2 = v2;

            const double sum = (double) bands[0][i] + bands[1][i] + bands[2][i];
            worst = std::max (worst, std::abs (sum - p2));
            for (int b = 0; b < 3; ++b)
                bandEnergy[b] += (double) bands[(size_t) b][i] * bands[(size_t) b][i];
        }

        // The 2e-5 tolerance absorbs the processor's float rounding. Requiring energy in every
        // band rules out a split that dumps everything into one band.
        EXPECT_LT (worst, 2.0e-5);
        for (int b = 0; b < 3; ++b)
            EXPECT_GT (bandEnergy[b], 1.0) << "band " << b << " is empty";
    }
}

// Each band carries its own range: a sine well inside one band dominates that band's output.
TEST (ThreeBandSplit, SineLandsInItsBand)
{
    struct Row { double hz; int band; };
    // With crossovers near 255 Hz and 4427 Hz, the frequencies 60, 1000 and 15000 Hz lie well
    // inside the low, mid and high bands.
    for (const auto& row : { Row { 60.0, 0 }, Row { 1000.0, 1 }, Row { 15000.0, 2 } })
    {
        ThreeBandSplitProcessor split;
        split.parameterChanged ("lowmid_freq", 0.5f);  // 254.95 Hz
        split.parameterChanged ("midhigh_freq", 0.5f); // 4427.19 Hz
        settle (split);

        std::vector<float> input (8192);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = (float) std::sin (2.0 * pi * row.hz * (double) i / 44100.0);

        const auto bands = splitSignal (split, input, 512);
        for (int b = 0; b < 3; ++b)
        {
            float peak = 0.0f;
            // Peaks are taken from sample 4096 on, so the onset transient is not counted against
            // the other bands.
            for (size_t i = 4096; i < input.size(); ++i)
                peak = std::max (peak, std::abs (bands[(size_t) b][i]));

            if (b == row.band)
                EXPECT_GT (peak, 0.8f) << row.hz << " Hz, band " << b;
            else
                EXPECT_LT (peak, 0.45f) << row.hz << " Hz, band " << b;
        }
    }
}

TEST (ThreeBandSplit, InactiveBlockIsSilentClearsStateAndEndsTheGlide)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (3, 128);

    // Both at rest on coefficients computed from their targets, as after a load.
    ThreeBandSplitProcessor split, fresh;
    split.snapToTargets();
    fresh.snapToTargets();

    auto input = noise (128, 3);
    // One noise block leaves split's filter states non-zero, so the inactive blocks have something
    // to clear.
    splitSignal (split, input, 128);

    // While inputActive is false, every channel must read zero whatever the input, and a new
    // target must be taken in.
    split.inputActive = false;
    split.parameterChanged ("lowmid_freq", 1.0f);
    fresh.parameterChanged ("lowmid_freq", 1.0f);
    // frequency is the value the coefficients were last computed from. An inactive block must
    // leave it alone.
    const float frequencyBefore = split.lowMidFilter.frequency;

    for (int block = 0; block < 3; ++block)
    {
        juce::Random random (block);
        fillNoise (buffer, random, 128);
        split.process (buffer, midi, 128);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << "channel " << ch << ", sample " << i;
    }

    EXPECT_FALSE (split.wasActive);
    for (auto* filter : { &split.lowMidFilter, &split.midHighFilter, &split.lowAllpassFilter })
        for (float s : filter->state)
            EXPECT_EQ (s, 0.0f);

    // The new target arrived and the glide went straight to it while inactive; the coefficients
    // follow at the next active block.
    EXPECT_NEAR (split.lowMidFilter.cutoff.getTargetValue(), 1300.0f, 0.01f);
    EXPECT_EQ (split.lowMidFilter.cutoff.countdown, 0);
    EXPECT_EQ (split.lowMidFilter.cutoff.getCurrentValue(), split.lowMidFilter.cutoff.getTargetValue());
    EXPECT_EQ (split.lowMidFilter.frequency, frequencyBefore);

    // The next active block starts from silence at the new cutoff: bit for bit what a fresh
    // splitter given the value before its first block (no glide) gives.
    fresh.snapToTargets();
    split.inputActive = true;
    input = noise (300, 11);
    const auto resumed = splitSignal (split, input, 100);
    const auto reference = splitSignal (fresh, input, 100);
    // Vector equality compares floats exactly, so this is a bit-for-bit check.
    EXPECT_EQ (resumed, reference);
    EXPECT_TRUE (split.wasActive);
}

TEST (ThreeBandSplit, FrequencyMappingsReachTheirFilters)
{
    struct Row { const char* id; float v; float hz; bool lowMid; };
    const Row rows[] = {
        { "lowmid_freq", 0.0f, 50.0f, true },       { "lowmid_freq", 0.5f, 254.95f, true },
        { "lowmid_freq", 1.0f, 1300.0f, true },     { "midhigh_freq", 0.0f, 1400.0f, false },
        { "midhigh_freq", 0.5f, 4427.19f, false },  { "midhigh_freq", 1.0f, 14000.0f, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.id << " = " << row.v);
        ThreeBandSplitProcessor split;
        settle (split);
        split.parameterChanged (row.id, row.v);

        // Unknown IDs are ignored, whichever thread sends them.
        split.parameterChanged ("lowband_input", 1.0f);
        split.parameterChanged ("master_width", 0.0f);
        settle (split);

        // The target must hit the mapped hertz. frequency, the value the coefficients were
        // computed from, gets twice the tolerance.
        const auto& changed = row.lowMid ? split.lowMidFilter : split.midHighFilter;
        EXPECT_NEAR (changed.cutoff.getTargetValue(), row.hz, row.hz * 1.0e-5f);
        EXPECT_NEAR (changed.frequency, row.hz, row.hz * 2.0e-5f);

        if (row.lowMid)
        {
            // The untouched crossover keeps its default: 2000 Hz for midhigh, also followed by
            // lowAllpassFilter, or 150 Hz for lowmid.
            EXPECT_EQ (split.midHighFilter.cutoff.getTargetValue(), 2000.0f);
            EXPECT_EQ (split.lowAllpassFilter.cutoff.getTargetValue(), 2000.0f);
        }
        else
        {
            EXPECT_EQ (split.lowMidFilter.cutoff.getTargetValue(), 150.0f);
            // lowAllpassFilter follows the mid-high crossover in both cutoff and coefficient.
            EXPECT_EQ (split.lowAllpassFilter.cutoff.getTargetValue(), split.midHighFilter.cutoff.getTargetValue());
            EXPECT_EQ (split.lowAllpassFilter.allpassCoefficient, split.midHighFilter.allpassCoefficient);
        }
    }
}

TEST (ThreeBandSplit, ValuesWaitForTheAudioThreadAndOutOfRangeOnesAreSafe)
{
    ThreeBandSplitProcessor split;
    settle (split);

    split.parameterChanged ("lowmid_freq", 1.0f);
    EXPECT_EQ (split.lowMidFilter.cutoff.getTargetValue(), 150.0f) << "applied before the next block";
    settle (split);
    EXPECT_NEAR (split.lowMidFilter.cutoff.getTargetValue(), 1300.0f, 0.01f);

    // A NaN leaves the mid-high target at its 2000 Hz default. The value 7.0 leaves the low-mid
    // target at 1300 Hz, the top of its range, which it already held.
    split.parameterChanged ("midhigh_freq", std::numeric_limits<float>::quiet_NaN());
    split.parameterChanged ("lowmid_freq", 7.0f);
    settle (split);
    EXPECT_EQ (split.midHighFilter.cutoff.getTargetValue(), 2000.0f);
    EXPECT_NEAR (split.lowMidFilter.cutoff.getTargetValue(), 1300.0f, 0.01f);
}

TEST (ThreeBandSplit, GlideTakesOneStepPerBlock)
{
    struct Row { double rate; int blocks; };
    // With 64-sample blocks the glide from 150 to 1300 Hz takes 35 blocks at 44.1 kHz and 38 at 48
    // kHz. These counts, and the 76 at 96 kHz below, match floor(rate × 0.0008).
    for (const auto& row : { Row { 44100.0, 35 }, Row { 48000.0, 38 } })
    {
        SCOPED_TRACE (testing::Message() << row.rate << " Hz");
        ThreeBandSplitProcessor split;
        split.prepareToPlay (row.rate, 64);
        settle (split);
        ASSERT_EQ (split.lowMidFilter.frequency, 150.0f);

        split.parameterChanged ("lowmid_freq", 1.0f);
        const auto input = noise (64, 5);
        float previous = split.lowMidFilter.frequency;

        for (int block = 1; block <= row.blocks; ++block)
        {
            splitSignal (split, input, 64);
            const float f = split.lowMidFilter.frequency;
            // Every block must raise frequency strictly and stay under 1290 Hz until the last one,
            // so the glide neither stalls nor arrives early.
            EXPECT_GT (f, previous) << "block " << block;
            if (block < row.blocks)
            {
                EXPECT_LT (f, 1290.0f) << "block " << block;
            }
            previous = f;
        }

        EXPECT_NEAR (previous, 1300.0f, 0.05f);
        EXPECT_EQ (split.lowMidFilter.cutoff.countdown, 0);
        // One more block after the countdown reaches 0 must leave frequency unchanged.
        splitSignal (split, input, 64);
        EXPECT_EQ (split.lowMidFilter.frequency, previous) << "the glide is over";
    }
}

TEST (ThreeBandSplit, RateChangeKeepsCutoffsInHertz)
{
    ThreeBandSplitProcessor split;
    split.parameterChanged ("lowmid_freq", 1.0f);
    split.parameterChanged ("midhigh_freq", 0.0f);
    settle (split);

    // A running glide jumps to its target on the change.
    split.parameterChanged ("midhigh_freq", 0.5f);
    // The midhigh glide started just above is still running when the rate changes.
    split.prepareToPlay (96000.0, 512);
    splitSignal (split, noise (64, 1), 64);

    EXPECT_EQ (split.lowMidFilter.cutoff.stepsToTarget, 76);
    EXPECT_EQ (split.lowMidFilter.frequency, split.lowMidFilter.cutoff.getTargetValue());
    EXPECT_NEAR (split.lowMidFilter.frequency, 1300.0f, 0.01f);
    EXPECT_NEAR (split.midHighFilter.frequency, 4427.19f, 0.05f);
    EXPECT_NEAR (split.lowMidFilter.allpassCoefficient, allpassCoefficientFor (1300.0, 96000.0), 2.0e-6);
    // The lowpass coefficient is (a + 1)/2 of the allpass coefficient, both recomputed for 96 kHz
    // from the 1300 Hz cutoff.
    EXPECT_NEAR (split.lowMidFilter.lowpassCoefficient, (allpassCoefficientFor (1300.0, 96000.0) + 1.0) * 0.5, 2.0e-6);
}

// The textbook coefficient divides by cos w, which is zero at a quarter of the rate, inside the
// "midhigh_freq" range at 44.1 and 48 kHz. A glide across that point must stay stable.
TEST (ThreeBandSplit, MidHighSweepAcrossQuarterRateStaysFinite)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        ThreeBandSplitProcessor split;
        split.prepareToPlay (rate, 64);
        juce::AudioBuffer<float> buffer (3, 64);
        juce::MidiBuffer midi;
        juce::Random random (9);

        // The value whose mapping lands on rate/4 satisfies 1400 × 10^v = rate/4. At 44.1 kHz that
        // is log10(11025 / 1400) ≈ 0.896.
        const float quarterV = (float) std::log10 (rate / 4.0 / 1400.0);
        std::vector<float> values;
        for (int step = 0; step <= 200; ++step)
            values.push_back (quarterV - 0.05f + 0.0005f * (float) step);
        values.push_back (quarterV); // and resting exactly on it

        float peak = 0.0f;
        for (float v : values)
        {
            split.parameterChanged ("midhigh_freq", v);
            for (int block = 0; block < 4; ++block)
            {
                fillNoise (buffer, random, 64);
                split.process (buffer, midi, 64);
                ASSERT_EQ (firstBadSample (buffer, 64), -1) << "v = " << v;
                // A magnitude below 1 keeps the allpass pole inside the unit circle.
                ASSERT_LT (std::abs (split.midHighFilter.allpassCoefficient), 1.0f);
                peak = std::max (peak, buffer.getMagnitude (0, 64));
            }
        }
        settle (split);
        EXPECT_NEAR (split.midHighFilter.frequency, rate / 4.0, 0.5);
        // Noise has unit peak, so a peak under 8 rules out a resonance building up during the
        // sweep.
        EXPECT_LT (peak, 8.0f);

        // Then a long silence: the guarded states never turn subnormal.
        for (int block = 0; block < 4000; ++block)
        {
            buffer.clear();
            split.process (buffer, midi, 64);
            ASSERT_EQ (firstBadSample (buffer, 64), -1) << "silent block " << block;
        }
    }
}

// Every float cutoff within a few hertz of a quarter of the rate: the coefficient stays inside the
// unit circle and equals the textbook value wherever that one is well defined.
TEST (ThreeBandSplit, CoefficientIsStableAtEveryCutoffNearQuarterRate)
{
    for (float rate : { 44100.0f, 48000.0f })
    {
        const float quarter = rate / 4.0f;
        std::vector<float> in (16, 0.5f), low (16), high (16);
        CrossoverFilter filter;
        filter.prepare (rate);

        // nextafter visits every float cutoff. Near 11025 and 12000 Hz floats are about 0.001 Hz
        // apart, so each rate checks roughly 6000 cutoffs.
        for (float hz = quarter - 3.0f; hz <= quarter + 3.0f; hz = std::nextafter (hz, 1.0e9f))
        {
            // Writing the target and the dirty flag directly skips the ramp, so this call computes
            // coefficients for exactly hz.
            filter.cutoff.target = hz;
            filter.coefficientsDirty = true;
            filter.process (in.data(), low.data(), high.data(), 16);

            ASSERT_LT (std::abs (filter.allpassCoefficient), 1.0f) << hz << " Hz at " << rate;
            ASSERT_TRUE (std::isfinite (low[15]) && std::isfinite (high[15])) << hz << " Hz at " << rate;
            // Within 0.5 Hz of the quarter rate the textbook form divides by nearly zero, so only
            // stability is checked there.
            if (std::abs (hz - quarter) > 0.5f)
            {
                ASSERT_NEAR (filter.allpassCoefficient, allpassCoefficientFor (hz, rate), 1.0e-3) << hz << " Hz at " << rate;
            }
        }
    }
}

TEST (ThreeBandSplit, LowRatesKeepCutoffsBelowNyquist)
{
    for (double rate : { 8000.0, 11025.0, 22050.0, 32000.0, 44100.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        ThreeBandSplitProcessor split;
        split.prepareToPlay (rate, 512);
        // Both crossovers at their top, 1300 and 14000 Hz. At 8, 11.025 and 22.05 kHz, 14 kHz lies
        // above Nyquist.
        split.parameterChanged ("lowmid_freq", 1.0f);
        split.parameterChanged ("midhigh_freq", 1.0f);
        settle (split);

        const auto bands = splitSignal (split, noise (8192, 2), 512);
        for (auto* filter : { &split.lowMidFilter, &split.midHighFilter, &split.lowAllpassFilter })
        {
            // The working frequency must stay below half the rate, even though the target keeps
            // the requested hertz.
            EXPECT_LT (filter->frequency, rate * 0.5);
            EXPECT_LT (std::abs (filter->allpassCoefficient), 1.0f);
        }
        // The requested cutoffs are kept for a later rate.
        EXPECT_NEAR (split.lowMidFilter.cutoff.getTargetValue(), 1300.0f, 0.01f);
        EXPECT_NEAR (split.midHighFilter.cutoff.getTargetValue(), 14000.0f, 0.1f);
        for (const auto& band : bands)
            for (float x : band)
                ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 8.0f);
    }

    // Where 14 kHz fits it is used unchanged.
    ThreeBandSplitProcessor split;
    split.parameterChanged ("midhigh_freq", 1.0f);
    settle (split);
    EXPECT_NEAR (split.midHighFilter.frequency, 14000.0f, 0.1f);
}

TEST (ThreeBandSplit, LongBlocksGrowTheBuffersAndMatchShortOnes)
{
    ThreeBandSplitProcessor whole, pieces;
    settle (whole);
    settle (pieces);

    const auto input = noise (3000, 4);
    // whole gets 1500-sample blocks with no preparation for that length. Its band buffers must
    // grow to fit, and its output must match 100-sample pieces exactly.
    const auto a = splitSignal (whole, input, 1500); // no preparation for 1500
    const auto b = splitSignal (pieces, input, 100);
    EXPECT_EQ (a, b);
    EXPECT_EQ (whole.lowBuffer.getNumSamples(), 1500);
    EXPECT_EQ (whole.highBuffer.getNumSamples(), 1500);

    ThreeBandSplitProcessor prepared;
    prepared.prepareToPlay (44100.0, 1024);
    EXPECT_EQ (prepared.midBuffer.getNumSamples(), 1024);
    // Buffers grow but do not shrink: 1024 stays after a call with 256, while blockSize records
    // the latest value.
    prepared.prepareToPlay (44100.0, 256);
    EXPECT_EQ (prepared.midBuffer.getNumSamples(), 1024);
    EXPECT_EQ (prepared.blockSize, 256);
}

// Another thread changes the crossovers while the audio thread runs: the last value always lands.
TEST (ThreeBandSplit, ChangesFromAnotherThreadArriveWhole)
{
    ThreeBandSplitProcessor split;
    std::atomic<bool> done { false };

    std::thread sender ([&] {
        for (int i = 0; i <= 2000; ++i)
            split.parameterChanged ("midhigh_freq", (float) i / 2000.0f);
        done = true;
    });

    juce::AudioBuffer<float> buffer (3, 32);
    juce::MidiBuffer midi;
    juce::Random random (1);
    while (! done)
    {
        fillNoise (buffer, random, 32);
        split.process (buffer, midi, 32);
        ASSERT_EQ (firstBadSample (buffer, 32), -1);
    }
    sender.join();

    // After the sender ends, settling applies its last value, 1.0, so the mid-high crossover ends
    // at 14000 Hz and lowAllpassFilter matches it.
    settle (split);
    EXPECT_NEAR (split.midHighFilter.frequency, 14000.0f, 0.1f);
    EXPECT_EQ (split.lowAllpassFilter.frequency, split.midHighFilter.frequency);
}
} // namespace

namespace
{
// Blocks of every awkward length, at the common rates, with crossover changes and inactive blocks
// in between: never a non-finite or subnormal sample, and no write past the buffers.
TEST (ThreeBandSplit, AnyBlockLengthRateAndValueStaysClean)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        ThreeBandSplitProcessor split;
        split.prepareToPlay (rate, 512);
        juce::Random random (17);
        juce::MidiBuffer midi;

        // Lengths of 0 and 1, around and beyond the prepared 512, and 4096. std::max keeps the
        // buffer at least one sample long when n is 0.
        for (int n : { 0, 1, 63, 512, 513, 4096, 7, 2048 })
        {
            juce::AudioBuffer<float> buffer (3, std::max (n, 1));
            for (int block = 0; block < 6; ++block)
            {
                split.parameterChanged ("lowmid_freq", random.nextFloat());
                split.parameterChanged ("midhigh_freq", random.nextFloat());
                // Block 3 of each length is inactive. Even blocks get noise and odd ones stay
                // silent, so the states also decay over silent blocks.
                split.inputActive = block != 3;
                buffer.clear();
                if (block % 2 == 0)
                    fillNoise (buffer, random, n);
                split.process (buffer, midi, n);
                ASSERT_EQ (firstBadSample (buffer, n), -1) << rate << " Hz, " << n << " samples, block " << block;
            }
        }
    }
}
} // namespace

namespace
{
// The engine splits left and right in one pass: every band of both channels comes out bit for bit
// as each channel's processor gives it alone, through glides, a rate change, silent blocks, blocks
// where only one channel is active, and blocks of any length.
TEST (ThreeBandSplit, APairSplitsEachChannelBitForBitAsItAlone)
{
    ThreeBandSplitProcessor pairLeft, pairRight, aloneLeft, aloneRight;
    auto all = { &pairLeft, &pairRight, &aloneLeft, &aloneRight };
    for (auto* split : all)
        split->prepareToPlay (48000.0, 512);

    juce::Random random (29);
    juce::MidiBuffer midi;
    // Nine lengths in turn, including 0 and values past the prepared 512.
    const int lengths[] = { 512, 1, 7, 64, 700, 0, 513, 4096, 33 };

    for (int block = 0; block < 60; ++block)
    {
        const int n = lengths[block % 9];
        // Every fifth block sends a value of ((block × 37) mod 100) / 100 to all four processors.
        // For example, block 1 sends midhigh 0.37 and block 6 sends lowmid 0.22.
        if (block % 5 == 1)
            for (auto* split : all)
                split->parameterChanged (block % 2 == 0 ? "lowmid_freq" : "midhigh_freq", (float) ((block * 37) % 100) / 100.0f);
        // Halfway through, all four switch to 96 kHz.
        if (block == 30)
            for (auto* split : all)
                split->prepareToPlay (96000.0, 512);

        // Both channels are inactive at blocks 4, 15, 26, 37, 48 and 59. Left is also off at 6,
        // 19, 32, 45 and 58, and right at 8, 25 and 42.
        const bool leftActive = block % 11 != 4 && block % 13 != 6;
        const bool rightActive = block % 11 != 4 && block % 17 != 8;
        pairLeft.inputActive = aloneLeft.inputActive = leftActive;
        pairRight.inputActive = aloneRight.inputActive = rightActive;

        juce::AudioBuffer<float> left (3, std::max (n, 1)), right (3, std::max (n, 1));
        left.clear();
        right.clear();
        fillNoise (left, random, n);
        fillNoise (right, random, n);
        // Copied before processing, because both paths work in place.
        juce::AudioBuffer<float> expectLeft (left), expectRight (right);

        ThreeBandSplitProcessor::processPair (pairLeft, pairRight, left, right, midi, n);
        aloneLeft.process (expectLeft, midi, n);
        aloneRight.process (expectRight, midi, n);

        for (int ch = 0; ch < 3; ++ch)
        {
            ASSERT_EQ (std::memcmp (left.getReadPointer (ch), expectLeft.getReadPointer (ch), sizeof (float) * (size_t) n), 0)
                << "left band " << ch << ", block " << block;
            ASSERT_EQ (std::memcmp (right.getReadPointer (ch), expectRight.getReadPointer (ch), sizeof (float) * (size_t) n), 0)
                << "right band " << ch << ", block " << block;
        }
    }

    // The filter states and working frequencies must also match, so processPair updates each
    // processor's own filters and not just the output.
    for (auto [pair, alone] : { std::pair (&pairLeft, &aloneLeft), std::pair (&pairRight, &aloneRight) })
        for (auto [a, b] : { std::pair (&pair->lowMidFilter, &alone->lowMidFilter), std::pair (&pair->midHighFilter, &alone->midHighFilter),
                             std::pair (&pair->lowAllpassFilter, &alone->lowAllpassFilter) })
        {
            EXPECT_EQ (std::memcmp (a->state, b->state, sizeof a->state), 0);
            EXPECT_EQ (a->frequency, b->frequency);
        }
}
} // namespace
