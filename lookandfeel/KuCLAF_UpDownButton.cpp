/*
 * Paints the slot's Up and Down buttons in the background pass only: a triangle in the on fill
 * while pressed, and an outline while hovered. The text pass draws nothing.
 */
#include "KuCLAF_UpDownButton.h"

#include "KuButtonDrawing.h"

KuCLAF_UpDownButton::~KuCLAF_UpDownButton() = default;

void KuCLAF_UpDownButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isMouseOverButton, bool isButtonDown)
{
    // Vertices are fractions of the size: at 50 x 40 the Up tip sits at (25, 8) and its base runs
    // from (10, 32) to (40, 32).
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto fill = KuButtonDrawing::fillColour (button, isButtonDown);

    // The component name, not the text, says which way the slot moves.
    if (button.getName() == "Up")
        KuButtonDrawing::fillTriangle (g, { 0.5f * w, 0.2f * h }, { 0.2f * w, 0.8f * h },
                                       { 0.8f * w, 0.8f * h }, fill);
    else if (button.getName() == "Down")
        KuButtonDrawing::fillTriangle (g, { 0.5f * w, 0.8f * h }, { 0.2f * w, 0.2f * h },
                                       { 0.8f * w, 0.2f * h }, fill);

    // A button with any other name gets no triangle but still gets this hover outline.
    if (isMouseOverButton)
        KuButtonDrawing::drawOutline (g, button, juce::Colour (0xff121212));
}

void KuCLAF_UpDownButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
