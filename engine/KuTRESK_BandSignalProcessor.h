#pragma once

#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"
#include "KuTRESK_FxSlotProcessor.h"
#include "Limiter2.h"
#include "StereoWidthStage.h"

#include <array>
#include <atomic>
#include <memory>
#include <string_view>

// The strip of one band: input gain, effect slot, width, output gain with pan, limiter, in place
// on the band's stereo buffer. Gains move once per block and are faded linearly across it.
//
// Thread rule as for the slot: parameterChanged / applyParameter run on the audio thread (or
// while no block runs); the engine's hand-over brings values from other threads.
class KuTRESK_BandSignalProcessor : public KuFxProcessorBase
{
public:
    explicit KuTRESK_BandSignalProcessor (int bandIndex);
    ~KuTRESK_BandSignalProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
    void parameterChanged (const juce::String& parameterID, float value) override;

    void applyParameter (std::string_view parameterID, float value) noexcept;

    // Every gain, the width and the limiter threshold jump to their targets: no fade at the
    // next block.
    void snapToTargets() noexcept;

    // Input and output taper: -24 dB at 0, 0 dB at 0.5, +24 dB at 1, cubic in between.
    static float gainFromKnob (float v) noexcept;

    int bandIndex = 0;
    float lastInputGain = 1.0f;
    float lastLeftGain = 0.707f;
    float lastRightGain = 0.707f;
    // Written from the state or editor thread, never read by the audio.
    std::array<std::atomic<int>, 5> slotOrder {};
    juce::String idPrefix;
    KuSmoothedValue inputGain, outputGain, panLeft, panRight, limitThreshold;
    std::unique_ptr<KuTRESK_FxSlotProcessor> slot;
    StereoWidthStage widthStage;
    std::unique_ptr<Limiter2> limiter;

private:
    void growForBlock (int numSamples);
    void setLimiterThreshold (float db) noexcept;

    int workCapacity = 512;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_BandSignalProcessor)
};
