#include "KuParamBase.h"

KuParamBase::KuParamBase()
{
    undoManager = std::make_unique<juce::UndoManager>();
    parameterTable = std::make_unique<ParameterTable>();
    parameterTable->initialise();

    for (auto& order : slotOrderValues)
        order = 12345;

    slotNames.addArray ({ "lowband_slot1", "midband_slot1", "highband_slot1" });
    slotParamIndex["lowband_slot1"] = 8;
    slotParamIndex["midband_slot1"] = 27;
    slotParamIndex["highband_slot1"] = 46;
}

KuParamBase::~KuParamBase()
{
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
    valueTreeState.reset();
    undoManager.reset();
    parameterTable.reset();
}

void KuParamBase::timerCallback (int) {}

void KuParamBase::buildSnapshotTree()
{
    juce::ValueTree tree ("snapshot");

    for (const char* name : { "snap_a", "snap_b" })
    {
        juce::ValueTree child (name);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            child.setProperty (parameterTable->ids[i], (double) parameterTable->defaults[i], nullptr);
        tree.appendChild (child, nullptr);
    }

    snapshots = tree;
}
