/*
 * Drives the ping-pong delay with an impulse or a sine and measures where and how loud the echoes
 * come out. A left impulse should echo left after t, then right after t × ratio, then left again
 * after t. The ratio knob's mapping, its reset value and the band-pass filter's gain are checked
 * against fixed numbers.
 */
#include "DelayTestSupport.h"
#include "KuPingPongDelayProcessor.h"

#include <gtest/gtest.h>

using namespace delaytest;

namespace
{
const bool registered = registerEffectCase ({ "PingPongDelay", [] { return std::make_unique<KuPingPongDelayProcessor>(); },
                                              { 6, 7 }, 3.0 });

TEST (PingPongDelay, LeftImpulseBouncesLeftRightLeftWithGapsTAndTTimesRatio)
{
    struct Row { float ratioKnob, ratio; };
    // The ratio is 0.1 + 1.89 × knob: 0 → 0.1, 0.5 → 1.045, 1 → 1.99.
    for (const auto& row : { Row { 1.0f, 1.99f }, Row { 0.0f, 0.1f }, Row { 0.5f, 1.045f } })
    {
        SCOPED_TRACE (row.ratioKnob);
        KuPingPongDelayProcessor effect;
        effect.initialise();
        effect.prepareToPlay (44100.0, 512);
        applyControls (effect, { { 0, 0.5f }, { 1, row.ratioKnob }, { 2, 1.0f }, { 4, 1.0f } });
        // Silence first lets the control ramps reach their targets before the impulse arrives.
        runSilence (effect, 3.0, 44100.0);

        const float t = 0.1732f * 44100.0f;
        const int left1 = (int) std::lround (t);
        // At 44.1 kHz, t = 7638.1 samples. With ratio 1.99 the right echo lands at 7638.1 +
        // 15199.9 ≈ 22838 and the second left echo at ≈ 30476.
        const int right1 = (int) std::lround (t + t * row.ratio);
        const int left2 = (int) std::lround (2.0f * t + t * row.ratio);
        const auto out = renderImpulse (effect, left2 + 2000, 1.0f, 0.0f);

        // The search starts at 1 so the impulse at sample 0 is not taken as the first echo.
        const int firstLeft = onset (out, 0, 1, out.getNumSamples());
        const int firstRight = onset (out, 1, 0, out.getNumSamples());
        // Searching from 2000 samples past the first left echo skips that echo's own tail.
        const int secondLeft = onset (out, 0, firstLeft + 2000, out.getNumSamples());
        // The tolerances grow with each bounce: 6, 12, 18.
        EXPECT_NEAR (firstLeft, left1, 6);
        EXPECT_NEAR (firstRight, right1, 12);
        EXPECT_NEAR (secondLeft, left2, 18);
        EXPECT_NEAR (firstRight - firstLeft, t * row.ratio, 8.0f);
        EXPECT_NEAR (secondLeft - firstRight, t, 8.0f);

        // Without the filter each echo leaves at 1.2 x level, the second one after the feedback.
        EXPECT_NEAR (echoGain (out, 0, firstLeft - 20, firstLeft + 2000), 1.2f, 0.012f);
        EXPECT_NEAR (echoGain (out, 1, firstRight - 20, firstRight + 2000), 1.2f * 0.98f, 0.012f);
    }
}

TEST (PingPongDelay, RatioStartsAtAHalfAndResetsTo1045WithADeeperDip)
{
    KuPingPongDelayProcessor effect;
    effect.initialise();
    auto& e = *effect.engine;
    EXPECT_EQ (e.timeRatio.getTargetValue(), 0.5f);

    effect.setParameter (1, 0.0f);
    EXPECT_FLOAT_EQ (e.timeRatio.getTargetValue(), 0.1f);
    // Changing the ratio also sets the feedback dip target to 0.7.
    EXPECT_EQ (e.time.feedbackDip.ramp.getTargetValue(), 0.7f) << "a ratio move dips the feedback to 0.7";

    effect.setParameter (8, 1.0f);
    effect.reset();
    EXPECT_FLOAT_EQ (e.timeRatio.getTargetValue(), 1.045f);
    EXPECT_EQ (e.time.feedbackDip.ramp.getTargetValue(), 0.7f);
    EXPECT_FALSE (e.bandPassOn);
}

TEST (PingPongDelay, FilterButtonBandPassesTheEchoesAt144)
{
    // Knob 4 at 0.5 centres the band-pass at 1224.745 Hz, where it peaks at 1 / k: a sine at the
    // centre echoes at 1.44 / k x level with the filter on and at 1.2 x without.
    for (bool filterOn : { false, true })
    {
        KuPingPongDelayProcessor effect;
        effect.initialise();
        effect.prepareToPlay (44100.0, 512);
        applyControls (effect, { { 0, 0.0f }, { 2, 0.0f }, { 3, 0.5f }, { 4, 1.0f }, { 8, filterOn ? 1.0f : 0.0f } });
        runSilence (effect, 1.0, 44100.0);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        float wetPeak = 0.0f;
        int phase = 0;
        for (int block = 0; block < 100; ++block)
        {
            for (int i = 0; i < 512; ++i, ++phase)
            {
                // The phase counter runs across blocks, so the sine stays continuous between
                // blocks.
                buffer.setSample (0, i, 0.5f * std::sin (6.2831853f * 1224.745f * (float) phase / 44100.0f));
                buffer.setSample (1, i, 0.0f);
            }
            // Copy the input, because process overwrites the buffer in place; subtracting the copy
            // leaves only the wet signal.
            juce::AudioBuffer<float> input (buffer);
            effect.process (buffer, midi, 512);
            // Only blocks 81 to 99 are measured, after the echo level has settled.
            if (block > 80)
            {
                buffer.addFrom (0, 0, input, 0, 0, 512, -1.0f);
                wetPeak = juce::jmax (wetPeak, buffer.getMagnitude (0, 0, 512));
            }
        }
        // With the filter on: 0.5 × 1.44 / 0.28488168 ≈ 2.527; without it: 0.6.
        const float expected = 0.5f * (filterOn ? 1.44f / 0.28488168f : 1.2f);
        EXPECT_NEAR (wetPeak, expected, 0.02f * expected) << (filterOn ? "filter on" : "filter off");
    }
}
} // namespace
