/*
 * Builds and paints the body knobs. updateGeometry fills a BodyGeometry with paths and rectangles
 * and skips the work while the width is unchanged. paintBodyKnob draws each paint from that cached
 * geometry alone, so updateGeometry has to run first. BodyStyle switches the split track and
 * centre marker, the bracket size, cap inset and name area. fillPointer, shared with other knobs,
 * rotates an upright pointer path to the slider's angle.
 */
#include "KuKnobDrawing.h"

namespace KuKnobDrawing
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Four open corners along the component's edges, each with two legs of length m.
juce::Path cornerBrackets (int w, int h, int m)
{
    // Each corner is its own open sub-path running along one edge to the corner and then along the
    // other, so stroking draws an L: for m = 10 the top-left goes (0, 10), (0, 0), (10, 0).
    const auto W = (float) w, H = (float) h, M = (float) m;
    juce::Path brackets;
    brackets.startNewSubPath (0.0f, M);
    brackets.lineTo (0.0f, 0.0f);
    brackets.lineTo (M, 0.0f);
    brackets.startNewSubPath (0.0f, H - M);
    brackets.lineTo (0.0f, H);
    brackets.lineTo (M, H);
    brackets.startNewSubPath (W, M);
    brackets.lineTo (W, 0.0f);
    brackets.lineTo (W - M, 0.0f);
    brackets.startNewSubPath (W, H - M);
    brackets.lineTo (W, H);
    brackets.lineTo (W - M, H);
    return brackets;
}
} // namespace

void updateGeometry (BodyGeometry& geo, const BodyStyle& style, int x, int y, int width, int height,
                     const juce::Slider& slider)
{
    // Only the width is compared, so a change of height, x or y alone keeps the old geometry.
    if (width == geo.cachedWidth)
        return;

    geo.cachedWidth = width;
    // The marker, brackets and name area follow the slider's own bounds, while the knob follows
    // the x, y, width and height passed in.
    geo.sliderBounds = slider.getLocalBounds();
    const int W = geo.sliderBounds.getWidth();
    const int H = geo.sliderBounds.getHeight();

    // For a height of 100 the radius is 37, the centre 40 below y and the track 74 across.
    geo.radius = 0.74f * (float) height * 0.5f;
    geo.centreX = (float) x + 0.5f * (float) width;
    geo.centreY = (float) y + 0.4f * (float) height;
    geo.trackLeft = geo.centreX - geo.radius;
    geo.trackTop = geo.centreY - geo.radius;
    geo.trackDiameter = 2.0f * geo.radius;
    const float d = geo.trackDiameter;

    geo.track.clear();
    if (style.splitTrack)
    {
        // A gap of 0.1 pi centred on twelve o'clock.
        geo.track.addPieSegment (geo.trackLeft, geo.trackTop, d, d, 1.3f * pi, 1.95f * pi, geo.trackInnerProportion);
        geo.track.closeSubPath();
        geo.track.addPieSegment (geo.trackLeft, geo.trackTop, d, d, 2.05f * pi, 2.7f * pi, geo.trackInnerProportion);
        geo.track.closeSubPath();
    }
    else
    {
        // The whole track spans 1.5 pi round twelve o'clock, leaving a quarter-circle gap at the
        // bottom.
        geo.track.addPieSegment (geo.trackLeft, geo.trackTop, d, d, 1.25f * pi, 2.75f * pi, geo.trackInnerProportion);
        geo.track.closeSubPath();
    }

    // On the component's top edge, pointing down at the gap.
    geo.centreMarker.clear();
    if (style.splitTrack)
        geo.centreMarker.addTriangle ((float) (int) (0.44f * (float) W), 0.0f,
                                      (float) (int) (0.56f * (float) W), 0.0f,
                                      geo.centreX, (float) (int) (0.095f * (float) H));

    const juce::Rectangle<float> centrePoint (geo.centre(), geo.centre());
    // Sized from the track path's bounds: a 74-wide track gives an outer side of 62.16 and an
    // inner of about 59.67.
    const float outerSide = juce::jmax (0.0f, 0.84f * geo.track.getBounds().getWidth());
    const float innerSide = juce::jmax (0.0f, 0.96f * outerSide);
    geo.outerBody = centrePoint.withSizeKeepingCentre (outerSide, outerSide);
    geo.innerBody = centrePoint.withSizeKeepingCentre (innerSide, innerSide);
    geo.body.clear();
    // paintBodyKnob takes this ellipse's bounds as the face that the shadow, gradient, disc and
    // cap are measured from.
    geo.body.addEllipse (geo.innerBody);

    // Pointing up from the origin; turned and moved to the centre at paint time.
    geo.pointer.clear();
    // 0.12 d wide, from 0.8 to 0.6 of the radius above the origin.
    geo.pointer.addRectangle (-0.06f * d, -0.8f * geo.radius, 0.12f * d, 0.2f * geo.radius);

    // Legs are truncated to whole pixels; the stroke is never thinner than 1 pixel.
    geo.hoverBrackets = cornerBrackets (W, H, (int) (style.bracketFraction * (float) W));
    geo.hoverThickness = juce::jmax (1.0f, style.bracketThicknessFraction * (float) width);

    // Clamping nameTop to H keeps nameHeight at 0 or more, and the skip takes a row only when
    // there is one.
    const int nameTop = juce::jmin ((int) (style.nameTopFraction * (float) H), H);
    int nameHeight = H - nameTop;
    if (style.nameSkipsBottomRow)
        nameHeight -= juce::jmin (1, nameHeight);
    geo.nameArea = { 0, nameTop, W, nameHeight };
}

juce::Font nameFont (const BodyGeometry& geo, const BodyStyle& style)
{
    // Truncated to whole pixels: a factor of 0.8 on a 15-row area gives 12.
    const auto height = (int) (style.nameFontFactor * (float) geo.nameArea.getHeight());
    return juce::Font ("Robot Medium", (float) height, juce::Font::bold);
}

void fillPointer (juce::Graphics& g, const juce::Path& pointer, float sliderPos, float rotaryStartAngle,
                  float rotaryEndAngle, juce::Point<float> centre)
{
    // Linear between the two angles: sliderPos 0.5 from 1.25 pi to 2.75 pi gives 2 pi, straight
    // up.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    juce::Path turned (pointer);
    // Rotation about the origin comes before the move to the centre, which is why pointer paths
    // are built round the origin.
    turned.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    g.fillPath (turned);
}

void paintBodyKnob (juce::Graphics& g, const BodyGeometry& geo, const BodyStyle& style, float sliderPos,
                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // isEnabled counts the parents too.
    if (slider.isEnabled() && slider.isMouseOverOrDragging())
    {
        // Brackets show only on an enabled knob that is hovered or being dragged.
        g.setColour (style.bracketColour);
        g.strokePath (geo.hoverBrackets, juce::PathStrokeType (geo.hoverThickness, juce::PathStrokeType::mitered,
                                                               juce::PathStrokeType::butt));
    }

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (geo.track);
    // The marker takes the track's outline colour.
    if (style.splitTrack)
        g.fillPath (geo.centreMarker);

    // Painted back to front: rim, inner ring, shadow, face, gradient, disc, cap, pointer, name,
    // each covering part of the layer below.
    g.setColour (juce::Colour (0xff070707));
    g.fillEllipse (geo.outerBody);
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillEllipse (geo.innerBody);

    const auto face = geo.body.getBounds();
    const float ew = face.getWidth();
    const float eh = face.getHeight();

    juce::Path shadowShape;
    shadowShape.addEllipse (face.reduced (0.03f * ew));
    // Radius 4, offset down and right by a tenth of the face's width and 0.15 of its height.
    juce::DropShadow (juce::Colour (0x7f000000), 4, { (int) (0.1f * ew), (int) (0.15f * eh) })
        .drawForPath (g, shadowShape);

    g.setColour (juce::Colour (0xff171717));
    g.fillEllipse (face);

    // The gradient's points are taken from the component's origin, not from the face's corner.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xb34d4d4d), 0.5f * ew, 0.5f * eh,
                                             juce::Colour (0xb3212121), 0.5f * ew, eh, true));
    g.fillPath (geo.body);

    const auto disc = face.reduced (0.07f * ew);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillEllipse (disc);

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The cap is inset by capInset of the disc's width on every side.
    g.fillEllipse (disc.reduced (style.capInset * disc.getWidth()));

    // Shown on disabled knobs too.
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    fillPointer (g, geo.pointer, sliderPos, rotaryStartAngle, rotaryEndAngle, geo.centre());

    g.setFont (nameFont (geo, style));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    // One line, squeezed to no less than half its width before it is cut.
    g.drawFittedText (slider.getName(), geo.nameArea, juce::Justification::centred, 1, 0.5f);
}
} // namespace KuKnobDrawing
