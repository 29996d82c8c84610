#pragma once

#include "KuAB_CompareHandler.h"
#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

// The processor's parameter side: the parameter state, undo manager, parameter table, the IDs in
// table order, the slot orders and the slot names the editor addresses slots by.
class KuParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public KuAB_CompareHandler,
                    public juce::MultiTimer
{
public:
    KuParamBase();
    ~KuParamBase() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;
    void timerCallback (int timerID) override;

    // Builds the snapshot tree with both snapshots at the table's defaults.
    void buildSnapshotTree();

    // Members are destroyed bottom-up: the parameter state goes before the undo manager it uses.
    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<ParameterTable> parameterTable;
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::StringArray paramIDs;
    juce::Value slotOrderValues[3];
    bool isStateBusy = false;
    bool pasteInProgress = false;
    juce::StringArray slotNames;
    juce::Value slotCommand { juce::var (juce::String()) };
    juce::String copySourceSlot;
    juce::String pasteTargetSlot;
    std::map<juce::String, int> slotParamIndex;
};
