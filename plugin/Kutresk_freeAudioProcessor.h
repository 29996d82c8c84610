#pragma once

#include "KuParamBase.h"
#include "ZerodeRettingState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class KuTRESK_EngineMain;

// The host-facing processor: owns the band engine, the 65 parameters with their undo manager,
// the A/B snapshots, the shared values the editor binds to, and the settings.
class Kutresk_freeAudioProcessor : public juce::AudioProcessor,
                                   public KuParamBase,
                                   public KuTRESK_AudioProcessorStates
{
public:
    Kutresk_freeAudioProcessor();
    // settingsRoot replaces the per-user application-data folder of the settings file (tests).
    explicit Kutresk_freeAudioProcessor (juce::File settingsRoot);
    ~Kutresk_freeAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // The host's bypass: the input, delayed by the reported latency.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;

    // The whole state as one "KUTRESKFREE" element: host chunk and preset files alike.
    void writeStateToXml (juce::XmlElement& state);
    juce::XmlElement createStateXml();
    void setStateFromXml (const juce::XmlElement* state);
    // The top-level element of a state document (preset file or host chunk text); nullptr when
    // the text is not well-formed XML or ends before that element is closed.
    static std::unique_ptr<juce::XmlElement> parseStateDocument (const juce::String& text);

    // Hands a band's slot-order code to the engine; anything but a permutation of 1..5 is 12345.
    void applySlotOrder (int band);
    static int sanitiseSlotOrder (int code);

    // The delay the band limiters always add, plus the master limiter's while it is on.
    int computeLatencySamples() const;

    // The most recorded changes one undo step collects before the next change closes it: host
    // automation never pauses long enough for a step to end, and only closed steps can be dropped.
    // A burst of the user's own (a drag, a preset, an A/B switch) records far fewer: at most one
    // change per parameter each time the parameter state writes its tree.
    static constexpr int maxActionsPerUndoStep = 256;

    std::unique_ptr<KuTRESK_EngineMain> engine;
    bool playHeadPassed = false;
    juce::Value isLoadingPreset { juce::var (false) };
    juce::CriticalSection engineLock;

private:
    // Does on the message thread what other threads (the audio thread, a host thread) only ask
    // for by raising a flag: no lock, no allocation and no shared juce::Value written there.
    struct MessageThreadWatcher : juce::Timer
    {
        explicit MessageThreadWatcher (Kutresk_freeAudioProcessor& p) : owner (p) {}
        void timerCallback() override;
        Kutresk_freeAudioProcessor& owner;
    };

    // What a state load makes of the shared juce::Values, which only the message thread writes.
    // A load on another thread leaves it here for the watcher, and saves read it until then.
    // Guarded by stateLock.
    struct SharedValuesFromLoad
    {
        bool loaded = false;
        juce::String presetName;
        int snapshotIndex = 0;
        int slotOrders[3] { 12345, 12345, 12345 };
        bool presetLoadEnded = false;
    };

    void publishSharedValues (const SharedValuesFromLoad& values);
    void takeOverSharedValues();
    void updateLatency();
    void restartUndoGrouping();
    void resendSlotParameters();

    std::atomic<bool> undoRestartPending { false };
    std::atomic<bool> latencyUpdatePending { false };
    std::atomic<bool> sharedValuesPending { false };
    SharedValuesFromLoad sharedValuesFromLoad;
    MessageThreadWatcher messageThreadWatcher { *this };

    std::atomic<bool> masterLimitOn { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kutresk_freeAudioProcessor)
};
