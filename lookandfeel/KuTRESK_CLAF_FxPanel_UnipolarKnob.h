#pragma once

#include "KuCLAF_Base.h"
#include "KuKnobDrawing.h"

// The effect slot knobs: one track, shaded body with the effect's colour as cap, pointer, hover
// brackets and the slider's name below. The geometry is cached per instance, keyed on width.
class KuTRESK_CLAF_FxPanel_UnipolarKnob : public KuCLAF_Base
{
public:
    KuTRESK_CLAF_FxPanel_UnipolarKnob() = default;
    ~KuTRESK_CLAF_FxPanel_UnipolarKnob() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    KuKnobDrawing::BodyGeometry geometry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_CLAF_FxPanel_UnipolarKnob)
};
