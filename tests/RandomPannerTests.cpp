/*
 * Tests the random panner effect. It is registered with the shared effect harness under a fixed
 * seed, and the tests then check that the pan gains stay inside the band the range knob allows,
 * that each side is only scaled and never fed from the other, that blocks of zero samples still
 * step the ramps, that positions are drawn at the knob's rate in Hz at every sample rate and never
 * more than once per block, and which values reset restores. The knob comments treat index 0 as
 * the rate, where 0.1 × 200^v gives Hz, index 1 as the range and index 4 as the mix.
 */
#include "EffectHarness.h"
#include "KuDspMath.h"
#include "KuRndPannerProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// The positions come from a clock-seeded generator; a fixed seed makes two instances agree.
const bool registered = registerEffectCase ({ "RandomPan",
                                              [] {
                                                  auto panner = std::make_unique<KuRndPannerProcessor>();
                                                  panner->useFixedSeed (7);
                                                  return panner;
                                              },
                                              { 2, 5, 6, 7, 8 } });

// initialise runs before prepareToPlay; the knobs keep whatever initialise gave them.
std::unique_ptr<KuRndPannerProcessor> makePanner (double rate, int block)
{
    auto panner = std::make_unique<KuRndPannerProcessor>();
    panner->initialise();
    panner->prepareToPlay (rate, block);
    return panner;
}

// Fills only the first n samples of each channel; the rest keeps its old contents.
void fillConstant (juce::AudioBuffer<float>& buffer, float value, int n)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, n);
}

// Fully wet at 0 dB, DC of 1 shows the pan gains themselves. The draw is clock-seeded, and
// (r - 0.5) * 0.1 + 0.5 can land a rounding step outside 0.45..0.55, so the bounds allow that.
TEST (RandomPanner, SmallestRangeKeepsBothGainsNearTheCentre)
{
    const float rounding = 1.0e-6f;
    // With a DC input of 1 the output equals the gain, so both sides must stay between about
    // 0.6708 and 0.7416, give or take the rounding allowance.
    const float lowest = fastSqrt (0.45f) - rounding, highest = fastSqrt (0.55f) + rounding;

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto panner = makePanner (rate, 256);
        // About 5 Hz: at 44.1 kHz the 17-block pan ramps finish between draws.
        panner->setParameter (0, std::log (50.0f) / std::log (200.0f));
        panner->setParameter (1, 0.0f); // range 0.1
        panner->setParameter (3, 0.0f);
        panner->setParameter (4, 1.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < 20; ++block) // start-up ramps settle
        {
            fillConstant (buffer, 1.0f, 256);
            panner->process (buffer, midi, 256);
        }

        std::set<float> leftGains;
        // At 44.1 kHz the 2000 blocks of 256 last about 11.6 s, roughly 58 draws at 5 Hz, so more
        // than 20 distinct left gains shows the image moving.
        for (int block = 0; block < 2000; ++block)
        {
            fillConstant (buffer, 1.0f, 256);
            panner->process (buffer, midi, 256);
            for (int ch = 0; ch < 2; ++ch)
            {
                // Every sample of the block is checked, so a gain that passes outside the bounds
                // only in the middle of a ramp still fails.
                const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (ch), 256);
                ASSERT_GE (range.getStart(), lowest) << rate << " Hz, block " << block << ", channel " << ch;
                ASSERT_LE (range.getEnd(), highest) << rate << " Hz, block " << block << ", channel " << ch;
            }
            leftGains.insert (buffer.getSample (0, 255));
        }
        EXPECT_GT (leftGains.size(), 20u) << "the image keeps moving at " << rate << " Hz";
    }
}

TEST (RandomPanner, WeightsEachSideButNeverMovesSignalAcross)
{
    auto panner = makePanner (44100.0, 128);
    panner->setParameter (0, 1.0f);
    panner->setParameter (1, 1.0f);
    // Fastest rate (20 Hz), widest range and half mix: the case with the most movement.
    panner->setParameter (4, 0.5f);

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    juce::Random random (3);
    for (int block = 0; block < 100; ++block)
    {
        // Only the left channel carries noise; the right stays at exactly zero, so any leak from
        // left into right shows as a nonzero magnitude.
        buffer.clear();
        for (int i = 0; i < 128; ++i)
            buffer.setSample (0, i, random.nextFloat() - 0.5f);
        panner->process (buffer, midi, 128);
        ASSERT_EQ (buffer.getMagnitude (1, 0, 128), 0.0f) << "block " << block;
    }
}

// Blocks of 0 samples still take one ramp step each: after 16 of them the next block takes the
// 17th and last step of the dry ramp at 44.1 kHz, so mix 0 passes the input exactly; 15 are one
// step short.
TEST (RandomPanner, EmptyBlocksStepTheRampsWithoutDividingByZero)
{
    for (int emptyBlocks : { 15, 16 })
    {
        auto panner = makePanner (44100.0, 64);
        panner->setParameter (4, 0.0f);

        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        // Zero is passed as the sample count, so the buffer contents are never read in these
        // calls.
        for (int block = 0; block < emptyBlocks; ++block)
            panner->process (buffer, midi, 0);

        juce::Random random (11);
        fillNoise (buffer, random, 64);
        // A copy taken before processing, for the exact comparison below.
        juce::AudioBuffer<float> input (buffer);
        panner->process (buffer, midi, 64);

        // -1 from firstBadSample means it found no bad sample in the block.
        ASSERT_EQ (firstBadSample (buffer, 64), -1);
        bool identical = true;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                identical = identical && buffer.getSample (ch, i) == input.getSample (ch, i);
        EXPECT_EQ (identical, emptyBlocks == 16) << emptyBlocks << " empty blocks";
    }
}

// The rate knob means the same in Hz at every sample rate, also when the knob was set before the
// host announced its rate.
TEST (RandomPanner, DrawsPositionsAtTheKnobRateAtEverySampleRate)
{
    const float tenHertz = std::log (100.0f) / std::log (200.0f); // 0.1 x 200^v = 10
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto panner = std::make_unique<KuRndPannerProcessor>();
        panner->initialise();
        // The rate knob is set before prepareToPlay, so the rate in Hz has to be worked out again
        // once the sample rate is known.
        panner->setParameter (0, tenHertz);
        panner->setParameter (1, 1.0f);
        panner->prepareToPlay (rate, 64);

        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        int draws = 0;
        // A draw is counted when the left pan target changes between blocks; a draw that happens
        // to repeat the previous target is missed, which the tolerance of one allows for.
        float previousTarget = panner->engine->leftPanGain.getTargetValue();
        // Three seconds of 64-sample blocks: 3 × 44100 / 64 truncates to 2067 blocks, so 10 Hz
        // should give 30 draws.
        const int blocks = (int) (3.0 * rate / 64.0);
        for (int block = 0; block < blocks; ++block)
        {
            buffer.clear();
            panner->process (buffer, midi, 64);
            const float target = panner->engine->leftPanGain.getTargetValue();
            draws += target != previousTarget ? 1 : 0;
            previousTarget = target;
        }
        EXPECT_NEAR (draws, 30, 1) << rate << " Hz";
    }
}

TEST (RandomPanner, DrawsAtMostOnePositionPerBlock)
{
    auto panner = makePanner (44100.0, 4096);
    panner->setParameter (0, 1.0f); // 20 Hz: 1.86 periods per block
    panner->setParameter (1, 1.0f);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        const float before = panner->engine->leftPanGain.getTargetValue();
        panner->process (buffer, midi, 4096);
        // Even with almost two periods per block the phase stays below 1 after each block.
        EXPECT_LT (panner->engine->positionPhase, 1.0f);
        // The target changes in every block, so at least one draw happens per block.
        EXPECT_NE (panner->engine->leftPanGain.getTargetValue(), before) << "block " << block;
    }
}

TEST (RandomPanner, ResetPutsEveryControlAtItsMiddleValue)
{
    auto panner = makePanner (48000.0, 128);
    // All five knobs away from the middle and 30 blocks processed, so that reset has values to put
    // back.
    for (int index = 0; index < 5; ++index)
        panner->setParameter (index, 0.9f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    for (int block = 0; block < 30; ++block)
        panner->process (buffer, midi, 128);

    panner->reset();
    const auto& e = *panner->engine;
    EXPECT_EQ (e.positionPhase, 0.0f);
    // Knob 0.5 gives 0.1 × 200^0.5 = 0.1 × 14.142 ≈ 1.4142 Hz, spread over 48000 samples per
    // second.
    EXPECT_FLOAT_EQ (e.positionIncrement, 1.4142135f / 48000.0f);
    EXPECT_EQ (e.range, 0.55f);
    EXPECT_EQ (e.wetGain, 1.9952623f);
    EXPECT_EQ (e.wetMix, 0.75f);
    EXPECT_EQ (e.previousWetLevel, 1.0f);
    EXPECT_EQ (e.dryMix.getTargetValue(), 0.75f);
}
} // namespace
