/*
 * A stereo-linked noise gate. The processor copies both channels into the engine's work buffer and
 * builds one detector signal from the larger magnitude of the two. GateEngine::processGain then
 * scales that copy sample by sample through its closed, attack, open and release states. The gated
 * copy gets a ramped wet level and is mixed back into the input in place. Attack and release are
 * kept in milliseconds and turned into per-sample steps, so those steps must be recomputed after
 * every change of sample rate.
 */
#include "KuGateProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"
#include "KuWorkBufferGuard.h"

#include <cmath>

namespace
{
// Knob values 0.3 (attack) and 0.5 (release).
constexpr float defaultAttackTime = 3.971642f;
constexpr float defaultReleaseTime = 122.4745f;
constexpr float defaultThreshold = 0.044668358f; // -27 dB
} // namespace

// A rate of zero or below falls back to 44100 Hz, since the attack and release steps divide by it.
GateEngine::GateEngine (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    workBuffer.clear();
    detectorBuffer.clear();
    dryMix.reset (sampleRate, 0.0004);
    setAttackTime (defaultAttackTime);
    setReleaseTime (defaultReleaseTime);
}

void GateEngine::reset()
{
    state = closed;
    level = 0.0f;
    holdCounter = 0;
    threshold = defaultThreshold;
    setAttackTime (defaultAttackTime);
    setReleaseTime (defaultReleaseTime);
    wetGain = 1.0f;
    wetMix = 1.0f;
    previousWetLevel = 1.0f;
    dryMix.setValue (fastSqrt (0.0f));
}

void GateEngine::setSampleRate (float rate)
{
    sampleRate = rate;
    dryMix.reset (sampleRate, 0.0004);
    setAttackTime (attackTime);
    setReleaseTime (releaseTime);
}

void GateEngine::setAttackTime (float milliseconds)
{
    attackTime = milliseconds;
    // The gain climbs from 0 to 1 in steps of this size: 3.971642 ms at 44100 Hz is about 175.2
    // samples, a step of about 0.00571.
    attackIncrement = 1.0f / (milliseconds * 0.001f * sampleRate);
}

void GateEngine::setReleaseTime (float milliseconds)
{
    releaseTime = milliseconds;
    const float samples = milliseconds * 0.001f * sampleRate;
    releaseDecrement = 1.0f / samples;
    // The hold lasts as long as a full release. For example, 122.4745 ms at 44100 Hz is 5401.1
    // samples, giving 5401 hold samples and a decrement of about 0.000185.
    holdSamples = (int) std::nearbyint (samples); // the default rounding mode takes halves to even
}

void GateEngine::processGain (float* left, float* right, const float* detector, int n) noexcept
{
    // State, gain and hold count live in locals during the loop and are stored back afterwards, so
    // each block carries on where the last one stopped.
    int s = state;
    float g = level;
    int counter = holdCounter;
    const float t = threshold;

    for (int i = 0; i < n; ++i)
    {
        const float f = detector[i];
        float e = 0.0f;
        bool attackStep = false, releaseStep = false;

        switch (s)
        {
            case closed:
                if (f >= t)
                    attackStep = true;
                else
                    e = 0.0f;
                break;

            case attack:
                // Once started, the attack runs to full gain without checking the detector, so
                // even a one-sample burst opens the gate fully.
                attackStep = true;
                break;

            case open:
                // Each sample at or above threshold reloads the hold, so release starts only after
                // holdSamples quiet samples in a row.
                if (f >= t)
                {
                    counter = holdSamples;
                    e = 1.0f;
                }
                else if (counter > 0)
                {
                    --counter;
                    e = 1.0f;
                }
                else
                {
                    releaseStep = true;
                }
                break;

            default: // release
                if (f >= t)
                    attackStep = true;
                else
                    releaseStep = true;
                break;
        }

        if (attackStep)
        {
            g += attackIncrement;
            if (g > 1.0f)
            {
                g = 1.0f;
                s = open;
                counter = holdSamples;
                e = 1.0f;
            }
            else
            {
                s = attack;
                e = g;
            }
        }
        else if (releaseStep)
        {
            g -= releaseDecrement;
            if (g < 0.0f)
            {
                g = 0.0f;
                s = closed;
                e = 0.0f;
            }
            else
            {
                s = release;
                e = g;
            }
        }

        // The gain e for this sample is already set, so this only flushes a tiny carried gain to
        // zero for the samples that follow.
        if (g < 1.0e-10f)
            g = 0.0f;

        left[i] *= e;
        right[i] *= e;
    }

    state = s;
    level = g;
    holdCounter = counter;
}

//==============================================================================
KuGateProcessor::KuGateProcessor() = default;
KuGateProcessor::~KuGateProcessor() = default;

void KuGateProcessor::initialise()
{
    const double hostRate = getSampleRate();
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;
    engine = std::make_unique<GateEngine> (sampleRate);
}

void KuGateProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if (engine != nullptr)
    {
        // The engine is retimed only when the rate changes to a positive value; a zero rate keeps
        // the old one.
        if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
        {
            sampleRate = (float) newSampleRate;
            engine->setSampleRate (sampleRate);
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock, { &engine->workBuffer, &engine->detectorBuffer });
    }

    setPlayConfigDetails (2, 2, sampleRate, blockSize);
}

void KuGateProcessor::reset()
{
    if (engine != nullptr)
        engine->reset();
}

void KuGateProcessor::setParameter (int index, float value)
{
    if (engine == nullptr || index < 0 || index > 4)
        return;

    switch (index)
    {
        // The threshold in dB is 66v − 60: 0 gives −60 dB (0.001), 0.5 gives the −27 dB default,
        // and 1 gives about +6 dB.
        case 0: engine->threshold = (float) std::pow (10.0, (66.0 * (double) value - 60.0) * 0.05); break;
        // The attack runs exponentially from 0.5 ms at 0 to about 500 ms at 1; a knob value of 0.3
        // gives the 3.97 ms default.
        case 1: engine->setAttackTime (std::exp (6.9077554f * value - 0.6931472f)); break;
        // The release runs from 10 ms at 0 to about 1500 ms at 1; a knob value of 0.5 gives the
        // 122.47 ms default.
        case 2: engine->setReleaseTime (std::exp (5.0106354f * value + 2.3025851f)); break;
        case 3: engine->wetGain = (float) std::pow (10.0, (0.0 + 16.0 * (double) value) * 0.05); break;
        // The square roots give an equal-power crossfade: at 0.5 both shares are about 0.707, and
        // their squares sum to 1.
        case 4:
            engine->dryMix.setValue (fastSqrt (1.0f - value));
            engine->wetMix = fastSqrt (value);
            break;
        default: break;
    }
}

void KuGateProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (engine == nullptr || buffer.getNumChannels() < 2)
        return;

    // The near-silent dry gain (about 8.1e-20) must not turn quiet input into subnormals.
    juce::ScopedNoDenormals noDenormals;

    const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    auto& e = *engine;
    // If the work buffers cannot cover the block, the input passes through unchanged.
    if (! growWorkBuffersForBlock (blockSize, n, { &e.workBuffer, &e.detectorBuffer }))
        return;

    if (n >= 1)
    {
        const auto* left = buffer.getReadPointer (0);
        const auto* right = buffer.getReadPointer (1);
        auto* wetLeft = e.workBuffer.getWritePointer (0);
        auto* wetRight = e.workBuffer.getWritePointer (1);
        auto* magnitudeLeft = e.detectorBuffer.getWritePointer (0);
        auto* magnitudeRight = e.detectorBuffer.getWritePointer (1);
        auto* detector = e.detectorBuffer.getWritePointer (2);

        juce::FloatVectorOperations::copy (wetLeft, left, n);
        juce::FloatVectorOperations::copy (wetRight, right, n);
        juce::FloatVectorOperations::abs (magnitudeLeft, left, n);
        juce::FloatVectorOperations::abs (magnitudeRight, right, n);
        // Both channels share this detector, so the gate opens and closes them together.
        juce::FloatVectorOperations::max (detector, magnitudeLeft, magnitudeRight, n);

        e.processGain (wetLeft, wetRight, detector, n);
    }

    // This also runs for an empty block; the wet level moves from previousWetLevel towards wetGain
    // × wetMix.
    applyWetLevelRamp (e.workBuffer, n, e.previousWetLevel, e.wetGain * e.wetMix);
    const float dry = e.dryMix.getNextValue();
    for (int ch = 0; ch < 2; ++ch)
        mixDryWet (buffer.getWritePointer (ch), e.workBuffer.getReadPointer (ch), n, dry);
}
