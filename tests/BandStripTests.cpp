/*
 * Tests one band strip of the processor: its gain, pan and width tables, the delay and lift it
 * adds at defaults, the limiter's threshold glide, routing by band prefix, and what preparation
 * does to running ramps. StripFixture builds a strip the way the engine does: it pushes the band's
 * defaults, then any restored session values, and only then calls prepareToPlay. Its run method
 * drives blocks of two known sines through process. A sample counter t, shared with fill and
 * input, keeps the signal continuous across blocks, and input recomputes the same signal for any
 * index so expected outputs can be built from it.
 */
#include "EffectHarness.h"
#include "KuDspMath.h"
#include "KuTRESK_BandSignalProcessor.h"
#include "ProbeEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// A strip as the engine leaves it after the processor has pushed the band's defaults.
struct StripFixture
{
    // `restored` arrives after the defaults and before preparation, as from a session load.
    explicit StripFixture (int band = 0, double rate = 44100.0, int block = 256,
                           std::vector<std::pair<const char*, float>> restored = {})
        : strip (band)
    {
        // Every parameter id is the strip's own prefix plus a word, so these calls reach this band
        // only.
        const std::string p = strip.idPrefix.toStdString();
        // The defaults are pushed in this order, all before preparation: the four knobs at their
        // middle, limit off, slot 1 on and empty.
        for (auto [word, value] : { std::pair { "input", 0.5f }, { "width", 0.5f }, { "pan", 0.5f },
                                    { "output", 0.5f }, { "limit", 0.0f }, { "fxslot1", 0.0f }, { "slotonoff1", 1.0f } })
            strip.applyParameter (p + word, value);
        // Restored values come after the defaults and so override them, but still before
        // prepareToPlay, as a session load does.
        for (auto [word, value] : restored)
            strip.applyParameter (p + word, value);
        strip.prepareToPlay (rate, block);
    }

    // The same prefix rule as the constructor, applied after preparation, so it acts as a live
    // change on a running strip.
    void set (const char* word, float value) { strip.applyParameter (strip.idPrefix.toStdString() + word, value); }

    // Runs blocks of a sine on the left and a different sine on the right; returns the last.
    juce::AudioBuffer<float> run (int blocks, int n = 256, float amplitude = 0.25f)
    {
        // One buffer is refilled and processed in place each block, so only the last block's
        // output is returned.
        juce::AudioBuffer<float> buffer (2, n);
        for (int b = 0; b < blocks; ++b)
        {
            fill (buffer, n, amplitude);
            strip.process (buffer, midi, n);
        }
        return buffer;
    }

    // t advances per sample and is never reset, so consecutive blocks continue the same waveforms;
    // the channels use different frequencies, so a swap or mix of channels shows in the output.
    void fill (juce::AudioBuffer<float>& buffer, int n, float amplitude)
    {
        for (int i = 0; i < n; ++i, ++t)
        {
            buffer.setSample (0, i, amplitude * std::sin (0.031f * (float) t));
            buffer.setSample (1, i, amplitude * std::cos (0.017f * (float) t));
        }
    }

    // Gives the unprocessed sample at absolute index sample; it matches fill only at the default
    // amplitude 0.25.
    float input (int channel, long sample) const
    {
        return channel == 0 ? 0.25f * std::sin (0.031f * (float) sample) : 0.25f * std::cos (0.017f * (float) sample);
    }

    KuTRESK_BandSignalProcessor strip;
    juce::MidiBuffer midi;
    // Absolute sample count fed so far; after run it equals blocks times n summed over all calls.
    long t = 0;
};

TEST (BandStrip, GainTaperTable)
{
    const struct { float v; float gain; } cases[] = {
        { 0.0f, 0.0630957f }, { 0.25f, 0.7079458f }, { 0.5f, 1.0f }, { 0.75f, 1.4125376f }, { 1.0f, 15.848932f },
    };
    for (const auto& c : cases)
    {
        // A fresh strip per case, so no ramp or value from an earlier case carries over.
        StripFixture f (1);
        f.set ("input", c.v);
        f.set ("output", c.v);
        EXPECT_NEAR (f.strip.inputGain.getTargetValue(), c.gain, c.gain * 1e-5f) << c.v;
        EXPECT_NEAR (f.strip.outputGain.getTargetValue(), c.gain, c.gain * 1e-5f) << c.v;
    }
}

// The centre gives both sides 1.05, above the 1.0 a hard side reaches; off centre each side is
// fastSqrt of its share, so 0.25 gives left fastSqrt(0.75) and right fastSqrt(0.25), and the
// silent side of a hard pan is fastSqrt(0), 8.13e-20, not zero.
TEST (BandStrip, PanTable)
{
    const struct { float v; float left; float right; } cases[] = {
        { 0.5f, 1.05f, 1.05f },        // the centre's own lift
        { 0.0f, 1.0f, 8.13e-20f },
        { 1.0f, 8.13e-20f, 1.0f },
        { 0.49f, fastSqrt (0.51f), fastSqrt (0.49f) },
        { 0.25f, fastSqrt (0.75f), fastSqrt (0.25f) },
    };
    for (const auto& c : cases)
    {
        StripFixture f (2);
        f.set ("pan", c.v);
        EXPECT_NEAR (f.strip.panLeft.getTargetValue(), c.left, c.left * 1e-2f) << c.v;
        EXPECT_NEAR (f.strip.panRight.getTargetValue(), c.right, c.right * 1e-2f) << c.v;
    }
    // At 0.49 the right side is already about 0.75, fastSqrt's value for 0.49, so the 1.05 lift
    // applies only at exactly 0.5.
    EXPECT_NEAR (fastSqrt (0.49f), 0.75f, 0.01f);
}

// Knob 0.5 leaves the pair unchanged and 0 folds it to mono; with l = 0.6 and r = -0.2, knob 0
// gives 0.2 on both sides.
TEST (BandStrip, WidthTable)
{
    const float l = 0.6f, r = -0.2f;
    const struct { float knob; float left; float right; } cases[] = {
        { 0.5f, l, r },
        { 0.0f, (l + r) / 2.0f, (l + r) / 2.0f },
        { 1.0f, (2.99f * l - 0.99f * r) / 2.99f, (2.99f * r - 0.99f * l) / 2.99f },
        { 0.25f, ((l + r) + 0.4975f * (l - r)) / 2.0f, ((l + r) - 0.4975f * (l - r)) / 2.0f },
    };
    for (const auto& c : cases)
    {
        StereoWidthStage stage;
        stage.setKnob (c.knob);
        float left = 0.0f, right = 0.0f;
        // rampSteps + 1 one-sample calls run the width ramp to its end, so the last call reads the
        // settled mix and smoothing must have stopped.
        for (int b = 0; b <= StereoWidthStage::rampSteps; ++b)
        {
            left = l;
            right = r;
            stage.process (&left, &right, 1);
        }
        EXPECT_NEAR (left, c.left, 1e-6f) << c.knob;
        EXPECT_NEAR (right, c.right, 1e-6f) << c.knob;
        EXPECT_FALSE (stage.width.isSmoothing());
    }
}

// Moving back to 0.5 clears active at once, yet the output keeps gliding for 21 more calls in
// steps under 0.05 and ends on the untouched input.
TEST (BandStrip, WidthBackToCentreGlidesOver22BlocksAndStopsWithoutAJump)
{
    StereoWidthStage stage;
    stage.setKnob (0.8f);
    const float l = 0.6f, r = -0.2f;
    float left, right;
    // Thirty calls settle the 0.8 setting before the glide back is measured.
    for (int b = 0; b < 30; ++b)
    {
        left = l, right = r;
        stage.process (&left, &right, 1);
    }

    stage.setKnob (0.5f);
    EXPECT_FALSE (stage.active);
    float previousLeft = left;
    for (int b = 1; b <= 30; ++b)
    {
        left = l, right = r;
        stage.process (&left, &right, 1);
        EXPECT_EQ (stage.width.isSmoothing(), b < 22) << b;
        EXPECT_LT (std::abs (left - previousLeft), 0.05f) << "block " << b;
        previousLeft = left;
    }
    EXPECT_NEAR (left, l, 1e-6f);
}

// At defaults the strip is a pure 220-sample delay with the 1.05 centre lift, at both rates.
TEST (BandStrip, DefaultsWithAnEmptySlotGive105TimesTheInputDelayedBy220Samples)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        StripFixture f (0, rate);
        const int n = 256;
        // 40 blocks of 256 give 10240 samples, far past the 220-sample delay.
        auto out = f.run (40, n);
        // start is the absolute index of the last block's first sample, so output sample i should
        // equal the input at start + i - 220.
        const long start = f.t - n;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; i += 17)
                ASSERT_NEAR (out.getSample (ch, i), 1.05f * f.input (ch, start + i - 220), 1e-5f) << rate << " ch " << ch << " i " << i;
    }
}

// With "limit" off the ceiling is +12 dB at every rate, also after a rate change has snapped
// the threshold ramp.
TEST (BandStrip, LimitOffLeavesLoudBandsAloneAtAnyRate)
{
    // A peak of 2.0 comes out at 2.1, the centre lift alone, while the threshold stays at 12 dB at
    // each rate.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        StripFixture f (1, rate);
        auto out = f.run (60, 256, 2.0f);
        EXPECT_NEAR (out.getMagnitude (0, 0, 256), 2.1f, 0.05f) << rate;
        EXPECT_FLOAT_EQ (f.strip.limiter->thresholdDb, 12.0f) << rate;
    }
}

// A session load restores the values and the host then prepares the strip: once settled, the
// values sound as they do when turned while the strip runs, at every rate.
TEST (BandStrip, ValuesRestoredBeforePreparationSoundAsWhenSetWhileRunning)
{
    // The first session changes every knob and turns the limit on; the second changes only width
    // and output.
    const std::vector<std::pair<const char*, float>> sessions[] = {
        { { "width", 0.2f }, { "input", 0.8f }, { "output", 0.3f }, { "pan", 0.2f }, { "limit", 1.0f } },
        { { "width", 0.9f }, { "output", 0.6f } },
    };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& session : sessions)
        {
            // The trace names the session by its first value, the width.
            SCOPED_TRACE (juce::String (session[0].second) + " at " + juce::String (rate));
            StripFixture restored (0, rate, 256, session);
            StripFixture turned (0, rate);
            // The turned strip runs 5 blocks before its values change, so the restored one runs 5
            // extra blocks below to keep both t counts equal.
            turned.run (5, 256, 1.0f);
            for (auto [word, value] : session)
                turned.set (word, value);

            // Past the 500 ms release of a limiter that was switched on while running.
            const int blocks = (int) (rate * 1.2 / 256.0);
            const auto a = restored.run (blocks + 5, 256, 1.0f);
            const auto b = turned.run (blocks, 256, 1.0f);
            ASSERT_EQ (restored.t, turned.t);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_NEAR (a.getSample (ch, i), b.getSample (ch, i), 1.0e-4f) << "channel " << ch << " sample " << i;
        }
}

// At 44100 and 256-sample blocks the threshold takes 17 blocks to go from 12 dB to -0.3 dB: still
// above after 16, there after the 17th with linear gain 0.96605.
TEST (BandStrip, LimitSwitchGlidesTheThresholdOverItsRamp)
{
    StripFixture f (1, 44100.0);
    f.run (20);
    EXPECT_FLOAT_EQ (f.strip.limiter->thresholdDb, 12.0f);

    f.set ("limit", 1.0f);
    f.run (16);
    EXPECT_GT (f.strip.limiter->thresholdDb, -0.3f);
    f.run (1);
    EXPECT_NEAR (f.strip.limiter->thresholdDb, -0.3f, 1e-4f);
    EXPECT_NEAR (f.strip.limiter->thresholdGain, 0.96605f, 1e-4f);

    // A loud band is now held under the ceiling.
    auto out = f.run (10, 256, 4.0f);
    // Input at amplitude 4 peaks no higher than the ceiling gain times the 1.05 lift.
    EXPECT_LE (out.getMagnitude (0, 256), 0.9661f * 1.05f);

    // Switching off glides back to 12 dB over the same 17 blocks.
    f.set ("limit", 0.0f);
    f.run (17);
    EXPECT_NEAR (f.strip.limiter->thresholdDb, 12.0f, 1e-4f);
}

// Each strip acts only on ids with its own prefix: low keeps its pan while mid takes midband_pan
// at 0 and its left gain goes to 1.0.
TEST (BandStrip, HandlesOnlyItsOwnBandButPassesEveryIdToItsSlot)
{
    KuTRESK_BandSignalProcessor low (0), mid (1);
    auto lowProbes = installProbes (*low.slot);
    // Setting the slot's selector to 3 makes probe 3 the one whose set calls are checked below.
    low.slot->applyParameter ("lowband_fxslot1", 3.0f);

    const float lowPanLeft = low.panLeft.getTargetValue();
    for (auto* strip : { &low, &mid })
        strip->applyParameter ("midband_pan", 0.0f);

    EXPECT_EQ (low.panLeft.getTargetValue(), lowPanLeft);
    EXPECT_FLOAT_EQ (mid.panLeft.getTargetValue(), 1.0f);

    low.applyParameter ("lowband_fx1knob3", 0.3f);
    low.applyParameter ("midband_fx1knob3", 0.9f);
    // The strip forwards both knob ids to its slot, but only the one with the low prefix produces
    // a call: knob 3 arrives as index 2 with 0.3.
    const auto calls = lowProbes[3]->setCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].index, 2);
    EXPECT_FLOAT_EQ (calls[0].value, 0.3f);
}

TEST (BandStrip, BlocksLongerThanPreparedAreProcessedWhole)
{
    // Prepared for 512, the strip gets blocks up to 4096 and as small as 1, each in one call, with
    // the width stage active.
    StripFixture f (2, 48000.0, 512);
    f.set ("width", 0.9f);
    for (int n : { 2048, 1, 1024, 4096, 63 })
    {
        juce::AudioBuffer<float> buffer (2, n);
        // The generator is seeded with n, so each block size gets reproducible noise.
        juce::Random random (n);
        fillNoise (buffer, random, n);
        f.strip.process (buffer, f.midi, n);
        EXPECT_EQ (firstBadSample (buffer, n), -1) << n;
    }
}

TEST (BandStrip, PreparingAtANewRateSnapsTheRampsToTheirTargets)
{
    // At 48000 preparation leaves the ramps on their targets: input not smoothing, pan left at
    // 1.05, threshold at 12 dB, with 19 ramp steps and a 220-sample lookahead.
    StripFixture f (0, 48000.0);
    EXPECT_FALSE (f.strip.inputGain.isSmoothing());
    EXPECT_FLOAT_EQ (f.strip.panLeft.getCurrentValue(), 1.05f);
    EXPECT_FLOAT_EQ (f.strip.limitThreshold.getCurrentValue(), 12.0f);
    EXPECT_EQ (f.strip.inputGain.getStepsToTarget(), 19);
    EXPECT_EQ (f.strip.limiter->lookaheadSamples, 220);

    // At 44100 the input ramp is still smoothing after preparation, timed in 13 steps.
    StripFixture same (0, 44100.0);
    EXPECT_TRUE (same.strip.inputGain.isSmoothing());
    EXPECT_EQ (same.strip.inputGain.getStepsToTarget(), 13);
}
} // namespace
