/*
 * Tests for the multi-tap delay processor. Each test builds a KuMTapDelayProcessor, initialises
 * it, sets controls by index, and then either reads the engine's pattern, time buffer and smoothed
 * targets or renders an impulse and measures echo energy per channel. settledMultiTap is the
 * shared starting point: a prepared effect whose controls have been held through eight seconds of
 * silence, so the delay time no longer moves when the impulse arrives.
 */
#include "DelayTestSupport.h"
#include "KuMTapDelayProcessor.h"
#include "KuOnePole.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace delaytest;

namespace
{
// The result is kept in a namespace-scope constant, so the registration runs during static
// initialisation, before any test starts.
const bool registered = registerEffectCase ({ "MultiTapDelay", [] { return std::make_unique<KuMTapDelayProcessor>(); },
                                              { 6, 7 }, 8.0 });

std::unique_ptr<KuMTapDelayProcessor> settledMultiTap (const Controls& controls)
{
    auto effect = std::make_unique<KuMTapDelayProcessor>();
    effect->initialise();
    effect->prepareToPlay (44100.0, 512);
    applyControls (*effect, controls);
    runSilence (*effect, 8.0, 44100.0); // the 0.42 Hz time filter settles
    return effect;
}

TEST (MultiTapDelay, PatternKnobPicksTheTapsAndAnImpulseEchoesAtExactlyThose)
{
    // This is the equal-power gain for a centred tap, used as the expected value on both sides in
    // the "knob 0 spread" row.
    const float r2 = std::sqrt (0.5f);
    struct Row
    {
        const char* name;
        float patternKnob;
        bool spread;
        int pattern;
        float left[4], right[4];
    };
    const Row rows[] = {
        { "knob 0", 0.0f, false, 0, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { "knob 0.5", 0.5f, false, 6, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } },
        { "knob 1", 1.0f, false, 11, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        // Spread keeps the pattern's silent taps silent and pans the others equal-power.
        { "knob 0 spread", 0.0f, true, 0, { r2, 0, 0, 0 }, { r2, 0, 0, 0 } },
        { "knob 1 spread", 1.0f, true, 11, { std::sqrt (0.8f), std::sqrt (0.6f), std::sqrt (0.4f), std::sqrt (0.2f) },
                                           { std::sqrt (0.2f), std::sqrt (0.4f), std::sqrt (0.6f), std::sqrt (0.8f) } },
    };
    // Tap k sits at multipliers[k] times the settled time. At 0.1732 s and 44100 Hz the quarter
    // tap falls near sample 1909.5, and the whole tap near sample 7638.
    const float multipliers[] = { 0.25f, 0.5f, 0.75f, 1.0f };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The feedback and damping knobs are at 0, which gives a feedback target of 0.01 and a 17
        // kHz damping cutoff (see the law test). The reference filter below reproduces that
        // cutoff.
        auto effect = settledMultiTap ({ { 0, 0.5f }, { 1, row.patternKnob }, { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f },
                                         { 8, row.spread ? 1.0f : 0.0f } });
        EXPECT_EQ (effect->engine->pattern, row.pattern);

        // Sample 511 is the last sample of the 512-sample block, read after settling.
        const float settledTime = effect->engine->timeBuffer.getSample (0, 511);
        EXPECT_NEAR (settledTime, 0.1732f, 1.0e-3f);
        // The render lasts 1.1 delay times (about 8401 samples), so the whole tap's 200-sample
        // window, which ends near 7838, fits inside it.
        const auto out = renderImpulse (*effect, (int) (1.1f * settledTime * 44100.0f), 1.0f, 1.0f);

        // Echo energy of a reference tap at gain 1 (tone filter and interpolation included).
        float unit = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            const float d = multipliers[k] * settledTime * 44100.0f;
            // The window opens one sample before the integer part of the delay, which leaves room
            // for the interpolated read.
            const int from = (int) std::floor (d) - 1, to = from + 200;
            const float expected[] = { row.left[k], row.right[k] };
            for (int ch = 0; ch < 2; ++ch)
            {
                const float g = echoGain (out, ch, from, to);
                if (expected[ch] == 0.0f)
                {
                    EXPECT_LT (g, 1.0e-3f) << "tap " << k << " channel " << ch << " must be silent";
                    continue;
                }
                // The search starts 50 samples early, so an echo that came too soon would be found
                // before `from` and fail the next check.
                const int first = onset (out, ch, from - 50, to, 0.05f);
                EXPECT_GE (first, from) << "tap " << k << " channel " << ch;
                EXPECT_LE (first, from + 3) << "tap " << k << " channel " << ch;
                // The first audible tap sets the unit. Later taps are compared as ratios to it,
                // and its absolute level is checked separately below.
                if (unit == 0.0f)
                    unit = g / expected[ch];
                EXPECT_NEAR (g / unit, expected[ch], 0.01f) << "tap " << k << " channel " << ch;
            }
        }
        // A unit tap leaves at 1.2 x level through the 17 kHz low-pass (the allpass read keeps energy).
        KuOnePole toneAlone;
        toneAlone.setSampleRate (44100.0f);
        toneAlone.setCutoff (17000.0f);
        double toneEnergy = 0.0;
        // The energy is summed over 200 samples, the same window length that echoGain measures.
        for (int i = 0; i < 200; ++i)
            toneEnergy += std::pow ((double) toneAlone.processLowPass (i == 0 ? 1.0f : 0.0f), 2.0);
        EXPECT_NEAR (unit, 1.2f * (float) std::sqrt (toneEnergy), 0.01f);
        // Nothing before the first tap.
        EXPECT_LT (echoGain (out, 0, 1, (int) (0.24f * settledTime * 44100.0f)), 1.0e-6f);
    }
}

TEST (MultiTapDelay, SpreadCrossesTheSecondRoundOverToTheOtherLine)
{
    for (bool spread : { false, true })
    {
        SCOPED_TRACE (spread ? "spread on" : "spread off");
        // Pattern 3: only the whole tap, centred when spread.
        auto effect = settledMultiTap ({ { 0, 0.5f }, { 1, 0.3f }, { 2, 1.0f }, { 4, 1.0f }, { 8, spread ? 1.0f : 0.0f } });
        ASSERT_EQ (effect->engine->pattern, 3);

        const float t = effect->engine->timeBuffer.getSample (0, 511) * 44100.0f;
        // The impulse goes into the left input only. The render lasts 2.5 delay times, so both
        // rounds and their windows fit.
        const auto out = renderImpulse (*effect, (int) (2.5f * t), 1.0f, 0.0f);
        // Each window opens two samples before the integer delay, to allow for the fractional
        // read.
        const int first = (int) t - 2, second = (int) (2.0f * t) - 2;

        EXPECT_GT (echoGain (out, 0, first, first + 200), 0.1f) << "first round on the left line";
        EXPECT_LT (echoGain (out, 1, first, first + 200), 1.0e-6f) << "the right line is still empty";
        // With spread off, the second round stays on the left channel; with spread on, it must
        // appear on the right.
        EXPECT_GT (echoGain (out, spread ? 1 : 0, second, second + 200), 0.1f) << "second round";
        EXPECT_LT (echoGain (out, spread ? 0 : 1, second, second + 200), 1.0e-3f) << "second round, other side";
    }
}

TEST (MultiTapDelay, BeforeAnyControlArrivesTheOutputEqualsTheInput)
{
    KuMTapDelayProcessor effect;
    effect.initialise();
    effect.prepareToPlay (48000.0, 512);

    // The fixed seed makes the noise, and so any failure, repeat from run to run.
    juce::Random random (17);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        fillNoise (buffer, random, 512);
        // A copy is taken first because process works in place on the buffer.
        juce::AudioBuffer<float> input (buffer);
        effect.process (buffer, midi, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "block " << block;
    }

    // Silence stays exactly silent too: no guard-level residue reaches the output.
    buffer.clear();
    effect.process (buffer, midi, 512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

// prepareToPlay is never called here; only the targets that setParameter writes are read.
TEST (MultiTapDelay, KnobLawsForPatternFeedbackAndDamping)
{
    KuMTapDelayProcessor effect;
    effect.initialise();
    auto& e = *effect.engine;

    struct Row { float v; int pattern; float feedback, damping; };
    // The feedback rows fit 0.01 + 0.9 v, giving 0.46 at v = 0.5.
    for (const auto& row : { Row { 0.0f, 0, 0.01f, 17000.0f }, Row { 0.5f, 6, 0.46f, 3351.82f }, Row { 1.0f, 11, 0.91f, 300.0f } })
    {
        // All three knobs get the same value, so one row checks all three laws at once.
        effect.setParameter (1, row.v);
        effect.setParameter (2, row.v);
        effect.setParameter (3, row.v);
        EXPECT_EQ (e.pattern, row.pattern) << "v = " << row.v;
        EXPECT_NEAR (e.feedback.getTargetValue(), row.feedback, 1.0e-6f) << "v = " << row.v;
        EXPECT_NEAR (e.damping.getTargetValue(), row.damping, 0.1f) << "v = " << row.v;
    }
}
} // namespace
