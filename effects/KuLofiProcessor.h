#pragma once

#include "KuDrivePairEffect.h"
#include "KuLfoClock.h"
#include "KuOnePole.h"
#include "KuSmoothedValue.h"

// One channel of the lo-fi crusher: amplitude quantiser with an LFO-widened step, tone, dry/wet.
struct LofiChannel
{
    static constexpr int lastControl = 5;

    explicit LofiChannel (float rate);

    void setSampleRate (float rate);
    void reset();
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples);

    // A block in three parts: the quantiser into workBuffer (and the tone cutoff's step); the
    // tone low-pass over it; halving, wet level and mix into x.
    void shapeBlock (const float* x, const float* phases, int numSamples) noexcept;
    void finishBlock (float* x, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float modulation = 0.0f;
    float wetMix = 1.0f;
    float previousWetLevel = 1.0f;
    juce::AudioBuffer<float> workBuffer;
    KuSmoothedValue crush;
    KuSmoothedValue dryMix;
    KuSmoothedValue depth;
    KuSmoothedValue cutoff;
    KuOnePole toneFilter;
};

// Effect type 16 ("Lofi"). Knob 1 sets the rate of an LFO that both channels read, the right
// one half a period behind while button 1 (stereo) is on.
class KuLofiProcessor : public KuDrivePairEffect<LofiChannel>
{
public:
    void initialise() override;
    void reset() override;
    void setParameter (int index, float value) override;

    KuLfoClock lfo;
    bool stereo = false;

protected:
    void processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
    void sampleRateChanged (float rate) override { lfo.setSampleRate (rate); }
    juce::AudioBuffer<float>* extraWorkBuffer() noexcept override { return &lfo.phaseBuffer; }
};
