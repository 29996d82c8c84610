#include "EffectHarness.h"
#include "KuChorusProcessor.h"
#include "ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
static const bool registered = registerEffectCase ({ "Chorus", [] { return std::make_unique<KuChorusProcessor>(); }, { 6, 7, 8 } });

TEST (Chorus, ReadsAtTheDelayOfDepthAndPhase)
{
    struct Row { float depthKnob, phase, expectedSamples; };
    const Row rows[] = {
        { 0.0f, 0.5f, 308.7f },  // depth 0: 7 ms whatever the LFO does
        { 0.0f, 0.25f, 308.7f },
        { 1.0f, 0.0f, 308.7f },  // full depth returns to 7 ms at phases 0 and 1
        { 1.0f, 1.0f, 308.7f },
        { 1.0f, 0.5f, 970.2f },  // and reaches 22 ms at phase 0.5
        { 1.0f, 0.25f, 308.7f + 0.25f * 661.5f }, // squared triangle, not a sine
    };

    for (const auto& row : rows)
    {
        ChorusChannel channel (44100.0f);
        settleRamp (channel.depth, exp20 (row.depthKnob));
        auto phases = constantPhases (row.phase, 64);
        std::vector<float> x (64, 0.0f);
        channel.process (x.data(), phases.data(), 64);
        EXPECT_NEAR (readDelay (channel.reader), row.expectedSamples, 0.02f) << "depth " << row.depthKnob << ", phase " << row.phase;
    }

    ChorusChannel channel (44100.0f);
    settleRamp (channel.depth, 0.0f);
    auto phases = constantPhases (0.3f, 8);
    std::vector<float> x (8, 0.0f);
    channel.process (x.data(), phases.data(), 8);
    EXPECT_EQ (channel.reader.wholeDelay, 308);
    EXPECT_NEAR (channel.reader.eta, 0.3f, 1e-3f);
}

TEST (Chorus, AnImpulseComesBackAfterSevenMilliseconds)
{
    ChorusChannel channel (44100.0f);
    settleRamp (channel.depth, 0.0f);
    settleRamp (channel.mix.dryMix, 0.0f);
    settleRamp (channel.feedback, 0.1f);
    channel.wetLevel.previousWetLevel = channel.mix.wetMix = 1.0f;

    const int n = 1024;
    channel.workBuffer.setSize (1, n); // the processor grows it for long blocks
    auto phases = constantPhases (0.1f, n);
    std::vector<float> x ((size_t) n, 0.0f);
    x[10] = 1.0f; // not the very first sample: the ring's first write lands outside its cycle
    channel.process (x.data(), phases.data(), n);

    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (std::abs (x[(size_t) i]) > 1e-6f)
            first = i;
    EXPECT_EQ (first, 10 + 308);
    EXPECT_GT (peakOf (x.data() + 318, 16), 0.1f);
}

TEST (Chorus, UpdatesFallOnEveryFourthSampleAcrossBlockBoundaries)
{
    // With settled controls, one long block and the same signal cut into blocks of 441 must give
    // the same samples: the update countdown and the read position carry across blocks.
    auto makeChannel = [] {
        auto c = std::make_unique<ChorusChannel> (44100.0f);
        settleRamp (c->depth, 1.0f);
        settleRamp (c->feedback, 0.5f);
        settleRamp (c->mix.dryMix, 0.75f);
        c->mix.wetMix = c->wetLevel.previousWetLevel = 0.75f;
        return c;
    };
    auto whole = makeChannel(), pieces = makeChannel();
    const int n = 4410;
    whole->workBuffer.setSize (1, n); // the processor grows it for long blocks

    std::vector<float> phases ((size_t) n), a ((size_t) n), b;
    juce::Random random (5);
    for (int i = 0; i < n; ++i)
    {
        phases[(size_t) i] = (float) i / (float) n;
        a[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
    }
    b = a;

    whole->process (a.data(), phases.data(), n);
    for (int start = 0; start < n; start += 441)
        pieces->process (b.data() + start, phases.data() + start, 441);

    for (int i = 0; i < n; ++i)
        ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << "sample " << i;
}

TEST (Chorus, StereoPutsTheRightSweepHalfAPeriodBehind)
{
    KuChorusProcessor chorus;
    chorus.initialise();
    chorus.prepareToPlay (44100.0, 4);
    for (auto* c : { chorus.leftChannel.get(), chorus.rightChannel.get() })
        settleRamp (c->depth, 1.0f);
    chorus.setParameter (0, 1.0f);

    juce::AudioBuffer<float> buffer (2, 4);
    juce::MidiBuffer midi;
    float widest = 0.0f;
    for (int block = 0; block < 20000; ++block) // about one LFO period at 0.75 Hz
    {
        buffer.clear();
        chorus.process (buffer, midi, 4);
        // Blocks of 4 update on their first sample: left and right triangles add up to 1.
        const float left = std::sqrt (chorus.leftChannel->lfoShape);
        const float right = std::sqrt (chorus.rightChannel->lfoShape);
        ASSERT_NEAR (left + right, 1.0f, 1e-3f) << "block " << block;
        widest = std::max (widest, std::abs (left - right));
    }
    EXPECT_GT (widest, 0.99f) << "one side at its longest delay while the other is at its shortest";

    chorus.setParameter (5, 0.0f);
    chorus.process (buffer, midi, 4);
    EXPECT_EQ (chorus.leftChannel->lfoShape, chorus.rightChannel->lfoShape);
}

TEST (Chorus, ControlMappings)
{
    KuChorusProcessor chorus;
    chorus.initialise();
    EXPECT_NEAR (chorus.lfo.lfoIncrement * 44100.0f, 0.2431f, 1e-4f);
    chorus.setParameter (0, 1.0f);
    EXPECT_NEAR (chorus.lfo.lfoIncrement * 44100.0f, 0.75f, 1e-5f) << "a rate change takes effect at once";

    chorus.setParameter (2, 1.0f);
    chorus.setParameter (3, 1.0f);
    for (auto* c : { chorus.leftChannel.get(), chorus.rightChannel.get() })
    {
        EXPECT_FLOAT_EQ (c->feedback.getTargetValue(), 0.5f);
        EXPECT_NEAR (c->wetGain, 3.981072f, 1e-5f);
        EXPECT_EQ (c->depth.getStepsToTarget(), 441) << "depth glides over 441 blocks";
        EXPECT_EQ (c->feedback.getStepsToTarget(), 17);
    }
}

TEST (Chorus, ResetClearsTheLineAndRestoresTheResetControls)
{
    KuChorusProcessor chorus;
    chorus.initialise();
    chorus.prepareToPlay (48000.0, 512);
    juce::Random random (3);
    for (int i = 0; i < 9; ++i)
        chorus.setParameter (i, random.nextFloat());
    chorus.setParameter (5, 0.0f);
    chorus.setParameter (2, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        fillNoise (buffer, random, 512);
        chorus.process (buffer, midi, 512);
    }
    const float phaseBefore = chorus.lfo.lfoPhase;

    chorus.reset();
    EXPECT_TRUE (chorus.stereo);
    EXPECT_EQ (chorus.lfo.lfoRateValue, 0.3f);
    EXPECT_EQ (chorus.lfo.lfoPhase, phaseBefore);
    for (auto* c : { chorus.leftChannel.get(), chorus.rightChannel.get() })
    {
        EXPECT_EQ (c->mix.dryMix.getTargetValue(), 0.75f);
        EXPECT_EQ (c->mix.wetMix, 0.75f);
        EXPECT_FLOAT_EQ (c->feedback.getTargetValue(), 0.1f);
        EXPECT_NEAR (c->depth.getTargetValue(), 0.182744f, 1e-6f);
        EXPECT_EQ (c->wetGain, 1.0f);
    }

    // With the delay line cleared, silence in gives silence out until the line's first read
    // (7 ms = 336 samples at 48 kHz) reaches what the filters still hold.
    buffer.clear();
    chorus.process (buffer, midi, 512);
    EXPECT_LT (buffer.getMagnitude (0, 330), 1e-20f);
}
} // namespace
