#pragma once

#include "KuCLAF_Base.h"

// The crossover-frequency knobs: a fixed grey ring and a bar pointer, brighter while the mouse is
// on the knob and gone while the knob is disabled. Keeps nothing between paints.
class KuCLAF_CrossFreqKnob : public KuCLAF_Base
{
public:
    KuCLAF_CrossFreqKnob() = default;
    ~KuCLAF_CrossFreqKnob() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_CrossFreqKnob)
};
