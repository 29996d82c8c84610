/*
 * Checks the phaser's per-stage allpass corners, the timing of coefficient updates and the control
 * mappings and reset. Each test builds the effect, brings the depth ramp to a chosen value and
 * then reads values back out of the channel. The readings are the stage coefficients, the LFO
 * increment, the feedback and mix targets and the feedback sample.
 */
#include "EffectHarness.h"
#include "KuPhaserProcessor.h"
#include "ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
static const bool registered = registerEffectCase ({ "Phaser", [] { return std::make_unique<KuPhaserProcessor>(); }, { 6, 7, 8 } });

// The frequency where a first-order allpass with this coefficient turns the phase by 90 degrees.
double cornerInHz (float coefficient, double rate)
{
    const double a = coefficient;
    return 2.0 * std::atan ((1.0 + a) / (1.0 - a)) * rate / (2.0 * juce::MathConstants<double>::pi);
}

TEST (Phaser, StageCornersFollowDepthAndPhaseInHertzAtAnyRate)
{
    struct Row { double rate; float depth, phase; double corners[3]; };
    // Phase 0.5 is the sweep peak, and the corners move linearly in Hz. At depth 0.5 stage 0 sits
    // halfway: 33 + 0.5 × 3267 = 1666.5 Hz. The expected values are the same at every rate.
    const Row rows[] = {
        { 44100.0, 0.0f, 0.5f, { 33.0, 48.0, 98.0 } },      // depth 0 holds the base corners
        { 44100.0, 1.0f, 0.0f, { 33.0, 48.0, 98.0 } },      // so do phases 0 and 1
        { 44100.0, 1.0f, 0.5f, { 3300.0, 4800.0, 9800.0 } },
        { 48000.0, 1.0f, 0.5f, { 3300.0, 4800.0, 9800.0 } },
        { 96000.0, 0.5f, 0.5f, { 33.0 + 0.5 * 3267.0, 48.0 + 0.5 * 4752.0, 98.0 + 0.5 * 9702.0 } },
    };

    for (const auto& row : rows)
    {
        KuPhaserProcessor phaser;
        phaser.initialise();
        phaser.prepareToPlay (row.rate, 64);
        auto& channel = *phaser.leftChannel;
        settleRamp (channel.depth, row.depth);

        // Nine samples cover one full coefficient-update period (see the next test).
        auto phases = constantPhases (row.phase, 9);
        std::vector<float> x (9, 0.0f);
        channel.process (x.data(), phases.data(), 9);

        for (int k = 0; k < 3; ++k)
            // The tangent series runs a little short near 10 kHz, so allow 1 %.
            EXPECT_NEAR (cornerInHz (channel.stages[k].coefficient, row.rate) / row.corners[k], 1.0, 0.01)
                << row.rate << " Hz, depth " << row.depth << ", phase " << row.phase << ", stage " << k;
    }
}

TEST (Phaser, CoefficientsMoveOnlyEveryNinthSampleAcrossBlocks)
{
    PhaserChannel channel (44100.0f);
    settleRamp (channel.depth, 1.0f);
    // The phase rises 0.01 per sample, so every coefficient update lands on a new value and shows
    // up as a change.
    std::vector<float> phases (30), x (30, 0.0f);
    for (int i = 0; i < 30; ++i)
        phases[(size_t) i] = 0.01f * (float) i;

    std::vector<float> seen;
    for (int start = 0; start < 30; start += 5)
    {
        // One sample per call: a change is expected only at samples 9, 18 and 27. The update count
        // must therefore carry across process calls and across the 5-sample groups.
        for (int i = 0; i < 5; ++i)
        {
            channel.process (x.data() + start + i, phases.data() + start + i, 1);
            seen.push_back (channel.stages[0].coefficient);
        }
    }
    for (int i = 1; i < 30; ++i)
        EXPECT_EQ (seen[(size_t) i] != seen[(size_t) i - 1], i % 9 == 0) << "sample " << i;
}

TEST (Phaser, ControlMappingsAndReset)
{
    KuPhaserProcessor phaser;
    phaser.initialise();
    // By default the increment times the rate is about 0.3017 Hz; control 0 at 1 raises it to 20
    // Hz.
    EXPECT_NEAR (phaser.lfo.lfoIncrement * 44100.0f, 0.3017f, 1e-4f);
    phaser.setParameter (0, 1.0f);
    EXPECT_NEAR (phaser.lfo.lfoIncrement * 44100.0f, 20.0f, 1e-4f);

    struct Row { float v, feedback; };
    for (const auto& row : { Row { 0.0f, 0.1f }, Row { 0.5f, 0.81101274f }, Row { 1.0f, 0.97f } })
    {
        phaser.setParameter (2, row.v);
        EXPECT_NEAR (phaser.leftChannel->feedback.getTargetValue(), row.feedback, 1e-6f) << "v = " << row.v;
    }

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (17);
    phaser.setParameter (5, 1.0f);
    phaser.setParameter (3, 1.0f);
    fillNoise (buffer, random, 256);
    phaser.process (buffer, midi, 256);
    // The feedback sample must be nonzero here, or the check that reset clears it would prove
    // nothing.
    ASSERT_NE (phaser.leftChannel->feedbackSample, 0.0f);
    const float shapeBefore = phaser.leftChannel->lfoShape;

    phaser.reset();
    EXPECT_FALSE (phaser.stereo);
    EXPECT_EQ (phaser.lfo.lfoRateValue, 0.3f);
    for (auto* c : { phaser.leftChannel.get(), phaser.rightChannel.get() })
    {
        EXPECT_EQ (c->feedbackSample, 0.0f);
        // After reset the feedback target is the v = 0.5 value from the table above.
        EXPECT_NEAR (c->feedback.getTargetValue(), 0.81101274f, 1e-6f);
        EXPECT_NEAR (c->depth.getTargetValue(), 0.182744f, 1e-6f);
        EXPECT_EQ (c->mix.dryMix.getTargetValue(), 0.75f);
        EXPECT_EQ (c->wetGain, 1.0f);
    }
    EXPECT_EQ (phaser.leftChannel->lfoShape, shapeBefore) << "the sweep position is kept";
}
} // namespace
