/*
 * Pans a stereo block to random positions. The position phase advances by a whole block at a time;
 * once it passes 1, drawPosition picks a point around the centre and turns it into equal-power
 * gains for the two sides. Each side of the wet copy is scaled by its gain, given the ramped wet
 * level and mixed back with the dry input. The engine exists only after initialise. useFixedSeed
 * makes the draws repeatable; otherwise the generator is re-seeded on reset and after every draw.
 */
#include "KuRndPannerProcessor.h"

#include "KuDspMath.h"
#include "KuEqualPowerMix.h"
#include "KuWetLevelRamp.h"
#include "KuWorkBufferGuard.h"

namespace
{
constexpr double rampSeconds = 0.0004;
constexpr double panRampSeconds = 0.00002;
constexpr float defaultRate = 1.4142135f;
} // namespace

RndPannerEngine::RndPannerEngine (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), workBuffer (2, 512)
{
    // At the default 1.4142135 Hz and 44100 Hz the increment is about 3.2e-5 per sample, which
    // means one new position roughly every 0.71 s.
    positionIncrement = positionRate / sampleRate;
    workBuffer.clear();
    dryMix.reset (sampleRate, rampSeconds);
    leftPanGain.reset (sampleRate, rampSeconds);
    rightPanGain.reset (sampleRate, rampSeconds);
    leftPanGain.setValue (0.707f);
    rightPanGain.setValue (0.707f);
}

void RndPannerEngine::setPositionRate (float hz) noexcept
{
    positionRate = hz;
    positionIncrement = hz / sampleRate;
}

void RndPannerEngine::reset() noexcept
{
    positionPhase = 0.0f;
    setPositionRate (defaultRate);
    range = 0.55f;
    wetGain = 1.9952623f;
    wetMix = 0.75f;
    previousWetLevel = 1.0f;
    dryMix.setValue (0.75f);
}

void RndPannerEngine::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    dryMix.reset (rate, rampSeconds);
    leftPanGain.reset (rate, panRampSeconds);
    rightPanGain.reset (rate, panRampSeconds);
    // Keep the position rate in Hz.
    setPositionRate (positionRate);
}

KuRndPannerProcessor::KuRndPannerProcessor() = default;
KuRndPannerProcessor::~KuRndPannerProcessor() = default;

// The seed applies at once if the engine exists, and initialise re-applies it to each new engine.
void KuRndPannerProcessor::useFixedSeed (juce::int64 seed)
{
    seedFixed = true;
    fixedSeed = seed;
    if (engine != nullptr)
        engine->random.setSeed (seed);
}

void KuRndPannerProcessor::initialise()
{
    const double hostRate = getSampleRate();
    sampleRate = hostRate > 0.0 ? (float) hostRate : 44100.0f;
    tempo = 120.0f;
    blockSize = 0;

    // A new engine starts from the constructor defaults, which drops any earlier position and
    // parameter values.
    engine = std::make_unique<RndPannerEngine> (sampleRate);
    if (seedFixed)
        engine->random.setSeed (fixedSeed);
}

void KuRndPannerProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if (engine != nullptr)
    {
        if (newSampleRate > 0.0 && newSampleRate != (double) sampleRate)
        {
            sampleRate = (float) newSampleRate;
            engine->setSampleRate (sampleRate);
        }

        prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock, { &engine->workBuffer });
    }

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuRndPannerProcessor::reset()
{
    if (engine == nullptr)
        return;

    engine->reset();
    // Unless a seed is fixed, the generator gets a fresh random seed so the positions differ
    // between runs.
    if (! seedFixed)
        engine->random.setSeedRandomly();
}

void KuRndPannerProcessor::setParameter (int index, float value)
{
    // Only negative indices and calls made before initialise are rejected; index 2 and indices
    // above 4 fall through to default.
    if (index < 0 || engine == nullptr)
        return;

    switch (index)
    {
        case 0:
            // The rate is 0.1 · 200^v Hz: v 0 gives 0.1 Hz and v 1 gives 20 Hz.
            engine->setPositionRate (std::exp (5.2983174f * value - 2.3025851f));
            break;
        case 1:
            // Range runs from 0.1 at v 0 to 1 at v 1 and scales how far a draw can stray from the
            // centre.
            engine->range = 0.9f * value + 0.1f;
            break;
        case 3:
            engine->wetGain = wetGainFromKnob (value);
            break;
        case 4:
            engine->dryMix.setValue (dryShareOfMix (value));
            engine->wetMix = wetShareOfMix (value);
            break;
        default:
            break;
    }
}

void KuRndPannerProcessor::drawPosition() noexcept
{
    auto& e = *engine;
    const float r = e.random.nextFloat();
    // With range 0.55 a draw lands in [0.225, 0.775); the clamp keeps any larger range inside
    // 0..1.
    const float p = juce::jlimit (0.0f, 1.0f, (r - 0.5f) * e.range + 0.5f);
    // sqrt(1 − p) and sqrt(p) keep the summed power at 1: p 0.5 gives 0.707 on each side.
    e.leftPanGain.setValue (fastSqrt (1.0f - p));
    e.rightPanGain.setValue (fastSqrt (p));

    // At most one new position per block, however many periods the block spans.
    while (e.positionPhase >= 1.0f)
        e.positionPhase -= 1.0f;

    if (! seedFixed)
        e.random.setSeedRandomly();
}

void KuRndPannerProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (engine == nullptr || buffer.getNumChannels() < 2)
        return;
    numSamples = juce::jmax (0, numSamples);

    auto& e = *engine;
    if (! growWorkBuffersForBlock (blockSize, numSamples, { &e.workBuffer }))
        return;

    float* wetLeft = e.workBuffer.getWritePointer (0);
    float* wetRight = e.workBuffer.getWritePointer (1);
    juce::FloatVectorOperations::copy (wetLeft, buffer.getReadPointer (0), numSamples);
    juce::FloatVectorOperations::copy (wetRight, buffer.getReadPointer (1), numSamples);

    // The phase moves by the whole block at once, so a new position can start only at a block
    // boundary, and it already shapes this block's gains.
    e.positionPhase += (float) numSamples * e.positionIncrement;
    if (e.positionPhase >= 1.0f)
        drawPosition();

    // Each side gets one smoothed gain for the block; a gain of 0 clears that side, and a gain of
    // exactly 1 skips the multiply.
    for (auto [wet, gain] : { std::pair { wetLeft, e.leftPanGain.getNextValue() },
                              std::pair { wetRight, e.rightPanGain.getNextValue() } })
    {
        if (gain == 0.0f)
            juce::FloatVectorOperations::clear (wet, numSamples);
        else if (gain != 1.0f)
            juce::FloatVectorOperations::multiply (wet, gain, numSamples);
    }

    applyWetLevelRamp (e.workBuffer, numSamples, e.previousWetLevel, e.wetGain * e.wetMix);

    const float dry = e.dryMix.getNextValue();
    for (int ch = 0; ch < 2; ++ch)
        mixDryWet (buffer.getWritePointer (ch), e.workBuffer.getReadPointer (ch), numSamples, dry);
}
