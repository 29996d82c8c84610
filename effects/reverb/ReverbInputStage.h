#pragma once

#include "AllpassDiffuser.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"
#include "PreDelayLine.h"

#include <array>

// Mono feed of the reverb tank: pre-delay, band limit at 8 kHz, four allpass diffusers.
class ReverbInputStage
{
public:
    // Allocates every line at this rate; the pre-delay time starts at 0 and is not ramping.
    explicit ReverbInputStage (float rate);

    // Takes over the pre-delay time of the stage this one replaces after a rate change,
    // landed on its target.
    void takeControlsFrom (const ReverbInputStage& previous) noexcept;

    void setPreDelayTime (float seconds) noexcept { preDelayTime.setValue (seconds); }

    // Once per block: one step of the pre-delay glide; the tap moves only while it glides.
    void stepPreDelay() noexcept;

    void process (float* samples, int numSamples) noexcept;

    // Empties the pre-delay, the band limit and the diffusers, so no old audio comes out again.
    void clear() noexcept;

    const AllpassDiffuser& getDiffuser (int index) const noexcept { return diffusers[(size_t) index]; }
    const PreDelayLine& getPreDelay() const noexcept { return preDelay; }
    const KuSmoothedValue& getPreDelayTime() const noexcept { return preDelayTime; }

private:
    void updatePreDelayTap() noexcept;

    float sampleRate;
    std::array<AllpassDiffuser, 4> diffusers;
    KuOnePole bandwidthFilter;
    PreDelayLine preDelay;
    KuSmoothedValue preDelayTime;
};
