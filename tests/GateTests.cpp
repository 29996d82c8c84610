/*
 * Registers the gate with the shared effect harness and checks its envelope, threshold, channel
 * linking, output gain, empty-block handling and reset through process() and the engine's exposed
 * fields. Most tests build a gate with makeGate, which sets knobs before prepareToPlay, and then
 * feed it blocks. gainsFor turns a stereo run into a per-sample gain trace: the left channel keys
 * the gate and the gain is read off a constant quiet right channel. Expected sample counts come
 * from millisecond times multiplied by the rate, so the same assertions cover 44.1, 48 and 96 kHz.
 */
#include "EffectHarness.h"
#include "KuDspMath.h"
#include "KuGateProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Runs during static initialisation, so the case is in the harness's list before main runs. The
// factory builds a new processor each time it is called.
const bool registered = registerEffectCase ({ "Gate", [] { return std::make_unique<KuGateProcessor>(); },
                                              { 5, 6, 7, 8 } });

constexpr float probe = 1.0e-3f; // -60 dB: below every threshold used here

// Runs the gate on a detector signal in the left channel and a constant quiet probe in the right
// one, and returns the gain applied to the probe at every sample.
std::vector<float> gainsFor (KuGateProcessor& gate, const std::function<float (int)>& left, int length, int blockSize = 100)
{
    std::vector<float> gains;
    juce::MidiBuffer midi;
    // Allocated once at blockSize. A shorter final block reuses it and passes only n to process.
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be short: a length of 250 with blockSize 100 gives blocks of 100, 100
        // and 50.
        const int n = juce::jmin (blockSize, length - start);
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, left (start + i));
            buffer.setSample (1, i, probe);
        }
        gate.process (buffer, midi, n);
        // The right channel went in at exactly probe, so dividing by probe leaves the gain the
        // gate applied.
        for (int i = 0; i < n; ++i)
            gains.push_back (buffer.getSample (1, i) / probe);
    }
    return gains;
}

// Parameters listed here are set before prepareToPlay. The gate is then prepared at the given rate
// with a 512-sample maximum block.
std::unique_ptr<KuGateProcessor> makeGate (double rate, std::initializer_list<std::pair<int, float>> knobsBeforePrepare = {})
{
    auto gate = std::make_unique<KuGateProcessor>();
    gate->initialise();
    // Knobs sent while the gate still runs at its construction rate must keep their times in ms.
    for (auto [index, value] : knobsBeforePrepare)
        gate->setParameter (index, value);
    gate->prepareToPlay (rate, 512);
    return gate;
}

TEST (Gate, BurstOpensOverTheAttackHoldsThenClosesOverTheReleaseAtEveryRate)
{
    struct Row
    {
        double rate;
        float attackKnob, releaseKnob; // -1: defaults
        double attackMs, releaseMs;
    };

    // Default rows use a 3.971642 ms attack and a 122.4745 ms release. Knob rows use 0.5·1000^k ms
    // and 10·150^k ms: k of 0.4 and 0.2 give 7.9245 ms and 27.241 ms, which are 349.47 and 1201.3
    // samples at 44.1 kHz.
    const Row rows[] = {
        { 44100.0, -1.0f, -1.0f, 3.971642, 122.4745 },
        { 48000.0, -1.0f, -1.0f, 3.971642, 122.4745 },
        { 44100.0, 0.4f, 0.2f, 0.5 * std::pow (1000.0, 0.4), 10.0 * std::pow (150.0, 0.2) },
        { 48000.0, 0.4f, 0.2f, 0.5 * std::pow (1000.0, 0.4), 10.0 * std::pow (150.0, 0.2) },
        { 96000.0, 0.4f, 0.2f, 0.5 * std::pow (1000.0, 0.4), 10.0 * std::pow (150.0, 0.2) },
    };

    for (const auto& row : rows)
    {
        std::unique_ptr<KuGateProcessor> gate;
        if (row.attackKnob < 0.0f)
            gate = makeGate (row.rate);
        else
            gate = makeGate (row.rate, { { 1, row.attackKnob }, { 2, row.releaseKnob } });

        const double attackSamples = row.attackMs * 0.001 * row.rate;
        const double releaseSamples = row.releaseMs * 0.001 * row.rate;
        // While rising, the gain at sample k is (k+1)/attackSamples. With 349.47 samples, sample
        // 348 reads 0.9987 and sample 349 reaches the clamp at 1.
        const int opened = (int) std::floor (attackSamples);          // first sample at full gain
        // The hold lasts as many samples as the release, rounded: 1201 at 44.1 kHz.
        const int hold = (int) std::lround (releaseSamples);
        // The release starts on the sample after the hold ends: 349 + 1201 + 1 = 1551.
        const int releaseStart = opened + hold + 1;                     // first sample below 1
        // The gain falls by 1/releaseSamples per sample, so floor(releaseSamples) samples later it
        // is clamped at 0: 1551 + 1201 = 2752.
        const int closed = releaseStart + (int) std::floor (releaseSamples); // first sample at 0

        // A 20-sample burst, far shorter than the attack: the gate opens fully anyway.
        const auto gains = gainsFor (*gate, [] (int t) { return t < 20 ? 0.5f : 0.0f; }, closed + 2000);
        const auto where = [&] { return juce::String (row.rate) + " Hz, attack " + juce::String (row.attackMs) + " ms"; };

        // The gain rises on the very first burst sample, one attack step above 0.
        EXPECT_NEAR (gains[0], 1.0 / attackSamples, 1.0e-5) << where();
        EXPECT_NEAR (gains[(size_t) opened / 2], (opened / 2 + 1) / attackSamples, 1.0e-4) << where();
        EXPECT_NEAR (gains[(size_t) opened - 1], opened / attackSamples, 1.0e-4) << where();
        EXPECT_LT (gains[(size_t) opened - 1], 1.0f) << where();
        EXPECT_EQ (gains[(size_t) opened], 1.0f) << where();
        EXPECT_EQ (gains[(size_t) (opened + hold)], 1.0f) << where() << ": hold";
        EXPECT_NEAR (gains[(size_t) releaseStart], 1.0 - 1.0 / releaseSamples, 1.0e-5) << where();
        EXPECT_NEAR (gains[(size_t) (releaseStart + hold / 2)], 1.0 - (hold / 2 + 1) / releaseSamples, 1.0e-3) << where();
        // Two samples before closed the gain is still above 0. From closed+1 onward every sample
        // must be exactly 0, which shows the gate stays shut while the detector is silent.
        EXPECT_GT (gains[(size_t) closed - 2], 0.0f) << where();
        for (size_t t = (size_t) closed + 1; t < gains.size(); ++t)
            ASSERT_EQ (gains[t], 0.0f) << where() << " at " << t;
    }
}

TEST (Gate, ASignalReturningDuringReleaseReopensFromTheCurrentGain)
{
    auto gate = makeGate (44100.0, { { 1, 0.4f }, { 2, 0.2f } }); // 349.5-sample attack, 1201.3-sample release
    // This is 349 attack samples, 1201 hold samples and one more, then 600 samples into the
    // 1201-sample release.
    const int secondBurst = 349 + 1201 + 1 + 600;                   // half-way down the release

    const auto gains = gainsFor (*gate, [&] (int t) { return t < 20 || (t >= secondBurst && t < secondBurst + 5) ? 0.5f : 0.0f; },
                                 secondBurst + 1000);

    // One attack step is 1/349.469, plus slack for rounding. No step in the trace, rising or
    // falling, may exceed it, so reopening never jumps.
    const float largestStep = 1.0f / 349.469f + 1.0e-5f;
    for (size_t t = 1; t < gains.size(); ++t)
        ASSERT_LE (std::abs (gains[t] - gains[t - 1]), largestStep) << t;

    const float before = gains[(size_t) secondBurst - 1];
    EXPECT_GT (before, 0.3f);
    EXPECT_LT (before, 0.7f);
    // Reopening continues from the current gain by one attack step instead of restarting from 0.
    EXPECT_NEAR (gains[(size_t) secondBurst], before + 1.0f / 349.469f, 1.0e-5f);
    // From a gain near one half, about 175 rising samples reach 1, well within 250.
    EXPECT_EQ (gains[(size_t) secondBurst + 250], 1.0f);
}

TEST (Gate, OpensAtTheThresholdAndStaysClosedJustBelowIt)
{
    for (float knob : { 0.0f, 0.5f, 1.0f })
    {
        // Knob values of 0, 0.5 and 1 give -60, -27 and +6 dB.
        const double thresholdDb = 66.0 * knob - 60.0;
        float threshold = 0.0f;
        {
            auto probeGate = makeGate (48000.0);
            probeGate->setParameter (0, knob);
            // Reads the engine's linear threshold so that the rows below can test exactly at it
            // and 0.1% on either side.
            threshold = probeGate->getEngine()->threshold;
            EXPECT_NEAR (threshold, std::pow (10.0, thresholdDb / 20.0), threshold * 1.0e-6) << thresholdDb;
        }

        struct Row
        {
            float level;
            bool opens;
        };

        // A level equal to the threshold must open the gate, so the comparison includes equality.
        // 0.999 of the threshold must keep it shut.
        for (const auto& row : { Row { threshold, true }, Row { threshold * 1.001f, true }, Row { threshold * 0.999f, false } })
        {
            auto gate = makeGate (48000.0);
            gate->setParameter (0, knob);
            gate->setParameter (3, 0.0f);

            // Both channels carry the steady level; gain = output / input.
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> buffer (2, 480);
            float lastGain = -1.0f;
            // 100 blocks of 480 samples make one second at 48 kHz. That is long past the attack,
            // so the last sample shows the settled gain.
            for (int block = 0; block < 100; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), row.level, 480);
                gate->process (buffer, midi, 480);
                lastGain = buffer.getSample (0, 479) / row.level;
            }

            EXPECT_NEAR (lastGain, row.opens ? 1.0f : 0.0f, 1.0e-6f) << "threshold " << thresholdDb << " dB, level " << row.level;
        }
    }
}

TEST (Gate, OneLoudChannelOpensTheGateForBoth)
{
    auto gate = makeGate (44100.0);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);

    // The left channel sits at probe level, below the default threshold, and only the right
    // channel exceeds it. After 2048 samples both channels must come out unchanged.
    for (int block = 0; block < 4; ++block)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), probe, 512);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.5f, 512);
        gate->process (buffer, midi, 512);
    }

    EXPECT_EQ (buffer.getSample (0, 511), probe);
    EXPECT_EQ (buffer.getSample (1, 511), 0.5f);
}

TEST (Gate, EmptyBlockStillMovesTheWetLevelAndDryRamp)
{
    auto gate = makeGate (44100.0);
    gate->setParameter (3, 1.0f);
    gate->setParameter (4, 0.0f);

    auto* e = gate->getEngine();
    const int countdown = e->dryMix.getCountdown();
    ASSERT_EQ (countdown, 17);

    juce::AudioBuffer<float> buffer (2, 1);
    juce::MidiBuffer midi;
    // A zero-length block still advances the dry ramp one step and recomputes the wet level.
    // Nothing in it opens the gate.
    gate->process (buffer, midi, 0);

    EXPECT_EQ (e->dryMix.getCountdown(), 16);
    // The expected wet level is the 16 dB factor times fastSqrt of the index-4 knob, which is 0
    // here.
    EXPECT_FLOAT_EQ (e->previousWetLevel, 6.3095737f * fastSqrt (0.0f));
    EXPECT_EQ (e->state, GateEngine::closed);
}

TEST (Gate, GainKnobLiftsTheGatedSignalBy16Decibels)
{
    auto gate = makeGate (44100.0);
    gate->setParameter (3, 1.0f);
    gate->setParameter (4, 1.0f);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 256);
    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f, 256);
        gate->process (buffer, midi, 256);
    }

    // 6.3095737 is 10^(16/20). A steady 0.1 (-20 dB) opens the gate and comes out 16 dB louder.
    EXPECT_NEAR (buffer.getSample (0, 255), 0.1f * 6.3095737f, 1.0e-5f);
}

TEST (Gate, ResetClosesTheGateAndRestoresTheDefaultsAtTheCurrentRate)
{
    auto gate = makeGate (48000.0);
    // All five knobs are moved off their defaults so that the reset has something to restore.
    for (int index = 0; index < 5; ++index)
        gate->setParameter (index, 0.2f);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    // The fixed seed gives the same noise on every run, so whether the gate opens is repeatable.
    juce::Random random (9);
    for (int block = 0; block < 20; ++block)
    {
        fillNoise (buffer, random, 512);
        gate->process (buffer, midi, 512);
    }
    ASSERT_NE (gate->getEngine()->state, GateEngine::closed);

    gate->reset();
    const auto* e = gate->getEngine();
    EXPECT_EQ (e->state, GateEngine::closed);
    EXPECT_EQ (e->level, 0.0f);
    EXPECT_EQ (e->holdCounter, 0);
    // 0.044668358 is 10^(-27/20), the -27 dB that the threshold mapping gives at knob 0.5.
    EXPECT_EQ (e->threshold, 0.044668358f);
    // At 48 kHz the 3.971642 ms attack is 190.64 samples and the 122.4745 ms release is 5878.78
    // samples. The hold is that release length rounded, 5879.
    EXPECT_NEAR (e->attackIncrement, 1.0 / (3.971642e-3 * 48000.0), 1.0e-8);
    EXPECT_NEAR (e->releaseDecrement, 1.0 / (122.4745e-3 * 48000.0), 1.0e-9);
    EXPECT_EQ (e->holdSamples, 5879);
    EXPECT_EQ (e->wetGain, 1.0f);
    EXPECT_EQ (e->wetMix, 1.0f);
    EXPECT_EQ (e->previousWetLevel, 1.0f);
    EXPECT_EQ (e->dryMix.getTargetValue(), fastSqrt (0.0f));

    // Closed again: once the dry gain has glided away, quiet input is silenced.
    for (int block = 0; block < 25; ++block)
    {
        fillNoise (buffer, random, 512);
        buffer.applyGain (0.01f);
        gate->process (buffer, midi, 512);
    }
    // The check depends on the noise, scaled by 0.01, staying below the restored threshold so the
    // gate does not open.
    EXPECT_LT (buffer.getMagnitude (0, 512), 1.0e-15f);
}
} // namespace
