/*
 * Checks the tremolo-panner by feeding it constant 1.0 input, so each output sample equals the
 * gain applied at that moment. DcTremolo prepares one processor at 48 kHz with 480-sample blocks,
 * sets its six knobs and keeps each channel's output of its latest run. From that output the tests
 * read the gain's floor, its peak, the left-right sum and the time spent at the floor. The mapping
 * test reads members directly on an unprepared processor.
 */
#include "EffectHarness.h"
#include "KuTremoloPanProcessor.h"
#include "ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Registration happens while this flag is initialised; the flag itself is never read.
static const bool registered = registerEffectCase ({ "TremoloPan", [] { return std::make_unique<KuTremoloPanProcessor>(); }, { 6, 7, 8 } });

// A tremolo at 48 kHz (ramps settle at once on the rate change) fed with DC, fully wet.
struct DcTremolo
{
    explicit DcTremolo (float depthKnob, float shapeKnob, bool stereo)
    {
        tremolo.initialise();
        tremolo.prepareToPlay (48000.0, 480);
        tremolo.setParameter (0, 1.0f); // 12 Hz
        tremolo.setParameter (1, depthKnob);
        tremolo.setParameter (2, shapeKnob);
        tremolo.setParameter (3, 0.0f);
        tremolo.setParameter (4, 1.0f);
        tremolo.setParameter (5, stereo ? 1.0f : 0.0f);
        // Jumps each channel's depth ramp to its target, so measurements start at the chosen depth
        // rather than part-way through a glide.
        for (auto* c : { tremolo.leftChannel.get(), tremolo.rightChannel.get() })
            settleRamp (c->depth, c->depth.getTargetValue());
        run (20); // let the dry ramp finish
    }

    // Clears first, so the vectors hold only the latest run's blocks and the constructor's warm-up
    // is never measured.
    void run (int blocks)
    {
        left.clear();
        right.clear();
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 480);
            tremolo.process (buffer, midi, 480);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 480);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 480);
        }
    }

    KuTremoloPanProcessor tremolo;
    juce::AudioBuffer<float> buffer { 2, 480 };
    juce::MidiBuffer midi;
    std::vector<float> left, right;
};

TEST (TremoloPan, OnDcTheGainSpansItsDepth)
{
    struct Row { float depthKnob, low, high; };
    for (const auto& row : { Row { 1.0f, 0.0f, 1.3f }, Row { 0.0f, 0.35f * 1.3f, 1.3f } })
    {
        DcTremolo t (row.depthKnob, 0.0f, false);
        t.run (100); // 1 s: twelve periods
        const auto [lo, hi] = std::minmax_element (t.left.begin(), t.left.end());
        // The floor is both a bound and a value reached: depth knob 0 targets depth 0.65 (see
        // ControlMappingsAndReset), so the gain bottoms out at 0.35 × 1.3 = 0.455.
        EXPECT_GE (*lo, row.low - 1e-6f) << "depth knob " << row.depthKnob;
        EXPECT_NEAR (*lo, row.low, 1e-4f) << "depth knob " << row.depthKnob;
        EXPECT_NEAR (*hi, row.high, 1e-4f) << "depth knob " << row.depthKnob;
        EXPECT_EQ (t.left, t.right) << "stereo off: both channels pulse together";
    }
}

TEST (TremoloPan, StereoPansTheLevelFromSideToSide)
{
    DcTremolo t (1.0f, 0.0f, true);
    t.run (10);
    // Right runs half a period behind: at depth 1 the two gains always add up to 1.3.
    for (size_t i = 0; i < t.left.size(); ++i)
        ASSERT_NEAR (t.left[i] + t.right[i], 1.3f, 1e-4f) << "sample " << i;
    // One channel reaching silence rules out a constant 0.65 on both channels, which would also
    // meet the sum above.
    EXPECT_LT (*std::min_element (t.left.begin(), t.left.end()), 1e-3f);
}

TEST (TremoloPan, FullShapeHoldsTheGainDownForTwoThirdsOfThePeriod)
{
    DcTremolo t (1.0f, 1.0f, false);
    t.run (100);
    // One second at 48 kHz is 48000 samples, so 2/3 is about 32000 samples at the floor, give or
    // take 480.
    const auto atFloor = std::count_if (t.left.begin(), t.left.end(), [] (float v) { return v < 1e-5f; });
    EXPECT_NEAR ((double) atFloor / (double) t.left.size(), 2.0 / 3.0, 0.01);
}

TEST (TremoloPan, ControlMappingsAndReset)
{
    KuTremoloPanProcessor tremolo;
    tremolo.initialise();
    // The processor is not prepared, so the increment is scaled by 44100 to read the rate in Hz;
    // 441 depth steps is 10 ms at that rate.
    EXPECT_NEAR (tremolo.lfo.lfoIncrement * 44100.0f, 0.42048874f, 1e-6f);
    EXPECT_EQ (tremolo.leftChannel->depth.getStepsToTarget(), 441);
    EXPECT_EQ (tremolo.leftChannel->mix.dryMix.getStepsToTarget(), 17);

    tremolo.setParameter (0, 1.0f);
    tremolo.setParameter (1, 0.0f);
    tremolo.setParameter (2, 1.0f);
    tremolo.setParameter (3, 1.0f);
    tremolo.setParameter (4, 0.0f);
    tremolo.setParameter (5, 1.0f);
    auto& c = *tremolo.rightChannel;
    EXPECT_NEAR (tremolo.lfo.lfoIncrement * 44100.0f, 12.0f, 1e-4f);
    EXPECT_NEAR (c.depth.getTargetValue(), 0.65f, 1e-6f);
    EXPECT_NEAR (c.shape, 4.0f, 1e-5f);
    EXPECT_NEAR (c.wetGain, 3.981072f, 1e-5f);
    EXPECT_TRUE (tremolo.stereo);

    const float phaseBefore = tremolo.lfo.lfoPhase;
    tremolo.reset();
    EXPECT_FALSE (tremolo.stereo);
    EXPECT_NEAR (tremolo.lfo.lfoIncrement * 44100.0f, 0.42048874f, 1e-6f);
    EXPECT_EQ (tremolo.lfo.lfoPhase, phaseBefore);
    EXPECT_EQ (c.depth.getTargetValue(), 1.0f);
    EXPECT_EQ (c.shape, 1.0f);
    EXPECT_EQ (c.wetGain, 1.0f);
    EXPECT_EQ (c.mix.wetMix, 1.0f);
    EXPECT_NEAR (c.mix.dryMix.getTargetValue(), 8.1e-20f, 1e-21f);
}
} // namespace
