#pragma once

#include "KuDrivePairEffect.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

#include <cmath>

// Parabolic sine: 4/pi l - 4/pi^2 l |l|, exact at 0, +-pi/2 and +-pi.
inline float parabolicSine (float l) noexcept
{
    return 1.2732395f * l - 0.40528473f * l * std::abs (l);
}

// The waveshaper: the argument is wrapped into (-pi, pi] however hard it is driven, so the
// output stays within -1..1. Within +-3 pi this is the same single 2 pi correction as before.
inline float overDriveShape (float l) noexcept
{
    constexpr float pi = 3.1415927f;
    constexpr float twoPi = 6.2831855f;
    if (l > pi || l < -pi)
    {
        l -= twoPi * std::ceil ((l - pi) / twoPi);
        // Far-out arguments lose the precision to land exactly; keep them on the period.
        l = std::min (pi, std::max (-pi, l));
    }
    return parabolicSine (l);
}

// One channel of the overdrive: rectifier blend, sine shaper, level normaliser, tone, dry/wet,
// output level.
struct OverDriveChannel
{
    static constexpr int lastControl = 4;

    explicit OverDriveChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void setControl (int index, float v) noexcept;
    void process (float* x, int numSamples, bool sounding);

    // A sounding block in three parts: rectifier blend and shaper into workBuffer (and the tone
    // cutoff's step); the tone low-pass over it; mix and output level into x. A silent block only
    // moves the ramps on.
    void shapeBlock (const float* x, int numSamples) noexcept;
    void finishBlock (float* x, int numSamples) noexcept;
    void passSilence() noexcept;

    float sampleRate = 44100.0f;
    float maxShaperArgument = 1.5707964f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue rectify;
    KuSmoothedValue dryMix;
    KuSmoothedValue drive;
    KuSmoothedValue cutoff;
    KuSmoothedValue outputLevel;
    KuOnePole toneFilter;
};

// Effect type 17 ("OverDrive").
class KuOverDriveProcessor : public KuDrivePairEffect<OverDriveChannel>
{
protected:
    void processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
};
