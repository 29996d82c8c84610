#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing rules shared by the knob look-and-feels: the shaded body knobs of the band strips,
// the input/output panel and the effect slots, and the rotated pointer of every knob.
namespace KuKnobDrawing
{
// What sets one body knob apart from the other.
struct BodyStyle
{
    bool splitTrack;                 // two segments with a centre marker over the gap, else one
    float bracketFraction;           // hover bracket leg, of the slider's width
    juce::Colour bracketColour;
    float bracketThicknessFraction;  // of the drawing width, at least 1
    float capInset;                  // of the face disc's width
    float nameTopFraction;           // the top part of the slider the name area leaves out
    bool nameSkipsBottomRow;
    float nameFontFactor;            // of the name area's height
};

// The geometry of a body knob. It belongs to one look-and-feel instance and is rebuilt only when
// the drawing width changes, so every slider of a panel (one size) shares one build.
struct BodyGeometry
{
    int cachedWidth = 0;
    float radius = 0.0f, centreX = 0.0f, centreY = 0.0f;
    float trackLeft = 0.0f, trackTop = 0.0f, trackDiameter = 0.0f;
    float trackInnerProportion = 0.93f;
    float hoverThickness = 0.0f;
    juce::Rectangle<int> sliderBounds;
    juce::Path track, centreMarker, body, pointer, hoverBrackets;
    juce::Rectangle<float> outerBody, innerBody;
    juce::Rectangle<int> nameArea;

    juce::Point<float> centre() const noexcept { return { centreX, centreY }; }
};

// Rebuilds the geometry when width differs from the cached width (a first paint of width 0
// builds nothing).
void updateGeometry (BodyGeometry& geometry, const BodyStyle& style, int x, int y, int width, int height,
                     const juce::Slider& slider);

// Paints a body knob from its geometry: hover brackets, track, body layers and shadow, cap,
// pointer and the slider's name.
void paintBodyKnob (juce::Graphics& g, const BodyGeometry& geometry, const BodyStyle& style, float sliderPos,
                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider);

// The font of the name under a body knob.
juce::Font nameFont (const BodyGeometry& geometry, const BodyStyle& style);

// Fills the pointer outline (drawn pointing up from the origin) turned to the slider position
// and moved to the knob's centre.
void fillPointer (juce::Graphics& g, const juce::Path& pointer, float sliderPos, float rotaryStartAngle,
                  float rotaryEndAngle, juce::Point<float> centre);
} // namespace KuKnobDrawing
