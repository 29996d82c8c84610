#include "KuDelayRing.h"
#include "KuDelayTime.h"
#include "KuDspMath.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "LfoWavetable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (FastSqrt, MatchesItsBitArithmeticNotTheTrueRoot)
{
    struct Row { float x, expected; };
    for (const auto& row : { Row { 0.25f, 0.5f }, Row { 1.0f, 1.0f }, Row { 4.0f, 2.0f },
                             Row { 0.5f, 0.75f }, Row { 0.75f, 0.875f } })
        EXPECT_EQ (fastSqrt (row.x), row.expected) << "x = " << row.x;

    EXPECT_NEAR (fastSqrt (0.0f), 8.131516e-20f, 1e-25f);
    EXPECT_GT (fastSqrt (0.0f), 0.0f);
}

TEST (KnobCurves, Exp20AndTanApproxAtTheirAnchors)
{
    EXPECT_FLOAT_EQ (exp20 (0.0f), 0.0f);
    EXPECT_NEAR (exp20 (1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR (exp20 (0.5f), 0.182744f, 1e-6f);

    // The series, not the true tangent: at 1 rad it gives 1.466666 instead of 1.557.
    EXPECT_NEAR (tanApprox (1.0f), 1.0f + 0.33333299f + 0.133333f, 1e-6f);
    EXPECT_EQ (tanApprox (0.0f), 0.0f);
}

TEST (DelayTimes, SyncedTableWithBothSidesOfEachStepAndTheClamps)
{
    struct Row { float v, bpm, seconds; };
    const Row rows[] = {
        { 0.0f, 120.0f, 7.5f / 120.0f },            // k = 13
        { 0.05f, 120.0f, 9.96f / 120.0f },          // k = 12, triplet value kept short
        { 1.0f / 12.0f, 120.0f, 9.96f / 120.0f },    // still 12 at 1/12
        { 1.0f / 12.0f + 1e-4f, 120.0f, 11.25f / 120.0f }, // just above 1/12: k = 11
        { 0.5f, 120.0f, 30.0f / 120.0f },            // k = 7
        { 11.0f / 12.0f + 1e-4f, 120.0f, 1.0f },       // k = 1 above 11/12
        { 1.0f, 120.0f, 1.0f },
        { 1.0f, 20.0f, 4.0f },                       // 6 s lowered to 4 s
        { 0.0f, 300.0f, 0.03f },                     // 0.025 s raised to 0.03 s
        { 1.5f, 120.0f, 0.03f },                     // k outside the table gives 0, raised
    };

    for (const auto& row : rows)
        EXPECT_NEAR (syncedDelayTime (row.v, row.bpm), row.seconds, 1e-6f) << "v = " << row.v << ", bpm = " << row.bpm;
}

TEST (DelayTimes, FreeCurveEnds)
{
    EXPECT_NEAR (freeDelayTime (0.0f), 0.03f, 1e-5f);
    EXPECT_NEAR (freeDelayTime (0.5f), 0.1732f, 1e-4f);
    EXPECT_NEAR (freeDelayTime (1.0f), 1.0f, 1e-6f);
}

TEST (SmoothedValue, RampsLinearlyAndKeepsAddingItsStep)
{
    KuSmoothedValue ramp;
    ramp.reset (44100.0, 0.0004); // 17 steps
    EXPECT_EQ (ramp.getStepsToTarget(), 17);
    EXPECT_EQ (ramp.getNextValue(), 0.0f);

    ramp.setValue (1.7f);
    float last = 0.0f;
    for (int i = 0; i < 17; ++i)
    {
        last = ramp.getNextValue();
        EXPECT_NEAR (last, 0.1f * (float) (i + 1), 1e-5f);
    }
    EXPECT_FALSE (ramp.isSmoothing());
    // The final value is the accumulated one, not snapped onto the target.
    EXPECT_EQ (ramp.getCurrentValue(), last);
    EXPECT_EQ (ramp.getNextValue(), 1.7f) << "a finished ramp returns its target";
}

TEST (SmoothedValue, SameTargetLeavesARunningRampAloneAndZeroStepsJump)
{
    KuSmoothedValue ramp;
    ramp.reset (44100.0, 0.0004);
    ramp.setValue (1.0f);
    ramp.getNextValue();
    ramp.getNextValue();
    const int countdown = ramp.getCountdown();
    const float step = ramp.step;
    ramp.setValue (1.0f);
    EXPECT_EQ (ramp.getCountdown(), countdown);
    EXPECT_EQ (ramp.step, step);

    KuSmoothedValue instant;
    instant.reset (44100.0, 0.0);
    for (float v : { 0.3f, -2.0f, 5.0f })
    {
        instant.setValue (v);
        EXPECT_EQ (instant.getCurrentValue(), v);
        EXPECT_EQ (instant.getNextValue(), v);
    }

    // A reset re-times the ramp and jumps it to its target.
    ramp.reset (96000.0, 0.0004);
    EXPECT_EQ (ramp.getStepsToTarget(), 38);
    EXPECT_EQ (ramp.getCurrentValue(), 1.0f);
    EXPECT_FALSE (ramp.isSmoothing());
}

TEST (WorkBuffers, GrowOnlyAboveEverySizeSeenAndAbove512)
{
    juce::AudioBuffer<float> a (2, 512), b (1, 512);
    int blockSize = 512;

    // 600 without preparation grows both buffers; 550 afterwards leaves them.
    EXPECT_TRUE (growWorkBuffers (blockSize, 600, { &a, &b }));
    EXPECT_EQ (blockSize, 600);
    EXPECT_EQ (a.getNumSamples(), 600);
    EXPECT_EQ (b.getNumSamples(), 600);
    EXPECT_EQ (a.getNumChannels(), 2);
    EXPECT_FALSE (growWorkBuffers (blockSize, 550, { &a, &b }));
    EXPECT_EQ (a.getNumSamples(), 600);

    // Preparing for a smaller size records it without shrinking anything.
    EXPECT_FALSE (prepareWorkBuffers (blockSize, 256, { &a, &b }));
    EXPECT_EQ (blockSize, 256);
    EXPECT_EQ (a.getNumSamples(), 600);
    EXPECT_FALSE (growWorkBuffers (blockSize, 300, { &a, &b }));
    EXPECT_EQ (blockSize, 300);
    EXPECT_EQ (a.getNumSamples(), 600);

    a.setSample (0, 3, 1.0f);
    EXPECT_TRUE (prepareWorkBuffers (blockSize, 1024, { &a, &b }));
    EXPECT_EQ (a.getNumSamples(), 1024);
    EXPECT_EQ (a.getSample (0, 3), 0.0f) << "re-sized buffers are cleared";
}

TEST (OnePole, LowPassHasUnityDcGainAndHighPassRemovesDc)
{
    KuOnePole lowPass;
    lowPass.setSampleRate (44100.0f);
    lowPass.setCutoff (1000.0f);
    const float g = tanApprox (1000.0f * 6.283184f / 44100.0f * 0.5f);
    EXPECT_FLOAT_EQ (lowPass.coefficient, g / (1.0f + g));

    float y = 0.0f;
    for (int i = 0; i < 20000; ++i)
        y = lowPass.processLowPass (1.0f);
    EXPECT_NEAR (y, 1.0f, 1e-4f);

    KuOnePole highPass;
    highPass.setSampleRate (44100.0f);
    highPass.setCutoff (1000.0f);
    for (int i = 0; i < 20000; ++i)
        y = highPass.processHighPass (1.0f);
    EXPECT_NEAR (y, 0.0f, 1e-4f);

    // Silence after a signal decays to exact zero-ish values, never into subnormals.
    for (int i = 0; i < 200000; ++i)
        y = lowPass.processLowPass (0.0f);
    EXPECT_NE (std::fpclassify (lowPass.state), FP_SUBNORMAL);
}

TEST (DcBlocker, RemovesAStepAndPassesAnImpulse)
{
    KuDcBlocker blocker;
    EXPECT_EQ (blocker.process (1.0f), 1.0f);
    float y = 0.0f;
    for (int i = 0; i < 5000; ++i)
        y = blocker.process (1.0f);
    EXPECT_NEAR (y, 0.0f, 1e-4f);
}

TEST (LfoWavetable, TableEndsAndPeak)
{
    LfoWavetable lfo;
    EXPECT_EQ (lfo[0], 0.0f);
    EXPECT_NEAR (lfo[128], 1.0f, 1e-6f);
    EXPECT_EQ (lfo[256], 0.0f);
    EXPECT_NEAR (lfo[64], 0.5f * std::exp (-1.25f), 1e-6f);
    for (int i = 1; i < 128; ++i)
        EXPECT_NEAR (lfo[i], lfo[256 - i], 1e-6f) << "symmetric at " << i;
}

TEST (DelayRing, WholeDelaysReadTheInputThatManySamplesAgo)
{
    KuDelayRing ring;
    ring.allocate (100);
    KuAllpassReader reader;

    for (int delay : { 1, 7, 98, 99 })
    {
        ring.clear();
        reader = {};
        reader.setDelaySamples ((float) delay, ring.getLineLength());
        EXPECT_EQ (reader.eta, 1.0f);

        // With eta 1 the read is ring[p] + ring[q] - state, which telescopes to ring[p] once
        // the state holds the previous output; feed an impulse and find it.
        int found = -1;
        for (int i = 0; i < 300; ++i)
        {
            const float y = reader.read (ring);
            ring.write (i == 10 ? 1.0f : 0.0f);
            if (std::abs (y - 1.0f) < 1e-4f && found < 0)
                found = i;
        }
        EXPECT_EQ (found, 10 + delay) << "delay " << delay;
    }
}

TEST (DelayRing, FractionalDelayIsAnAllpass)
{
    KuDelayRing ring;
    ring.allocate (1000);
    KuAllpassReader reader;
    reader.setDelaySamples (10.25f, ring.getLineLength());
    EXPECT_EQ (reader.wholeDelay, 10);
    EXPECT_FLOAT_EQ (reader.eta, 0.75f);

    // Energy of an impulse is preserved by an allpass. (The very first sample written lands on
    // the extra slot that only the first read sees, so the impulse comes later.)
    double energy = 0.0;
    for (int i = 0; i < 900; ++i)
    {
        const float y = reader.read (ring);
        ring.write (i == 5 ? 1.0f : 0.0f);
        energy += (double) y * y;
    }
    EXPECT_NEAR (energy, 1.0, 1e-4);

    // The cache is only recomputed when the time changes.
    reader.setDelayTime (0.001f, 44100.0f, ring.getLineLength());
    EXPECT_EQ (reader.wholeDelay, 44);
    reader.wholeDelay = 3;
    reader.setDelayTime (0.001f, 44100.0f, ring.getLineLength());
    EXPECT_EQ (reader.wholeDelay, 3);
}
} // namespace

namespace
{
// A glide towards a long delay time ends up about 1e-13 s short of it, where a step no longer moves
// the time: it then counts as finished, and the time it holds is exactly what a step would give.
// Short times reach their target exactly and finish there.
TEST (TimeGlide, FinishesWhenAStepNoLongerMovesTheTime)
{
    for (float rate : { 44100.0f, 192000.0f })
    {
        for (float target : { 4.0f, 1.5f, 0.2f, 0.03f })
        {
            KuTimeGlide glide;
            glide.setSampleRate (rate);
            glide.smoothedTime = 0.05;

            // Sixty seconds: the distance halves every 80 ms, so this is far past any resolution.
            long steps = 0;
            const long limit = (long) (60.0f * rate);
            while (glide.glidesTo (target) && steps < limit)
            {
                glide.step (target);
                ++steps;
            }
            ASSERT_LT (steps, limit) << target << " s at " << rate << " Hz never finishes";
            EXPECT_NEAR (glide.smoothedTime, (double) target, 1.0e-9);

            const float held = glide.heldTime (target);
            auto stepped = glide;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ (stepped.step (target), held) << target << " s at " << rate << " Hz";
            EXPECT_EQ (stepped.smoothedTime, glide.smoothedTime);
        }
    }
}
} // namespace
