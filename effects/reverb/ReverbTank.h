#pragma once

#include "AllpassDiffuser.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "ModulatedAllpass.h"
#include "ReverbDelayLine.h"

// Figure-of-eight tank of two cross-coupled halves; each half feeds the other through its
// decayed last delay. Lengths are fixed in seconds, so the reverb sounds alike at every rate.
class ReverbTank
{
public:
    // The rate the tank's sample lengths are given at.
    static constexpr float referenceRate = 44100.0f;

    // Allocates every line at this rate. Ramps are `rampRate` x 0.0004 blocks long and ramp in
    // from 0 to their start targets; damping is built at 6 kHz.
    ReverbTank (float rate, double rampRate);

    // Takes over decay, damping and their ramps from the tank this one replaces after a rate
    // change; the lines stay empty.
    void takeControlsFrom (const ReverbTank& previous) noexcept;

    void setDecay (float gain) noexcept { decay.setValue (gain); }
    void setDampingFrequency (float hz) noexcept { dampingFrequency.setValue (hz); }

    // Once per block: one step of the decay ramp and, while it moves, of the damping cutoff.
    void stepControls() noexcept;

    // Both halves take their input from their own channel and write their wet output back.
    void process (float* left, float* right, int numSamples) noexcept;

    // Back to the reset controls with every line, allpass, filter state and cross feed emptied.
    void reset() noexcept;

    int getDelayLength (int index) const noexcept;
    int getModulatedAllpassLength (int index) const noexcept { return index == 0 ? modAllpassLeft.getLength() : modAllpassRight.getLength(); }
    int getAllpassLength (int index) const noexcept { return index == 0 ? allpassLeft.getLength() : allpassRight.getLength(); }
    float getDampingCutoff() const noexcept { return dampingLeft.cutoff; }

private:
    float sampleRate;
    AllpassDiffuser allpassLeft, allpassRight;
    ModulatedAllpass modAllpassLeft, modAllpassRight;
    ReverbDelayLine delayLeft1, delayLeft2, delayRight1, delayRight2;
    KuOnePole dampingLeft, dampingRight;
    float crossFromLeft = 0.0f;
    float crossFromRight = 0.0f;
    KuSmoothedValue decay;
    KuSmoothedValue dampingFrequency;
    float currentDecay = 0.0f;
};
