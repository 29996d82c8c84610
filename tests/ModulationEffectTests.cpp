/*
 * Table-driven tests run against every modulation effect in the cases array. With the mix at 0 the
 * output must match the input. At maximum feedback the output must stay finite and stop growing
 * over ten seconds of noise. Where there is a gain knob, it must raise the wet output by 12 dB.
 * Each check builds a fresh effect through the row's factory and calls initialise and
 * prepareToPlay before it sets any knob or processes any block.
 */
#include "EffectHarness.h"
#include "KuChorusProcessor.h"
#include "KuCombProcessor.h"
#include "KuFlangerProcessor.h"
#include "KuPhaserProcessor.h"
#include "KuTremoloPanProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One row per effect: the knob index of its feedback control, or -1 when it has none, and whether
// the tests treat knob 3 as a wet gain knob.
struct ModulationCase
{
    const char* name;
    std::function<std::unique_ptr<KuFxProcessorBase>()> create;
    int feedbackIndex; // -1: no feedback
    bool hasGainKnob;
};

// Used as the factory in each row, so every test run gets a new effect that carries no state from
// an earlier case.
template <typename Effect>
std::unique_ptr<KuFxProcessorBase> make() { return std::make_unique<Effect>(); }

const ModulationCase cases[] = {
    { "Chorus", make<KuChorusProcessor>, 2, true },
    { "Flanger", make<KuFlangerProcessor>, 2, true },
    { "Phaser", make<KuPhaserProcessor>, 2, true },
    { "CombFilter", make<KuCombProcessor>, 3, false },
    { "TremoloPan", make<KuTremoloPanProcessor>, -1, true },
};

// Dry/wet mix knob index, used for every row.
constexpr int mixIndex = 4;

// Each block is filled with fresh noise and processed in place, so afterwards buffer holds only
// the last block's output.
void runNoise (KuFxProcessorBase& effect, juce::Random& random, int blocks, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        fillNoise (buffer, random, buffer.getNumSamples());
        effect.process (buffer, midi, buffer.getNumSamples());
    }
}

TEST (ModulationEffects, MixZeroAfterSettlingReturnsTheInput)
{
    for (const auto& c : cases)
    {
        auto effect = c.create();
        effect->initialise();
        effect->prepareToPlay (44100.0, 256);
        juce::Random random (21);
        // Random settings for the first six knobs keep the mix-zero check from depending on any
        // one setting.
        for (int i = 0; i < 6; ++i)
            effect->setParameter (i, random.nextFloat());
        effect->setParameter (mixIndex, 0.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        runNoise (*effect, random, 30, buffer); // the dry ramp takes 17 blocks

        juce::AudioBuffer<float> input (2, 256);
        fillNoise (input, random, 256);
        // Keeps an untouched copy of the input so the processed block can be compared with it
        // sample by sample.
        buffer.makeCopyOf (input);
        juce::MidiBuffer midi;
        effect->process (buffer, midi, 256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i), 1e-6f) << c.name << " channel " << ch << " sample " << i;
    }
}

TEST (ModulationEffects, MaximumFeedbackStaysBoundedOverTenSecondsOfFullScaleNoise)
{
    for (const auto& c : cases)
    {
        if (c.feedbackIndex < 0)
            continue;

        // Every other knob is set first to 0 and then to 1, so the loop is checked at both ends of
        // each control.
        for (float otherKnobs : { 0.0f, 1.0f })
        {
            auto effect = c.create();
            effect->initialise();
            // 441-sample blocks at 44.1 kHz make 100 blocks exactly one second.
            effect->prepareToPlay (44100.0, 441);
            for (int i = 0; i < 6; ++i)
                effect->setParameter (i, otherKnobs);
            if (c.hasGainKnob)
                effect->setParameter (3, 0.0f); // judge the loop, not the output gain
            effect->setParameter (c.feedbackIndex, 1.0f);

            juce::Random random (23);
            juce::AudioBuffer<float> buffer (2, 441);
            double secondEnergy[10] = {};
            float peak = 0.0f;
            for (int second = 0; second < 10; ++second)
            {
                for (int b = 0; b < 100; ++b)
                {
                    runNoise (*effect, random, 1, buffer);
                    // Checked on every block, so a blow-up is caught in the block where it starts
                    // rather than only at the end.
                    ASSERT_EQ (firstBadSample (buffer, 441), -1) << c.name;
                    peak = std::max (peak, buffer.getMagnitude (0, 441));
                    // Adds the per-block RMS of both channels to the current second's bucket.
                    secondEnergy[second] += buffer.getRMSLevel (0, 0, 441) + buffer.getRMSLevel (1, 0, 441);
                }
            }
            EXPECT_LT (peak, 100.0f) << c.name << ", other knobs at " << otherKnobs;
            // Second 1 rather than second 0 is the baseline, which keeps start-up from counting; a
            // ratio under 1.5 rejects slow growth that the peak bound alone could miss.
            EXPECT_LT (secondEnergy[9], 1.5 * secondEnergy[1]) << c.name << ": the level must not keep growing";
        }
    }
}

TEST (ModulationEffects, GainKnobRaisesTheWetSignalByTwelveDecibels)
{
    for (const auto& c : cases)
    {
        if (! c.hasGainKnob)
            continue;

        // Two identical effects fed identical noise (both seeded 31) differ only in knob 3, so
        // their outputs can be divided sample by sample.
        auto quiet = c.create(), loud = c.create();
        for (auto* e : { quiet.get(), loud.get() })
        {
            e->initialise();
            e->prepareToPlay (48000.0, 256);
            // Fully wet, so the output is the wet signal alone and the dry path doesn't dilute the
            // gain ratio.
            e->setParameter (mixIndex, 1.0f);
            e->setParameter (3, 0.0f);
        }
        loud->setParameter (3, 1.0f);

        juce::Random noiseA (31), noiseB (31);
        juce::AudioBuffer<float> a (2, 256), b (2, 256);
        runNoise (*quiet, noiseA, 40, a);
        runNoise (*loud, noiseB, 40, b);

        int compared = 0;
        for (int i = 0; i < 256; ++i)
        {
            // Samples near zero are skipped because rounding would dominate their ratio.
            if (std::abs (a.getSample (0, i)) <= 1e-3f)
                continue;
            ++compared;
            // 3.981072 is 10^(12/20), the +12 dB between gain knob 1 and gain knob 0.
            ASSERT_NEAR (b.getSample (0, i) / a.getSample (0, i), 3.981072f, 1e-3f) << c.name << " sample " << i;
        }
        // Makes sure most of the 256 samples were compared, so the test can't pass by skipping
        // nearly all of them.
        EXPECT_GT (compared, 200) << c.name;
    }
}
} // namespace
