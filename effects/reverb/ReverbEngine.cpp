#include "ReverbEngine.h"

#include "KuWetLevelRamp.h"

namespace
{
constexpr double mixRampSeconds = 0.0004;
constexpr float wetGain = 1.2f;
} // namespace

ReverbEngine::ReverbEngine (float rate)
    : sampleRate (rate),
      workBuffer (2, 512),
      inputStage (std::make_unique<ReverbInputStage> (rate)),
      tank (std::make_unique<ReverbTank> (rate, (double) rate)),
      rampRate (rate)
{
    workBuffer.clear();
    // Ramps in from 0, so the value and the target are never apart without a ramp running: a
    // later move would otherwise glide from 0.
    mix.reset (rate, mixRampSeconds);
    mix.setValue (0.5f);
}

void ReverbEngine::setSampleRate (float newRate)
{
    auto newInputStage = std::make_unique<ReverbInputStage> (newRate);
    auto newTank = std::make_unique<ReverbTank> (newRate, rampRate);

    // Nothing below allocates or throws.
    newInputStage->takeControlsFrom (*inputStage);
    newTank->takeControlsFrom (*tank);
    inputStage = std::move (newInputStage);
    tank = std::move (newTank);
    sampleRate = newRate;
    mix.reset (newRate, mixRampSeconds);
}

void ReverbEngine::growWorkBuffers (int numSamples)
{
    if (numSamples <= 512)
        return;

    if (numSamples <= workBuffer.getNumSamples())
    {
        workBuffer.setSize (2, numSamples, false, true, true); // keeps the allocation
        workBuffer.clear();
        return;
    }

    juce::AudioBuffer<float> grown (2, numSamples);
    grown.clear();
    std::swap (workBuffer, grown);
}

void ReverbEngine::setPreDelay (float v) noexcept
{
    inputStage->setPreDelayTime (std::exp (6.214608f * v - 6.9077554f)); // 1 ms x 500^v
}

void ReverbEngine::setDecay (float v) noexcept
{
    tank->setDecay (fastSqrt (v) * 0.68f + 0.3f);
}

void ReverbEngine::setDamping (float v) noexcept
{
    // 1900 Hz at v = 0 down to 800 Hz at v = 1 along 8^v.
    tank->setDampingFrequency (((std::exp (2.0794415f * v) - 1.0f) / -7.0f + 1.0f) * 1100.0f + 800.0f);
}

void ReverbEngine::setMix (float v) noexcept { mix.setValue (v); }

void ReverbEngine::reset() noexcept
{
    previousWetLevel = 0.5f;
    mix.setValue (0.5f);
    inputStage->setPreDelayTime (0.0064519485f);
    inputStage->clear();
    tank->reset();
}

void ReverbEngine::process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    using Vec = juce::FloatVectorOperations;
    const int n = numSamples;
    auto* inL = buffer.getWritePointer (0);
    auto* inR = buffer.getWritePointer (1);
    auto* wetL = workBuffer.getWritePointer (0);
    auto* wetR = workBuffer.getWritePointer (1);

    if (n > 0)
    {
        Vec::add (wetL, inL, inR, n);
        Vec::multiply (wetL, 0.5f, n);
    }

    inputStage->stepPreDelay();

    if (n > 0)
    {
        inputStage->process (wetL, n);
        Vec::copy (wetR, wetL, n);
    }

    tank->stepControls();
    tank->process (wetL, wetR, n);

    if (n > 0)
    {
        Vec::multiply (wetL, wetGain, n);
        Vec::multiply (wetR, wetGain, n);
    }

    // A wet level held at 0 adds nothing, so the dry signal passes bit for bit.
    if (applyWetLevelRamp (workBuffer, n, previousWetLevel, mix.getNextValue()) && n > 0)
    {
        Vec::add (inL, wetL, n);
        Vec::add (inR, wetR, n);
    }
}
