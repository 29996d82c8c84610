#pragma once

#include "KuCLAF_Base.h"

// The value labels of the crossover panel ("low/mid", "mid/high"). The label's text is its
// knob's normalised value; this draws it as the crossover frequency in hertz, with the maps the
// crossover filter applies to that value.
class KuCLAF_CrossFreqLabel : public KuCLAF_Base
{
public:
    KuCLAF_CrossFreqLabel() = default;
    ~KuCLAF_CrossFreqLabel() override;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // The text the label named labelName shows for its text value: "254.9Hz" for "low/mid" at
    // 0.5, empty for any other name. Text that is not a number reads as 0.
    static juce::String frequencyText (const juce::String& labelName, const juce::String& textValue);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_CrossFreqLabel)
};
