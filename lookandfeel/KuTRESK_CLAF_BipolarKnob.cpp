/*
 * Draws the band-strip and input/output knobs. Each paint refreshes the cached geometry for the
 * current width, paints the body knob with the split-track style, then adds end labels beside the
 * track.
 */
#include "KuTRESK_CLAF_BipolarKnob.h"

namespace
{
// Positional fields: split track with centre marker; a grey hover bracket 12 % of the width with 5
// % thickness; cap inset 8 %; the name area leaves out the top 80 %, and its font is 1.05 x its
// height.
const KuKnobDrawing::BodyStyle bipolarStyle {
    true,                       // split track, centre marker
    0.12f, juce::Colour (0xff6c6c6c), 0.05f,
    0.08f,
    0.8f, false, 1.05f,
};
} // namespace

KuTRESK_CLAF_BipolarKnob::~KuTRESK_CLAF_BipolarKnob() = default;

void KuTRESK_CLAF_BipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                 juce::Slider& slider)
{
    // This must run first: paintBodyKnob and drawEndLabels both read the geometry it fills.
    KuKnobDrawing::updateGeometry (geometry, bipolarStyle, x, y, width, height, slider);
    KuKnobDrawing::paintBodyKnob (g, geometry, bipolarStyle, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
    drawEndLabels (g, slider);
}

void KuTRESK_CLAF_BipolarKnob::drawEndLabels (juce::Graphics& g, juce::Slider& slider) const
{
    const bool isPan = slider.getName() == "Pan";
    if (! isPan && slider.getTextValueSuffix() == "Hz")
        return;

    const int W = slider.getWidth();
    const int H = slider.getHeight();
    auto font = KuKnobDrawing::nameFont (geometry, bipolarStyle);
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).withAlpha ((juce::uint8) 0xcc));

    juce::Rectangle<int> area;
    // Pan labels get a taller box (0.2 H against 0.14 H) and a larger side inset (12 % of the
    // track diameter against 10 %). With a track diameter of 80, the insets are 10 and 8.
    if (isPan)
    {
        font.setHeight (0.14f * (float) H);
        const int p = juce::roundToInt (0.12f * geometry.trackDiameter);
        area = { p, (int) (0.64f * (float) H), juce::jmax (0, W - 2 * p), (int) (0.2f * (float) H) };
    }
    else
    {
        const int p = juce::roundToInt (0.1f * geometry.trackDiameter);
        area = { p, (int) (0.64f * (float) H), juce::jmax (0, W - 2 * p), (int) (0.14f * (float) H) };
    }

    g.setFont (font);
    g.drawFittedText (isPan ? "L" : "-", area, juce::Justification::left, 1, 0.5f);
    g.drawFittedText (isPan ? "R" : "+", area, juce::Justification::right, 1, 0.5f);
}
