#include "EffectHarness.h"
#include "KuFlangerProcessor.h"
#include "ModulationTestSupport.h"

#include <gtest/gtest.h>

namespace
{
static const bool registered = registerEffectCase ({ "Flanger", [] { return std::make_unique<KuFlangerProcessor>(); }, { 6, 7, 8 } });

float delayAt (FlangerChannel& channel, float depthValue, float phase)
{
    settleRamp (channel.depth, depthValue);
    auto phases = constantPhases (phase, 16);
    std::vector<float> x (16, 0.0f);
    channel.process (x.data(), phases.data(), 16);
    return readDelay (channel.reader);
}

TEST (Flanger, SweepSpansSevenMillisecondsPlacedByTheDepth)
{
    struct Row { float depthKnob, phase, expectedSamples; };
    const Row rows[] = {
        { 1.0f, 0.0f, 89.2f },   // 2 ms + 1 sample
        { 1.0f, 1.0f, 89.2f },
        { 1.0f, 0.5f, 397.9f },  // 9 ms + 1 sample
        { 1.0f, 0.25f, 89.2f + 0.25f * 308.7f }, // squared triangle
        { 0.0f, 0.0f, 442.0f },  // 10 ms + 1 sample
        { 0.0f, 0.5f, 750.7f },  // 17 ms + 1 sample
    };
    for (const auto& row : rows)
    {
        FlangerChannel channel (44100.0f);
        EXPECT_NEAR (delayAt (channel, exp20 (row.depthKnob), row.phase), row.expectedSamples, 0.02f)
            << "depth " << row.depthKnob << ", phase " << row.phase;
    }
}

TEST (Flanger, AfterARateChangeTheSweepKeepsItsMillisecondsAndTheHighPassItsCorner)
{
    KuFlangerProcessor flanger;
    flanger.initialise();
    flanger.prepareToPlay (96000.0, 64);
    auto& channel = *flanger.leftChannel;

    const float shortest = delayAt (channel, 1.0f, 0.0f);
    const float longest = delayAt (channel, 1.0f, 0.5f);
    EXPECT_NEAR (shortest, 0.002f * 96000.0f + 1.0f, 0.02f);
    EXPECT_NEAR ((longest - shortest) / 96.0f, 7.0f, 1e-3f) << "span in ms";
    EXPECT_NEAR (delayAt (channel, 0.0f, 0.5f), 0.017f * 96000.0f + 1.0f, 0.05f);

    EXPECT_EQ (channel.feedbackFilter.cutoff, 80.0f);
    EXPECT_EQ (channel.feedbackFilter.sampleRate, 96000.0f);
    EXPECT_EQ (channel.delayLine.getLineLength(), 48000);
}

TEST (Flanger, ControlMappings)
{
    KuFlangerProcessor flanger;
    flanger.initialise();
    EXPECT_NEAR (flanger.lfo.lfoIncrement * 44100.0f, 0.245f, 1e-3f);
    flanger.setParameter (0, 1.0f);
    EXPECT_NEAR (flanger.lfo.lfoIncrement * 44100.0f, 10.0f, 1e-4f);

    struct Row { float v, feedback; };
    for (const auto& row : { Row { 0.0f, 0.2f }, Row { 0.5f, 0.8292871f }, Row { 1.0f, 0.97f } })
    {
        flanger.setParameter (2, row.v);
        EXPECT_NEAR (flanger.leftChannel->feedback.getTargetValue(), row.feedback, 1e-6f) << "v = " << row.v;
        EXPECT_EQ (flanger.rightChannel->feedback.getTargetValue(), flanger.leftChannel->feedback.getTargetValue());
    }

    flanger.setParameter (3, 1.0f);
    EXPECT_NEAR (flanger.leftChannel->wetGain, 3.981072f, 1e-5f);
    EXPECT_EQ (flanger.leftChannel->depth.getStepsToTarget(), 17);
}

TEST (Flanger, ResetClearsTheLineAndRestoresTheResetControls)
{
    KuFlangerProcessor flanger;
    flanger.initialise();
    flanger.prepareToPlay (48000.0, 512);
    juce::Random random (11);
    for (int i = 0; i < 9; ++i)
        flanger.setParameter (i, random.nextFloat());
    flanger.setParameter (5, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        fillNoise (buffer, random, 512);
        flanger.process (buffer, midi, 512);
    }

    flanger.reset();
    EXPECT_FALSE (flanger.stereo);
    EXPECT_EQ (flanger.lfo.lfoRateValue, 0.3f);
    for (auto* c : { flanger.leftChannel.get(), flanger.rightChannel.get() })
    {
        EXPECT_EQ (c->mix.dryMix.getTargetValue(), 0.75f);
        EXPECT_EQ (c->mix.wetMix, 0.75f);
        EXPECT_EQ (c->wetLevel.previousWetLevel, 0.707f);
        EXPECT_NEAR (c->feedback.getTargetValue(), 0.8292871f, 1e-6f);
        EXPECT_NEAR (c->depth.getTargetValue(), 0.182744f, 1e-6f);
        EXPECT_EQ (c->wetGain, 1.0f);
    }

    // The line is empty: silence in is silence out for at least the shortest delay (2 ms).
    buffer.clear();
    flanger.process (buffer, midi, 512);
    EXPECT_LT (buffer.getMagnitude (0, 96), 1e-20f);
}
} // namespace
