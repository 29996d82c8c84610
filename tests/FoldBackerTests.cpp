/*
 * Tests the clipper effect by feeding it constant input, ramps and tones and comparing the output
 * with values worked out by hand. The cases cover folding and clipping at the lowest threshold,
 * the bias dead zone and its polarity, gain, mix and damping, how the wet gain changes across a
 * block, and what reset restores. Each test gets a fresh processor from makeClipper, so no
 * settings carry over from one row to the next. foldBack and a single FoldBackerChannel are also
 * tested directly, without the processor.
 */
#include "EffectHarness.h"
#include "EffectProbe.h"
#include "KuDspMath.h"
#include "KuFoldBackerProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// This runs during static initialisation, before any test, and adds the clipper to the shared
// effect cases; the flag is not read in this file.
const bool registered = registerEffectCase ({ "Clipper", [] { return std::make_unique<KuFoldBackerProcessor>(); }, { 7, 8 } });

// The processor is initialised and then prepared at the given rate with 512-sample blocks; every
// test uses 44.1 kHz.
std::unique_ptr<KuFoldBackerProcessor> makeClipper (double rate = 44100.0)
{
    auto effect = std::make_unique<KuFoldBackerProcessor>();
    effect->initialise();
    effect->prepareToPlay (rate, 512);
    return effect;
}

// Knobs: threshold, bias, damping, gain, mix; buttons: fold, bias polarity.
constexpr int settleBlocks = 80;

TEST (Clipper, FoldAndClipOnDcAtTheLowestThreshold)
{
    struct Row { bool fold; float input, expected; };
    // The clip rows settle at 0.1, which is the threshold the lowest knob gives. Folding reflects
    // the input at ±0.1 with a period of 0.4. For example, 0.15 gives 0.1 − 0.05 = 0.05, 0.3 gives
    // 0.1 − 0.2 = −0.1, and 0.5 reflects twice, through −0.3 back to 0.1.
    const Row rows[] = {
        { true, 0.15f, 0.05f },  { true, 0.3f, -0.1f },  { true, -0.15f, -0.05f }, { true, -0.3f, 0.1f },
        { true, 0.1f, 0.1f },    { true, -0.1f, -0.1f }, { true, 0.5f, 0.1f },     { true, 0.05f, 0.05f },
        { false, 0.5f, 0.1f },   { false, -0.5f, -0.1f }, { false, 0.05f, 0.05f }, { false, 3.0f, 0.1f },
    };

    for (const auto& row : rows)
    {
        auto clipper = makeClipper();
        // Seven controls: threshold 0, no bias, no damping, no gain, fully wet, fold set by the
        // row, and bias polarity left at add.
        setControls (*clipper, { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, row.fold ? 1.0f : 0.0f, 0.0f });
        EXPECT_NEAR (runDc (*clipper, row.input, settleBlocks), row.expected, 1e-5f)
            << (row.fold ? "fold " : "clip ") << row.input;
    }
}

TEST (Clipper, FoldTurnsARampIntoATriangleWithinTheThreshold)
{
    const float t = 0.1f;
    float previous = foldBack (-1.0f, t);
    int turns = 0;
    float lastSlope = 0.0f;
    for (int i = 1; i <= 20000; ++i)
    {
        const float x = -1.0f + 2.0f * (float) i / 20000.0f;
        const float y = foldBack (x, t);
        ASSERT_LE (std::abs (y), t + 1e-6f) << x;
        const float slope = y - previous;
        // The output may never step further than the input ramp does in one sample, so the fold
        // has no jumps and is never steeper than the ramp itself.
        ASSERT_LE (std::abs (slope), 2.0f / 20000.0f + 1e-6f) << "the fold jumps at " << x;
        // A turn is counted only when the sign flips between two nonzero slopes; flat steps keep
        // the last sign rather than resetting it.
        if (lastSlope != 0.0f && slope != 0.0f && (slope > 0.0f) != (lastSlope > 0.0f))
            ++turns;
        if (slope != 0.0f)
            lastSlope = slope;
        previous = y;
    }
    // Period 4t over a span of 2 gives a turn every 2t: 10 turns, give or take the ends.
    EXPECT_GE (turns, 9);
    EXPECT_LE (turns, 10);
}

TEST (Clipper, FoldAtThresholdZeroGivesSilenceNotNaN)
{
    FoldBackerChannel channel (44100.0f);
    channel.fold = true;
    // The current value, the target and the countdown are all set, so the smoothed threshold is
    // exactly zero from the first sample instead of gliding down to it.
    channel.threshold.currentValue = channel.threshold.target = 0.0f;
    channel.threshold.countdown = 0;

    juce::AudioBuffer<float> buffer (1, 256);
    juce::Random random (11);
    for (int i = 0; i < 256; ++i)
        buffer.setSample (0, i, random.nextFloat() * 2.0f - 1.0f);

    channel.process (buffer.getWritePointer (0), 256);
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;
        // Dry gain is 0 at construction, so only the (silent) wet path remains.
        ASSERT_LT (std::abs (buffer.getSample (0, i)), 1e-20f) << i;
    }
}

TEST (Clipper, BiasDeadZoneAndPolarityOnDc)
{
    struct Row { float biasKnob; bool subtract; float input, expected; };
    // The threshold knob is at 1, so the rows match a bias of 0.33 at full knob: 0.02 + 0.33 =
    // 0.35, 0.02 − 0.33 = −0.31, and −0.5 + 0.33 = −0.17.
    const Row rows[] = {
        { 1.0f, false, 0.005f, 0.0f },   // within the dead zone: no bias, no signal
        { 1.0f, false, -0.01f, 0.0f },   // the edge of the zone is inside it
        { 1.0f, false, 0.02f, 0.35f },
        { 1.0f, true, 0.02f, -0.31f },
        { 1.0f, false, -0.5f, -0.17f },
        { 0.0f, false, 0.005f, 0.005f }, // no bias: small samples pass
        { 0.0f, true, 0.5f, 0.5f },
    };

    for (const auto& row : rows)
    {
        auto clipper = makeClipper();
        setControls (*clipper, { 1.0f, row.biasKnob, 0.0f, 0.0f, 1.0f, 0.0f, row.subtract ? 1.0f : 0.0f });
        EXPECT_NEAR (runDc (*clipper, row.input, settleBlocks), row.expected, 1e-4f)
            << "bias knob " << row.biasKnob << (row.subtract ? " subtracted" : " added") << ", input " << row.input;
    }
}

TEST (Clipper, GainMixAndToneOnDc)
{
    struct Row { float gain, mix, damping, input, expected; };
    const Row rows[] = {
        { 1.0f, 1.0f, 0.0f, 0.1f, 0.1f * 6.3095734f }, // +16 dB on the wet signal
        { 0.0f, 0.5f, 0.0f, 0.1f, 0.15f },             // 0.75 dry + 0.75 wet (the fast root of 0.5)
        { 1.0f, 0.0f, 0.0f, 0.1f, 0.1f },              // fully dry: the gain only acts on the wet side
        { 0.0f, 1.0f, 1.0f, 0.4f, 0.4f },              // the low-pass passes DC at any damping
    };

    for (const auto& row : rows)
    {
        auto clipper = makeClipper();
        setControls (*clipper, { 1.0f, 0.0f, row.damping, row.gain, row.mix });
        EXPECT_NEAR (runDc (*clipper, row.input, 400), row.expected, 1e-4f)
            << "gain " << row.gain << ", mix " << row.mix << ", damping " << row.damping;
    }
}

TEST (Clipper, HighDampingDarkensATenKilohertzTone)
{
    for (float damping : { 0.0f, 1.0f })
    {
        auto clipper = makeClipper();
        setControls (*clipper, { 1.0f, 0.0f, damping, 0.0f, 1.0f });
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        for (int block = 0; block < 100; ++block)
        {
            for (int i = 0; i < 64; ++i)
            {
                // The phase is taken from the absolute sample index, so the sine runs on without a
                // break from one block to the next.
                const double phase = 2.0 * juce::MathConstants<double>::pi * 10000.0 * (block * 64 + i) / 44100.0;
                buffer.setSample (0, i, 0.5f * (float) std::sin (phase));
                buffer.setSample (1, i, 0.0f);
            }
            clipper->process (buffer, midi, 64);
            // Only the last block's peak is kept, after the filter has had 99 blocks to settle.
            peak = buffer.getMagnitude (0, 0, 64);
        }
        if (damping == 0.0f)
            EXPECT_GT (peak, 0.4f) << "an 18 kHz cutoff passes 10 kHz";
        else
            EXPECT_LT (peak, 0.01f) << "a 100 Hz cutoff takes 10 kHz down by about 40 dB";
    }
}

TEST (Clipper, WetGainChangeFadesAcrossOneBlock)
{
    auto clipper = makeClipper();
    setControls (*clipper, { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f });
    runDc (*clipper, 0.1f, settleBlocks);

    clipper->setParameter (3, 1.0f); // +16 dB
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.1f, 64);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.1f, 64);
    clipper->process (buffer, midi, 64);

    const float target = 6.3095734f;
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (buffer.getSample (0, i), 0.1f * (1.0f + (float) i * (target - 1.0f) / 64.0f), 1e-4f) << i;
    // The next block is at the full target from its first sample.
    EXPECT_NEAR (runDc (*clipper, 0.1f, 1), 0.1f * target, 1e-4f);
}

TEST (Clipper, ResetRestoresFullyWetClipAtOneWithoutBias)
{
    auto clipper = makeClipper();
    // Both buttons are on, so reset has to undo fold mode and subtracted bias as well as the
    // knobs.
    setControls (*clipper, { 0.2f, 0.8f, 0.9f, 0.7f, 0.3f, 1.0f, 1.0f });
    runDc (*clipper, 0.5f, settleBlocks);

    clipper->reset();
    EXPECT_NEAR (clipper->left->dryMix.getTargetValue(), 8.131516e-20f, 1e-25f);
    EXPECT_NEAR (runDc (*clipper, 0.5f, settleBlocks), 0.5f, 1e-5f);
    // After reset, 0.005 passes unchanged, which shows the bias and its dead zone are off.
    EXPECT_NEAR (runDc (*clipper, 0.005f, settleBlocks), 0.005f, 1e-6f) << "no bias dead zone";
    EXPECT_NEAR (runDc (*clipper, 1.5f, settleBlocks), 1.0f, 1e-5f) << "clip, not fold, at 1";
    EXPECT_NEAR (runDc (*clipper, -1.5f, settleBlocks), -1.0f, 1e-5f);
}
} // namespace
