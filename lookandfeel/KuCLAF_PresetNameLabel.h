#pragma once

#include "KuCLAF_Base.h"

// The preset-name label of the main panel: the name centred in the label's border, no background.
class KuCLAF_PresetNameLabel : public KuCLAF_Base
{
public:
    KuCLAF_PresetNameLabel() = default;
    ~KuCLAF_PresetNameLabel() override;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_PresetNameLabel)
};
