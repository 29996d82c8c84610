#include "EffectHarness.h"
#include "KuVowelProcessor.h"
#include "KuDspMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const bool registered = registerEffectCase ({ "Formant", [] { return std::make_unique<KuVowelProcessor>(); },
                                              { 6, 7, 8 } });

std::unique_ptr<KuVowelProcessor> makeFormant (double rate = 44100.0, int block = 256)
{
    auto formant = std::make_unique<KuVowelProcessor>();
    formant->initialise();
    formant->prepareToPlay (rate, block);
    return formant;
}

void runBlocks (KuVowelProcessor& formant, int blocks, int n)
{
    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        formant.process (buffer, midi, n);
    }
}

TEST (FormantFilter, VowelKnobPicksTheRowAndTheFiltersGlideToIt)
{
    constexpr float firstFormant[] = { 375.0f, 530.0f, 700.0f, 350.0f, 500.0f };
    constexpr float thirdFormant[] = { 2500.0f, 2500.0f, 2600.0f, 2550.0f, 2675.0f };

    struct Row
    {
        float knob;
        int row;
    };
    for (const Row r : { Row { 0.0f, 0 }, Row { 0.249f, 0 }, Row { 0.25f, 1 }, Row { 0.5f, 2 }, Row { 0.75f, 3 },
                         Row { 0.999f, 3 }, Row { 1.0f, 4 } })
    {
        auto formant = makeFormant();
        formant->setParameter (2, r.knob);
        runBlocks (*formant, 1, 64);
        EXPECT_EQ (formant->leftChannel->vowelIndex, r.row) << "knob " << r.knob;
        EXPECT_EQ (formant->rightChannel->vowelIndex, r.row) << "knob " << r.knob;

        // The frequency ramp is 28 blocks long at 44.1 kHz (the first block took the first step);
        // row 3 shares its third formant with the construction target and must glide all the same.
        runBlocks (*formant, 26, 64);
        EXPECT_LT (formant->leftChannel->formantFilters[0].frequency, firstFormant[r.row] - 1.0f) << "knob " << r.knob;
        EXPECT_LT (formant->leftChannel->formantFilters[2].frequency, thirdFormant[r.row] - 1.0f) << "knob " << r.knob;
        runBlocks (*formant, 1, 64);
        EXPECT_NEAR (formant->leftChannel->formantFilters[0].frequency, firstFormant[r.row], 0.05f) << "knob " << r.knob;
        EXPECT_NEAR (formant->leftChannel->formantFilters[2].frequency, thirdFormant[r.row], 0.05f) << "knob " << r.knob;
    }
}

TEST (FormantFilter, LfoLiftRoundsHalfToEvenAndWrapsModuloFive)
{
    struct Row
    {
        float depth, lfo;
        int vowel, row;
    };
    const Row rows[] = {
        { 0.0f, 1.0f, 3, 3 },          // no depth: the knob's vowel
        { 0.5f / 16.0f, 1.0f, 0, 0 },  // 0.5 -> 0
        { 1.5f / 16.0f, 1.0f, 0, 2 },  // 1.5 -> 2
        { 2.5f / 16.0f, 1.0f, 0, 2 },  // 2.5 -> 2
        { 3.5f / 16.0f, 1.0f, 1, 0 },  // 3.5 -> 4, + 1 -> 5 -> 0
        { 0.6f / 16.0f, 1.0f, 0, 1 },  // 0.6 -> 1
        { 1.0f, 1.0f, 0, 1 },          // full depth at the peak: 16 steps, one on modulo 5
        { 1.0f, 1.0f, 4, 0 },
        { 1.0f, 0.5f, 2, 0 },          // 8 + 2 -> 10 -> 0
    };
    for (const auto& r : rows)
        EXPECT_EQ (FormantFilterChannel::vowelRow (r.depth, r.lfo, r.vowel), r.row)
            << "depth " << r.depth << ", lfo " << r.lfo << ", vowel " << r.vowel;
}

TEST (FormantFilter, LfoIsReadOncePerBlockAndSmoothedByFivePercent)
{
    auto formant = makeFormant();
    formant->setParameter (0, 1.0f); // 8 Hz
    formant->setParameter (1, 1.0f);
    formant->setParameter (5, 1.0f);

    // The first block's LFO value is 5 % of the table value at its first phase.
    runBlocks (*formant, 1, 256);
    const float firstPhase = formant->lfo.lfoIncrement;
    const float y = firstPhase * 255.999f;
    const int i = (int) y;
    const float t = y - (float) i;
    const float expected = 0.05f * ((1.0f - t) * formant->leftChannel->lfoTable[i] + t * formant->leftChannel->lfoTable[i + 1]);
    EXPECT_FLOAT_EQ (formant->leftChannel->lfoValue, expected);

    // At full depth and stereo the two sides sweep through the rows, not always on the same one.
    int changes = 0, apart = 0, previous = formant->leftChannel->vowelIndex;
    for (int block = 0; block < 400; ++block)
    {
        runBlocks (*formant, 1, 256);
        changes += formant->leftChannel->vowelIndex != previous ? 1 : 0;
        previous = formant->leftChannel->vowelIndex;
        apart += formant->leftChannel->vowelIndex != formant->rightChannel->vowelIndex ? 1 : 0;
    }
    EXPECT_GT (changes, 10);
    EXPECT_GT (apart, 10);
}

double sineGainThrough (KuVowelProcessor& formant, float hz)
{
    constexpr int n = 512;
    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    double phase = 0.0, peak = 0.0;
    for (int block = 0; block < 200; ++block)
    {
        for (int i = 0; i < n; ++i, phase += hz / 44100.0)
            buffer.setSample (0, i, (float) std::sin (2.0 * M_PI * phase));
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
        formant.process (buffer, midi, n);
        if (block >= 150)
            peak = std::max (peak, (double) buffer.getMagnitude (0, 0, n));
    }
    return peak;
}

// Fully wet at 0 dB: a sine at the first formant comes out near 3 x 0.708 (unit-gain band-pass
// times the formant's gain and the wet factor 3); far above all formants it is strongly cut.
TEST (FormantFilter, PassesTheFirstFormantAndCutsFarAboveIt)
{
    auto formant = makeFormant();
    formant->setParameter (3, 0.0f);
    formant->setParameter (4, 1.0f);
    EXPECT_NEAR (sineGainThrough (*formant, 375.0f), 3.0 * 0.7079458, 0.15);

    auto other = makeFormant();
    other->setParameter (3, 0.0f);
    other->setParameter (4, 1.0f);
    EXPECT_LT (sineGainThrough (*other, 9000.0f), 0.1);
}

// Prepared at a new rate before any block, the ramps sit on their construction targets while the
// filters still sit at their construction frequencies. Every first row, also one that shares a
// formant with those targets (row 3's 2550 Hz), must tune all three filters.
TEST (FormantFilter, FirstRowAfterARateChangeTunesEveryFilter)
{
    for (double rate : { 48000.0, 96000.0 })
    {
        for (int row = 0; row < 5; ++row)
        {
            auto formant = std::make_unique<KuVowelProcessor>();
            formant->initialise();
            formant->prepareToPlay (rate, 256);
            formant->setParameter (2, (float) row / 4.0f);
            runBlocks (*formant, 100, 256); // the frequency glide is 62 blocks at 96 kHz

            const float expected[5][3] = { { 375, 1810, 2500 }, { 530, 1500, 2500 }, { 700, 1200, 2600 },
                                           { 350, 640, 2550 }, { 500, 1200, 2675 } };
            for (auto* channel : { formant->leftChannel.get(), formant->rightChannel.get() })
            {
                ASSERT_EQ (channel->vowelIndex, row);
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR (channel->formantFilters[(size_t) j].frequency, expected[row][j], 0.01f)
                        << rate << " Hz, row " << row << ", formant " << j + 1;
            }
        }
    }
}

TEST (FormantFilter, ANewSampleRateTunesTheFiltersToTheirRow)
{
    auto formant = makeFormant (44100.0, 64);
    formant->setParameter (2, 0.5f); // row 2
    runBlocks (*formant, 5, 64);     // mid-glide
    formant->prepareToPlay (48000.0, 64);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (formant->leftChannel->formantFilters[(size_t) j].frequency,
                   formant->leftChannel->formantFrequency[(size_t) j].getTargetValue());
    EXPECT_EQ (formant->leftChannel->formantFilters[0].frequency, 700.0f);
    EXPECT_EQ (formant->leftChannel->formantFilters[0].sampleRate, 48000.0f);
    EXPECT_EQ (formant->lfo.lfoPhase, 0.0f);
}

TEST (FormantFilter, ResetGoesBackToVowelZeroFullyWetAndTheDefaultRate)
{
    auto formant = makeFormant();
    for (int index = 0; index < 6; ++index)
        formant->setParameter (index, 0.8f);
    runBlocks (*formant, 40, 128);

    formant->reset();
    EXPECT_FALSE (formant->stereo);
    EXPECT_NEAR (formant->lfo.lfoIncrement * 44100.0f, 0.22919546f, 1.0e-5f);
    for (auto* channel : { formant->leftChannel.get(), formant->rightChannel.get() })
    {
        EXPECT_EQ (channel->vowel, 0);
        EXPECT_EQ (channel->vowelIndex, -1);
        EXPECT_EQ (channel->wetGain, 1.0f);
        EXPECT_EQ (channel->wetMix, 1.0f);
        EXPECT_EQ (channel->previousWetLevel, 1.0f);
        EXPECT_EQ (channel->dryMix.getTargetValue(), fastSqrt (0.0f));
        EXPECT_EQ (channel->depth.getTargetValue(), 0.0f);
    }

    // Once the depth ramp has run down the next blocks reload the row of vowel 0.
    runBlocks (*formant, 20, 128);
    EXPECT_EQ (formant->leftChannel->vowelIndex, 0);
}
} // namespace
