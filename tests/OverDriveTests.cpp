#include "EffectHarness.h"
#include "EffectProbe.h"
#include "KuOverDriveProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
const bool registered = registerEffectCase ({ "OverDrive", [] { return std::make_unique<KuOverDriveProcessor>(); }, { 5, 6, 7, 8 } });

std::unique_ptr<KuOverDriveProcessor> makeOverDrive (double rate = 44100.0)
{
    auto effect = std::make_unique<KuOverDriveProcessor>();
    effect->initialise();
    effect->prepareToPlay (rate, 512);
    return effect;
}

// Knobs: rectifier blend, drive, damping, mix, output level.
TEST (OverDrive, LowestDriveKeepsFullScaleAndLiftsSmallSignalsOnDc)
{
    struct Row { float rectify, input, expected; };
    const Row rows[] = {
        { 0.0f, 1.0f, 1.0f },            // 0.36 x 1 / 0.36
        { 0.0f, -1.0f, -1.0f },
        { 0.0f, 0.5f, 0.19f / 0.36f },   // S(pi / 20) = 0.2 - 0.01
        { 0.0f, 0.01f, 0.0111f },        // small signals gain about 1.11
        { 1.0f, -0.5f, 0.19f / 0.36f },  // fully rectified: the negative input comes out positive
        { 1.0f, 1.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        auto overDrive = makeOverDrive();
        setControls (*overDrive, { row.rectify, 0.0f, 0.0f, 1.0f, 1.0f });
        EXPECT_NEAR (runDc (*overDrive, row.input, 100), row.expected, 2e-4f)
            << "rectify " << row.rectify << ", input " << row.input;
    }
}

TEST (OverDrive, ShaperStaysWithinFullScaleForAnyArgument)
{
    // The normaliser is 1 from drive 5 upwards, so the shaper's bound is the wet signal's bound
    // before the tone filter. A single 2 pi correction would give S(6.28) = -8 at l = 12.57.
    float worst = 0.0f;
    for (float l = -2000.0f; l <= 2000.0f; l += 0.0137f)
        worst = std::max (worst, std::abs (overDriveShape (l)));
    for (float l : { 12.566371f, -12.566371f, 9.42478f, -9.42478f, 1.0e6f, -3.0e7f })
        worst = std::max (worst, std::abs (overDriveShape (l)));
    EXPECT_LE (worst, 1.0001f);

    // Within +-pi the shape is untouched; between pi and 3 pi it is the single correction.
    EXPECT_EQ (overDriveShape (1.0f), parabolicSine (1.0f));
    EXPECT_EQ (overDriveShape (-2.5f), parabolicSine (-2.5f));
    EXPECT_EQ (overDriveShape (5.0f), parabolicSine (5.0f - 6.2831855f));
    EXPECT_EQ (overDriveShape (-8.0f), parabolicSine (-8.0f + 6.2831855f));
    EXPECT_NEAR (overDriveShape (12.566371f + 1.5707964f), 1.0f, 1e-5f);
}

TEST (OverDrive, MaximumDriveOnFullScaleNoiseStaysWithinTwiceFullScale)
{
    // Bound: the shaped signal is within -1..1 (normaliser 1 at this drive); the open 18 kHz tone
    // filter rings over by at most its impulse response's absolute sum, which on noise stays far
    // below 2 (+6 dB). The single-wrap form reached about 8.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (float rectify : { 0.0f, 0.5f })
        {
            auto overDrive = makeOverDrive (rate);
            setControls (*overDrive, { rectify, 1.0f, 0.0f, 1.0f, 1.0f });
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            juce::Random random (17);
            float peak = 0.0f;
            for (int block = 0; block < 200; ++block)
            {
                fillNoise (buffer, random, 512);
                overDrive->process (buffer, midi, 512);
                if (block > 20)
                    peak = std::max (peak, buffer.getMagnitude (0, 512));
            }
            EXPECT_LE (peak, 2.0f) << rate << " Hz, rectify " << rectify;
            EXPECT_GT (peak, 0.5f) << "the drive path sounds";
        }
    }
}

TEST (OverDrive, NearSilentBlockPassesUnchangedWhileRampsStep)
{
    auto overDrive = makeOverDrive();
    setControls (*overDrive, { 0.5f, 0.7f, 0.5f, 0.6f, 0.8f });
    juce::AudioBuffer<float> buffer (2, 128);
    juce::Random random (5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 128; ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 1.0e-7f);
    const juce::AudioBuffer<float> input (buffer);

    const int countdown = overDrive->left->drive.getCountdown();
    ASSERT_GT (countdown, 0);
    juce::MidiBuffer midi;
    overDrive->process (buffer, midi, 128);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), 128 * sizeof (float)));
    for (auto* channel : { overDrive->left.get(), overDrive->right.get() })
    {
        EXPECT_EQ (channel->drive.getCountdown(), countdown - 1);
        EXPECT_EQ (channel->outputLevel.getCountdown(), countdown - 1);
        EXPECT_EQ (channel->toneFilter.cutoff, channel->cutoff.getCurrentValue()) << "the tone follows its ramp";
        EXPECT_EQ (channel->toneFilter.state, 0.0f);
    }

    // Just above the silence level the block is shaped.
    buffer.setSample (0, 7, 2.0e-7f);
    overDrive->process (buffer, midi, 128);
    EXPECT_NE (0, std::memcmp (buffer.getReadPointer (1), input.getReadPointer (1), 128 * sizeof (float)));
}

TEST (OverDrive, OutputLevelZeroSilencesDryTooAndResetKeepsIt)
{
    auto overDrive = makeOverDrive();
    setControls (*overDrive, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }); // fully dry, output level 0
    EXPECT_EQ (runDc (*overDrive, 0.5f, 40), 0.0f);

    overDrive->reset();
    EXPECT_EQ (runDc (*overDrive, 0.5f, 40), 0.0f);
    overDrive->setParameter (4, 1.0f);
    EXPECT_NEAR (runDc (*overDrive, 1.0f, 60), 1.0f, 2e-4f);
}

TEST (OverDrive, ResetGivesFullyWetLowestDriveOpenToneWithoutRectifier)
{
    auto overDrive = makeOverDrive();
    setControls (*overDrive, { 0.9f, 0.9f, 0.9f, 0.2f, 1.0f });
    runDc (*overDrive, 0.5f, 40);

    overDrive->reset();
    EXPECT_NEAR (overDrive->left->dryMix.getTargetValue(), 8.131516e-20f, 1e-25f);
    EXPECT_NEAR (runDc (*overDrive, -1.0f, 60), -1.0f, 2e-4f);
    EXPECT_NEAR (runDc (*overDrive, -0.5f, 60), -0.19f / 0.36f, 2e-4f);
}
} // namespace
