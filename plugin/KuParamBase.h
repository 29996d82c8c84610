#pragma once

#include "KuAB_CompareHandler.h"
#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

// The processor's parameter side: the parameter state, undo manager, parameter table, the IDs in
// table order, the slot orders, A/B snapshots, band solo and slot copy and paste.
//
// Operations that set several parameters at once tell the host and the editor's controls about
// every value (setValueNotifyingHost), inside a change gesture when a user starts them on the
// message thread. The snapshot tree and the shared values are changed under stateLock only, so
// a host thread restoring state and the message thread never change them at once.
class KuParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public KuAB_CompareHandler,
                    public juce::MultiTimer
{
public:
    KuParamBase();
    ~KuParamBase() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;
    virtual void switchSnapshot (int index);
    virtual void copySnapshot();
    virtual void resetSnapshots();
    void timerCallback (int timerID) override;

    // Builds the snapshot tree with both snapshots at the table's defaults.
    void buildSnapshotTree();
    // Stores the live values of all parameters into the named snapshot child.
    void storeLiveValues (const juce::String& childName);

    void setParameterByIndex (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids, int index, float value);
    void clearSoloOnMute (int band, bool muted);
    void setBandSolo (int band, bool solo);
    void pasteSlotSettings();

    // A parameter's normalised value by index, 0 when the index names no parameter.
    float getNormalisedValue (int index) const;
    // Sets a normalised value so that the parameter road, the host and attached controls follow.
    void setNormalisedValue (const juce::String& id, float value, bool asGesture);

    // Reads the leading number of a text; nothing for texts without one and for numbers that are
    // not finite (NaN, infinity, or too large for a double).
    static std::optional<double> readNumber (const juce::String& text);
    // The text starts with a number, finite or not.
    static bool holdsNumber (const juce::String& text);

    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<ParameterTable> parameterTable;
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::StringArray paramIDs;
    juce::Value slotOrderValues[3];
    std::atomic<bool> isStateBusy { false };
    bool pasteInProgress = false;
    juce::StringArray slotNames;
    juce::Value slotCommand { juce::var (juce::String()) };
    juce::String copySourceSlot;
    juce::String pasteTargetSlot;
    std::map<juce::String, int> slotParamIndex;

    juce::CriticalSection stateLock;

private:
    bool isUserOperation() const;
};
