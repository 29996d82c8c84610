/*
 * Draws the crossover-frequency knob from scratch on each paint: a grey ring at fixed angles,
 * then, only while the slider is enabled, a bar pointer that the shared pointer helper turns to
 * the slider's position.
 */
#include "KuCLAF_CrossFreqKnob.h"
#include "KuKnobDrawing.h"

KuCLAF_CrossFreqKnob::~KuCLAF_CrossFreqKnob() = default;

void KuCLAF_CrossFreqKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                             juce::Slider& slider)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // The radius and the centre's depth both come from the height alone: for a height of 100 the
    // ring is 74 across, centred 37 below y.
    const float r = 0.37f * (float) height;
    const float d = 2.0f * r;
    const juce::Point<float> centre ((float) x + 0.5f * (float) width, (float) y + 0.37f * (float) height);

    // The ring's angles are fixed; the pointer sweeps inside it.
    juce::Path ring;
    // 1.4 pi to 2.8 pi with an inner proportion of 0.87 gives a thin ring.
    ring.addPieSegment (centre.x - r, centre.y - r, d, d, 1.4f * pi, 2.8f * pi, 0.87f);
    ring.closeSubPath();
    g.setColour (juce::Colour (0xff808080));
    g.fillPath (ring);

    if (! slider.isEnabled())
        return;

    const bool active = slider.isMouseOver() || slider.isMouseButtonDown();
    juce::Path pointer;
    // Built upright round the origin, reaching from 0.8 r to 0.1 r above the centre, so
    // fillPointer can rotate and then move it.
    pointer.addRectangle (-0.045f * d, -0.8f * r, 0.09f * d, 0.7f * r);
    g.setColour (juce::Colour (active ? 0xffdddddd : 0x7affffff));
    KuKnobDrawing::fillPointer (g, pointer, sliderPos, rotaryStartAngle, rotaryEndAngle, centre);
}
