#pragma once

#include "KuEffectFactory.h"
#include "KuFxProcessorBase.h"

#include <array>
#include <string_view>

// The effect slot of one band: holds one effect of every type, runs the selected one in place
// and turns the band's slot parameter IDs into the selected effect's control calls.
//
// Thread rule: parameterChanged / applyParameter, prepareToPlay and process are called on the
// audio thread (or while no block runs). Values from other threads reach the slot only through
// the engine's hand-over, which applies them at the start of a block, so a type change and its
// pending reset are always seen together.
class KuTRESK_FxSlotProcessor : public KuFxProcessorBase
{
public:
    static constexpr int numControls = 9;  // knobs 1-5, buttons 1-4
    static constexpr int numControlIds = 20;

    explicit KuTRESK_FxSlotProcessor (int bandIndex);
    ~KuTRESK_FxSlotProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void releaseResources() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
    void parameterChanged (const juce::String& parameterID, float value) override;

    void applyParameter (std::string_view parameterID, float value) noexcept;

    // Fills effects and effectByType with one initialised effect per type, in type order.
    void createEffects();

    // The effect that runs for a type value: values outside 0..23 run the blank effect.
    KuFxProcessorBase* effectToRun (int type) const noexcept;

    int bandIndex = 0;
    int slotIndex = 0;
    juce::String typeParameterId;
    juce::String onOffParameterId;
    int currentType = 0;
    int previousType = 0;
    bool switchedOff = false;
    bool typeChanged = false;
    juce::StringArray controlIds;
    std::array<KuFxProcessorBase*, KuEffectFactory::numEffectTypes> effectByType {};
    juce::OwnedArray<KuFxProcessorBase> effects;

    // The band's latest knob and button values, handed to a newly selected effect so that it
    // plays what the parameters show (a type change by automation or a reloaded project).
    std::array<float, numControls> controlValues {};
    std::array<bool, numControls> controlReceived {};

private:
    juce::String bandPrefix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_FxSlotProcessor)
};
