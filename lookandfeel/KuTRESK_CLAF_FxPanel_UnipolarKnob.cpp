#include "KuTRESK_CLAF_FxPanel_UnipolarKnob.h"

namespace
{
const KuKnobDrawing::BodyStyle unipolarStyle {
    false,                      // one track, no centre marker
    0.13f, juce::Colour (0xff000000), 0.06f,
    0.12f,
    0.79f, true, 1.2f,
};
} // namespace

KuTRESK_CLAF_FxPanel_UnipolarKnob::~KuTRESK_CLAF_FxPanel_UnipolarKnob() = default;

void KuTRESK_CLAF_FxPanel_UnipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                          float sliderPos, float rotaryStartAngle,
                                                          float rotaryEndAngle, juce::Slider& slider)
{
    KuKnobDrawing::updateGeometry (geometry, unipolarStyle, x, y, width, height, slider);
    KuKnobDrawing::paintBodyKnob (g, geometry, unipolarStyle, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
}
