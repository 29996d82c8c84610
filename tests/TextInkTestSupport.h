#pragma once

// Where text was drawn, for look-and-feels that draw light text on a darker ground: the ink found
// in an image, and the ink a font gives a text, so tests compare the two without hard-coding
// glyph widths. Both need the embedded fonts, which a fixture installs.

#include "GuiTestSupport.h"
#include "KuCLAF_Base.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace TextInk
{
// Tests that draw or measure text: the embedded fonts resolve every font name for the test.
class EmbeddedFontsTest : public ::testing::Test
{
protected:
    KuCLAF_Base fonts;
    GuiTest::ScopedDefaultLookAndFeel asDefault { fonts };
};

// Bounding box of the pixels in the region whose mean of red, green and blue exceeds the
// background's by more than margin; empty when there are none.
inline juce::Rectangle<int> lightInkBounds (const juce::Image& image, juce::Rectangle<int> region,
                                            juce::Colour background, int margin = 40)
{
    const auto level = [] (juce::Colour c) { return ((int) c.getRed() + (int) c.getGreen() + (int) c.getBlue()) / 3; };
    const int threshold = level (background) + margin;
    const auto area = region.getIntersection (image.getBounds());

    juce::Rectangle<int> ink;
    bool found = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (level (image.getPixelAt (x, y)) > threshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                ink = found ? ink.getUnion (pixel) : pixel;
                found = true;
            }
    return ink;
}

// One line of text set at pen position 0 on baseline 0: its outline's bounds and its advance.
struct LineInk
{
    juce::Rectangle<float> outline;
    float advance;
};

inline LineInk lineInk (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return { outline.getBounds(), font.getStringWidthFloat (text) };
}
} // namespace TextInk
