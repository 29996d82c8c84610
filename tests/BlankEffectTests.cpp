/*
 * Checks the blank effect, which returns its audio untouched, and the host tempo reading tested on
 * it. It registers the effect with the shared harness, then checks bit-identical output for any
 * block size and any parameter calls, its fixed name, channel counts and default fields, and
 * readHostTempo against a play head whose position the test controls.
 */
#include "EffectHarness.h"
#include "KuBlankProcessor.h"
#include "KuDspMath.h"

#include <gtest/gtest.h>

namespace
{
// Registered during static initialisation with a factory and parameter indices 0 to 8, so the
// harness's shared cases cover it.
const bool registered = registerEffectCase ({ "Blank", [] { return std::make_unique<KuBlankProcessor>(); },
                                              { 0, 1, 2, 3, 4, 5, 6, 7, 8 } });

TEST (BlankEffect, ReturnsTheBufferBitForBitWhateverItIsTold)
{
    KuBlankProcessor blank;
    blank.initialise();
    blank.prepareToPlay (48000.0, 256);

    juce::Random random (5);
    juce::MidiBuffer midi;

    // n = 0 is included; the buffer keeps at least one sample so it can still be compared.
    for (int n : { 0, 1, 100, 512, 2000 })
    {
        juce::AudioBuffer<float> buffer (2, juce::jmax (1, n));
        fillNoise (buffer, random, n);
        juce::AudioBuffer<float> original (buffer);

        // Indices -1 and 9 lie outside the registered range and must change nothing either.
        for (int index = -1; index < 10; ++index)
            blank.setParameter (index, random.nextFloat());
        blank.reset();
        blank.process (buffer, midi, n);

        // memcmp demands bit-for-bit equality, which a float comparison would not (it treats -0
        // and 0 as equal).
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch),
                                       sizeof (float) * (size_t) juce::jmax (1, n)));
    }
}

TEST (BlankEffect, NamesItselfAfterThePlugInAndIgnoresTheHostEntry)
{
    KuBlankProcessor blank;
    EXPECT_EQ (blank.getName(), juce::String ("KU-TRESK_free"));
    EXPECT_EQ (blank.getTotalNumInputChannels(), 2);
    EXPECT_EQ (blank.getTotalNumOutputChannels(), 2);
    // These are the rate and block size reported before any prepareToPlay call.
    EXPECT_EQ (blank.getSampleRate(), 44100.0);
    EXPECT_EQ (blank.getBlockSize(), 1024);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::Random random (8);
    fillNoise (buffer, random, 64);
    juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    blank.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));

    // No editor, and fields left at their initial values: tempo 120, block size 512, no play head
    // read.
    EXPECT_EQ (blank.createEditor(), nullptr);
    EXPECT_EQ (blank.tempo, 120.0f);
    EXPECT_EQ (blank.blockSize, 512);
    EXPECT_FALSE (blank.playHeadPassed);
}

// Returns whatever position the test stores, including none.
struct FixedTempoPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override { return position; }
};

TEST (EffectBase, ReadsTheHostTempoOnlyWhenThePlayHeadReportsOne)
{
    KuBlankProcessor effect;
    float bpm = 0.0f;
    // Each of the first four cases must report failure: no play head, no position, no tempo in it,
    // then a tempo of zero.
    EXPECT_FALSE (effect.readHostTempo (bpm)) << "no play head";

    FixedTempoPlayHead head;
    effect.setPlayHead (&head);
    EXPECT_FALSE (effect.readHostTempo (bpm)) << "play head without a position";

    head.position = juce::AudioPlayHead::PositionInfo {};
    EXPECT_FALSE (effect.readHostTempo (bpm)) << "position without a tempo";

    head.position->setBpm (0.0);
    EXPECT_FALSE (effect.readHostTempo (bpm)) << "zero tempo";

    head.position->setBpm (98.5);
    ASSERT_TRUE (effect.readHostTempo (bpm));
    EXPECT_EQ (bpm, 98.5f);
    // head is declared after effect and is destroyed first, so the effect must not keep pointing
    // at it.
    effect.setPlayHead (nullptr);
}
} // namespace
