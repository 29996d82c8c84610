/*
 * Paints the A/B compare button as two side-by-side halves, each with its own fill and centred
 * letter, and leaves the text pass empty so the button's own text never shows. The toggle state
 * picks which half takes the on colours.
 */
#include "KuCLAF_AB_CompareButton.h"

#include "KuButtonDrawing.h"

KuCLAF_AB_CompareButton::~KuCLAF_AB_CompareButton() = default;

void KuCLAF_AB_CompareButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour&, bool isMouseOverButton, bool)
{
    using namespace KuButtonDrawing;

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // Rounds half the width up: w = 41 gives 41 - (int) 20.5 = 21, and the B half starts at x 21.
    const auto halfWidth = w - (int) (0.5f * (float) w);
    const auto letterFont = boldFont ("Robot Bold", heightOf (button, 0.86f));
    // Toggle off means snapshot A is active, so only A's half is drawn in the on colours.
    const bool snapshotB = button.getToggleState();

    // Only the fills follow the hover, the letters keep their colours.
    const auto drawHalf = [&] (juce::Rectangle<int> half, const char* letter, bool active)
    {
        g.setColour (bodyFill (button, active, isMouseOverButton));
        g.fillRect (half);
        drawCaption (g, letter, letterFont, textColour (button, active), half);
    };

    drawHalf ({ 0, 0, halfWidth, h }, "A", ! snapshotB);
    drawHalf ({ halfWidth, 0, halfWidth, h }, "B", snapshotB);
}

void KuCLAF_AB_CompareButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
