#include "DelayTestSupport.h"
#include "KuReverseDelayProcessor.h"

#include <gtest/gtest.h>

using namespace delaytest;

namespace
{
const bool registered = registerEffectCase ({ "ReverseDelay", [] { return std::make_unique<KuReverseDelayProcessor>(); },
                                              { 6, 7, 8 }, 10.0 });

struct LongRun
{
    float lastTimeLeft = 0.0f, lastTimeRight = 0.0f;
    int longestSegmentRight = 0;
};

// Several seconds of noise at the given settings; under the sanitizer any access beyond the
// segment or the ring fails the run.
LongRun runLong (const Controls& controls, double bpm)
{
    KuReverseDelayProcessor effect;
    effect.initialise();
    effect.prepareToPlay (44100.0, 512);
    TempoPlayHead head;
    head.setBpm (bpm);
    effect.setPlayHead (&head);
    applyControls (effect, controls);

    juce::Random random (21);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    LongRun run;
    for (int block = 0; block < 6 * 44100 / 512; ++block)
    {
        fillNoise (buffer, random, 512);
        effect.process (buffer, midi, 512);
        run.longestSegmentRight = juce::jmax (run.longestSegmentRight, effect.rightChannel.segmentPosition);
    }
    run.lastTimeLeft = effect.leftChannel.timeBuffer.getSample (0, 511);
    run.lastTimeRight = effect.rightChannel.timeBuffer.getSample (0, 511);
    effect.setPlayHead (nullptr);
    return run;
}

TEST (ReverseDelay, LongTimesStayInsideTheSegmentAndAreHeldAtOneAndAHalfSeconds)
{
    // A half note at 60 BPM is 2 s: held at 1.5 s, segments of 1.5 s on both sides.
    const auto synced = runLong ({ { 5, 1.0f }, { 0, 1.0f } }, 60.0);
    EXPECT_EQ (synced.lastTimeLeft, 1.5f);
    EXPECT_EQ (synced.lastTimeRight, 1.5f);
    EXPECT_GT (synced.longestSegmentRight, 44100 * 14 / 10);

    // Free time at its maximum with the right side stretched by 1.1: a 1.1 s segment.
    const auto stretched = runLong ({ { 0, 1.0f }, { 3, 1.0f } }, 120.0);
    // The 0.3 Hz time filter settles a little below its target.
    EXPECT_NEAR (stretched.lastTimeLeft, 1.0f, 2.0e-3f);
    EXPECT_NEAR (stretched.lastTimeRight / stretched.lastTimeLeft, 1.1f, 2.0e-3f);
    EXPECT_GT (stretched.longestSegmentRight, 44100);

    // Knob 4 at 0: exactly the left time.
    const auto even = runLong ({ { 0, 1.0f }, { 3, 0.0f } }, 120.0);
    EXPECT_EQ (even.lastTimeRight, even.lastTimeLeft);
}

TEST (ReverseDelay, RisingRampComesOutAsFallingGrainsFadedToZeroAtTheirEnds)
{
    // Same segment length on a constant input (which shows the window) and on a rising ramp
    // (which, divided by the window, shows which recorded sample is read).
    ReverseDelayChannel constant, ramp;
    constant.setSampleRate (44100.0f);
    ramp.setSampleRate (44100.0f);
    const int length = 2000;
    const int segment = length + 1; // positions 0..length
    std::vector<float> window, reversed;
    for (int i = 0; i < 3 * segment; ++i)
    {
        window.push_back (constant.reverseSample (1.0f, length));
        reversed.push_back (ramp.reverseSample ((float) (i + 1), length));
    }

    const int start = 2 * segment; // a segment with a full one before it
    for (int p : { 0, length / 2, length })
        EXPECT_LT (window[(size_t) (start + p)], 0.01f) << "grain end at position " << p;
    for (int p : { length / 4, 3 * length / 4 })
        EXPECT_GT (window[(size_t) (start + p)], 0.99f) << "grain middle at position " << p;

    for (int p = 1; p < length; ++p)
    {
        const float w = window[(size_t) (start + p)];
        if (w < 0.05f)
            continue;
        const float readValue = reversed[(size_t) (start + p)] / w;
        // First half: the previous segment's second half backwards; second half: this one's first half.
        const float expected = p < length / 2 ? (float) (start - p) : (float) (start + length - p + 1);
        ASSERT_NEAR (readValue, expected, 1.0e-3f * expected) << "position " << p;
    }
}

TEST (ReverseDelay, HalfASecondOfSilenceRestartsTheSegmentOnTheNextSoundOfEitherSign)
{
    struct Row { const char* name; float level; bool restarts; };
    for (const auto& row : { Row { "negative only", -0.5f, true }, Row { "positive", 0.5f, true },
                             Row { "below 3e-6", -2.0e-6f, false } })
    {
        ReverseDelayChannel channel;
        channel.setSampleRate (44100.0f);
        std::vector<float> block (512, 0.0f);
        for (int i = 0; i < 100; ++i)
            channel.process (block.data(), 512);
        ASSERT_GT (channel.silentSamples, 44100 / 2);

        std::fill (block.begin(), block.begin() + 64, row.level);
        channel.process (block.data(), 64);
        if (row.restarts)
        {
            EXPECT_EQ (channel.segmentPosition, 64) << row.name;
            EXPECT_EQ (channel.silentSamples, 0) << row.name;
        }
        else
        {
            EXPECT_GT (channel.silentSamples, 44100 / 2) << row.name;
        }
    }
}
} // namespace
