#include "AllocationCounter.h"
#include "EffectHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
class EffectRobustness : public ::testing::TestWithParam<EffectCase>
{
};

std::string caseName (const ::testing::TestParamInfo<EffectCase>& info) { return info.param.name; }

constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

TEST_P (EffectRobustness, RandomControlsAndOddBlocksStayFiniteAndNormal)
{
    const auto& effectCase = GetParam();

    for (double rate : rates)
    {
        for (bool silent : { false, true })
        {
            int step = 0;
            walkRobustnessTable (effectCase, rate, silent, [&] (const juce::AudioBuffer<float>& buffer, int n) {
                const int bad = firstBadSample (buffer, n);
                EXPECT_EQ (bad, -1) << effectCase.name << " at " << rate << " Hz, block " << n
                                    << (silent ? " (silence)" : " (noise)") << ", step " << step;
                ++step;
            });
        }
    }
}

TEST_P (EffectRobustness, IgnoredIndicesChangeNothing)
{
    const auto& effectCase = GetParam();
    auto reference = makePreparedEffect (effectCase, 44100.0, 512);
    auto disturbed = makePreparedEffect (effectCase, 44100.0, 512);

    juce::Random controls (99), noise (7), junk (3);
    juce::AudioBuffer<float> a (2, 512), b (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 40; ++block)
    {
        if (block % 10 == 0)
        {
            for (int index = 0; index < 9; ++index)
            {
                const bool ignored = std::find (effectCase.ignoredIndices.begin(), effectCase.ignoredIndices.end(), index)
                                     != effectCase.ignoredIndices.end();
                if (ignored)
                    continue;
                const float v = controls.nextFloat();
                reference->setParameter (index, v);
                disturbed->setParameter (index, v);
            }
        }

        for (int index : effectCase.ignoredIndices)
            disturbed->setParameter (index, junk.nextFloat());
        disturbed->setParameter (-1, junk.nextFloat());
        disturbed->setParameter (9, junk.nextFloat());
        disturbed->setParameter (42, junk.nextFloat());

        fillNoise (a, noise, 512);
        b.makeCopyOf (a);
        reference->process (a, midi, 512);
        disturbed->process (b, midi, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                    << effectCase.name << " block " << block << " channel " << ch << " sample " << i;
    }
}

// A host restores a project's state first and prepares the effect afterwards, often at another
// rate than the one it was built at. Once every ramp and glide is over, the effect must sound as
// if the same controls had arrived after preparation.
TEST_P (EffectRobustness, ControlsSetBeforePreparationSoundAsSetAfter)
{
    const auto& effectCase = GetParam();
    // Knobs away from their construction and reset values, every button on. Knob 1 is low so the
    // delays' echoes are well under way in the quarter second that is compared.
    constexpr float controls[9] = { 0.1f, 0.6f, 0.7f, 0.45f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f };
    constexpr int settleBlock = 64, measureBlock = 512;

    for (double rate : rates)
    {
        std::unique_ptr<KuFxProcessorBase> effects[2];
        juce::AudioBuffer<float> block (2, measureBlock), outputs[2];
        juce::MidiBuffer midi;

        for (int order = 0; order < 2; ++order)
        {
            const bool before = order == 0;
            auto& effect = effects[order];
            effect = effectCase.create();
            effect->initialise();
            if (before)
                for (int index = 0; index < 9; ++index)
                    effect->setParameter (index, controls[index]);
            effect->prepareToPlay (rate, measureBlock);
            if (! before)
                for (int index = 0; index < 9; ++index)
                    effect->setParameter (index, controls[index]);

            // Silence while the ramps run, so no transient of the two paths is still ringing.
            for (int done = 0; done < (int) (effectCase.settleSeconds * rate); done += settleBlock)
            {
                block.clear();
                effect->process (block, midi, settleBlock);
            }
        }

        if (effectCase.alignOscillatorPhase)
            effectCase.alignOscillatorPhase (*effects[0], *effects[1]);

        // Noise for half a second; the second quarter is compared, after the delays' first echoes.
        const int quarter = (int) (0.25 * rate) / measureBlock + 1;
        for (int order = 0; order < 2; ++order)
        {
            juce::Random noise (5);
            auto& out = outputs[order];
            out.setSize (2, measureBlock * quarter);
            for (int b = 0; b < 2 * quarter; ++b)
            {
                fillNoise (block, noise, measureBlock);
                block.applyGain (0.5f);
                effects[order]->process (block, midi, measureBlock);
                if (b >= quarter)
                    for (int ch = 0; ch < 2; ++ch)
                        out.copyFrom (ch, (b - quarter) * measureBlock, block, ch, 0, measureBlock);
            }
        }

        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < outputs[0].getNumSamples(); ++i)
                worst = std::max (worst, std::abs (outputs[0].getSample (ch, i) - outputs[1].getSample (ch, i)));

        // Ramps that add their steps never land exactly on their targets, and two paths leave them
        // on slightly different floats; anything audible is orders of magnitude above this.
        EXPECT_LE (worst, 1.0e-4f) << effectCase.name << " at " << rate << " Hz (output peak "
                                   << outputs[1].getMagnitude (0, outputs[1].getNumSamples()) << ")";
    }
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int numSamples)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}

// Two equally set effects fed the same noise: `failing` runs into allocation failures, `twin` does
// not, and `input` keeps what both were given.
struct EffectTwins
{
    EffectTwins (const EffectCase& effectCase, int longestBlock, int seed)
        : effects { makePreparedEffect (effectCase, 44100.0, 512), makePreparedEffect (effectCase, 44100.0, 512) },
          noise (seed), input (2, longestBlock), failing (2, longestBlock), twin (2, longestBlock)
    {
    }

    void setBoth (int index, float value)
    {
        for (auto& e : effects)
            e->setParameter (index, value);
    }

    void nextInput (int n)
    {
        fillNoise (input, noise, n);
        failing.makeCopyOf (input);
        twin.makeCopyOf (input);
    }

    void runBoth (int n)
    {
        nextInput (n);
        effects[0]->process (failing, midi, n);
        effects[1]->process (twin, midi, n);
    }

    // The twin runs the next block; the failing effect runs it while only `allowed` more
    // allocations succeed. True when something was thrown.
    bool runWithFailingAllocations (int n, int allowed)
    {
        nextInput (n);
        effects[1]->process (twin, midi, n);
        try
        {
            AllocationCounter::FailAllocations memoryRunsOut (allowed);
            effects[0]->process (failing, midi, n);
        }
        catch (...)
        {
            return true;
        }
        return false;
    }

    bool failedBlockIsDryOrAsTwin (int n) const
    {
        return sameSamples (failing, twin, n) || sameSamples (failing, input, n);
    }

    // After a failure the effect works on: finite, and not dry where its twin is not.
    void expectPlaysOn (int n, const std::string& what)
    {
        runBoth (n);
        EXPECT_EQ (firstBadSample (failing, n), -1) << what;
        if (! sameSamples (twin, input, n))
        {
            EXPECT_FALSE (sameSamples (failing, input, n)) << what << " stays dry after the failure";
        }
    }

    std::unique_ptr<KuFxProcessorBase> effects[2];
    juce::Random noise;
    juce::AudioBuffer<float> input, failing, twin;
    juce::MidiBuffer midi;
};

// A block longer than any before makes an effect grow its work buffers inside process. When that
// allocation fails, nothing may be thrown into the host's callback: the block passes dry (unless
// the effect needed no memory and sounds as its twin does), and once memory is there again the
// effect works on.
TEST_P (EffectRobustness, FailedGrowthInProcessPassesTheBlockDryAndRecovers)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "allocation failures can only be injected without a sanitizer";

    const auto& effectCase = GetParam();
    constexpr int longBlock = 4096;
    EffectTwins twins (effectCase, longBlock, 29);
    juce::Random controls (17);
    for (int index = 0; index < 9; ++index)
        twins.setBoth (index, controls.nextFloat());

    for (int block = 0; block < 20; ++block)
        twins.runBoth (512);

    ASSERT_FALSE (twins.runWithFailingAllocations (longBlock, 0)) << effectCase.name;
    EXPECT_TRUE (twins.failedBlockIsDryOrAsTwin (longBlock)) << effectCase.name << ": neither processed as its twin nor passed dry";

    twins.expectPlaysOn (longBlock, effectCase.name);
}

// Growth that fails part-way, after some of an effect's buffers have grown and before the rest:
// a buffer resized in place would be left pointing at freed memory with a size it does not have.
// Every buffer must stay whole, so the failed block passes dry or as its twin, and the next long
// blocks, which grow the rest, play as the effect does.
TEST_P (EffectRobustness, GrowthFailingPartWayLeavesEveryBufferUsable)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "allocation failures can only be injected without a sanitizer";

    const auto& effectCase = GetParam();
    constexpr int longBlock = 2048;

    for (int allowed = 1; allowed <= 4; ++allowed)
    {
        EffectTwins twins (effectCase, longBlock, 41);
        for (int index = 0; index < 9; ++index)
            twins.setBoth (index, 0.6f);

        for (int block = 0; block < 8; ++block)
            twins.runBoth (512);

        const auto what = effectCase.name + " after " + std::to_string (allowed) + " allocations";
        ASSERT_FALSE (twins.runWithFailingAllocations (longBlock, allowed)) << what;
        EXPECT_TRUE (twins.failedBlockIsDryOrAsTwin (longBlock)) << what;

        for (int block = 0; block < 3; ++block)
            twins.expectPlaysOn (longBlock, what);
    }
}

INSTANTIATE_TEST_SUITE_P (AllEffects, EffectRobustness, ::testing::ValuesIn (registeredEffectCases()), caseName);
} // namespace
