#include "EffectHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class EffectRobustness : public ::testing::TestWithParam<EffectCase>
{
};

std::string caseName (const ::testing::TestParamInfo<EffectCase>& info) { return info.param.name; }

constexpr int blockSizes[] = { 0, 1, 63, 512, 513, 4096 };
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

TEST_P (EffectRobustness, RandomControlsAndOddBlocksStayFiniteAndNormal)
{
    const auto& effectCase = GetParam();

    for (double rate : rates)
    {
        for (bool silent : { false, true })
        {
            auto effect = makePreparedEffect (effectCase, rate, 512);
            juce::Random random (1234);
            juce::AudioBuffer<float> buffer (2, 4096);
            juce::MidiBuffer midi;

            for (int round = 0; round < 3; ++round)
            {
                for (int n : blockSizes)
                {
                    for (int index = 0; index < 9; ++index)
                        effect->setParameter (index, random.nextFloat());

                    // Extreme values too: every knob and button at its ends now and then.
                    if (round == 1)
                        for (int index = 0; index < 9; ++index)
                            effect->setParameter (index, random.nextBool() ? 1.0f : 0.0f);

                    buffer.clear();
                    if (! silent)
                        fillNoise (buffer, random, n);

                    effect->process (buffer, midi, n);

                    const int bad = firstBadSample (buffer, n);
                    ASSERT_EQ (bad, -1) << effectCase.name << " at " << rate << " Hz, block " << n
                                        << (silent ? " (silence)" : " (noise)") << ", round " << round;
                }
            }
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

INSTANTIATE_TEST_SUITE_P (AllEffects, EffectRobustness, ::testing::ValuesIn (registeredEffectCases()), caseName);
} // namespace
