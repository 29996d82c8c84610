#include "EffectHarness.h"
#include "EffectProbe.h"
#include "KuCompressorProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
const bool registered = registerEffectCase ({ "Compressor", [] { return std::make_unique<KuCompressorProcessor>(); }, { 5, 6, 7, 8 } });

std::unique_ptr<KuCompressorProcessor> makeCompressor (double rate = 44100.0)
{
    auto effect = std::make_unique<KuCompressorProcessor>();
    effect->initialise();
    effect->prepareToPlay (rate, 512);
    return effect;
}

float toDb (float gain) { return 20.0f * std::log10 (gain); }
float fromDb (float db) { return std::pow (10.0f, db / 20.0f); }

// Knobs: threshold (-60..+6 dB), ratio, attack, release, make-up gain.
TEST (Compressor, SteadyStateGainOnDcWithinATenthOfADecibel)
{
    // Ratio knob 0.5 gives R = 2.6596, knob 1 gives R = 55.9.
    struct Row { float thresholdKnob, ratioKnob, makeupKnob, inputDb, expectedGainDb; };
    const Row rows[] = {
        { 1.0f, 1.0f, 0.0f, 0.0f, 0.0f },                                  // threshold +6 dB, not reached
        { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f },                                  // R = 1 whatever the level
        { 0.5f, 1.0f, 0.0f, -30.0f, 0.0f },                                // below -27 dB
        { 0.5f, 1.0f, 0.0f, -6.0f, -21.0f * (1.0f - 1.0f / 55.9f) },
        { 0.5f, 0.5f, 0.0f, 0.0f, -27.0f * (1.0f - 1.0f / 2.6596f) },
        { 0.0f, 1.0f, 0.0f, -20.0f, -40.0f * (1.0f - 1.0f / 55.9f) },       // threshold -60 dB
        { 0.5f, 1.0f, 1.0f, -30.0f, 16.0f },                               // make-up alone
        { 0.5f, 0.5f, 1.0f, 0.0f, 16.0f - 27.0f * (1.0f - 1.0f / 2.6596f) },
    };

    for (const auto& row : rows)
    {
        auto compressor = makeCompressor();
        setControls (*compressor, { row.thresholdKnob, row.ratioKnob, 0.3f, 0.3f, row.makeupKnob });
        const float input = fromDb (row.inputDb);
        const auto [outLeft, outRight] = runDc (*compressor, input, -input, 300);
        EXPECT_NEAR (toDb (outLeft / input), row.expectedGainDb, 0.1f)
            << "threshold knob " << row.thresholdKnob << ", ratio knob " << row.ratioKnob << ", make-up knob "
            << row.makeupKnob << ", input " << row.inputDb << " dB";
        EXPECT_NEAR (toDb (outRight / -input), row.expectedGainDb, 0.1f) << "negative input";
    }
}

struct Times { double attack, release; };

// Steps a DC input from silence to -6 dB and then down to -80 dB at a threshold of -60 dB and a
// ratio of 55.9, and measures how long the gain takes to cover 99 % of each move.
Times measureTimes (KuCompressorProcessor& compressor, double rate)
{
    compressor.setParameter (0, 0.0f);
    compressor.setParameter (1, 1.0f);
    runDc (compressor, 0.0f, 40); // the make-up ramp ends

    constexpr int blockSize = 16;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto measure = [&] (float level, auto&& reached) {
        for (int sample = 0; sample < (int) rate * 4; sample += blockSize)
        {
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), level, blockSize);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (1), level, blockSize);
            compressor.process (buffer, midi, blockSize);
            for (int i = 0; i < blockSize; ++i)
                if (reached (buffer.getSample (0, i) / level))
                    return (double) (sample + i + 1) / rate;
        }
        return -1.0;
    };

    const float loud = 0.5f, quiet = 1.0e-4f;
    const float compressedGain = std::pow (loud / compressor.left->threshold, compressor.left->gainExponent);
    const double attack = measure (loud, [&] (float g) { return (g - compressedGain) / (1.0f - compressedGain) <= 0.01f; });
    runDc (compressor, loud, 200, blockSize); // settle fully
    const double release = measure (quiet, [&] (float g) { return (1.0f - g) / (1.0f - compressedGain) <= 0.01f; });
    return { attack, release };
}

TEST (Compressor, AttackAndReleaseTimesInSecondsDoNotDependOnTheRate)
{
    // Each case sets its time knobs, if any, before the rate changes from the construction rate.
    struct Case { const char* name; float attackKnob, releaseKnob; double nominalAttack; };
    const Case cases[] = {
        { "construction times", -1.0f, -1.0f, 0.0017138978 },
        { "knob times", 0.5f, 0.4f, std::exp (5.809143 * 0.5 - 1.2039728) / 1000.0 },
    };

    for (const auto& c : cases)
    {
        Times times[2] {};
        const double rates[] = { 44100.0, 48000.0 };
        for (int r = 0; r < 2; ++r)
        {
            auto compressor = std::make_unique<KuCompressorProcessor>();
            compressor->initialise();
            if (c.attackKnob >= 0.0f)
                compressor->setParameter (2, c.attackKnob), compressor->setParameter (3, c.releaseKnob);
            compressor->prepareToPlay (rates[r], 512);
            times[r] = measureTimes (*compressor, rates[r]);

            EXPECT_NEAR (times[r].attack, c.nominalAttack, 1.5 / rates[r]) << c.name << " at " << rates[r] << " Hz";
        }

        EXPECT_NEAR (times[0].attack, times[1].attack, 2.0 / 44100.0) << c.name;
        EXPECT_GT (times[0].release, 0.0) << c.name;
        EXPECT_NEAR (times[0].release, times[1].release, 3.0 / 44100.0) << c.name;
    }
}

TEST (Compressor, ResetRestoresUnityGainAndTheShorterDefaultRelease)
{
    auto compressor = makeCompressor (48000.0);
    const double constructionRelease = measureTimes (*compressor, 48000.0).release;

    compressor->setParameter (2, 0.9f);
    compressor->setParameter (3, 0.9f);
    compressor->setParameter (4, 0.8f);
    runDc (*compressor, 0.9f, 50);

    compressor->reset();
    EXPECT_EQ (compressor->left->gain, 1.0f);
    EXPECT_EQ (compressor->right->ratio, 1.0f);
    // Ratio 1 and make-up back at 0 dB: the signal passes at unit gain once the ramp has run.
    EXPECT_NEAR (runDc (*compressor, 0.9f, 40), 0.9f, 1e-6f);

    // The release after reset is 24.5 ms against 70.7 ms at construction; both detector and gain
    // times scale together, so the recovery time scales by the same ratio.
    const double resetRelease = measureTimes (*compressor, 48000.0).release;
    EXPECT_NEAR (resetRelease / constructionRelease, 24.506371 / 70.71067, 0.01);
}

TEST (Compressor, OneLoudChannelDoesNotCompressTheOther)
{
    auto withLoudLeft = makeCompressor();
    auto withSilentLeft = makeCompressor();
    for (auto* c : { withLoudLeft.get(), withSilentLeft.get() })
        setControls (*c, { 0.3f, 1.0f, 0.0f, 0.5f, 0.5f });

    juce::AudioBuffer<float> a (2, 256), b (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (21);
    for (int block = 0; block < 50; ++block)
    {
        fillNoise (a, random, 256);
        for (int i = 0; i < 256; ++i)
            a.setSample (1, i, 0.005f * std::sin (0.05f * (float) (block * 256 + i))); // -46 dB, below -40.2 dB
        b.makeCopyOf (a);
        b.clear (0, 0, 256);

        withLoudLeft->process (a, midi, 256);
        withSilentLeft->process (b, midi, 256);
        ASSERT_EQ (0, std::memcmp (a.getReadPointer (1), b.getReadPointer (1), 256 * sizeof (float))) << block;
    }
    EXPECT_LT (withLoudLeft->left->gain, 0.1f) << "the loud channel itself is compressed";
}
} // namespace
