/*
 * Holds the drawing helpers shared by the button look-and-feels. Colours come from the button's
 * TextButton colour IDs, chosen by an on flag that callers derive from the toggle state, the press
 * or the mouse-down state. Bodies are filled with an optional hover brightening and a one-pixel
 * outline. Captions are bold, centred, single-line and fitted to an area inset from the edges.
 * Texts "<" and ">" can be drawn as triangles.
 */
#include "KuButtonDrawing.h"

namespace KuButtonDrawing
{
juce::Colour lightened (juce::Colour colour)
{
    return colour.brighter (0.2f);
}

juce::Colour fillColour (const juce::Button& button, bool on)
{
    return button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
}

juce::Colour textColour (const juce::Button& button, bool on)
{
    return button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

juce::Colour bodyFill (const juce::Button& button, bool on, bool hovered)
{
    const auto fill = fillColour (button, on);
    return hovered ? lightened (fill) : fill;
}

// The on colour here follows the press, not the toggle state.
void fillPressableBody (juce::Graphics& g, const juce::Button& button, bool hovered, bool pressed)
{
    g.fillAll (bodyFill (button, pressed, hovered));
}

void fillToggleBody (juce::Graphics& g, const juce::Button& button, juce::Colour outline)
{
    g.fillAll (fillColour (button, button.getToggleState()));
    drawOutline (g, button, outline);
}

void drawOutline (juce::Graphics& g, const juce::Button& button, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRect (0, 0, button.getWidth(), button.getHeight(), 1);
}

juce::Rectangle<int> insetArea (const juce::Button& button)
{
    // A 50 x 20 button gives (2, 1, 46, 18); the jmax keeps tiny buttons from getting a negative
    // size.
    return { 2, 1, juce::jmax (0, button.getWidth() - 4), juce::jmax (0, button.getHeight() - 2) };
}

juce::Font boldFont (const char* key, float height)
{
    return juce::Font (key, height, juce::Font::bold);
}

float heightOf (const juce::Button& button, float fraction)
{
    return fraction * (float) button.getHeight();
}

void drawCaption (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                  juce::Colour colour, juce::Rectangle<int> area)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

void drawHeaderCaption (juce::Graphics& g, const juce::Button& button, const juce::String& text)
{
    // The font is 0.86 of the button height, for example 29.24 for a 34-pixel button, and the text
    // colour switches while the mouse is down.
    drawCaption (g, text, boldFont ("Robot Bold", heightOf (button, 0.86f)),
                 textColour (button, button.isMouseButtonDown()), insetArea (button));
}

void drawToggleCaption (juce::Graphics& g, const juce::Button& button, const juce::String& text,
                        const char* fontKey, float heightFraction)
{
    drawCaption (g, text, boldFont (fontKey, heightOf (button, heightFraction)),
                 textColour (button, button.getToggleState()), insetArea (button));
}

juce::String onOffText (const juce::Button& button)
{
    return button.getToggleState() ? "ON" : "OFF";
}

bool isArrowText (const juce::String& text)
{
    return text == "<" || text == ">";
}

// leftX and rightX are fractions of the width. For a 20 x 20 "<" with 0.3 and 0.7, the tip is at
// (6, 10) and the base runs along x 14 from y 5 to 15; ">" swaps the two x values. With
// wholePixels set, every coordinate is truncated, and any text other than an arrow draws nothing.
void fillArrow (juce::Graphics& g, const juce::Button& button, float leftX, float rightX,
                bool wholePixels, bool pressed)
{
    const auto text = button.getButtonText();
    if (! isArrowText (text))
        return;

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto coordinate = [wholePixels] (float value) { return wholePixels ? (float) (int) value : value; };

    const bool pointsLeft = text == "<";
    const auto tipX = coordinate ((pointsLeft ? leftX : rightX) * w);
    const auto baseX = coordinate ((pointsLeft ? rightX : leftX) * w);
    fillTriangle (g, { tipX, coordinate (0.5f * h) }, { baseX, coordinate (0.25f * h) },
                  { baseX, coordinate (0.75f * h) }, textColour (button, pressed));
}

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b,
                   juce::Point<float> c, juce::Colour colour)
{
    juce::Path triangle;
    triangle.addTriangle (a, b, c);
    g.setColour (colour);
    g.fillPath (triangle);
}
} // namespace KuButtonDrawing
