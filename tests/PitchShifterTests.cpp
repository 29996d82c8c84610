#include "EffectHarness.h"
#include "KuPitchShifterProcessor.h"
#include "SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const bool registered = registerEffectCase ({ "PitchShifter", [] { return std::make_unique<KuPitchShifterProcessor>(); },
                                              { 4, 7, 8 }, 1.0,
                                              [] (const KuFxProcessorBase& from, KuFxProcessorBase& to) {
                                                  auto& a = static_cast<const KuPitchShifterProcessor&> (from);
                                                  auto& b = static_cast<KuPitchShifterProcessor&> (to);
                                                  b.tapGeneratorA.phase = a.tapGeneratorA.phase;
                                                  b.tapGeneratorB.phase = a.tapGeneratorB.phase;
                                              } });

std::unique_ptr<KuPitchShifterProcessor> makeShifter (double rate = 44100.0, int block = 256)
{
    auto shifter = std::make_unique<KuPitchShifterProcessor>();
    shifter->initialise();
    shifter->prepareToPlay (rate, block);
    return shifter;
}

// The dominant frequency of a settled 441 Hz sine, fully wet, gives the pitch ratio 1 + h per
// side; the right side takes the offset factor (up to 1.3, with 0.05 for fine upward shifts).
// Each tap's delay jumps by the whole ring once per tap period, slipping the sine's phase by
// frac(441 x 2205 / rate) cycles, so the output's lines sit at 441 (1 + h) moved by that slip
// times the tap rate: down when shifting up, up when shifting down (881 Hz for an octave up at
// 44.1 kHz, 1 Hz from 882).
TEST (PitchShifter, RatioTableByDominantFrequency)
{
    const double c = 0.1827439; // amount at v = 0.5
    struct Row
    {
        double rate;
        float amount, offset;
        bool fine, down;
        double leftH, rightH;
    };
    const Row rows[] = {
        { 44100.0, 1.0f, 0.0f, false, false, 1.0, 1.0 },
        { 44100.0, 1.0f, 0.0f, false, true, -0.5, -0.5 },
        { 44100.0, 1.0f, 0.0f, true, false, 0.07, 0.07 },
        { 44100.0, 1.0f, 0.0f, true, true, -0.1, -0.1 },
        { 44100.0, 1.0f, 1.0f, false, false, 1.0, 1.3 },
        { 44100.0, 1.0f, 1.0f, false, true, -0.5, -0.65 },
        { 44100.0, 1.0f, 1.0f, true, false, 0.07, 0.065 },
        { 44100.0, 1.0f, 1.0f, true, true, -0.1, -0.13 },
        { 44100.0, 0.5f, 0.0f, false, false, c, c },
        { 44100.0, 0.5f, 0.5f, false, true, -0.5 * c, -0.5 * c * 1.15 },
        { 96000.0, 1.0f, 0.0f, false, false, 1.0, 1.0 },
        { 96000.0, 1.0f, 1.0f, false, true, -0.5, -0.65 },
    };

    for (const auto& row : rows)
    {
        auto shifter = makeShifter (row.rate);
        shifter->setParameter (0, row.amount);
        shifter->setParameter (1, row.offset);
        shifter->setParameter (2, 0.0f);
        shifter->setParameter (3, 1.0f);
        shifter->setParameter (5, row.fine ? 1.0f : 0.0f);
        shifter->setParameter (6, row.down ? 1.0f : 0.0f);

        const int n = row.rate > 50000.0 ? 262144 : 131072;
        const auto out = renderSine (*shifter, row.rate, 441.0, (int) row.rate, n);
        const double slip = std::fmod (441.0 * 2205.0 / row.rate, 1.0);
        const double h[2] = { row.leftH, row.rightH };
        for (int ch = 0; ch < 2; ++ch)
        {
            const double tapRate = 20.0 * std::abs (h[ch]) * row.rate / 44100.0;
            const double expected = 441.0 * (1.0 + h[ch]) - (h[ch] > 0.0 ? 1.0 : -1.0) * slip * tapRate;
            EXPECT_NEAR (spectrum::dominantFrequency (out[(size_t) ch].data(), n, row.rate, 100.0, 1500.0), expected, 0.2)
                << row.rate << " Hz, amount " << row.amount << ", offset " << row.offset << (row.fine ? ", fine" : ", coarse")
                << (row.down ? ", down" : ", up") << ", channel " << ch << ", ratio " << 1.0 + h[ch];
        }
    }
}

// Selecting the effect again after it was left must not replay what the rings held.
TEST (PitchShifter, ResetClearsTheRings)
{
    auto shifter = makeShifter();
    shifter->setParameter (0, 0.7f);
    shifter->setParameter (3, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (9);
    for (int block = 0; block < 20; ++block)
    {
        fillNoise (buffer, random, 512);
        shifter->process (buffer, midi, 512);
    }

    shifter->reset();
    for (int block = 0; block < 6; ++block)
    {
        buffer.clear();
        shifter->process (buffer, midi, 512);
        ASSERT_EQ (buffer.getMagnitude (0, 512), 0.0f) << "block " << block;
    }
}

// An impulse is gone from the wet signal once 2205 samples have passed, at every rate.
TEST (PitchShifter, TapDelayNeverExceedsTheRing)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        for (float amount : { 0.0f, 1.0f })
        {
            auto shifter = makeShifter (rate, 64);
            shifter->setParameter (0, amount);
            shifter->setParameter (1, 1.0f);
            shifter->setParameter (3, 1.0f);
            shifter->setParameter (6, 1.0f);

            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            for (int block = 0; block < 40; ++block)
            {
                buffer.clear();
                shifter->process (buffer, midi, 64);
            }

            double lateEnergy = 0.0, earlyEnergy = 0.0;
            for (int block = 0; block < 100; ++block)
            {
                buffer.clear();
                if (block == 0)
                    buffer.setSample (0, 0, 1.0f), buffer.setSample (1, 0, 1.0f);
                shifter->process (buffer, midi, 64);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 64; ++i)
                        (block * 64 + i < 2205 + 64 ? earlyEnergy : lateEnergy) += std::pow (buffer.getSample (ch, i), 2.0f);
            }
            EXPECT_GT (earlyEnergy, 0.01) << rate << " Hz, amount " << amount;
            EXPECT_LT (lateEnergy, 1.0e-8) << rate << " Hz, amount " << amount;
        }
    }
}

TEST (PitchShifter, RatesGlideOverSeventeenBlocksAtEveryRate)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        auto shifter = makeShifter (rate, 32);
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        shifter->setParameter (0, 1.0f); // up: rate -20 Hz
        for (int block = 1; block <= 17; ++block)
        {
            buffer.clear();
            shifter->process (buffer, midi, 32);
            if (block < 17)
            {
                EXPECT_GT (shifter->tapGeneratorA.rate, -19.9f) << rate << " Hz, block " << block;
            }
        }
        EXPECT_NEAR (shifter->tapGeneratorA.rate, -20.0f, 1.0e-4f) << rate << " Hz";
        EXPECT_FALSE (shifter->tapGeneratorA.rising);
    }
}
} // namespace
