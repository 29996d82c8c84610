/*
 * Paints the stepping arrows entirely in the background pass: a body filled in the on colour while
 * pressed, a near-black outline, then the "<" or ">" triangle. The text pass draws nothing.
 */
#include "KuCLAF_ArrowButton.h"

#include "KuButtonDrawing.h"

KuCLAF_ArrowButton::~KuCLAF_ArrowButton() = default;

void KuCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool isButtonDown)
{
    g.setColour (KuButtonDrawing::fillColour (button, isButtonDown));
    g.fillRect (button.getLocalBounds());
    KuButtonDrawing::drawOutline (g, button, juce::Colour (0xff121212));
    // The triangle spans a quarter to three quarters of the width, and false keeps its coordinates
    // fractional.
    KuButtonDrawing::fillArrow (g, button, 0.25f, 0.75f, false, isButtonDown);
}

void KuCLAF_ArrowButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
