/*
 * Unit tests for three small modulation pieces: the LFO phase clock, the per-block wet-level ramp
 * with its gain-knob law, and the dry/wet mixer. Each test drives one object directly and reads
 * its public fields (lfoIncrement, lfoPhase, previousWetLevel, dryMix, wetMix) to check the
 * arithmetic. Where equality is asserted, the inputs are chosen so that the float results are
 * exact.
 */
#include "KuEqualPowerMix.h"
#include "KuLfoClock.h"
#include "KuDspMath.h"
#include "KuWetLevelRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
TEST (LfoClock, StereoRightPhaseIsHalfAPeriodAfterTheLeft)
{
    KuLfoClock lfo;
    lfo.initialise (1000.0f, 0.5f, 50.0f);
    // Rate value 1 gives the top of the 0.5 to 50 Hz range set just above, so the increment is 50
    // / 1000 = 0.05 per sample.
    lfo.setRateValue (1.0f); // 50 Hz at 1 kHz: one period every 20 samples

    // 37-sample blocks don't divide the 20-sample period, so the five blocks cross period
    // boundaries at different offsets and test that the phase carries over from one call to the
    // next.
    for (int block = 0; block < 5; ++block)
    {
        lfo.run (37, true);
        const float* left = lfo.leftPhases();
        const float* right = lfo.rightPhases (true);
        for (int i = 0; i < 37; ++i)
        {
            ASSERT_GT (left[i], 0.0f);
            ASSERT_LE (left[i], 1.0f);
            // The right phase is the left phase plus half a period, wrapped only when above 1,
            // matching the left channel's (0, 1] range: left 0.7 gives right 0.2, and left 0.5
            // gives exactly 1.
            float expected = left[i] + 0.5f;
            if (expected > 1.0f)
                expected -= 1.0f;
            ASSERT_EQ (right[i], expected) << "block " << block << ", sample " << i;
        }
    }

    // With stereo off, the right channel hands back the very same pointer as the left.
    EXPECT_EQ (lfo.rightPhases (false), lfo.leftPhases()) << "mono: both channels read the left phases";
}

TEST (LfoClock, PhaseRunsOnAcrossBlocksAndWrapsOnlyAboveOne)
{
    KuLfoClock lfo;
    lfo.initialise (8.0f, 1.0f, 1.0f); // 1 Hz at 8 Hz: exact binary steps of 0.125
    // 0.125 is exact in binary, so the accumulated phases below can be compared with ==.
    EXPECT_EQ (lfo.lfoIncrement, 0.125f);

    std::vector<float> seen;
    // The block sizes include an empty block, which must neither advance nor reset the phase;
    // there are ten samples in total.
    for (int n : { 3, 0, 1, 6 })
    {
        lfo.run (n, false);
        seen.insert (seen.end(), lfo.leftPhases(), lfo.leftPhases() + n);
    }
    // The first output is already one increment on (0.125, not 0), the eighth is exactly 1.0, and
    // only the ninth wraps, to 0.125.
    const std::vector<float> expected { 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 0.125f, 0.25f };
    EXPECT_EQ (seen, expected) << "a phase of exactly 1 is kept, not wrapped to 0";
}

TEST (LfoClock, RateIsExponentialOverTheRangeAndANewSampleRateRestartsThePhase)
{
    KuLfoClock lfo;
    lfo.initialise (44100.0f, 0.1f, 12.0f);
    struct Row { float v, hz; };
    // Expected rates follow 0.1 x 120^v: v = 0.5 gives 0.1 x 10.954 = 1.0954 Hz, and v = 0.3 gives
    // 0.1 x 4.205 = 0.4205 Hz.
    for (const auto& row : { Row { 0.0f, 0.1f }, Row { 0.3f, 0.42048874f }, Row { 0.5f, 1.0954451f }, Row { 1.0f, 12.0f } })
    {
        lfo.setRateValue (row.v);
        // Comparing the ratio to 1 makes the tolerance relative, so it holds equally at 0.1 Hz and
        // 12 Hz.
        EXPECT_NEAR (lfo.lfoIncrement * 44100.0f / row.hz, 1.0f, 2e-6f) << "v = " << row.v;
    }

    lfo.run (100, false);
    // A new sample rate zeroes the phase and recomputes the increment from the rate value set last
    // (1.0, so 12 Hz).
    lfo.setSampleRate (96000.0f);
    EXPECT_EQ (lfo.lfoPhase, 0.0f);
    EXPECT_NEAR (lfo.lfoIncrement * 96000.0f, 12.0f, 1e-4f);
}

TEST (WetLevelRamp, GlidesAcrossTheBlockFromTheLastLevel)
{
    KuWetLevelRamp ramp;
    // Sets the starting level directly instead of running a block to reach it.
    ramp.previousWetLevel = 1.0f;

    std::vector<float> wet (4, 1.0f);
    // Gliding from 1 to 0 over 4 samples, sample i is multiplied by 1 - i/4, giving 1, 0.75, 0.5,
    // 0.25; the end level is stored for the next block.
    ramp.apply (wet.data(), 4, 0.0f);
    EXPECT_EQ (wet, (std::vector<float> { 1.0f, 0.75f, 0.5f, 0.25f }));
    EXPECT_EQ (ramp.previousWetLevel, 0.0f);

    wet.assign (4, 1.0f);
    ramp.apply (wet.data(), 4, 0.0f);
    EXPECT_EQ (wet, std::vector<float> (4, 0.0f)) << "a held level of 0 clears";

    wet.assign (4, 2.0f);
    // A zero-length block writes nothing but still stores 0.5 as the level, so the next block
    // holds 0.5 throughout: 2 x 0.5 = 1.
    ramp.apply (wet.data(), 0, 0.5f); // an empty block still moves the level on
    ramp.apply (wet.data(), 4, 0.5f);
    EXPECT_EQ (wet, std::vector<float> (4, 1.0f));
}

// Both wet-stage headers are included above: the knob law has one definition, shared by every
// effect with a gain knob (two inline bodies would leave the linker to pick one of them).
TEST (WetLevelRamp, GainKnobSpansZeroToTwelveDecibels)
{
    // The law is 10^(12 v / 20): knob 0 is unity, 0.5 is +6 dB (about 1.995) and 1 is +12 dB
    // (about 3.981).
    EXPECT_EQ (wetGainFromKnob (0.0f), 1.0f);
    EXPECT_NEAR (wetGainFromKnob (0.5f), 1.9952623f, 1e-6f);
    EXPECT_NEAR (wetGainFromKnob (1.0f), 3.9810717f, 1e-6f);

    for (int i = 0; i <= 1000; ++i)
    {
        const float v = (float) i / 1000.0f;
        // Exact equality with pow, evaluated in double and rounded once to float, ties
        // wetGainFromKnob to that one formula at every step of 0.001.
        ASSERT_EQ (wetGainFromKnob (v), (float) std::pow (10.0, 12.0 * (double) v * 0.05)) << "v = " << v;
    }
}

TEST (EqualPowerMix, EndsOfTheLawAndOneDryStepPerBlock)
{
    KuEqualPowerMix mix;
    // A ramp time of 0 makes setMix move the dry gain at once.
    mix.dryMix.reset (44100.0, 0.0);
    mix.setMix (0.0f);
    EXPECT_EQ (mix.dryMix.getTargetValue(), 1.0f);
    // Mix 0 leaves the wet gain tiny but not exactly 0.
    EXPECT_NEAR (mix.wetMix, 8.13e-20f, 1e-21f);

    mix.setMix (0.5f);
    EXPECT_EQ (mix.dryMix.getTargetValue(), 0.75f);
    EXPECT_EQ (mix.wetMix, 0.75f);

    KuEqualPowerMix ramped;
    // At 10 Hz a 0.4 s ramp is 4 steps. The dry gain therefore moves from 0 towards 1 by one step
    // per block, and this block uses 0.25 on every sample.
    ramped.dryMix.reset (10.0, 0.4); // 4 steps
    ramped.setMix (0.0f);            // dry 0 -> 1
    std::vector<float> x (3, 1.0f), wet (3, 0.5f);
    // mixInto adds the wet samples as given, so each output is 1 x 0.25 + 0.5 = 0.75.
    ramped.mixInto (x.data(), wet.data(), 3);
    EXPECT_EQ (x, std::vector<float> (3, 0.75f)) << "dry 0.25 for the whole block, plus the wet";
}

TEST (EqualPowerMix, TinyResultsLeaveAsZeroNotSubnormal)
{
    KuEqualPowerMix mix;
    mix.dryMix.reset (44100.0, 0.0);
    mix.setMix (1.0f); // dry about 8.1e-20
    std::vector<float> x { 1.0e-20f, 0.5f, -1.0e-22f }, wet { 0.0f, 0.0f, 1.0e-25f };
    // x[0]: 1e-20 times a dry gain near 8e-20 is far below the normal float range and comes out as
    // 0. x[1] stays normal at about 4.07e-20. For x[2] the dry product also goes to 0, leaving
    // only the wet 1e-25.
    mix.mixInto (x.data(), wet.data(), 3);
    EXPECT_EQ (x[0], 0.0f);
    EXPECT_NEAR (x[1], 4.07e-20f, 1e-21f);
    EXPECT_EQ (x[2], 1.0e-25f);
}
} // namespace
