/*
 * Tests the reverb effect and two of its parts, the pre-delay line and the modulated allpass. Most
 * tests build a reverb with makeSettledReverb, which prepares it, sets its four knobs and runs
 * silence until the control ramps end. They then feed noise or an impulse through runMono or a
 * block loop and treat output minus input as the wet part. The checks cover: mix 0 passing the
 * input bit for bit, decorrelated sides, a finite tail that keeps decaying, decay time and
 * pre-delay that hold at every rate, line lengths that scale with the rate, a work buffer that
 * grows and never shrinks, reset emptying the tail, knob values outside 0..1 or NaN, and the ramps
 * that start from the first values.
 */
#include "EffectHarness.h"
#include "KuReverbProcessor.h"
#include "ModulatedAllpass.h"
#include "PreDelayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
const bool registered = registerEffectCase ({ "Reverb", [] { return std::make_unique<KuReverbProcessor>(); }, { 4, 5, 6, 7, 8 } });

// Indices passed to setParameter.
enum Knob { preDelayKnob = 0, decayKnob = 1, dampingKnob = 2, mixKnob = 3 };

struct Controls
{
    // These are the defaults a test gets when it passes {}.
    float preDelay = 0.3f, decay = 0.5f, damping = 0.5f, mix = 0.5f;
};

// A reverb prepared at the rate, its knobs set and every control ramp run to its end on silence.
std::unique_ptr<KuReverbProcessor> makeSettledReverb (double rate, int blockSize, Controls c)
{
    auto reverb = std::make_unique<KuReverbProcessor>();
    reverb->initialise();
    // prepareToPlay comes before the knobs, so the knob values meet the final sample rate.
    reverb->prepareToPlay (rate, blockSize);
    reverb->setParameter (preDelayKnob, c.preDelay);
    reverb->setParameter (decayKnob, c.decay);
    reverb->setParameter (dampingKnob, c.damping);
    reverb->setParameter (mixKnob, c.mix);

    juce::AudioBuffer<float> silence (2, blockSize);
    juce::MidiBuffer midi;
    // 60 blocks of 512 are 30720 samples, about 0.7 s at 44.1 kHz but only 0.32 s at 96 kHz, and
    // the ramps have to end within that.
    for (int block = 0; block < 60; ++block)
    {
        // process writes into the buffer in place, so it is cleared again before every block to
        // keep the input silent.
        silence.clear();
        reverb->process (silence, midi, blockSize);
    }
    return reverb;
}

// Runs a mono signal (both channels) through the effect in blocks and returns the left output.
std::vector<float> runMono (KuReverbProcessor& reverb, const std::vector<float>& input, int blockSize,
                            std::vector<float>* rightOut = nullptr)
{
    std::vector<float> left (input.size());
    if (rightOut != nullptr)
        rightOut->assign (input.size(), 0.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        // The last block may be short: 44100 samples run as 86 blocks of 512 and one of 68.
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, input[start + (size_t) i]), buffer.setSample (1, i, input[start + (size_t) i]);
        reverb.process (buffer, midi, n);
        for (int i = 0; i < n; ++i)
        {
            left[start + (size_t) i] = buffer.getSample (0, i);
            if (rightOut != nullptr)
                (*rightOut)[start + (size_t) i] = buffer.getSample (1, i);
        }
    }
    return left;
}

std::vector<float> noise (size_t length, int seed)
{
    juce::Random random (seed);
    std::vector<float> x (length);
    for (auto& s : x)
        s = random.nextFloat() * 2.0f - 1.0f;
    return x;
}

// Sums squares over start..start+length, stopping early at the end of the vector.
double energy (const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;
    for (size_t i = start; i < start + length && i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return sum;
}

// First sample whose wet part (output minus input) exceeds the threshold, or -1.
int wetOnset (const std::vector<float>& input, const std::vector<float>& output, float threshold)
{
    // output indexes input too, so input must be at least as long as output.
    for (size_t i = 0; i < output.size(); ++i)
        if (std::abs (output[i] - input[i]) > threshold)
            return (int) i;
    return -1;
}

TEST (Reverb, MixZeroPassesTheInputBitForBitOnceTheRampIsOver)
{
    // The ramp runs over real blocks in one case and over empty blocks in the other:
    // a block of 0 samples still advances it.
    for (int rampBlockSize : { 512, 0 })
    {
        // Longest pre-delay, longest decay, no damping and full wet, so a wet leak after the move
        // to mix 0 would be as loud as it can be.
        auto reverb = makeSettledReverb (44100.0, 512, { 0.5f, 1.0f, 0.0f, 1.0f });
        reverb->setParameter (mixKnob, 0.0f);

        juce::AudioBuffer<float> buffer (2, 512), original;
        juce::MidiBuffer midi;
        juce::Random random (5);
        for (int block = 0; block < 20; ++block)
        {
            fillNoise (buffer, random, 512);
            // With rampBlockSize 0 the buffer is never processed; the 20 calls only advance the
            // mix ramp.
            reverb->process (buffer, midi, rampBlockSize);
        }

        for (int block = 0; block < 20; ++block)
        {
            fillNoise (buffer, random, 512);
            original.makeCopyOf (buffer);
            reverb->process (buffer, midi, 512);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i))
                        << "ramp over blocks of " << rampBlockSize << ", block " << block << ", channel " << ch << ", sample " << i;
        }
    }
}

TEST (Reverb, FullMixAddsADifferentWetSignalToEachSide)
{
    auto reverb = makeSettledReverb (44100.0, 512, { 0.3f, 0.5f, 0.5f, 1.0f });
    const auto input = noise (44100, 11);
    std::vector<float> right;
    const auto left = runMono (*reverb, input, 512, &right);

    double wetL = 0.0, wetR = 0.0, cross = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        // Wet part of each side: output minus the shared input.
        const double l = left[i] - input[i], r = right[i] - input[i];
        wetL += l * l;
        wetR += r * r;
        cross += l * r;
    }

    // Each side's wet energy must exceed 1% of the input energy.
    EXPECT_GT (wetL, 0.01 * energy (input, 0, input.size()));
    EXPECT_GT (wetR, 0.01 * energy (input, 0, input.size()));
    // A mono feed into halves of different lengths decorrelates the sides.
    EXPECT_LT (std::abs (cross) / std::sqrt (wetL * wetR), 0.5);
}

TEST (Reverb, LongTailAtMaximumDecayStaysFiniteNormalAndDecays)
{
    constexpr int rate = 44100;
    // Decay at full and damping at zero give the longest tail.
    auto reverb = makeSettledReverb (rate, 512, { 0.3f, 1.0f, 0.0f, 1.0f });

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (21);
    std::vector<float> tail;
    tail.reserve (20 * rate);

    // 10 s of noise: 10 × 44100 / 512 truncates to 861 blocks.
    for (int block = 0; block < 10 * rate / 512; ++block)
    {
        fillNoise (buffer, random, 512);
        reverb->process (buffer, midi, 512);
        ASSERT_EQ (firstBadSample (buffer, 512), -1) << "noise block " << block;
    }

    // 20 s of silence is 1722 blocks, or 881664 tail samples.
    for (int block = 0; block < 20 * rate / 512; ++block)
    {
        buffer.clear();
        reverb->process (buffer, midi, 512);
        ASSERT_EQ (firstBadSample (buffer, 512), -1) << "silent block " << block;
        for (int i = 0; i < 512; ++i)
            tail.push_back (buffer.getSample (0, i));
    }

    // Two-second windows of the tail: each holds less energy than the one before.
    const size_t window = 2 * rate;
    // Windows are 88200 samples, so the tail holds 9 whole windows: the loop compares windows 2 to
    // 9 with the one before, and the partial window at the end is left out.
    double previous = energy (tail, 0, window);
    const double first = previous;
    ASSERT_GT (first, 0.0);
    for (size_t start = window; start + window <= tail.size(); start += window)
    {
        const double e = energy (tail, start, window);
        EXPECT_LT (e, previous) << "window at " << (double) start / rate << " s";
        previous = e;
    }
    // Below 1% of the first window's energy means a fall of at least 20 dB.
    EXPECT_LT (previous, first * 0.01) << "less than 20 dB of decay over 20 s";
}

// Reverberation time in seconds from the impulse response's energy decay curve (backward
// integrated), extrapolated from its fall between -5 and -25 dB.
double reverbTime (double rate, float decayKnob)
{
    auto reverb = makeSettledReverb (rate, 512, { 0.3f, decayKnob, 0.5f, 1.0f });
    // A 12-second impulse response; the impulse itself sits at sample 0.
    std::vector<float> impulse ((size_t) (12 * rate), 0.0f);
    impulse[0] = 1.0f;
    const auto output = runMono (*reverb, impulse, 512);

    // remaining[i] is the wet energy from sample i to the end; the extra entry stays zero and ends
    // the sum.
    std::vector<double> remaining (output.size() + 1, 0.0);
    for (size_t i = output.size(); i-- > 0;)
    {
        // Subtracting the impulse keeps the dry sample at index 0 out of the curve.
        const double wet = (double) output[i] - impulse[i];
        remaining[i] = remaining[i + 1] + wet * wet;
    }

    double t5 = -1.0, t25 = -1.0;
    for (size_t i = 0; i < output.size() && t25 < 0.0; ++i)
    {
        // Level of the remaining energy relative to the whole response, in dB.
        const double level = 10.0 * std::log10 (remaining[i] / remaining[0]);
        if (t5 < 0.0 && level <= -5.0)
            t5 = (double) i / rate;
        if (level <= -25.0)
            t25 = (double) i / rate;
    }
    // The fall from -5 to -25 dB is 20 dB, so tripling it extrapolates to 60 dB: t5 = 0.4 s and
    // t25 = 1.2 s give 2.4 s. If the curve never reaches -25 dB within the 12 s, the result is -1.
    return t25 > 0.0 ? 3.0 * (t25 - t5) : -1.0;
}

TEST (Reverb, DecayTimeIsTheSameAtEveryRate)
{
    for (float decayKnob : { 0.5f, 0.8f })
    {
        const double reference = reverbTime (44100.0, decayKnob);
        // A reference above one second also rules out the -1 that means it could not be measured.
        ASSERT_GT (reference, 1.0) << "decay knob " << decayKnob;

        for (double rate : { 48000.0, 96000.0 })
            EXPECT_NEAR (reverbTime (rate, decayKnob) / reference, 1.0, 0.05)
                << rate << " Hz against " << reference << " s at 44.1 kHz, decay knob " << decayKnob;
    }
}

TEST (Reverb, PreDelayAtFullMovesTheWetOnsetByHalfASecond)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        int onset[2] = {};
        for (int k = 0; k < 2; ++k)
        {
            // Pre-delay knob k is 0 or 1; the other knobs are the same in both runs.
            auto reverb = makeSettledReverb (rate, 512, { (float) k, 0.5f, 0.5f, 1.0f });
            std::vector<float> impulse ((size_t) rate, 0.0f);
            // The impulse sits at sample 100, so each onset is measured from it and stays
            // positive.
            impulse[100] = 1.0f;
            onset[k] = wetOnset (impulse, runMono (*reverb, impulse, 512), 1.0e-6f) - 100;
            ASSERT_GE (onset[k], 0) << rate << " Hz, pre-delay knob " << k;
        }

        // 500 ms at v = 1 against 1 ms at v = 0; the tank adds the same path to both.
        const double expected = 0.499 * rate;
        // At 44.1 kHz the expected gap is 0.499 × 44100 ≈ 22006 samples, within 3.
        EXPECT_NEAR (onset[1] - onset[0], expected, 3.0) << rate << " Hz";
        // At least half a second less two samples: 22048 at 44.1 kHz, 47998 at 96 kHz.
        EXPECT_GE (onset[1], (int) (0.5 * rate) - 2) << rate << " Hz";
    }
}

TEST (Reverb, FreshPreDelayPassesAnImpulseOneSampleLateAndNothingElse)
{
    // Before any pre-delay time arrives the tap must not sit on the second-old slot.
    PreDelayLine line;
    line.resize (1000.0f);
    std::vector<float> x (3000, 0.0f);
    x[10] = 1.0f;
    // Processes in place, with no pre-delay time ever set.
    line.process (x.data(), (int) x.size());

    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (x[i], i == 11 ? 1.0f : 0.0f, 1.0e-6f) << "sample " << i;
}

TEST (Reverb, ModulatedAllpassSwingsFromItsLengthDownBy32Samples)
{
    // At 1 kHz the 0.1 Hz sweep takes 10000 samples; with g = 0 the output is the tap itself.
    // An impulse every 250 samples shows the delay: its peak lands on the whole delay or one after.
    ModulatedAllpass allpass;
    allpass.resize (0.1f, 0.0f, 0.016f, 1000.0f);

    int shortest = 1000, longest = 0;
    // 48 impulses 250 samples apart cover 12000 samples, more than the 10000 of one sweep.
    for (int start = 0; start < 12000; start += 250)
    {
        int peakAt = 0;
        float peak = 0.0f;
        for (int i = 0; i < 250; ++i)
        {
            const float y = std::abs (allpass.process (i == 0 ? 1.0f : 0.0f));
            if (y > peak)
                peak = y, peakAt = i;
        }
        if (start >= 250) // the first impulse meets an empty ring, which is fine, but skip it
            shortest = std::min (shortest, peakAt), longest = std::max (longest, peakAt);
    }

    // The longest peak is the full length of 100 samples; the shortest is 32 less, 68, or one
    // sample after it.
    EXPECT_EQ (longest, 100);
    EXPECT_LE (shortest, 69);
    EXPECT_GE (shortest, 68);
}

TEST (Reverb, LinesFollowTheSampleRate)
{
    KuReverbProcessor reverb;
    reverb.initialise();

    struct Row { double rate; int diffusers[4]; };
    for (const auto& row : { Row { 44100.0, { 142, 107, 379, 277 } }, Row { 48000.0, { 154, 116, 412, 301 } },
                             Row { 96000.0, { 309, 232, 825, 602 } } })
    {
        reverb.prepareToPlay (row.rate, 512);
        const auto& engine = *reverb.getEngine();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (engine.getInputStage().getDiffuser (i).getLength(), row.diffusers[i]) << row.rate << " Hz, diffuser " << i;

        // The tank keeps its lengths in seconds: within a sample of the 44.1 kHz length scaled.
        const double scale = row.rate / 44100.0;
        const auto& tank = engine.getTank();
        const int delays[4] = { 4453, 3720, 4217, 3163 };
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (tank.getDelayLength (i), delays[i] * scale, 1.0) << row.rate << " Hz, delay " << i;
        EXPECT_NEAR (tank.getModulatedAllpassLength (0), 688 * scale, 1.0) << row.rate;
        EXPECT_NEAR (tank.getModulatedAllpassLength (1), 908 * scale, 1.0) << row.rate;
        EXPECT_NEAR (tank.getAllpassLength (0), 1800 * scale, 1.0) << row.rate;
        EXPECT_NEAR (tank.getAllpassLength (1), 2656 * scale, 1.0) << row.rate;
        // The pre-delay holds one second of samples at the current rate, more than the 500 ms the
        // full knob asks for.
        EXPECT_EQ (engine.getInputStage().getPreDelay().getCapacity(), (float) row.rate);
    }
}

TEST (Reverb, WorkBufferGrowsForLongBlocksAndNeverShrinksInProcess)
{
    auto reverb = makeSettledReverb (44100.0, 512, {});
    juce::AudioBuffer<float> buffer (2, 1024);
    juce::MidiBuffer midi;
    juce::Random random (8);

    fillNoise (buffer, random, 1024);
    reverb->process (buffer, midi, 1024);
    // A block of 1024 after preparing for 512 grows the work buffer to fit it, and the output
    // stays valid.
    EXPECT_EQ (reverb->getEngine()->getWorkBufferSize(), 1024);
    EXPECT_EQ (firstBadSample (buffer, 1024), -1);

    fillNoise (buffer, random, 256);
    reverb->process (buffer, midi, 256);
    // A shorter block after that keeps the larger buffer.
    EXPECT_EQ (reverb->getEngine()->getWorkBufferSize(), 1024);
}

TEST (Reverb, ResetBringsTheWetBackToHalfMix)
{
    // Mix is settled at 0, so any wet output after reset comes from reset moving the mix back to
    // half.
    auto reverb = makeSettledReverb (44100.0, 512, { 0.3f, 0.5f, 0.5f, 0.0f });
    juce::AudioBuffer<float> buffer (2, 512), original;
    juce::MidiBuffer midi;
    juce::Random random (9);

    reverb->reset();
    double wet = 0.0;
    for (int block = 0; block < 40; ++block)
    {
        fillNoise (buffer, random, 512);
        original.makeCopyOf (buffer);
        reverb->process (buffer, midi, 512);
        ASSERT_EQ (firstBadSample (buffer, 512), -1);
        // Wet is only counted from block 20, once the mix ramp started by reset has had time to
        // end.
        if (block >= 20)
            for (int i = 0; i < 512; ++i)
                wet += std::abs (buffer.getSample (0, i) - original.getSample (0, i));
    }
    // The mean absolute wet difference on the left must exceed 0.01 per sample.
    EXPECT_GT (wet / (20 * 512), 0.01);
}

TEST (Reverb, OutOfRangeControlsCannotMakeTheTankDiverge)
{
    auto reverb = makeSettledReverb (44100.0, 512, { 0.3f, 1.0f, 0.0f, 1.0f });
    // Each knob gets 5, then -3, then NaN, so every knob is left at NaN when processing starts.
    for (float v : { 5.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
        for (int index = 0; index < 4; ++index)
            reverb->setParameter (index, v);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (4);
    float peak = 0.0f;
    for (int block = 0; block < 400; ++block)
    {
        fillNoise (buffer, random, 512);
        reverb->process (buffer, midi, 512);
        ASSERT_EQ (firstBadSample (buffer, 512), -1) << "block " << block;
        peak = std::max (peak, buffer.getMagnitude (0, 512));
    }
    // A peak below 20 with noise inputs in -1..1 means the tank stayed bounded.
    EXPECT_LT (peak, 20.0f);
}
// The slot resets the effect it leaves; when the band comes back to the reverb, nothing of the old
// tail may sound again: every line, allpass, filter and cross feed is emptied.
TEST (Reverb, ResetLeavesNothingOfTheOldTail)
{
    for (bool withReset : { false, true })
    {
        auto reverb = makeSettledReverb (44100.0, 512, { 0.5f, 1.0f, 0.0f, 1.0f });
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (12);
        for (int block = 0; block < 40; ++block)
        {
            fillNoise (buffer, random, 512);
            reverb->process (buffer, midi, 512);
        }

        if (withReset)
            reverb->reset();

        // 40 silent blocks, about 0.46 s at 44.1 kHz, in which any of the old tail would show.
        float peak = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            buffer.clear();
            reverb->process (buffer, midi, 512);
            peak = std::max (peak, buffer.getMagnitude (0, 512));
        }

        if (withReset)
            EXPECT_LT (peak, 1.0e-20f) << "the old tail resumed after the reset";
        else
            EXPECT_GT (peak, 1.0e-2f) << "the check must be able to fail";
    }
}

double wetRms (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& in, int n)
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const double w = (double) out.getSample (ch, i) - in.getSample (ch, i);
            sum += w * w;
        }
    // RMS of output minus input over both channels, 2n samples in all.
    return std::sqrt (sum / (2 * n));
}

// A fresh reverb whose first value equals its start target (the editor's defaults do) must not
// glide from 0 on the next move: the wet level or the tail would drop for a dozen blocks. The
// reference got a first value just off the start target, which always starts a ramp.
TEST (Reverb, ASmallMoveAfterTheStartValuesKeepsTheWetLevel)
{
    struct Row { const char* name; int knob; float first, next; };
    const Row rows[] = {
        { "mix", mixKnob, 0.5f, 0.6f },
        { "decay", decayKnob, 0.5f, 0.55f },
    };

    for (const auto& row : rows)
    {
        double wetAfterMove[2];
        for (int reference = 0; reference < 2; ++reference)
        {
            KuReverbProcessor reverb;
            reverb.initialise();
            reverb.prepareToPlay (44100.0, 512);
            // The reference starts 0.001 off the start value; the other run starts exactly on it.
            reverb.setParameter (row.knob, reference == 1 ? row.first + 0.001f : row.first);

            juce::AudioBuffer<float> buffer (2, 512), input;
            juce::MidiBuffer midi;
            // The same seed in both runs, so both get the same noise.
            juce::Random random (21);
            auto runBlocks = [&] (int blocks)
            {
                double sum = 0.0;
                for (int block = 0; block < blocks; ++block)
                {
                    fillNoise (buffer, random, 512);
                    input.makeCopyOf (buffer);
                    reverb.process (buffer, midi, 512);
                    sum += wetRms (buffer, input, 512);
                }
                return sum / blocks;
            };

            runBlocks (40);
            reverb.setParameter (row.knob, row.next);
            // Mean wet RMS of the 12 blocks after the move, compared between the two runs.
            wetAfterMove[reference] = runBlocks (12);
        }
        // The two runs must agree within 5%.
        EXPECT_NEAR (wetAfterMove[0] / wetAfterMove[1], 1.0, 0.05) << row.name;
    }
}

// Until a damping value arrives, the tank's damping sweeps up to its start value.
TEST (Reverb, DampingRampsInToItsStartValue)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        auto reverb = std::make_unique<KuReverbProcessor>();
        reverb->initialise();
        reverb->prepareToPlay (rate, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        buffer.clear();
        reverb->process (buffer, midi, 512);
        // After one block the cutoff has not yet swept up.
        EXPECT_LT (reverb->getEngine()->getTank().getDampingCutoff(), 1000.0f) << "the sweep starts low";

        for (int block = 0; block < 30; ++block)
        {
            buffer.clear();
            reverb->process (buffer, midi, 512);
        }
        // After 30 more blocks the cutoff has reached the same value at both rates.
        EXPECT_FLOAT_EQ (reverb->getEngine()->getTank().getDampingCutoff(), 3098.3877f) << rate;
    }
}
} // namespace
