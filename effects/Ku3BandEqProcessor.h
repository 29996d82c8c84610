#pragma once

#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"
#include "ParameterHandOver.h"

// One state-variable peaking section for two channels. A centre-frequency change glides over
// floor(rate x 0.0004) calls of process (one step per call); a gain change takes effect at the
// next call.
struct PeakingBand
{
    PeakingBand (float rate, float quality, float frequency);

    void setSampleRate (float fs);
    void setFrequency (float f);
    void setGain (float dB);
    void setQ (float newQ);

    void process (float* left, float* right, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float q = 0.707f;
    float gainExponent = 0.0f; // dB / 40: no gain change yet means 0 dB, a band that passes the signal
    bool coefficientsDirty = true;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float m1 = 0.0f;
    float ic1eq[2] = {};
    float ic2eq[2] = {};
    KuSmoothedValue frequencyRamp;

private:
    void updateCoefficients (float frequency) noexcept;
};

// Master three-band equaliser: low, mid and high peaking sections in series on both channels.
// The band engine holds one and passes it parameter changes; it never runs it.
class Ku3BandEqProcessor : public KuFxProcessorBase
{
public:
    Ku3BandEqProcessor();
    ~Ku3BandEqProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    // Any thread: the value waits in the hand-over and reaches its band at the start of the next process.
    void parameterChanged (const juce::String& parameterID, float value) override;

    PeakingBand lowBand { 44100.0f, 0.707f, 4000.0f };
    PeakingBand midBand { 44100.0f, 0.707f, 4000.0f };
    PeakingBand highBand { 44100.0f, 0.707f, 4000.0f };

private:
    bool applyParameter (std::string_view parameterID, float value);

    // Written by whatever thread changes a parameter, drained on the audio thread.
    ParameterHandOver pendingChanges;
};
