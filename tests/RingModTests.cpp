/*
 * Registers the ring modulator with the shared effect harness and checks its carrier and mix
 * through short runs on constant or silent buffers. The registration passes a factory, a list of
 * parameter indices, a number and a callback that copies carrierPhase from one instance to
 * another, so any state copy the harness makes also carries the carrier's position. Each test
 * builds a fresh processor with makeRingMod, sets parameters by index, runs enough blocks for the
 * ramps to settle, then reads the output or the exposed carrierBuffer, carrierFrequencyInUse and
 * per-channel fields.
 */
#include "EffectHarness.h"
#include "KuRingModProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
const bool registered = registerEffectCase ({ "RingMod", [] { return std::make_unique<KuRingModProcessor>(); },
                                              { 4, 6, 7, 8 }, 1.0,
                                              [] (const KuFxProcessorBase& from, KuFxProcessorBase& to) {
                                                  // The static_casts are only valid when both
                                                  // processors came from this case's factory.
                                                  static_cast<KuRingModProcessor&> (to).carrierPhase =
                                                      static_cast<const KuRingModProcessor&> (from).carrierPhase;
                                              } });

// Calls initialise and then prepareToPlay. The defaults of 44100 Hz and 256-sample blocks match
// the buffers most tests here use.
std::unique_ptr<KuRingModProcessor> makeRingMod (double rate = 44100.0, int block = 256)
{
    auto ringMod = std::make_unique<KuRingModProcessor>();
    ringMod->initialise();
    ringMod->prepareToPlay (rate, block);
    return ringMod;
}

void fillConstant (juce::AudioBuffer<float>& buffer, float value)
{
    // process writes its output into the same buffer, so the input has to be refilled before every
    // block.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, buffer.getNumSamples());
}

// Fully wet at 0 dB the output is 1.4 (1 + c) times the input: DC of 1 swings between the
// carrier's negative peak (0) and its positive peak (2.8), never beyond, whatever the shape.
TEST (RingMod, DcThroughAFullScaleCarrierStaysWithinZeroAndTwoPointEight)
{
    // Covers both ends and the middle of the shape knob, each in mono and stereo, because the 0 to
    // 2.8 bound must hold whatever the shape.
    for (float shape : { 0.0f, 0.5f, 1.0f })
    {
        for (float stereoButton : { 0.0f, 1.0f })
        {
            auto ringMod = makeRingMod();
            ringMod->setParameter (0, 0.5f); // 100 Hz
            ringMod->setParameter (1, shape);
            ringMod->setParameter (2, 0.0f); // 0 dB
            ringMod->setParameter (3, 1.0f); // fully wet
            ringMod->setParameter (5, stereoButton);

            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            // 20 blocks of 256 samples is 5120 samples, about 116 ms at 44.1 kHz.
            for (int block = 0; block < 20; ++block) // ramps settle
            {
                fillConstant (buffer, 1.0f);
                ringMod->process (buffer, midi, 256);
            }

            // Both start outside any possible output, so the first block always replaces them.
            float lowest = 10.0f, highest = -10.0f;
            // 10240 samples span about 23 periods of the 100 Hz carrier, so both of its peaks are
            // reached.
            for (int block = 0; block < 40; ++block)
            {
                fillConstant (buffer, 1.0f);
                ringMod->process (buffer, midi, 256);
                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (ch), 256);
                    lowest = std::min (lowest, range.getStart());
                    highest = std::max (highest, range.getEnd());
                }
            }

            SCOPED_TRACE (testing::Message() << "shape " << shape << ", stereo " << stereoButton);
            EXPECT_GE (lowest, 0.0f);
            EXPECT_LE (highest, 2.8f);
            EXPECT_LT (lowest, 0.01f) << "the carrier's negative peak silences the input";
            EXPECT_GT (highest, 2.79f) << "the carrier's positive peak gives 2.8 times the input";
        }
    }
}

TEST (RingMod, StereoPutsTheRightCarrierHalfAPeriodBehind)
{
    // In mono both channels share one carrier, so they must match exactly rather than within a
    // tolerance.
    for (bool stereo : { false, true })
    {
        auto ringMod = makeRingMod();
        ringMod->setParameter (0, 0.3f);
        ringMod->setParameter (3, 1.0f);
        ringMod->setParameter (5, stereo ? 1.0f : 0.0f);

        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        // The first 20 blocks of 128 samples (2560 samples) let the ramps settle before any
        // checks.
        for (int block = 0; block < 60; ++block)
        {
            fillConstant (buffer, 1.0f);
            ringMod->process (buffer, midi, 128);
            if (block < 20)
                continue;

            // Plain sine: c(phase) + c(phase + 1/2) = 0, so left + right = 2 x 1.4 for DC of 1.
            for (int i = 0; i < 128; ++i)
            {
                const float left = buffer.getSample (0, i), right = buffer.getSample (1, i);
                if (stereo)
                    ASSERT_NEAR (left + right, 2.8f, 1.0e-4f) << "block " << block << " sample " << i;
                else
                    ASSERT_EQ (left, right) << "block " << block << " sample " << i;
            }
        }
    }
}

TEST (RingMod, ShapeDrivesTheCarrierTowardsASquare)
{
    struct Row
    {
        float shapeKnob;
        float minClippedShare, maxClippedShare;
    };
    // At 2.3 times drive every |sin| above 1/2.3 clips: about 71 % of the period sits at +-1.
    for (const Row row : { Row { 0.0f, 0.0f, 0.01f }, Row { 1.0f, 0.69f, 0.73f } })
    {
        auto ringMod = makeRingMod();
        ringMod->setParameter (0, 0.5f);
        ringMod->setParameter (1, row.shapeKnob);

        // 441 samples is 10 ms, one full period of the 100 Hz carrier, so each block adds whole
        // periods to the share.
        juce::AudioBuffer<float> buffer (2, 441);
        juce::MidiBuffer midi;
        int clipped = 0, total = 0;
        for (int block = 0; block < 60; ++block)
        {
            buffer.clear();
            ringMod->process (buffer, midi, 441);
            if (block < 20)
                continue;
            // The carrier is read straight from carrierBuffer, so the silent input does not matter
            // for this check.
            const float* carrier = ringMod->carrierBuffer.getReadPointer (0);
            for (int i = 0; i < 441; ++i, ++total)
            {
                ASSERT_LE (std::abs (carrier[i]), 1.0f);
                // Exact equality counts only the samples that the clipping actually pinned to the
                // rails.
                clipped += std::abs (carrier[i]) == 1.0f ? 1 : 0;
            }
        }
        const float share = (float) clipped / (float) total;
        EXPECT_GE (share, row.minClippedShare) << "shape knob " << row.shapeKnob;
        EXPECT_LE (share, row.maxClippedShare) << "shape knob " << row.shapeKnob;
    }
}

TEST (RingMod, FrequencyGlidesOverSeventeenBlocksWithoutAPhaseJump)
{
    // With 64-sample blocks the 17-block glide lasts 1088 samples, about 24.7 ms.
    auto ringMod = makeRingMod (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
        ringMod->process (buffer, midi, 64);
    // The frequency is checked before the change, so the glide measured below starts from a known
    // 50 Hz.
    ASSERT_FLOAT_EQ (ringMod->carrierFrequencyInUse, 50.0f) << "the start-up glide ends at 50 Hz";

    ringMod->setParameter (0, 1.0f); // 1 kHz
    // Seeded with the last sample before the change, so a jump across the block boundary is also
    // caught.
    float previous = ringMod->carrierBuffer.getSample (0, 63);
    for (int block = 1; block <= 17; ++block)
    {
        ringMod->process (buffer, midi, 64);
        if (block < 17)
        {
            // Through block 16 the glide must still be under way. It may only reach the target
            // within block 17.
            EXPECT_LT (ringMod->carrierFrequencyInUse, 999.0f) << "block " << block;
        }

        // One sample of a 1 kHz sine moves by at most 2 pi 1000 / 44100.
        const float* carrier = ringMod->carrierBuffer.getReadPointer (0);
        for (int i = 0; i < 64; ++i)
        {
            // 2 pi 1000 / 44100 is about 0.14248, so 0.1425 bounds every step at 1 kHz and at any
            // lower frequency passed during the glide.
            ASSERT_LE (std::abs (carrier[i] - previous), 0.1425f) << "block " << block << " sample " << i;
            previous = carrier[i];
        }
    }
    EXPECT_NEAR (ringMod->carrierFrequencyInUse, 1000.0f, 0.05f);
}

TEST (RingMod, ResetRestoresTheMixAndGainButKeepsTheCarrier)
{
    auto ringMod = makeRingMod();
    ringMod->setParameter (0, 0.8f);
    ringMod->setParameter (1, 0.6f);
    ringMod->setParameter (2, 1.0f);
    ringMod->setParameter (3, 0.1f);
    ringMod->setParameter (5, 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 30; ++block)
        ringMod->process (buffer, midi, 256);

    // The carrier targets and phase are captured before reset, so the checks below show that reset
    // leaves them untouched.
    const float frequency = ringMod->carrierFrequency.getTargetValue();
    const float shape = ringMod->carrierShape.getTargetValue();
    const float phase = ringMod->carrierPhase;
    ringMod->reset();

    EXPECT_FALSE (ringMod->stereo);
    EXPECT_EQ (ringMod->carrierFrequency.getTargetValue(), frequency);
    EXPECT_EQ (ringMod->carrierShape.getTargetValue(), shape);
    EXPECT_EQ (ringMod->carrierPhase, phase);
    // Both channels must come back to the same mix and gain values after reset.
    for (auto* channel : { ringMod->leftChannel.get(), ringMod->rightChannel.get() })
    {
        EXPECT_EQ (channel->wetGain, 1.0f);
        EXPECT_EQ (channel->wetMix, 0.75f);
        EXPECT_EQ (channel->previousWetLevel, 0.707f);
        EXPECT_EQ (channel->dryMix.getTargetValue(), 0.75f);
    }
}
} // namespace
