#pragma once

#include "KuSmoothedValue.h"
#include "ReverbInputStage.h"
#include "ReverbTank.h"

#include <memory>

// All signal state of the reverb: mono input stage, tank, wet level and the wet work buffer.
class ReverbEngine
{
public:
    // Allocates everything at this rate; `rate` also sets the lengths of the control ramps.
    explicit ReverbEngine (float rate);

    // Re-times every line for a new rate. Allocates, so preparation only. Either the whole
    // engine moves to the new rate or, when an allocation throws, it stays as it was.
    void setSampleRate (float newRate);

    // Gives the work buffer n samples when n is above 512. Strong guarantee: when the
    // allocation throws, the buffer keeps its old size and contents.
    void growWorkBuffers (int numSamples);

    void setPreDelay (float v) noexcept;
    void setDecay (float v) noexcept;
    void setDamping (float v) noexcept;
    void setMix (float v) noexcept;

    void reset() noexcept;

    // Adds the wet signal to the stereo buffer in place. The work buffer must hold n samples.
    void process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    int getWorkBufferSize() const noexcept { return workBuffer.getNumSamples(); }
    const ReverbInputStage& getInputStage() const noexcept { return *inputStage; }
    const ReverbTank& getTank() const noexcept { return *tank; }

private:
    float sampleRate;
    float previousWetLevel = 0.5f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue mix;
    std::unique_ptr<ReverbInputStage> inputStage;
    std::unique_ptr<ReverbTank> tank;
    double rampRate; // the rate at construction, which the tank's ramps keep
};
