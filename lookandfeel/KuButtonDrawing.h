#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing rules shared by the button look-and-feels. Colours come from the button's text-button
// colour ids (the button's own colour, else its look-and-feel's table); sizes from the button's
// own width and height.
namespace KuButtonDrawing
{
// One sixth of the way to white (JUCE's brighter (0.2f)), alpha unchanged. The hover fill of the
// header buttons.
juce::Colour lightened (juce::Colour colour);

// On or off fill (buttonOnColourId / buttonColourId).
juce::Colour fillColour (const juce::Button& button, bool on);

// On or off text (textColourOnId / textColourOffId).
juce::Colour textColour (const juce::Button& button, bool on);

// The on or off fill, lightened while hovered.
juce::Colour bodyFill (const juce::Button& button, bool on, bool hovered);

// Fills the whole clip region in on fill while pressed, else off fill, lightened while hovered.
void fillPressableBody (juce::Graphics& g, const juce::Button& button, bool hovered, bool pressed);

// Fills the whole clip region in on fill when the toggle is on, else off fill, then outlines it.
void fillToggleBody (juce::Graphics& g, const juce::Button& button, juce::Colour outline);

// A 1-pixel rectangle round (0, 0, w, h).
void drawOutline (juce::Graphics& g, const juce::Button& button, juce::Colour colour);

// (2, 1, w - 4, h - 2), neither size below 0: where captions are fitted.
juce::Rectangle<int> insetArea (const juce::Button& button);

// The font of a key with the bold flag; the key alone picks the face.
juce::Font boldFont (const char* key, float height);

// The fraction of the button's height, not rounded.
float heightOf (const juce::Button& button, float fraction);

// The text centred in the area on one line, squeezed to no less than 0.3 of its width.
void drawCaption (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                  juce::Colour colour, juce::Rectangle<int> area);

// The header caption: "Robot Bold" at 0.86 h in the inset area, in on text only while a mouse
// button is held on the button (not when merely drawn pressed).
void drawHeaderCaption (juce::Graphics& g, const juce::Button& button, const juce::String& text);

// A caption in the inset area in on text when the toggle is on, else off text.
void drawToggleCaption (juce::Graphics& g, const juce::Button& button, const juce::String& text,
                        const char* fontKey, float heightFraction);

// "ON" or "OFF" by the toggle state.
juce::String onOffText (const juce::Button& button);

// True for "<" and ">", the texts drawn as arrow triangles.
bool isArrowText (const juce::String& text);

// For the text "<" or ">" a triangle pointing left or right between the fractions leftX and
// rightX of the width: its tip at half height, its base from a quarter to three quarters of the
// height. Filled in on text while pressed, else off text; with wholePixels every coordinate is
// truncated to a whole pixel. Any other text draws nothing.
void fillArrow (juce::Graphics& g, const juce::Button& button, float leftX, float rightX,
                bool wholePixels, bool pressed);

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b,
                   juce::Point<float> c, juce::Colour colour);
} // namespace KuButtonDrawing
