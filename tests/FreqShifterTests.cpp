/*
 * Checks the frequency shifter processor by driving it directly with sine and noise buffers, then
 * reading both its output and its exposed internals. Each test builds a fresh processor through
 * makeShifter, sets knobs by index with setParameter, and calls process block by block. Several
 * tests then inspect fields such as phaseBuffer, the channels' workBuffer and smoothed targets,
 * and the LFO state. Together the tests pin the shift frequency and sideband rejection, exact
 * pass-through at zero shift or after reset, the right channel's carrier offset, the bound on
 * feedback, and the state that reset restores.
 */
#include "EffectHarness.h"
#include "KuDspMath.h"
#include "KuFreqShifterProcessor.h"
#include "SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Adds the processor to the shared effect harness under the name FreqShifter; the lambda hands out
// a new processor on each call.
const bool registered = registerEffectCase ({ "FreqShifter", [] { return std::make_unique<KuFreqShifterProcessor>(); },
                                              { 5, 6, 7, 8 } });

// Every test starts here: initialise, then prepareToPlay with the given rate and block size, which
// default to 44.1 kHz and 256 samples.
std::unique_ptr<KuFreqShifterProcessor> makeShifter (double rate = 44100.0, int block = 256)
{
    auto shifter = std::make_unique<KuFreqShifterProcessor>();
    shifter->initialise();
    shifter->prepareToPlay (rate, block);
    return shifter;
}

TEST (FreqShifter, ShiftsUpByTheCarrierWithTheOtherSidebandFarDown)
{
    constexpr int n = 65536;
    for (double rate : { 44100.0, 48000.0 })
    {
        for (float shiftKnob : { 0.3f, 0.7f, 1.0f })
        {
            for (float offsetKnob : { 0.0f, 1.0f })
            {
                auto shifter = makeShifter (rate);
                shifter->setParameter (0, shiftKnob);
                shifter->setParameter (1, offsetKnob);
                shifter->setParameter (3, 0.0f);
                shifter->setParameter (4, 1.0f);
                // Knob-to-Hz mapping the test expects is 10 × 20^knob. A knob of 0.3 gives about
                // 24.6 Hz, 0.7 about 81.4 Hz and 1.0 gives 200 Hz, the same top the knob text
                // shows.
                const double shiftHz = 10.0 * std::pow (20.0, (double) shiftKnob);

                const auto out = renderSine (*shifter, rate, 1000.0, (int) rate / 2, n);
                for (int ch = 0; ch < 2; ++ch)
                {
                    SCOPED_TRACE (testing::Message() << rate << " Hz, shift " << shiftHz << " Hz, offset "
                                                     << offsetKnob << ", channel " << ch);
                    const float* x = out[(size_t) ch].data();
                    // With a 1000 Hz input and the 0.7 knob, the strongest bin between 500 and
                    // 1500 Hz must sit within 1 Hz of 1081.4 Hz, on both channels and for either
                    // offset.
                    EXPECT_NEAR (spectrum::dominantFrequency (x, n, rate, 500.0, 1500.0), 1000.0 + shiftHz, 1.0);

                    const auto mags = spectrum::magnitudes (x, n);
                    const double wanted = spectrum::levelNear (mags, n, rate, 1000.0 + shiftHz, 3.0);
                    const double mirror = spectrum::levelNear (mags, n, rate, 1000.0 - shiftHz, 3.0);
                    const double input = spectrum::levelNear (mags, n, rate, 1000.0, 3.0);
                    // 30 dB means the shifted tone must be over 31.6 times the level of the mirror
                    // sideband at 1000 − shift Hz, and likewise over the unshifted 1000 Hz input.
                    EXPECT_GT (20.0 * std::log10 (wanted / mirror), 30.0);
                    EXPECT_GT (20.0 * std::log10 (wanted / input), 30.0);
                }
            }
        }
    }
}

TEST (FreqShifter, ShiftKnobAtZeroPassesTheAudioUntouched)
{
    auto shifter = makeShifter();
    shifter->setParameter (0, 0.6f);
    shifter->setParameter (1, 0.5f);
    shifter->setParameter (2, 1.0f);
    shifter->setParameter (3, 1.0f);
    shifter->setParameter (4, 0.7f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (4);
    // Ten blocks of noise with every knob away from zero fill the processor's state first, so the
    // pass-through below cannot come from empty buffers.
    for (int block = 0; block < 10; ++block)
    {
        fillNoise (buffer, random, 256);
        shifter->process (buffer, midi, 256);
    }

    // The first pass turns only the shift knob to zero. The second pass puts it back to 0.6 and
    // relies on reset alone. Both routes must give output identical to the input down to the bit,
    // checked with memcmp.
    for (bool viaReset : { false, true })
    {
        if (viaReset)
        {
            shifter->setParameter (0, 0.6f);
            shifter->reset();
        }
        else
        {
            shifter->setParameter (0, 0.0f);
        }

        for (int block = 0; block < 10; ++block)
        {
            fillNoise (buffer, random, 256);
            // The copy is taken before processing because process works in place on buffer.
            juce::AudioBuffer<float> input (buffer);
            shifter->process (buffer, midi, 256);
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (0, std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * 256))
                    << (viaReset ? "after reset" : "knob at 0") << ", block " << block;
        }
    }
}

TEST (FreqShifter, OffsetRunsTheRightCarrierUpToHalfAPeriodBehind)
{
    // Offset 0 must give identical left and right output for identical input. Any other offset
    // must make them differ and set the right channel's phase to the left's plus 0.5 × offset.
    for (float offsetKnob : { 0.0f, 0.5f, 1.0f })
    {
        auto shifter = makeShifter();
        shifter->setParameter (0, 0.5f);
        shifter->setParameter (1, offsetKnob);
        shifter->setParameter (4, 1.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (5);
        for (int block = 0; block < 4; ++block)
        {
            fillNoise (buffer, random, 256);
            // The right channel gets an exact copy of the left noise, so any output difference
            // comes from the carriers.
            buffer.copyFrom (1, 0, buffer, 0, 0, 256);
            shifter->process (buffer, midi, 256);
        }

        const bool same = std::memcmp (buffer.getReadPointer (0), buffer.getReadPointer (1), sizeof (float) * 256) == 0;
        EXPECT_EQ (same, offsetKnob == 0.0f) << "offset " << offsetKnob;
        if (offsetKnob > 0.0f)
        {
            for (int i = 0; i < 256; ++i)
            {
                // Wraps by subtracting 1 only when strictly above 1: with offset 1.0, a left phase
                // of 0.7 gives 1.2 and so 0.2, while exactly 1.0 stays. ASSERT_EQ compares floats
                // exactly, so this sum must match the processor's own arithmetic.
                float expected = shifter->phaseBuffer.getSample (0, i) + 0.5f * offsetKnob;
                if (expected > 1.0f)
                    expected -= 1.0f;
                ASSERT_EQ (shifter->phaseBuffer.getSample (1, i), expected) << "sample " << i;
            }
        }
    }
}

// Full feedback on a loud input: the carried signal stays inside the soft clip's bound.
TEST (FreqShifter, FeedbackIsBoundedBySoftClip)
{
    auto shifter = makeShifter();
    shifter->setParameter (0, 0.4f);
    shifter->setParameter (2, 1.0f);
    shifter->setParameter (3, 1.0f);
    shifter->setParameter (4, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (6);
    float largestCarried = 0.0f;
    // Two hundred 512-sample blocks of noise raised eightfold keep full feedback driving the loop.
    // Every output block must pass firstBadSample, and the peak of channel 3 of the left channel's
    // workBuffer is tracked.
    for (int block = 0; block < 200; ++block)
    {
        fillNoise (buffer, random, 512);
        buffer.applyGain (8.0f);
        shifter->process (buffer, midi, 512);
        ASSERT_EQ (firstBadSample (buffer, 512), -1);
        largestCarried = std::max (largestCarried, shifter->leftChannel->workBuffer.getMagnitude (3, 0, 512));
    }
    // With parameter 2 at 1.0 the feedback target is 0.5, in line with 0.5 × fastSqrt (knob) in
    // the reset test. The peak must also exceed 0.5, so the upper check is not passed by a quiet
    // loop.
    EXPECT_EQ (shifter->leftChannel->feedback.getTargetValue(), 0.5f);
    EXPECT_GT (largestCarried, 0.5f);
    EXPECT_LE (largestCarried, 0.94492f); // 1 / (2 sqrt 0.28)
}

// The feedback returns one block later at the same position; a block longer than the one before
// must find silence where the shorter block wrote nothing, not the tail of an older block.
TEST (FreqShifter, ALongerBlockAfterShortOnesCarriesNoOlderFeedback)
{
    struct Case
    {
        int longBlock, shortBlock;
    };
    // Each case pairs the prepared long block size with a shorter one. Half a second at 48 kHz is
    // 375 blocks of 64, 24000 blocks of 1, or 240 blocks of 100.
    for (const Case c : { Case { 4096, 64 }, Case { 2048, 1 }, Case { 512, 100 } })
    {
        SCOPED_TRACE (testing::Message() << c.longBlock << " then " << c.shortBlock);
        constexpr double rate = 48000.0;
        auto shifter = makeShifter (rate, c.longBlock);
        shifter->setParameter (0, 0.5f);
        shifter->setParameter (2, 1.0f);
        shifter->setParameter (4, 1.0f);

        juce::AudioBuffer<float> buffer (2, c.longBlock);
        juce::MidiBuffer midi;
        double phase = 0.0;
        for (int block = 0; block < 12; ++block)
        {
            // phase carries over from block to block, so the 1000 Hz tone stays continuous at
            // every block boundary.
            for (int i = 0; i < c.longBlock; ++i, phase += 1000.0 / rate)
                buffer.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * phase));
            buffer.copyFrom (1, 0, buffer, 0, 0, c.longBlock);
            shifter->process (buffer, midi, c.longBlock);
        }
        ASSERT_GT (buffer.getMagnitude (0, 0, c.longBlock), 0.1f) << "the tone reaches the output";

        // Half a second of silence in short blocks: the loop dies away.
        float lastShort = 0.0f;
        for (int done = 0; done < (int) rate / 2; done += c.shortBlock)
        {
            buffer.clear();
            shifter->process (buffer, midi, c.shortBlock);
            // Overwritten on each pass, so after the loop this holds only the final short block's
            // peak over both channels.
            lastShort = std::max (buffer.getMagnitude (0, 0, c.shortBlock), buffer.getMagnitude (1, 0, c.shortBlock));
        }
        ASSERT_LT (lastShort, 1.0e-6f);

        buffer.clear();
        // A full-length silent block now reads feedback positions the short blocks never wrote.
        // Both channels must stay below 1e-6 and contain no bad sample.
        shifter->process (buffer, midi, c.longBlock);
        EXPECT_EQ (firstBadSample (buffer, c.longBlock), -1);
        EXPECT_LT (buffer.getMagnitude (0, 0, c.longBlock), 1.0e-6f);
        EXPECT_LT (buffer.getMagnitude (1, 0, c.longBlock), 1.0e-6f);
    }
}

TEST (FreqShifter, ResetSwitchesOffAndRestoresTheControls)
{
    auto shifter = makeShifter (48000.0);
    // All five knobs at 0.8 and 30 blocks move every control and smoother away from its defaults
    // before reset.
    for (int index = 0; index < 5; ++index)
        shifter->setParameter (index, 0.8f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    for (int block = 0; block < 30; ++block)
        shifter->process (buffer, midi, 128);

    shifter->reset();
    EXPECT_EQ (shifter->lfo.lfoRateValue, 0.0f);
    // Increment times the sample rate must come to 10, that is ten cycles per second at 48 kHz.
    EXPECT_NEAR (shifter->lfo.lfoIncrement * 48000.0f, 10.0f, 1.0e-3f);
    EXPECT_EQ (shifter->phaseOffset, 0.0f);
    EXPECT_FALSE (shifter->offsetActive);
    for (auto* channel : { shifter->leftChannel.get(), shifter->rightChannel.get() })
    {
        EXPECT_FALSE (channel->active);
        EXPECT_EQ (channel->wetGain, 1.0f);
        EXPECT_EQ (channel->wetMix, 1.0f);
        EXPECT_EQ (channel->previousWetLevel, 1.0f);
        // Compared with fastSqrt (0) and 0.5 × fastSqrt (0) rather than a literal 0, so exact
        // equality holds whatever fastSqrt returns at zero; these are the targets for knobs at
        // zero.
        EXPECT_EQ (channel->dryMix.getTargetValue(), fastSqrt (0.0f));
        EXPECT_EQ (channel->feedback.getTargetValue(), 0.5f * fastSqrt (0.0f));
    }
}
} // namespace
