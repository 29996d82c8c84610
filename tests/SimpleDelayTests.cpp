/*
 * Tests the simple delay effect on its own, without the full processor. It checks that a wet gate
 * passes the input untouched while the echoes are below a threshold, that the tone control
 * switches and sets the output low-pass, and which values reset() restores. Each test builds its
 * own effect and calls initialise() before anything else. Results are read from channel internals
 * such as work buffers and smoothed targets.
 */
#include "DelayTestSupport.h"
#include "KuSimpleDelayProcessor.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace delaytest;

namespace
{
// Registers the effect with the shared effect-case list during static initialisation; the constant
// exists only so the call runs, and the factory returns a fresh processor on each call.
const bool registered = registerEffectCase ({ "SimpleDelay", [] { return std::make_unique<KuSimpleDelayProcessor>(); },
                                              { 6, 7, 8 }, 3.0 });

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int n)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) n) != 0)
            return false;
    return true;
}

TEST (SimpleDelay, WetGateLeavesTheInputBitIdenticalWhileTheEchoesAreQuiet)
{
    KuSimpleDelayProcessor effect;
    effect.initialise();
    effect.prepareToPlay (44100.0, 256);
    applyControls (effect, { { 0, 0.0f }, { 1, 0.0f }, { 2, 0.7f } }); // 30 ms, feedback 0.01, tone on
    runSilence (effect, 1.0, 44100.0, 256);

    juce::Random random (3);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Each call processes one fresh noise block at the given amplitude. It returns the larger wet
    // peak of the two channels' work buffers, together with whether the processed buffer still
    // equals its input copy.
    auto runBlock = [&] (float amplitude) {
        fillNoise (buffer, random, 256);
        buffer.applyGain (amplitude);
        juce::AudioBuffer<float> input (buffer);
        effect.process (buffer, midi, 256);
        const float wetPeak = juce::jmax (effect.leftChannel->workBuffer.getMagnitude (0, 0, 256),
                                          effect.rightChannel->workBuffer.getMagnitude (0, 0, 256));
        return std::make_pair (wetPeak, sameBits (buffer, input, 256));
    };

    // Level and pan move while the gate is shut: the gain the next loud block starts from follows.
    effect.setParameter (4, 1.0f);
    effect.setParameter (3, 0.0f);

    // Only blocks whose wet peak is at or under the threshold are checked; requiring more than 150
    // of the 200 keeps the identity assertion from passing by never running.
    int gatedBlocks = 0;
    for (int block = 0; block < 200; ++block)
    {
        const auto [wetPeak, unchanged] = runBlock (1.0e-6f);
        if (wetPeak <= 3.0e-6f)
        {
            ++gatedBlocks;
            ASSERT_TRUE (unchanged) << "block " << block << ", wet peak " << wetPeak;
        }
    }
    EXPECT_GT (gatedBlocks, 150);
    EXPECT_NEAR (effect.leftChannel->output.wetGain.previousWetLevel, 1.0f, 1.0e-5f);
    EXPECT_NEAR (effect.rightChannel->output.wetGain.previousWetLevel, 0.0f, 1.0e-6f);

    // Louder echoes open the gate: the check above is not vacuous.
    bool changed = false;
    // At 1e-3 the noise is 1000 times louder than before, so the echoes pass the threshold and at
    // least one of the 20 blocks must differ from its input.
    for (int block = 0; block < 20; ++block)
        changed |= ! runBlock (1.0e-3f).second;
    EXPECT_TRUE (changed);
}

TEST (SimpleDelay, ToneKnobSwitchesTheLowPassAndSetsItsCutoff)
{
    KuSimpleDelayProcessor effect;
    effect.initialise();
    auto& out = effect.leftChannel->output;

    struct Row { float v; bool on; float hz; };
    // Any nonzero setting turns the filter on while it is still at 18000 Hz. Full scale gives 300
    // Hz, and halfway lands near 3534.57 Hz rather than the linear midpoint of 9150 Hz. Only
    // targets are checked, since no audio runs here.
    for (const auto& row : { Row { 0.0f, false, 18000.0f }, Row { 1.0e-6f, true, 18000.0f },
                             Row { 0.5f, true, 3534.57f }, Row { 1.0f, true, 300.0f } })
    {
        effect.setParameter (2, row.v);
        EXPECT_EQ (out.lowPassOn, row.on) << "v = " << row.v;
        EXPECT_NEAR (out.cutoff.getTargetValue(), row.hz, 0.1f) << "v = " << row.v;
    }
}

TEST (SimpleDelay, ResetRestoresTheHalfwayKnobsWithTheToneOff)
{
    KuSimpleDelayProcessor effect;
    effect.initialise();
    effect.prepareToPlay (48000.0, 512);
    applyControls (effect, { { 0, 0.9f }, { 1, 0.1f }, { 2, 0.4f }, { 3, 0.1f }, { 4, 0.9f }, { 5, 1.0f } });
    // reset() runs after non-default controls on a prepared effect, so each expectation below is a
    // value reset itself writes on both channels; the tone comes back off at 18000 Hz even though
    // its control was 0.4.
    effect.reset();

    for (auto* channel : { effect.leftChannel.get(), effect.rightChannel.get() })
    {
        EXPECT_FALSE (channel->time.syncOn);
        EXPECT_FALSE (channel->output.lowPassOn);
        EXPECT_EQ (channel->time.timeValue, 0.5f);
        EXPECT_NEAR (channel->time.delayTime.getTargetValue(), 0.1732f, 1.0e-4f);
        EXPECT_EQ (channel->feedback.getTargetValue(), 0.7375f);
        EXPECT_EQ (channel->output.panGain.getTargetValue(), 0.75f);
        EXPECT_EQ (channel->output.wetLevel.getTargetValue(), 0.5f);
        EXPECT_EQ (channel->output.cutoff.getTargetValue(), 18000.0f);
        EXPECT_EQ (channel->time.feedbackDip.ramp.getTargetValue(), 0.83f);
    }
}
} // namespace
