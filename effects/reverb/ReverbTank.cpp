/*
 * Builds the figure-of-eight tank at a rate and runs it sample by sample. Every length is written
 * in samples at referenceRate and turned into seconds, so each line holds the same time at any
 * rate. Controls move only in stepControls, once per block; process reads the stepped decay once
 * and holds it for the whole block. Each half's output passes its second delay, is scaled by the
 * decay, and enters the other half on the next sample through crossFromLeft and crossFromRight.
 */
#include "ReverbTank.h"

namespace
{
// For example 1800 samples gives about 0.0408 s, which is 1959 samples at 48 kHz after truncation.
float seconds (float samplesAtReference) { return samplesAtReference / ReverbTank::referenceRate; }

constexpr float modulatedAllpassCoefficient = 0.7f;
constexpr float allpassCoefficient = 0.51f;
constexpr float initialDampingCutoff = 6000.0f;
constexpr double controlRampSeconds = 0.0004;
} // namespace

ReverbTank::ReverbTank (float rate, double rampRate) : sampleRate (rate)
{
    // The modulation swings 16 samples at the reference rate either side of its centre.
    const float excursion = seconds (16.0f);

    allpassLeft.resize (seconds (1800.0f), allpassCoefficient, rate);
    allpassRight.resize (seconds (2656.0f), allpassCoefficient, rate);
    modAllpassLeft.resize (seconds (688.0f), modulatedAllpassCoefficient, excursion, rate);
    modAllpassRight.resize (seconds (908.0f), modulatedAllpassCoefficient, excursion, rate);
    delayLeft1.resize (seconds (4453.0f), rate);
    delayLeft2.resize (seconds (3720.0f), rate);
    delayRight1.resize (seconds (4217.0f), rate);
    delayRight2.resize (seconds (3163.0f), rate);

    for (auto* filter : { &dampingLeft, &dampingRight })
    {
        filter->setSampleRate (rate);
        filter->setCutoff (initialDampingCutoff);
        filter->clear();
    }

    // Both ramp in from 0 (see the mix ramp of ReverbEngine); the damping sweeps up from low
    // cutoffs.
    decay.reset (rampRate, controlRampSeconds);
    decay.setValue (0.81f);
    dampingFrequency.reset (rampRate, controlRampSeconds);
    dampingFrequency.setValue (3098.3877f);
    currentDecay = decay.target;
}

void ReverbTank::takeControlsFrom (const ReverbTank& previous) noexcept
{
    // The ramps are copied whole, so a glide in progress continues with its remaining steps.
    decay = previous.decay;
    dampingFrequency = previous.dampingFrequency;
    currentDecay = previous.currentDecay;
    // The filters take the old cutoffs directly, because stepControls sets them only while the
    // damping ramp moves and the new filters were built at 6 kHz.
    dampingLeft.setCutoff (previous.dampingLeft.cutoff);
    dampingRight.setCutoff (previous.dampingRight.cutoff);
}

void ReverbTank::stepControls() noexcept
{
    // Decay steps every block, whether or not it is ramping.
    currentDecay = decay.getNextValue();

    // The cutoff is set only while the ramp moves, so filters are not recomputed on steady blocks.
    if (dampingFrequency.isSmoothing())
    {
        const float cutoff = dampingFrequency.getNextValue();
        dampingLeft.setCutoff (cutoff);
        dampingRight.setCutoff (cutoff);
    }
}

void ReverbTank::process (float* left, float* right, int numSamples) noexcept
{
    // Read once, so the decay is constant across the block.
    const float d = currentDecay;

    for (int i = 0; i < numSamples; ++i)
    {
        // The cross feeds still hold the other half's value from the previous sample, which closes
        // the loop with a one-sample delay.
        const float aL = modAllpassLeft.process (left[i] + crossFromRight);
        const float aR = modAllpassRight.process (right[i] + crossFromLeft);
        const float fL = dampingLeft.processLowPass (delayLeft1.process (aL));
        const float fR = dampingRight.processLowPass (delayRight1.process (aR));
        const float outL = allpassLeft.process (d * fL);
        const float outR = allpassRight.process (d * fR);
        crossFromLeft = delayLeft2.process (outL) * d + kDenormalGuard;
        crossFromRight = delayRight2.process (outR) * d + kDenormalGuard;
        left[i] = outL;
        right[i] = outR;
    }
}

void ReverbTank::reset() noexcept
{
    decay.setValue (0.81f);
    // The damping target after reset differs from the one the constructor starts with.
    dampingFrequency.setValue (1612.6758f);
    dampingLeft.clear();
    dampingRight.clear();
    crossFromLeft = crossFromRight = 0.0f;
    for (auto* line : { &delayLeft1, &delayLeft2, &delayRight1, &delayRight2 })
        line->clear();
    allpassLeft.clear();
    allpassRight.clear();
    modAllpassLeft.clear();
    modAllpassRight.clear();
}

int ReverbTank::getDelayLength (int index) const noexcept
{
    const ReverbDelayLine* lines[] = { &delayLeft1, &delayLeft2, &delayRight1, &delayRight2 };
    // Indices outside 0..3 are clamped: -1 returns delayLeft1's length and 7 returns
    // delayRight2's.
    return lines[juce::jlimit (0, 3, index)]->getLength();
}
