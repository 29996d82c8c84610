/*
 * Tests for the one-pole high-pass/low-pass effect with gain and output-level knobs. Levels are
 * measured by passing sines through it and comparing output power with input power. The effect is
 * also registered as a case for the shared effect harness. Each test builds a fresh filter
 * prepared at a given rate and checks the default pass band, cutoffs that keep their frequency in
 * hertz when the sample rate changes, the gain and level knobs in decibels, and that reset leaves
 * the output bit-identical.
 */
#include "EffectHarness.h"
#include "OnePoleFilterProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The call runs while this file's namespace-scope objects are initialised.
const bool registered = registerEffectCase ({ "HighLowPass", [] { return std::make_unique<OnePoleFilterProcessor>(); },
                                              { 4, 5, 6, 7, 8 } });

// Gain in dB of a stereo sine at hz through the filter, measured after 0.2 s of settling.
double sineGainDb (OnePoleFilterProcessor& filter, double rate, double hz, int blockSize = 256)
{
    // Half a second of sine is run, and the first 0.2 s is left out of both sums so that filter
    // state and ramps have settled first; at 44.1 kHz that is 22050 and 8820 samples.
    const int length = (int) (rate * 0.5);
    const int settle = (int) (rate * 0.2);
    double in = 0.0, out = 0.0;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, blockSize);

    // Only whole blocks are processed, so the run can end up to one block past length. A block
    // counts only if it starts at or after the settle point.
    for (int start = 0; start < length; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The phase comes from the absolute sample index, which keeps the sine continuous
            // across block boundaries.
            const float x = (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (start + i) / rate);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
            if (start >= settle)
                in += (double) x * x;
        }
        filter.process (buffer, midi, blockSize);
        if (start >= settle)
            for (int i = 0; i < blockSize; ++i)
                out += 0.5 * ((double) buffer.getSample (0, i) * buffer.getSample (0, i)
                              + (double) buffer.getSample (1, i) * buffer.getSample (1, i));
    }

    // The sums are of squares, so 10 log10 of their ratio gives the gain in decibels.
    return 10.0 * std::log10 (out / in);
}

std::unique_ptr<OnePoleFilterProcessor> makeFilter (double rate)
{
    auto filter = std::make_unique<OnePoleFilterProcessor>();
    // No knob is set here, so each test starts from the filter's own defaults.
    filter->prepareToPlay (rate, 256);
    return filter;
}

TEST (HighLowPass, DefaultsPassAudioAfterTheFadeIn)
{
    auto filter = makeFilter (44100.0);

    // The gain and the level both ramp up from 0 over 17 blocks.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::Random random (2);
    juce::MidiBuffer midi;
    fillNoise (buffer, random, 256);
    const float inputPeak = buffer.getMagnitude (0, 256);
    filter->process (buffer, midi, 256);
    // The first block is still near silence because of the fade-in: its peak is under 1% of the
    // input peak.
    EXPECT_LT (buffer.getMagnitude (0, 256), inputPeak * 0.01f);

    // Within a fifth of a decibel from 100 Hz (the 20 Hz high-pass) to 5 kHz (the 18 kHz low-pass).
    for (double hz : { 100.0, 1000.0, 5000.0 })
        EXPECT_NEAR (sineGainDb (*filter, 44100.0, hz), 0.0, 0.2) << hz;
}

TEST (HighLowPass, CutoffsInHertzSurviveAMoveTo48kHz)
{
    struct Row
    {
        const char* name;
        int index;
        float knob;
        double cutoffHz;
    };

    // Knobs chosen to put the cutoffs at 500 Hz and 2000 Hz: 20 x 250^v = 500 needs v = ln 25 / ln
    // 250, and 100 x 180^(1 - v) = 2000 needs 1 - v = ln 20 / ln 180.
    const Row rows[] = {
        { "high-pass", 0, (float) (std::log (25.0) / std::log (250.0)), 500.0 },       // 20 x 250^v
        { "low-pass", 1, (float) (1.0 - std::log (20.0) / std::log (180.0)), 2000.0 }, // 100 x 180^(1 - v)
    };

    for (const auto& row : rows)
    {
        auto filter = makeFilter (44100.0);
        filter->setParameter (row.index, row.knob);
        // -3.01 dB is half power, which is a first-order filter's gain at its cutoff.
        EXPECT_NEAR (sineGainDb (*filter, 44100.0, row.cutoffHz), -3.01, 0.05) << row.name << " at 44.1 kHz";

        // Preparing again at a new rate must recompute the coefficients so that the cutoff stays
        // at the same frequency in hertz.
        filter->prepareToPlay (48000.0, 256);
        EXPECT_NEAR (sineGainDb (*filter, 48000.0, row.cutoffHz), -3.01, 0.05) << row.name << " at 48 kHz";
        // Two octaves into the pass band a first-order slope is down by 10 log10 (17 / 16) dB.
        const double passBandHz = row.index == 0 ? row.cutoffHz * 4.0 : row.cutoffHz / 4.0;
        EXPECT_NEAR (sineGainDb (*filter, 48000.0, passBandHz), -0.263, 0.05) << row.name;
    }

    // A rate change in the middle of a glide ends it, and the filters, at its target.
    auto filter = makeFilter (44100.0);
    filter->setParameter (0, rows[0].knob);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    // One silent block starts the glide towards the new high-pass knob setting before the rate
    // changes.
    filter->process (buffer, midi, 256);
    filter->prepareToPlay (96000.0, 256);
    // Measured straight after the rate change: any glide still running would move the -3 dB point
    // away from 500 Hz.
    EXPECT_NEAR (sineGainDb (*filter, 96000.0, 500.0), -3.01, 0.05);
}

TEST (HighLowPass, GainAndOutputLevel)
{
    struct Row
    {
        int index;
        float knob;
        double expectedDb;
    };

    // Gain knob 2 is linear in decibels over 0 to 12 dB, so 0.5 gives 6 dB. Level knob 3 is an
    // amplitude factor, so 0.5 gives 20 log10 0.5 = -6.0206 dB and 0.25 gives -12.0412 dB.
    const Row rows[] = {
        { 2, 1.0f, 12.0 },
        { 2, 0.5f, 6.0 },
        { 3, 0.5f, -6.0206 },
        { 3, 0.25f, -12.0412 },
    };

    for (const auto& row : rows)
    {
        auto filter = makeFilter (48000.0);
        filter->setParameter (row.index, row.knob);
        // 1 kHz lies well inside the default pass band, so only the knob under test changes the
        // level.
        EXPECT_NEAR (sineGainDb (*filter, 48000.0, 1000.0), row.expectedDb, 0.05) << row.index << " " << row.knob;
    }

    // Level 0 silences both channels exactly.
    auto filter = makeFilter (48000.0);
    filter->setParameter (3, 0.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::Random random (1);
    juce::MidiBuffer midi;
    // 25 blocks are more than the 17-block level ramp needs, so the last block is fully at level
    // 0.
    for (int block = 0; block < 25; ++block)
    {
        fillNoise (buffer, random, 256);
        filter->process (buffer, midi, 256);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f);
}

TEST (HighLowPass, TheSlotsResetLeavesEverythingAsItWas)
{
    auto reference = makeFilter (44100.0);
    auto resetOne = makeFilter (44100.0);
    for (auto* f : { reference.get(), resetOne.get() })
    {
        f->setParameter (0, 0.3f);
        f->setParameter (1, 0.6f);
        f->setParameter (2, 0.4f);
        f->setParameter (3, 0.7f);
    }

    juce::Random random (12);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> a (2, 200), b (2, 200);

    // One of two identical filters is reset at blocks 3, 10, 17 and 24. Its output must stay
    // bit-identical to that of the filter that is never reset, so this reset changes nothing the
    // output depends on.
    for (int block = 0; block < 30; ++block)
    {
        fillNoise (a, random, 200);
        // b starts each block as an exact copy of a's input.
        b.makeCopyOf (a);
        if (block % 7 == 3)
            resetOne->reset();
        reference->process (a, midi, 200);
        resetOne->process (b, midi, 200);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 200; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << block;
    }
}
} // namespace
