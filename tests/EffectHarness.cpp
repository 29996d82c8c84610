/*
 * Implements the shared effect test harness. Effect test files fill a registry of cases from
 * static initialisers, and helpers build a prepared effect, fill noise, find bad samples and
 * render a sine. The robustness walk feeds a fixed random sequence of controls and block sizes
 * through one effect and hands each processed block to a callback, which both the robustness suite
 * and the output hash test use.
 */
#include "EffectHarness.h"

#include <cmath>

namespace
{
std::vector<EffectCase>& registry()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers work whatever order those run in.
    static std::vector<EffectCase> cases;
    return cases;
}
} // namespace

bool registerEffectCase (EffectCase effectCase)
{
    registry().push_back (std::move (effectCase));
    // The return value exists only so that a registration can initialise a static bool.
    return true;
}

const std::vector<EffectCase>& registeredEffectCases() { return registry(); }

std::unique_ptr<KuFxProcessorBase> makePreparedEffect (const EffectCase& effectCase, double rate, int blockSize)
{
    auto effect = effectCase.create();
    effect->initialise();
    effect->prepareToPlay (rate, blockSize);
    return effect;
}

void walkRobustnessTable (const EffectCase& effectCase, double rate, bool silent,
                          const std::function<void (const juce::AudioBuffer<float>&, int)>& processed)
{
    // The sizes include 0 and sizes above the 512 the effect is prepared for.
    constexpr int blockSizes[] = { 0, 1, 63, 512, 513, 4096 };
    auto effect = makePreparedEffect (effectCase, rate, 512);
    // With a fixed seed, every walk feeds the same controls and noise, which repeatable output
    // hashes depend on.
    juce::Random random (1234);
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;

    for (int round = 0; round < 3; ++round)
    {
        for (int n : blockSizes)
        {
            for (int index = 0; index < 9; ++index)
                effect->setParameter (index, random.nextFloat());
            // In the second round, each control is overwritten with an end of its range, 0 or 1.
            if (round == 1)
                for (int index = 0; index < 9; ++index)
                    effect->setParameter (index, random.nextBool() ? 1.0f : 0.0f);

            // Clearing first makes every sample past n, and the whole block on silence, zero.
            buffer.clear();
            if (! silent)
                fillNoise (buffer, random, n);

            effect->process (buffer, midi, n);
            processed (buffer, n);
        }
    }
}

void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, int numSamples)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* d = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
            d[i] = random.nextFloat() * 2.0f - 1.0f;
    }
}

int firstBadSample (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* d = buffer.getReadPointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            const int kind = std::fpclassify (d[i]);
            // Zero counts as normal; only NaN, infinity and subnormal values fail.
            if (kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL)
                return i;
        }
    }
    return -1;
}

std::vector<std::vector<float>> renderSine (KuFxProcessorBase& effect, double rate, double hz, int settle, int keep,
                                            int block)
{
    std::vector<std::vector<float>> out (2);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    double phase = 0.0;
    for (int done = 0; done < settle + keep; done += block)
    {
        for (int i = 0; i < block; ++i)
        {
            buffer.setSample (0, i, (float) (0.5 * std::sin (2.0 * M_PI * phase)));
            phase += hz / rate;
            // Wrapping the phase to 0..1 keeps the sine's argument small, so its precision does
            // not drift over long renders.
            phase -= std::floor (phase);
        }
        buffer.copyFrom (1, 0, buffer, 0, 0, block);
        effect.process (buffer, midi, block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                if (done + i >= settle && (int) out[(size_t) ch].size() < keep)
                    out[(size_t) ch].push_back (buffer.getSample (ch, i));
    }
    return out;
}
