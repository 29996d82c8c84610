#pragma once

#include "KuCLAF_Base.h"
#include "KuKnobDrawing.h"

// The band strip and input/output knobs: split track with a centre marker, shaded body, pointer,
// hover brackets, the slider's name below and end labels ("L"/"R" on the pan knob, "-"/"+"
// otherwise, none on a knob in hertz). The geometry is cached per instance, keyed on width.
class KuTRESK_CLAF_BipolarKnob : public KuCLAF_Base
{
public:
    KuTRESK_CLAF_BipolarKnob() = default;
    ~KuTRESK_CLAF_BipolarKnob() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    void drawEndLabels (juce::Graphics& g, juce::Slider& slider) const;

    KuKnobDrawing::BodyGeometry geometry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_CLAF_BipolarKnob)
};
