#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The active A/B snapshot index and the snapshot tree ("snapshot" with "snap_a" and "snap_b").
class KuAB_CompareHandler
{
public:
    virtual ~KuAB_CompareHandler() = default;

    juce::Value snapshotIndex { juce::var (0) };
    juce::ValueTree snapshots;
};
