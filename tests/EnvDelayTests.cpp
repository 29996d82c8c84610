/*
 * Checks the envelope-driven delay. A helper feeds a steady two-channel square wave through the
 * processor for four seconds and returns the left channel's glided delay time. One test requires
 * that time to match expected values for several control sets and to agree between 64- and
 * 512-sample blocks. Another sets several controls, calls reset, and checks that both channels
 * return to their starting values.
 */
#include "DelayTestSupport.h"
#include "KuEnvDelayProcessor.h"

#include <gtest/gtest.h>

using namespace delaytest;

namespace
{
const bool registered = registerEffectCase ({ "EnvDelay", [] { return std::make_unique<KuEnvDelayProcessor>(); },
                                              { 7, 8 }, 3.0 });

// Runs a steady square wave (RMS 0.5 on the left, 0.25 on the right) in blocks of n samples
// through a 512-sample buffer, as the engine hands it, and returns the settled glided time.
float settledTime (const delaytest::Controls& controls, int n)
{
    KuEnvDelayProcessor effect;
    effect.initialise();
    effect.prepareToPlay (44100.0, 512);
    applyControls (effect, controls);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int phase = 0;
    // Runs until four seconds at 44.1 kHz have been covered. That is 2757 blocks for n = 64
    // (176400 / 64 = 2756.25) and 345 blocks for n = 512.
    for (int done = 0; done < 4 * 44100; done += n)
    {
        buffer.clear(); // the tail beyond the block is not part of it
        for (int i = 0; i < n; ++i, ++phase)
        {
            // phase carries on across blocks, so the wave is the same whatever n is: 50 samples at
            // +1, then 50 at -1, a 100-sample period.
            const float s = (phase / 50) % 2 == 0 ? 1.0f : -1.0f;
            buffer.setSample (0, i, 0.5f * s);
            buffer.setSample (1, i, 0.25f * s);
        }
        effect.process (buffer, midi, n);
    }
    return effect.leftChannel->glide.smoothedTime;
}

TEST (EnvDelay, TimeFollowsASteadyLevelAlikeForSmallAndLargeBlocks)
{
    struct Row { const char* name; delaytest::Controls controls; float expected; };
    const Row rows[] = {
        { "level lengthens", { { 0, 0.5f }, { 1, 1.0f } }, 0.1732f + 0.5f },
        { "polarity shortens, held at 0.03 s", { { 0, 0.5f }, { 1, 1.0f }, { 6, 1.0f } }, 0.03f },
        { "half amount", { { 0, 0.0f }, { 1, 0.5f } }, 0.03f + 0.5f * 0.182744f },
        { "no amount, 1 s held at 0.99 s", { { 0, 1.0f }, { 1, 0.0f } }, 0.99f },
    };

    for (const auto& row : rows)
    {
        const float small = settledTime (row.controls, 64);
        const float large = settledTime (row.controls, 512);
        EXPECT_NEAR (small, row.expected, 5.0e-4f) << row.name << ", 64-sample blocks";
        EXPECT_NEAR (large, row.expected, 5.0e-4f) << row.name << ", 512-sample blocks";
        // The two block sizes must also agree with each other more tightly than either tolerance,
        // so a block-size dependence fails even when both results lie near the target.
        EXPECT_NEAR (small, large, 2.0e-4f) << row.name;
    }
}

TEST (EnvDelay, ResetSilencesTheEnvelopeUntilKnob2IsSentAgain)
{
    KuEnvDelayProcessor effect;
    effect.initialise();
    applyControls (effect, { { 1, 1.0f }, { 6, 1.0f }, { 5, 1.0f }, { 0, 0.2f } });
    effect.reset();

    for (auto* channel : { effect.leftChannel.get(), effect.rightChannel.get() })
    {
        // Control 1 was set to 1.0 before reset, yet the amount must read 0 afterwards.
        EXPECT_EQ (channel->envelopeAmount, 0.0f);
        EXPECT_EQ (channel->envelopePolarity, 1.0f);
        EXPECT_FALSE (channel->time.syncOn);
        EXPECT_NEAR (channel->time.delayTime.getTargetValue(), 0.1732f, 1.0e-4f);
        EXPECT_EQ (channel->feedback.getTargetValue(), 0.7375f);
        EXPECT_EQ (channel->panGain.getTargetValue(), 0.75f);
    }
}
} // namespace
