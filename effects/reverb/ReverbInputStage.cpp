/*
 * Builds the reverb's mono feed at a given rate and steps its pre-delay glide once per block. The
 * diffuser lengths are written in samples at the tank's reference rate and divided by it, which
 * turns them into seconds that scale with the rate. process runs pre-delay, low-pass, then each
 * diffuser in array order, all in place on one buffer.
 */
#include "ReverbInputStage.h"

#include "ReverbTank.h"

namespace
{
constexpr float diffuserSamples[4] = { 142.0f, 107.0f, 379.0f, 277.0f };
constexpr float diffuserCoefficients[4] = { 0.75f, 0.75f, 0.625f, 0.625f };
constexpr double preDelayRampSeconds = 0.0002;
} // namespace

ReverbInputStage::ReverbInputStage (float rate) : sampleRate (rate)
{
    for (size_t i = 0; i < diffusers.size(); ++i)
        diffusers[i].resize (diffuserSamples[i] / ReverbTank::referenceRate, diffuserCoefficients[i], rate);

    bandwidthFilter.setSampleRate (rate);
    bandwidthFilter.setCutoff (8000.0f);
    bandwidthFilter.clear();

    preDelayTime.reset (rate, preDelayRampSeconds);
    preDelay.resize (rate);
    // With the time still at 0 the tap lands on the one-sample floor of the pre-delay line.
    updatePreDelayTap();
}

void ReverbInputStage::takeControlsFrom (const ReverbInputStage& previous) noexcept
{
    preDelayTime.target = previous.preDelayTime.target;
    preDelayTime.reset (sampleRate, preDelayRampSeconds);
    // The tap is recomputed here because stepPreDelay moves it only while the glide runs.
    updatePreDelayTap();
}

void ReverbInputStage::stepPreDelay() noexcept
{
    if (preDelayTime.isSmoothing())
    {
        preDelayTime.getNextValue();
        updatePreDelayTap();
    }
}

void ReverbInputStage::updatePreDelayTap() noexcept
{
    // Seconds times the one-second capacity gives samples: 0.0064519485 s at 48000 Hz is about 310
    // samples.
    preDelay.setDelaySamples (preDelayTime.getCurrentValue() * preDelay.getCapacity());
}

void ReverbInputStage::clear() noexcept
{
    preDelay.clear();
    bandwidthFilter.clear();
    for (auto& diffuser : diffusers)
        diffuser.clear();
}

void ReverbInputStage::process (float* samples, int numSamples) noexcept
{
    preDelay.process (samples, numSamples);
    bandwidthFilter.processLowPass (samples, numSamples);
    for (auto& diffuser : diffusers)
        diffuser.process (samples, numSamples);
}
