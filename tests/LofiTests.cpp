/*
 * Tests for KuLofiProcessor. The processor is registered with the shared effect harness, and each
 * test builds a prepared instance. The tests check DC quantisation against the crush knob,
 * per-channel LFO modulation with the stereo phase offset, how long the depth glide takes, LFO
 * rate across sample rates, and what reset restores. Controls are driven through the harness's
 * setControls and runDc, while the results are read straight from internal members such as lfo,
 * left, right, depth and modulation.
 */
#include "EffectHarness.h"
#include "EffectProbe.h"
#include "KuLofiProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Held in a namespace-scope constant so the registration call runs while the test binary's statics
// are initialised.
const bool registered = registerEffectCase ({ "Lofi", [] { return std::make_unique<KuLofiProcessor>(); }, { 6, 7, 8 } });

// initialise has to come before prepareToPlay. The tests process blocks of 64 or 32 samples, which
// stays within the 512 passed here.
std::unique_ptr<KuLofiProcessor> makeLofi (double rate = 44100.0)
{
    auto effect = std::make_unique<KuLofiProcessor>();
    effect->initialise();
    effect->prepareToPlay (rate, 512);
    return effect;
}

// Knobs: LFO rate, LFO depth, crush, damping, mix; button 1: stereo.
TEST (Lofi, QuantisesDcToHalfSteps)
{
    struct Row { float crushKnob, input, expected, tolerance; };
    const Row rows[] = {
        { 1.0f, 0.2f, 0.0f, 1e-5f },    // 0.4 / 0.9 is nearest to 0
        { 1.0f, 0.3f, 0.45f, 1e-5f },   // 0.6 / 0.9 is nearest to 1
        { 1.0f, -0.3f, -0.45f, 1e-5f },
        { 1.0f, 0.5f, 0.45f, 1e-5f },   // 1.11 rounds to 1
        { 1.0f, 0.7f, 0.9f, 1e-5f },    // 1.56 rounds to 2
        { 0.0f, 0.3f, 0.3f, 5e-5f },    // step 0.0001: the grid is 0.00005
        { 0.0f, -0.123456f, -0.123456f, 5e-5f },
    };

    // A fresh processor for each row keeps the smoothed depth and the filter memory of one row out
    // of the next.
    for (const auto& row : rows)
    {
        auto lofi = makeLofi();
        setControls (*lofi, { 0.3f, 0.0f, row.crushKnob, 0.0f, 1.0f });
        EXPECT_NEAR (runDc (*lofi, row.input, 200), row.expected, row.tolerance)
            << "crush " << row.crushKnob << ", input " << row.input;
    }
}

TEST (Lofi, StereoButtonShiftsTheRightLfoByHalfAPeriod)
{
    // With stereo off, the right channel must follow exactly the same phase as the left.
    for (bool stereo : { false, true })
    {
        auto lofi = makeLofi();
        setControls (*lofi, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, stereo ? 1.0f : 0.0f });
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        juce::Random random (4);
        for (int block = 0; block < 600; ++block)
        {
            fillNoise (buffer, random, 64);
            lofi->process (buffer, midi, 64);

            const float e = lofi->left->depth.getCurrentValue();
            // Modulation is the triangle squared times the current depth. For example, phase 0.25
            // gives tri 0.5, so the modulation is 0.25 times depth, and phase 0.5 gives the full
            // depth.
            auto expected = [e] (float phase) { const float tri = 1.0f - 2.0f * std::abs (phase - 0.5f); return tri * tri * e; };
            // Wraps the offset phase back into range, so 0.7 + 0.5 = 1.2 becomes 0.2.
            float rightPhase = lofi->lfo.lfoPhase + (stereo ? 0.5f : 0.0f);
            if (rightPhase > 1.0f)
                rightPhase -= 1.0f;
            ASSERT_NEAR (lofi->left->modulation, expected (lofi->lfo.lfoPhase), 1e-5f) << block;
            ASSERT_NEAR (lofi->right->modulation, expected (rightPhase), 1e-5f) << block;
        }
        // After 600 blocks, a depth knob of 1 has glided to its target of 0.9.
        EXPECT_NEAR (lofi->left->depth.getTargetValue(), 0.9f, 1e-6f);
    }
}

TEST (Lofi, LfoWidensTheStepAtMidPeriod)
{
    // Crush 0 alone gives a fine grid; depth 1 at the middle of the LFO period adds 0.9 to the
    // step control, so 0.2 (0.4 / 0.81) falls to 0 in the next block.
    LofiChannel channel (44100.0f);
    // Puts the smoother at 0.9 with no glide left, so the first block already sees full depth.
    channel.depth.currentValue = channel.depth.target = 0.9f;
    channel.depth.countdown = 0;
    juce::AudioBuffer<float> buffer (1, 64), phases (1, 64);
    juce::FloatVectorOperations::fill (phases.getWritePointer (0), 0.5f, 64);

    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.2f, 64);
    channel.process (buffer.getWritePointer (0), phases.getReadPointer (0), 64);
    EXPECT_NEAR (channel.modulation, 0.9f, 1e-6f);
    EXPECT_GT (channel.workBuffer.getSample (0, 0), 0.0f) << "this block still used the fine step";

    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.2f, 64);
    channel.process (buffer.getWritePointer (0), phases.getReadPointer (0), 64);
    // Quantised to 0, then only the filter's memory of the last block remains, decaying.
    EXPECT_LT (std::abs (channel.workBuffer.getSample (0, 63)), 0.01f);
}

TEST (Lofi, DepthGlidesOverFourHundredFortyOneBlocksAtCdRate)
{
    auto lofi = makeLofi();
    // Parameter 1 is the LFO depth knob.
    lofi->setParameter (1, 1.0f);
    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;
    // 440 blocks of 32 samples is 14080 samples, and the glide is still running. The 441st block
    // ends it at 14112 samples.
    for (int block = 0; block < 440; ++block)
    {
        buffer.clear();
        lofi->process (buffer, midi, 32);
    }
    EXPECT_TRUE (lofi->left->depth.isSmoothing());
    EXPECT_LT (lofi->left->depth.getCurrentValue(), 0.9f);
    buffer.clear();
    lofi->process (buffer, midi, 32);
    EXPECT_FALSE (lofi->left->depth.isSmoothing());
    EXPECT_NEAR (lofi->left->depth.getCurrentValue(), 0.9f, 1e-4f);
}

TEST (Lofi, LfoRateInHertzSurvivesARateChangeAndRestartsThePhase)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto lofi = makeLofi();
        lofi->setParameter (0, 1.0f);
        runDc (*lofi, 0.0f, 10);
        lofi->prepareToPlay (rate, 512);
        // Only a real change of rate is expected to restart the phase, so at 44100 the phase is
        // not checked.
        if (rate != 44100.0)
        {
            EXPECT_EQ (lofi->lfo.lfoPhase, 0.0f);
        }

        // The increment is in cycles per sample, so multiplying by the rate gives Hz. The rate
        // follows 0.05 · 200^knob, so knob 1 gives 10 Hz and knob 0 gives 0.05 Hz.
        EXPECT_NEAR (lofi->lfo.lfoIncrement * (float) rate, 10.0f, 1e-3f) << rate;
        lofi->setParameter (0, 0.0f);
        EXPECT_NEAR (lofi->lfo.lfoIncrement * (float) rate, 0.05f, 1e-6f) << rate;
    }
}

TEST (Lofi, ResetGivesFullyWetUncrushedOpenToneAndDefaultLfo)
{
    auto lofi = makeLofi();
    setControls (*lofi, { 0.9f, 0.8f, 0.9f, 0.9f, 0.2f, 1.0f });
    runDc (*lofi, 0.3f, 50);
    const float phaseBefore = lofi->lfo.lfoPhase;

    lofi->reset();
    // Reset leaves the LFO phase where it was.
    EXPECT_EQ (lofi->lfo.lfoPhase, phaseBefore);
    EXPECT_FALSE (lofi->stereo);
    EXPECT_NEAR (lofi->lfo.lfoIncrement * 44100.0f, 0.05f * std::pow (200.0f, 0.3f), 1e-4f); // about 0.245 Hz
    // The dry gain target is a tiny non-zero value rather than exact zero, hence the 1e-25
    // tolerance.
    EXPECT_NEAR (lofi->left->dryMix.getTargetValue(), 8.131516e-20f, 1e-25f);
    EXPECT_EQ (lofi->right->depth.getTargetValue(), 0.0f);

    // Depth takes 441 blocks to fall back; after that the fine grid and open tone return the input.
    EXPECT_NEAR (runDc (*lofi, 0.3f, 500), 0.3f, 5e-5f);
    // A negative input checks that the fine grid also passes signals below zero through unchanged.
    EXPECT_NEAR (runDc (*lofi, -0.05f, 50), -0.05f, 5e-5f);
}
} // namespace
