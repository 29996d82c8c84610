/*
 * Draws the whole "+" | "-" switch in the background pass, and drawButtonText is left empty. The
 * width is split into two parts, and the toggle state decides which part gets the outline and
 * which sign gets the selected text colour. The colour and mouse arguments JUCE passes in are
 * ignored.
 */
#include "KuTRESK_CLAF_PlusMinusButton.h"

#include "KuButtonDrawing.h"

KuTRESK_CLAF_PlusMinusButton::~KuTRESK_CLAF_PlusMinusButton() = default;

void KuTRESK_CLAF_PlusMinusButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                         const juce::Colour&, bool, bool)
{
    using namespace KuButtonDrawing;

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // The right part takes any odd pixel. For a width of 41, leftWidth is 20 and rightWidth is 21.
    const auto leftWidth = (int) (0.5f * (float) w);
    const auto rightWidth = w - leftWidth;
    const bool minusSelected = button.getToggleState();

    g.fillAll (juce::Colour (0xff020202));

    g.setColour (fillColour (button, true));
    // The outline is inset by one pixel inside the selected part. jmax keeps its size from going
    // negative on a button less than 2 pixels across.
    g.drawRect (juce::Rectangle<int> ((minusSelected ? leftWidth : 0) + 1, 1,
                                      juce::jmax (0, rightWidth - 2), juce::jmax (0, h - 2)), 1);

    // Both signs are fitted into the wider right part's width.
    drawCaption (g, "+", boldFont ("Robot Medium", (float) (int) (0.9f * (float) h)),
                 textColour (button, ! minusSelected), { 0, 0, rightWidth, h });
    // The sizes are truncated to whole points. At a height of 20, both signs get 18 (0.9 × 20 = 18
    // and 0.94 × 20 = 18.8).
    drawCaption (g, "-", boldFont ("Robot Medium", (float) (int) (0.94f * (float) h)),
                 textColour (button, minusSelected), { leftWidth, 0, rightWidth, h });
}

void KuTRESK_CLAF_PlusMinusButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
