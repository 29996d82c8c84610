/*
 * Tests the transient shaper. A helper builds an initialised, prepared processor, and each test
 * drives it with noise or a sine in stereo buffers. The tests then compare the output with the
 * engine's saturate curve or read the engine's envelopes, filter states and gain fields. The cases
 * cover the curve's shape and limits, neutral settings, a detector fed by the sum of both
 * channels, attack boost and cut around an onset, decay to exact zero in silence, reset, and the
 * gain and mix levels.
 */
#include "EffectHarness.h"
#include "KuDspMath.h"
#include "KuEnvShaperProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const bool registered = registerEffectCase ({ "EnvShaper", [] { return std::make_unique<KuEnvShaperProcessor>(); },
                                              { 4, 5, 8 } });

// Each call gives a fresh processor, so no envelope or filter state carries over between
// measurements. initialise runs before prepareToPlay.
std::unique_ptr<KuEnvShaperProcessor> makeShaper (double rate = 44100.0, int blockSize = 512)
{
    auto shaper = std::make_unique<KuEnvShaperProcessor>();
    shaper->initialise();
    shaper->prepareToPlay (rate, blockSize);
    return shaper;
}

float sat (float x) { return TransientShaperEngine::saturate (x); }

TEST (EnvShaper, SaturatorIsOddNearUnityForSmallInputsAndTendsToItsLimit)
{
    EXPECT_EQ (sat (0.0f), 0.0f);
    // Large inputs settle on about plus or minus 1.00218, slightly above 1, rather than on exactly
    // 1.
    EXPECT_NEAR (sat (1.0e4f), 1.00218f, 1.0e-5f);
    EXPECT_NEAR (sat (-1.0e4f), -1.00218f, 1.0e-5f);
    // At 1e-3 the output equals the input within 1e-6, so the slope at the origin is close to one.
    EXPECT_NEAR (sat (1.0e-3f), 1.0e-3f, 1.0e-6f);
    EXPECT_NEAR (sat (1.0f), 0.762165f, 1.0e-5f);

    // The other readings of the printed denominator are not odd; this one must be, exactly.
    for (float x : { 1.0e-6f, 0.01f, 0.3f, 1.0f, 2.5f, 4.5f, 11.0f, 100.0f, 3.0e4f })
        EXPECT_EQ (sat (-x), -sat (x)) << x;

    // Rises steadily up to its first crest and never leaves +-1.0022, whatever comes in.
    float previous = 0.0f;
    // Inputs from 0.001 to 4.0 in steps of 0.001 must give strictly rising outputs.
    for (int i = 1; i <= 4000; ++i)
    {
        const float y = sat ((float) i * 0.001f);
        EXPECT_GT (y, previous) << i;
        previous = y;
    }

    // The sweep multiplies by 1.7 each step, so it checks the bound from 1e-3 up to values near
    // the top of the float range.
    for (float x = 1.0e-3f; x < 1.0e38f; x *= 1.7f)
        ASSERT_LE (std::abs (sat (x)), 1.0022f) << x;

    // Even 3e38 and infinity must give the finite limit; a NaN result would fail EXPECT_NEAR.
    for (float x : { 1.0e10f, 3.0e38f, std::numeric_limits<float>::infinity() })
    {
        EXPECT_NEAR (sat (x), 1.00218f, 1.0e-5f) << x;
        EXPECT_NEAR (sat (-x), -1.00218f, 1.0e-5f) << x;
    }
}

TEST (EnvShaper, NeutralSettingsGiveTheSaturatedInput)
{
    struct Row
    {
        const char* name;
        bool knobsAtZero;
        float tolerance;
    };

    // Fresh from construction both differences are exactly 0; with the knobs sent at 0 the
    // coefficients are recomputed for a = b = 0.5 and may differ by a rounding step.
    for (const auto& row : { Row { "construction", false, 0.0f }, Row { "knobs at 0", true, 1.0e-5f } })
    {
        auto shaper = makeShaper();
        juce::Random random (21);
        juce::MidiBuffer midi;

        if (row.knobsAtZero)
        {
            shaper->setParameter (0, 0.0f);
            shaper->setParameter (1, 0.0f);
        }

        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            fillNoise (buffer, random, 512);
            // The 1.5 gain lifts the noise, so the comparison covers larger inputs than the raw
            // noise.
            buffer.applyGain (1.5f);
            // process works in place, so the input is copied first for the comparison.
            const juce::AudioBuffer<float> input (buffer);
            shaper->process (buffer, midi, 512);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_NEAR (buffer.getSample (ch, i), sat (input.getSample (ch, i)), row.tolerance)
                        << row.name << " block " << block << " ch " << ch << " i " << i;
        }
    }
}

TEST (EnvShaper, DetectorSeesTheSumOfBothChannels)
{
    auto oneSided = makeShaper(), split = makeShaper(), antiphase = makeShaper();
    for (auto* s : { oneSided.get(), split.get(), antiphase.get() })
    {
        s->setParameter (0, 1.0f);
        s->setParameter (1, 1.0f);
    }

    juce::Random random (3);
    juce::MidiBuffer midi;

    for (int block = 0; block < 20; ++block)
    {
        juce::AudioBuffer<float> a (2, 256), b (2, 256), c (2, 256);
        for (int i = 0; i < 256; ++i)
        {
            // Left plus right equals s for a and for b and equals 0 for c. The sum is the only
            // thing a and b share, so matching envelopes show the detector follows the summed
            // signal.
            const float s = random.nextFloat() - 0.5f;
            a.setSample (0, i, s);
            a.setSample (1, i, 0.0f);
            b.setSample (0, i, 0.5f * s);
            b.setSample (1, i, 0.5f * s);
            c.setSample (0, i, s);
            c.setSample (1, i, -s);
        }
        oneSided->process (a, midi, 256);
        split->process (b, midi, 256);
        antiphase->process (c, midi, 256);

        for (int e = 0; e < 4; ++e)
        {
            // Exact equality, with no tolerance, across all four envelopes in every block.
            ASSERT_EQ (oneSided->getEngine()->envelopes[e], split->getEngine()->envelopes[e]) << block << " " << e;
            ASSERT_EQ (antiphase->getEngine()->envelopes[e], 0.0f) << block << " " << e;
        }
    }

    // Guards against the equality checks passing trivially with every envelope still at zero.
    EXPECT_GT (oneSided->getEngine()->envelopes[0], 0.01f);
}

// Energy of the first 5 ms after a sine starts out of silence, and of a stretch 1 s later.
struct OnsetEnergy
{
    double onset = 0.0, sustained = 0.0;
};

OnsetEnergy measureOnset (float attackKnob, bool cut)
{
    auto shaper = makeShaper();
    shaper->setParameter (0, attackKnob);
    shaper->setParameter (6, cut ? 1.0f : 0.0f);

    constexpr int n = 64;
    // 4410 samples (0.1 s) of silence come first. The onset window is 220 samples (5 ms). The
    // sustained window starts 1 s after the sine begins and runs for about 2205 samples, a little
    // more because the last 64-sample block ends past it.
    constexpr int silence = 4410, onsetLength = 220, sustainStart = 4410 + 44100;
    juce::MidiBuffer midi;
    OnsetEnergy energy;

    for (int start = 0; start < sustainStart + 2205; start += n)
    {
        juce::AudioBuffer<float> buffer (2, n);
        for (int i = 0; i < n; ++i)
        {
            const int t = start + i;
            const float x = t < silence ? 0.0f : 0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float) (t - silence) / 44100.0f);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        shaper->process (buffer, midi, n);

        for (int i = 0; i < n; ++i)
        {
            const int t = start + i;
            // Only the left channel is measured; both channels carry the same sine.
            const double y = buffer.getSample (0, i);
            if (t >= silence && t < silence + onsetLength)
                energy.onset += y * y;
            else if (t >= sustainStart)
                energy.sustained += y * y;
        }
    }

    return energy;
}

TEST (EnvShaper, AttackBoostEmphasisesOnsetsAndCutAttenuatesThem)
{
    const auto neutral = measureOnset (0.0f, false);
    const auto boosted = measureOnset (1.0f, false); // a = 1
    const auto cut = measureOnset (1.0f, true);      // a = 0.005

    // Against the neutral run, boost must raise the onset energy by more than 30 % and cut must
    // lower it by more than 30 %.
    EXPECT_GT (boosted.onset, neutral.onset * 1.3);
    EXPECT_LT (cut.onset, neutral.onset * 0.7);

    // The onset is where the two attack followers differ most.
    EXPECT_GT (boosted.onset / neutral.onset, boosted.sustained / neutral.sustained);
    // With cut, the onset must lose a larger share of its energy than the sustained stretch does.
    EXPECT_LT (cut.onset / neutral.onset, cut.sustained / neutral.sustained);
}

TEST (EnvShaper, LongSilenceClearsTheEnvelopesAndFilterStates)
{
    auto shaper = makeShaper (48000.0, 1024);
    shaper->setParameter (0, 0.7f);
    shaper->setParameter (1, 0.9f);

    juce::Random random (4);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 1024);

    for (int block = 0; block < 8; ++block)
    {
        fillNoise (buffer, random, 1024);
        shaper->process (buffer, midi, 1024);
    }

    const auto* engine = shaper->getEngine();
    buffer.clear();
    shaper->process (buffer, midi, 1024);
    // After one silent 1024-sample block the envelope is still above 1e-10, so reaching zero takes
    // a run of silent blocks.
    EXPECT_GT (engine->envelopes[0], 1.0e-10f) << "one silent block is not enough to clear";

    int cleared = -1;
    for (int block = 0; block < 200 && cleared < 0; ++block)
    {
        buffer.clear();
        shaper->process (buffer, midi, 1024);
        // Only exactly 0.0f counts, so the test needs the envelope to reach true zero rather than
        // keep shrinking.
        if (engine->envelopes[0] == 0.0f)
            cleared = block;
    }

    ASSERT_GE (cleared, 0);
    // The attack followers fall by 0.9996019 per sample: about 60000 samples from full scale to 1e-10.
    EXPECT_GT (cleared, 40);
    for (float e : engine->envelopes)
        EXPECT_EQ (e, 0.0f);
    EXPECT_EQ (engine->toneState[0], 0.0f);
    EXPECT_EQ (engine->toneState[1], 0.0f);

    // With envelopes and filter states at zero, silent input must give bit-exact silent output.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f);
}

TEST (EnvShaper, ResetRestoresTheNeutralShaperAndFullyWetMix)
{
    auto shaper = makeShaper();
    // All eight parameters are set to 1, so reset has every setting to undo.
    for (int index = 0; index < 8; ++index)
        shaper->setParameter (index, 1.0f);

    juce::Random random (6);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, random, 512);
    shaper->process (buffer, midi, 512);

    shaper->reset();
    const auto* e = shaper->getEngine();
    EXPECT_EQ (e->attackAmount, 0.5f);
    EXPECT_EQ (e->sustainAmount, 0.5f);
    EXPECT_TRUE (e->attackBoost);
    EXPECT_TRUE (e->sustainBoost);
    EXPECT_EQ (e->attackRise1, e->attackRise2);
    EXPECT_EQ (e->sustainFall1, e->sustainFall2);
    EXPECT_EQ (e->wetGain, 1.0f);
    EXPECT_EQ (e->wetMix, 1.0f);
    EXPECT_EQ (e->previousWetLevel, 1.0f);
    // The dry target is compared with fastSqrt (0.0f) itself, so the check holds whatever that
    // approximation returns at 0.
    EXPECT_EQ (e->dryMix.getTargetValue(), fastSqrt (0.0f));
    for (float env : e->envelopes)
        EXPECT_EQ (env, 0.0f);

    // The dry gain glides down from 1 to about 8.1e-20 over 17 blocks; then only the wet path sounds.
    for (int block = 0; block < 18; ++block)
    {
        fillNoise (buffer, random, 512);
        shaper->process (buffer, midi, 512);
    }
    fillNoise (buffer, random, 512);
    const juce::AudioBuffer<float> input (buffer);
    shaper->process (buffer, midi, 512);
    // Only the right channel is checked; it must equal the saturate curve of its input within
    // 1e-5.
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (buffer.getSample (1, i), sat (input.getSample (1, i)), 1.0e-5f) << i;
}

TEST (EnvShaper, GainAndMixSetTheWetAndDryLevels)
{
    struct Row
    {
        float gainKnob, mixKnob;
        float wetScale, dryScale;
    };

    // +6 dB at knob 0.5 and +12 dB at knob 1 put the gain knob on a linear dB scale across these
    // rows.
    const Row rows[] = {
        { 1.0f, 1.0f, 3.9810717f, 0.0f }, // +12 dB
        { 0.5f, 1.0f, 1.9952623f, 0.0f }, // +6 dB
        { 0.0f, 0.0f, 0.0f, 1.0f },       // dry only
        { 0.0f, 0.5f, 0.75f, 0.75f },     // fastSqrt (0.5) on both sides
    };

    for (const auto& row : rows)
    {
        auto shaper = makeShaper();
        shaper->setParameter (2, row.gainKnob);
        shaper->setParameter (3, row.mixKnob);

        // Every row uses the same seed, so the rows differ only in their knob settings.
        juce::Random random (8);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 128);

        for (int block = 0; block < 20; ++block) // past the 17-block dry ramp and the wet fade
        {
            fillNoise (buffer, random, 128);
            shaper->process (buffer, midi, 128);
        }

        fillNoise (buffer, random, 128);
        const juce::AudioBuffer<float> input (buffer);
        shaper->process (buffer, midi, 128);

        for (int i = 0; i < 128; ++i)
        {
            const float x = input.getSample (0, i);
            // The expected output is the wet scale times the saturated input plus the dry scale
            // times the raw input. Only the left channel is compared.
            ASSERT_NEAR (buffer.getSample (0, i), row.wetScale * sat (x) + row.dryScale * x, 1.0e-5f)
                << "gain " << row.gainKnob << " mix " << row.mixKnob << " sample " << i;
        }
    }
}
} // namespace
