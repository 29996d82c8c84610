/*
 * Checks the comb-filter effect against its control mappings, its modulated delay and its reset.
 * One test drives a single channel directly, with its ramps settled and the LFO phase held
 * constant, and reads back the delay the reader ends on. The others go through setParameter,
 * process and reset on the whole processor and inspect the channels' ramp targets. The
 * registration also adds the processor to the shared effect harness cases.
 */
#include "EffectHarness.h"
#include "KuCombProcessor.h"
#include "ModulationTestSupport.h"

#include <gtest/gtest.h>

namespace
{
static const bool registered = registerEffectCase ({ "CombFilter", [] { return std::make_unique<KuCombProcessor>(); }, { 6, 7, 8 } });

// The rows fit delay = D x (0.1 + 0.9 x depth x sweep), with D from 3 to 30 ms and the sweep 1 at
// phase 0.5; at 44.1 kHz full depth gives 1323 x (0.1 + 0.9) = 1323 samples.
TEST (CombFilter, DelayFollowsDelayKnobDepthAndPhase)
{
    struct Row { float delayKnob, depthKnob, phase, expectedSamples; };
    const Row rows[] = {
        { 1.0f, 1.0f, 0.5f, 1323.0f }, // 30 ms at the top of the sweep
        { 1.0f, 1.0f, 0.0f, 132.3f },  // a tenth of it at phases 0 and 1
        { 1.0f, 1.0f, 1.0f, 132.3f },
        { 0.0f, 1.0f, 0.5f, 132.3f },  // 3 ms
        { 0.0f, 1.0f, 0.0f, 13.23f },
        { 1.0f, 0.0f, 0.5f, 132.3f + 0.9f * 0.2f * 1323.0f }, // depth never below 0.2
    };

    for (const auto& row : rows)
    {
        KuCombProcessor comb;
        comb.initialise();
        comb.setParameter (1, row.depthKnob);
        comb.setParameter (2, row.delayKnob);
        auto& channel = *comb.leftChannel;
        // Jumping both ramps to their targets makes the read position depend only on the knobs and
        // the phase, not on a glide still under way.
        settleRamp (channel.depth, channel.depth.getTargetValue());
        settleRamp (channel.delayTime, channel.delayTime.getTargetValue());

        auto phases = constantPhases (row.phase, 16);
        std::vector<float> x (16, 0.0f);
        channel.process (x.data(), phases.data(), 16);
        EXPECT_NEAR (readDelay (channel.reader), row.expectedSamples, 0.02f)
            << "delay " << row.delayKnob << ", depth " << row.depthKnob << ", phase " << row.phase;
    }
}

TEST (CombFilter, ControlMappingsAndRampLengths)
{
    KuCombProcessor comb;
    comb.initialise();
    auto& c = *comb.leftChannel;

    struct Row { float v, feedback, delaySeconds, depth; };
    // Half a knob gives 9.4868 ms, the geometric mean of 3 and 30 ms (sqrt(0.003 x 0.03)), so the
    // delay knob maps exponentially.
    for (const auto& row : { Row { 0.0f, 0.5f, 0.003f, 0.2f }, Row { 0.5f, 0.90454173f, 0.0094868345f, 0.34619522f },
                             Row { 1.0f, 0.995f, 0.03f, 1.0f } })
    {
        comb.setParameter (1, row.v);
        comb.setParameter (2, row.v);
        comb.setParameter (3, row.v);
        EXPECT_NEAR (c.feedback.getTargetValue(), row.feedback, 1e-6f) << "v = " << row.v;
        EXPECT_NEAR (c.delayTime.getTargetValue(), row.delaySeconds, 1e-7f) << "v = " << row.v;
        EXPECT_NEAR (c.depth.getTargetValue(), row.depth, 1e-6f) << "v = " << row.v;
        EXPECT_EQ (c.wetGain, 1.0f) << "knob 4 is the feedback, not a gain";
    }

    EXPECT_EQ (c.delayTime.getStepsToTarget(), 44);
    EXPECT_EQ (c.depth.getStepsToTarget(), 441);
    EXPECT_EQ (c.feedback.getStepsToTarget(), 17);
}

TEST (CombFilter, ResetClearsTheLineAndRestoresTheResetControls)
{
    KuCombProcessor comb;
    comb.initialise();
    comb.prepareToPlay (48000.0, 512);
    juce::Random random (13);
    for (int i = 0; i < 9; ++i)
        comb.setParameter (i, random.nextFloat());
    // A stereo setting of 1 here makes the stereo check after reset meaningful.
    comb.setParameter (5, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 60; ++block)
    {
        fillNoise (buffer, random, 512);
        comb.process (buffer, midi, 512);
    }

    // The restored targets equal the half-knob row above: delay 9.49 ms, feedback 0.9045, depth
    // 0.346.
    comb.reset();
    EXPECT_FALSE (comb.stereo);
    EXPECT_EQ (comb.lfo.lfoRateValue, 0.3f);
    for (auto* c : { comb.leftChannel.get(), comb.rightChannel.get() })
    {
        EXPECT_NEAR (c->delayTime.getTargetValue(), 0.0094868345f, 1e-8f);
        EXPECT_NEAR (c->feedback.getTargetValue(), 0.90454173f, 1e-6f);
        EXPECT_NEAR (c->depth.getTargetValue(), 0.34619522f, 1e-6f);
        EXPECT_EQ (c->mix.dryMix.getTargetValue(), 0.75f);
        EXPECT_EQ (c->mix.wetMix, 0.75f);
    }

    // Shortest possible delay after the reset is well above 0.3 ms (13 samples at 48 kHz).
    buffer.clear();
    comb.process (buffer, midi, 512);
    // With the restored 9.49 ms delay, a tenth of it is about 45.5 samples at 48 kHz, so the first
    // 13 outputs can only hold what the cleared line returns.
    EXPECT_LT (buffer.getMagnitude (0, 13), 1e-20f);
}
} // namespace
