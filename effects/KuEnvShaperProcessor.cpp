/*
 * Shapes transients. Four envelope followers run on the magnitude of left plus right, two for
 * onsets with different rise speeds and two for tails with different fall speeds, and their
 * differences scale a low-passed copy of each channel that is added back. The result passes a
 * rational saturator and a wet-level ramp in workBuffer, and the processor blends it with the dry
 * input. The attack and sustain knobs with their boost or cut buttons only choose the followers'
 * coefficients; the engine is made by initialise, and the other calls do nothing before that.
 */
#include "KuEnvShaperProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
constexpr float fastRise = 0.031622775f;      // 99 % in about 3.2 ms at 44.1 kHz
constexpr float longestFall = 0.99996835f;

// Beyond this magnitude the saturator equals its limit to float precision, and its fifth-power
// numerator would overflow near 5e7: larger inputs are held here so they cannot give inf / inf.
constexpr float saturatorInputLimit = 1.0e6f;

// Below this the attack follower has died away and the detector restarts from zero.
constexpr float envelopeFloor = 1.0e-10f;
} // namespace

TransientShaperEngine::TransientShaperEngine (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.clear();
    scratchBuffer.clear();
    dryMix.reset (sampleRate, 0.0004);
}

void TransientShaperEngine::reset()
{
    attackValue = sustainValue = 0.0f;
    attackBoost = sustainBoost = true;
    attackAmount = sustainAmount = 0.5f;
    attackRise1 = attackRise2 = fastRise;
    sustainFall1 = sustainFall2 = longestFall;
    for (auto& e : envelopes)
        e = 0.0f;
    toneState[0] = toneState[1] = 0.0f;
    wetGain = 1.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    // Dry 0 with wet mix 1 starts fully wet, and previousWetLevel 1 equals wetGain times wetMix,
    // so no ramp follows a reset.
    dryMix.setValue (fastSqrt (0.0f));
}

void TransientShaperEngine::setAttack (float v)
{
    attackValue = v;
    updateAttackCoefficients();
}

void TransientShaperEngine::setSustain (float v)
{
    sustainValue = v;
    updateSustainCoefficients();
}

void TransientShaperEngine::setAttackBoost (bool boost)
{
    attackBoost = boost;
    updateAttackCoefficients();
}

void TransientShaperEngine::setSustainBoost (bool boost)
{
    sustainBoost = boost;
    updateSustainCoefficients();
}

void TransientShaperEngine::updateAttackCoefficients()
{
    // Boost maps the knob to 0.5..1 and cut to 0.5..0.005; at 0.5 both rises are about fastRise,
    // so the attack followers agree and leave onsets alone.
    const float a = attackBoost ? 0.5f + 0.5f * attackValue : 0.5f - 0.495f * attackValue;
    attackAmount = a;

    if (a > 0.5f)
    {
        attackRise1 = fastRise;
        // The second follower rises slower, so during an onset a1 - a2 is positive and the attack
        // is raised; a = 1 gives 10^-4.
        attackRise2 = std::pow (10.0f, 1.0f - 5.0f * a);
    }
    else
    {
        // Here the first follower is the slow one, so the difference goes negative and onsets are
        // lowered.
        attackRise1 = std::pow (10.0f, 5.0f * a - 4.0f);
        attackRise2 = fastRise;
    }
}

void TransientShaperEngine::updateSustainCoefficients()
{
    // Boost gives 0.5..1 and cut 0.5..0.1; at 0.5 both falls are about 1 - 10^-4.5, close to
    // longestFall, so the sustain followers cancel.
    const float b = sustainBoost ? 0.5f + 0.5f * sustainValue : 0.5f - 0.4f * sustainValue;
    sustainAmount = b;

    if (b > 0.5f)
    {
        sustainFall1 = longestFall;
        // The second follower drops faster, so s1 - s2 stays positive in the decay and the tail is
        // raised; b = 1 gives about 0.99929.
        sustainFall2 = 1.0f - std::pow (10.0f, 2.7f * b - 5.85f);
    }
    else
    {
        // b = 0.1 gives about 0.99962, so s1 falls faster than s2, the difference goes negative
        // and the tail is lowered.
        sustainFall1 = 1.0f - std::pow (10.0f, -3.15f - 2.7f * b);
        sustainFall2 = longestFall;
    }
}

float TransientShaperEngine::saturate (float x, float m, float q) noexcept
{
    return ((0.8785525f * m + 0.9403502f) * q + 2.4235096f * m + 2.3956318f) * x
           / (std::abs (0.87663496f * x * m + x) * (q + 2.363658f) + 2.3971026f);
}

float TransientShaperEngine::saturate (float x) noexcept
{
    x = juce::jlimit (-saturatorInputLimit, saturatorInputLimit, x);
    return saturate (x, std::abs (x), x * x);
}

void TransientShaperEngine::process (float* left, float* right, int n) noexcept
{
    auto* u = workBuffer.getWritePointer (0);
    auto* v = workBuffer.getWritePointer (1);
    juce::FloatVectorOperations::copy (u, left, n);
    juce::FloatVectorOperations::copy (v, right, n);

    float a1 = envelopes[0], a2 = envelopes[1], s1 = envelopes[2], s2 = envelopes[3];
    float lL = toneState[0], lR = toneState[1];

    // A rise closes that fraction of the gap each sample; a fall multiplies the envelope by its
    // factor.
    const auto follow = [] (float& e, float w, float rise, float fall) {
        if (w > e)
            e += (w - e) * rise;
        else
            e *= fall;
    };

    for (int i = 0; i < n; ++i)
    {
        lL = toneFeedback * lL + toneInputGain * u[i];
        lR = toneFeedback * lR + toneInputGain * v[i];

        const float w = std::abs (u[i] + v[i]);
        follow (a1, w, attackRise1, attackFall);
        follow (a2, w, attackRise2, attackFall);
        follow (s1, w, sustainRise, sustainFall1);
        follow (s2, w, sustainRise, sustainFall2);

        // Zero after a reset, where each pair's coefficients are equal, and near zero at knob 0 in
        // either mode.
        const float c = (a1 - a2) + (s1 - s2);
        u[i] = (u[i] + lL * c) * outputScale;
        v[i] = (v[i] + lR * c) * outputScale;
    }

    // Tested once per block, after the loop; the tone states are zeroed with the envelopes.
    if (a1 < envelopeFloor)
        a1 = a2 = s1 = s2 = lL = lR = 0.0f;

    envelopes[0] = a1;
    envelopes[1] = a2;
    envelopes[2] = s1;
    envelopes[3] = s2;
    toneState[0] = lL;
    toneState[1] = lR;

    auto* magnitude = scratchBuffer.getWritePointer (0);
    auto* square = scratchBuffer.getWritePointer (1);

    // Each channel in two passes: the clamp, magnitude and square first, then the saturator, which
    // keeps no state between samples.
    for (auto* x : { u, v })
    {
        for (int i = 0; i < n; ++i)
        {
            x[i] = juce::jlimit (-saturatorInputLimit, saturatorInputLimit, x[i]);
            magnitude[i] = std::abs (x[i]);
            square[i] = x[i] * x[i];
        }

        for (int i = 0; i < n; ++i)
            x[i] = saturate (x[i], magnitude[i], square[i]);
    }

    applyWetLevelRamp (workBuffer, n, previousWetLevel, wetGain * wetMix);
}

//==============================================================================
KuEnvShaperProcessor::KuEnvShaperProcessor() = default;
KuEnvShaperProcessor::~KuEnvShaperProcessor() = default;

void KuEnvShaperProcessor::initialise()
{
    const double hostRate = getSampleRate();
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;
    engine = std::make_unique<TransientShaperEngine> (sampleRate);
}

void KuEnvShaperProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // Before initialise there is no engine, so only the play configuration is set.
    if (engine != nullptr)
    {
        if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
        {
            sampleRate = (float) newSampleRate;
            engine->sampleRate = sampleRate;
            engine->dryMix.reset (sampleRate, 0.0004);
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock, { &engine->workBuffer, &engine->scratchBuffer });
    }

    setPlayConfigDetails (2, 2, sampleRate, blockSize);
}

void KuEnvShaperProcessor::reset()
{
    if (engine != nullptr)
        engine->reset();
}

void KuEnvShaperProcessor::setParameter (int index, float value)
{
    if (engine == nullptr || index < 0 || index > 7)
        return;

    switch (index)
    {
        case 0: engine->setAttack (value); break;
        case 1: engine->setSustain (value); break;
        // 0 to +12 dB; knob 0.5 gives about 2 linear.
        case 2: engine->wetGain = (float) std::pow (10.0, (0.0 + 12.0 * (double) value) * 0.05); break;
        case 3:
            // Equal-power blend: knob 0.5 gives about 0.707 dry and wet; the dry side ramps, the
            // wet side changes at once.
            engine->dryMix.setValue (fastSqrt (1.0f - value));
            engine->wetMix = fastSqrt (value);
            break;
        case 6: engine->setAttackBoost (value <= 0.0f); break;
        case 7: engine->setSustainBoost (value <= 0.0f); break;
        default: break; // knob 5 and button 1
    }
}

void KuEnvShaperProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (engine == nullptr || buffer.getNumChannels() < 2)
        return;

    // The tone low-pass decays by 0.036 per sample and meets the envelopes' products near zero.
    juce::ScopedNoDenormals noDenormals;

    // numSamples is clamped to the buffer length, and a negative count becomes 0.
    const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    // If the work buffers cannot hold the block, the input is left dry.
    if (! growWorkBuffersForBlock (blockSize, n, { &engine->workBuffer, &engine->scratchBuffer }))
        return;

    engine->process (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
    // One dry-gain step per block, used for every sample of it.
    const float dry = engine->dryMix.getNextValue();
    for (int ch = 0; ch < 2; ++ch)
        mixDryWet (buffer.getWritePointer (ch), engine->workBuffer.getReadPointer (ch), n, dry);
}
