/*
 * Tests for Ku3BandEqProcessor, driven the way an audio thread would drive it. parameterChanged
 * takes a normalized value by parameter ID, and the next process call applies it to one of three
 * PeakingBand members, whose centre frequencies then glide over a fixed number of calls.
 * processSilence advances those glides on cleared buffers, and sineGainDb measures the
 * steady-state gain of a sine. The tests check that centre gain passes input through bit for bit,
 * the band lifts and cuts in decibels, and the glide length across rates and block sizes. They
 * also cover the ID ranges, foreign IDs, changes sent from a second thread, and a rate too low for
 * any glide step.
 */
#include "EffectHarness.h"
#include "Ku3BandEqProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
// Runs the given number of process calls on stereo silence. A blockSize of 0 is allowed (the
// buffer still holds one sample) and is used to advance ramps and apply pending values without
// processing any audio.
void processSilence (Ku3BandEqProcessor& eq, int calls, int blockSize = 64)
{
    juce::AudioBuffer<float> buffer (2, juce::jmax (1, blockSize));
    juce::MidiBuffer midi;
    for (int c = 0; c < calls; ++c)
    {
        // Needed because process works in place, so the previous call's output would otherwise
        // become the next call's input.
        buffer.clear();
        eq.process (buffer, midi, blockSize);
    }
}

// Feeds a 0.25-amplitude sine in 256-sample blocks for 0.6 s and returns 10·log10 of output energy
// over input energy. Only blocks starting at or after 0.3 s are counted, which leaves out the
// filter's transient. At 44.1 kHz, length is 26460, so 104 blocks run, and the sums start with the
// block at 13312, the first block start past 13230.
double sineGainDb (Ku3BandEqProcessor& eq, double rate, double hz)
{
    constexpr int blockSize = 256;
    const int length = (int) (rate * 0.6);
    const int settle = (int) (rate * 0.3);
    double in = 0.0, out = 0.0;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float x = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (start + i) / rate);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
            // Input energy uses the same start test as the output, so both sums cover exactly the
            // same samples.
            if (start >= settle)
                in += (double) x * x;
        }
        eq.process (buffer, midi, blockSize);
        if (start >= settle)
            for (int i = 0; i < blockSize; ++i)
                out += (double) buffer.getSample (1, i) * buffer.getSample (1, i);
    }

    return 10.0 * std::log10 (out / in);
}

// Gain 0.5 is the middle of each gain range, and output must equal input exactly rather than to
// within rounding.
TEST (ThreeBandEq, EveryGainAtTheCentreReturnsTheInputBitForBit)
{
    Ku3BandEqProcessor eq;
    for (const char* id : { "mastereq_lowgain", "mastereq_midgain", "mastereq_highgain" })
        eq.parameterChanged (id, 0.5f);

    juce::Random random (17);
    juce::MidiBuffer midi;

    // Through the construction glide, a frequency glide and steady state alike.
    for (int block = 0; block < 60; ++block)
    {
        // A mid-frequency glide starting partway through shows that moving the centre at unity
        // gain still leaves every sample untouched.
        if (block == 25)
            eq.parameterChanged ("mastereq_midfreq", 0.9f);

        juce::AudioBuffer<float> buffer (2, 300);
        fillNoise (buffer, random, 300);
        // Copied before process, because process overwrites buffer in place.
        const juce::AudioBuffer<float> input (buffer);
        eq.process (buffer, midi, 300);

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (0, std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * 300)) << block;
    }
}

TEST (ThreeBandEq, BandGainsLiftAndCutTheirCentreFrequencies)
{
    struct Row
    {
        const char* id;
        float value;
        double hz;
        double expectedDb;
        double tolerance;
    };

    // Values 1.0, 0.0 and 0.75 give +12, −12 and +6 dB, which is consistent with a linear map of
    // the value onto ±12 dB.
    const Row rows[] = {
        { "mastereq_lowgain", 1.0f, 100.0, 12.0, 0.1 },
        { "mastereq_lowgain", 0.0f, 100.0, -12.0, 0.1 },
        { "mastereq_lowgain", 0.75f, 100.0, 6.0, 0.1 },
        { "mastereq_midgain", 1.0f, 1000.0, 12.0, 0.1 },
        // The tangent series bends the 10 kHz centre slightly at 44.1 kHz.
        { "mastereq_highgain", 0.0f, 10000.0, -12.0, 0.3 },
        // Two decades away from the low band's centre the lift is almost gone.
        { "mastereq_lowgain", 1.0f, 10000.0, 0.0, 0.1 },
    };

    for (const auto& row : rows)
    {
        // A fresh processor for each row, so no earlier row's settings or filter state carry over.
        Ku3BandEqProcessor eq;
        eq.prepareToPlay (44100.0, 256);
        eq.parameterChanged (row.id, row.value);
        // At 44.1 kHz the glide is 17 steps, so after 17 calls the band sits at its centre before
        // measuring starts.
        processSilence (eq, 17); // the construction glide from 4000 Hz
        EXPECT_NEAR (sineGainDb (eq, 44100.0, row.hz), row.expectedDb, row.tolerance) << row.id << " " << row.value << " at " << row.hz << " Hz";
    }
}

TEST (ThreeBandEq, FrequencyGlideTakesTheRampLengthInProcessCallsWhateverTheBlockLength)
{
    struct Row
    {
        double rate;
        int blockSize;
        int steps;
    };

    // steps matches floor(rate × 0.0004): 44100 × 0.0004 = 17.64 gives 17, and 48000 × 0.0004 =
    // 19.2 gives 19. Block sizes of 1, 1000 and even 0 each advance the ramp one step per call.
    for (const auto& row : { Row { 44100.0, 1, 17 }, Row { 44100.0, 1000, 17 }, Row { 48000.0, 0, 19 }, Row { 48000.0, 64, 19 } })
    {
        Ku3BandEqProcessor eq;
        eq.prepareToPlay (row.rate, 512);
        EXPECT_EQ (eq.lowBand.sampleRate, (float) row.rate);
        EXPECT_EQ (eq.lowBand.frequencyRamp.getStepsToTarget(), row.steps);

        eq.parameterChanged ("mastereq_lowfreq", 1.0f); // 400 Hz
        // After steps − 1 calls the ramp must still be moving, and the very next call must end it
        // exactly on 400 Hz.
        processSilence (eq, row.steps - 1, row.blockSize);
        EXPECT_TRUE (eq.lowBand.frequencyRamp.isSmoothing()) << row.rate << " / " << row.blockSize;
        processSilence (eq, 1, row.blockSize);
        EXPECT_FALSE (eq.lowBand.frequencyRamp.isSmoothing()) << row.rate << " / " << row.blockSize;
        EXPECT_NEAR (eq.lowBand.frequencyRamp.getCurrentValue(), 400.0f, 0.01f);
    }

    // Construction starts every band on a 17-step glide from 4000 Hz to its own centre.
    Ku3BandEqProcessor eq;
    EXPECT_EQ (eq.midBand.frequencyRamp.getTargetValue(), 1000.0f);
    // No prepareToPlay is called, yet the construction glide still ends on exactly the 17th call.
    processSilence (eq, 16);
    EXPECT_TRUE (eq.highBand.frequencyRamp.isSmoothing());
    processSilence (eq, 1);
    EXPECT_FALSE (eq.highBand.frequencyRamp.isSmoothing());
}

TEST (ThreeBandEq, IdsMapToTheirRangesAndReachTheBandsOnlyAtTheNextProcess)
{
    struct Row
    {
        const char* id;
        float value;
        PeakingBand Ku3BandEqProcessor::*band;
        float expectedHz;
    };

    // Normalized 0 and 1 give the ends of each range: 30–400 Hz for low, 200–5000 Hz for mid, and
    // 2500–18000 Hz for high.
    const Row rows[] = {
        { "mastereq_lowfreq", 0.0f, &Ku3BandEqProcessor::lowBand, 30.0f },
        { "mastereq_lowfreq", 1.0f, &Ku3BandEqProcessor::lowBand, 400.0f },
        { "mastereq_midfreq", 0.0f, &Ku3BandEqProcessor::midBand, 200.0f },
        { "mastereq_midfreq", 1.0f, &Ku3BandEqProcessor::midBand, 5000.0f },
        { "mastereq_highfreq", 0.0f, &Ku3BandEqProcessor::highBand, 2500.0f },
        { "mastereq_highfreq", 1.0f, &Ku3BandEqProcessor::highBand, 18000.0f },
    };

    for (const auto& row : rows)
    {
        Ku3BandEqProcessor eq;
        // Twenty calls finish the construction glide, so the target is stable before the change.
        processSilence (eq, 20);
        auto& band = eq.*(row.band);
        const float before = band.frequencyRamp.getTargetValue();

        eq.parameterChanged (row.id, row.value);
        // The target must not move inside parameterChanged. Only the following zero-sample process
        // call may apply it.
        EXPECT_EQ (band.frequencyRamp.getTargetValue(), before) << row.id;
        processSilence (eq, 1, 0);
        EXPECT_NEAR (band.frequencyRamp.getTargetValue(), row.expectedHz, row.expectedHz * 1.0e-5f) << row.id << " " << row.value;
    }

    // A gain change with no glide pending recomputes the coefficients once, at the next call.
    Ku3BandEqProcessor eq;
    processSilence (eq, 20);
    eq.parameterChanged ("mastereq_midgain", 1.0f);
    // Both gainExponent and m1 still read 0 after parameterChanged, which shows that the band
    // itself is untouched until process runs.
    EXPECT_EQ (eq.midBand.gainExponent, 0.0f);
    EXPECT_EQ (eq.midBand.m1, 0.0f);
    processSilence (eq, 1, 0);
    EXPECT_FLOAT_EQ (eq.midBand.gainExponent, 0.3f);
    EXPECT_GT (eq.midBand.m1, 0.0f);
    EXPECT_FALSE (eq.midBand.coefficientsDirty);
}

TEST (ThreeBandEq, ForeignIdsChangeNothing)
{
    Ku3BandEqProcessor reference, disturbed;
    // Near misses: another processor's ID, a truncated name, different case, an extra suffix and
    // an empty string. None of them may alter the output.
    for (const char* id : { "lowband_input", "mastereq_lowgai", "MASTEREQ_LOWGAIN", "mastereq_lowgain2", "" })
        disturbed.parameterChanged (id, 0.9f);

    juce::Random random (5);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> a (2, 128), b (2, 128);
    for (int block = 0; block < 30; ++block)
    {
        // Both processors get the same real change, so the comparison runs with a non-flat
        // response where any stray change would show.
        if (block == 0)
        {
            reference.parameterChanged ("mastereq_midgain", 0.8f);
            disturbed.parameterChanged ("mastereq_midgain", 0.8f);
        }
        fillNoise (a, random, 128);
        b.makeCopyOf (a);
        reference.process (a, midi, 128);
        disturbed.process (b, midi, 128);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (0, std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * 128)) << block;
    }
}

TEST (ThreeBandEq, ChangesFromAnotherThreadArriveWhileAudioRuns)
{
    Ku3BandEqProcessor eq;
    eq.prepareToPlay (48000.0, 256);

    std::atomic<bool> done { false };
    // Sweeps low gain from 0 to 1 and high frequency from 1 to 0 in 2001 steps, while this thread
    // keeps processing and checks every block.
    std::thread sender ([&] {
        for (int i = 0; i <= 2000; ++i)
        {
            const float v = (float) i / 2000.0f;
            eq.parameterChanged ("mastereq_lowgain", v);
            eq.parameterChanged ("mastereq_highfreq", 1.0f - v);
        }
        done = true;
    });

    juce::Random random (1);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 256);
    while (! done)
    {
        fillNoise (buffer, random, 256);
        eq.process (buffer, midi, 256);
        ASSERT_EQ (firstBadSample (buffer, 256), -1);
    }
    sender.join();

    // One call after join picks up the last values sent: gain 1.0 gives an exponent of 0.3, and
    // frequency 0 gives 2500 Hz.
    processSilence (eq, 1);
    EXPECT_FLOAT_EQ (eq.lowBand.gainExponent, 0.3f);
    EXPECT_NEAR (eq.highBand.frequencyRamp.getTargetValue(), 2500.0f, 0.01f);
}

TEST (ThreeBandEq, BelowTheRampRateAFrequencyChangeStillReachesTheCoefficients)
{
    Ku3BandEqProcessor eq;
    eq.prepareToPlay (2000.0, 64); // floor (2000 x 0.0004) = 0 steps
    eq.parameterChanged ("mastereq_lowgain", 1.0f);
    // This call applies the lift and records a1 at the old low frequency.
    processSilence (eq, 1);
    const float a1Before = eq.lowBand.a1;

    eq.parameterChanged ("mastereq_lowfreq", 1.0f);
    // With zero ramp steps the frequency arrives at once. The coefficients must still be
    // recomputed, so a1 changes and the dirty flag clears.
    processSilence (eq, 1);
    EXPECT_EQ (eq.lowBand.frequencyRamp.getCurrentValue(), eq.lowBand.frequencyRamp.getTargetValue());
    EXPECT_NE (eq.lowBand.a1, a1Before);
    EXPECT_FALSE (eq.lowBand.coefficientsDirty);
}
} // namespace
