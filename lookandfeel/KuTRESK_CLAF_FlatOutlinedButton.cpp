/*
 * Paints the strip toggles with no body. drawButtonBackground draws a light-grey outline only
 * while hovered. drawButtonText picks the caption colour from the toggle state, leaving the
 * strip's colour ids unused.
 */
#include "KuTRESK_CLAF_FlatOutlinedButton.h"

#include "KuButtonDrawing.h"

KuTRESK_CLAF_FlatOutlinedButton::~KuTRESK_CLAF_FlatOutlinedButton() = default;

void KuTRESK_CLAF_FlatOutlinedButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour&, bool isMouseOverButton, bool)
{
    if (isMouseOverButton)
        KuButtonDrawing::drawOutline (g, button, juce::Colour (0xffaaaaaa));
}

void KuTRESK_CLAF_FlatOutlinedButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace KuButtonDrawing;

    // Fixed colours: the strip's own text colours are meant for other looks.
    const auto text = button.getButtonText() == "On/Off Button" ? onOffText (button) : button.getButtonText();
    // A button captioned "On/Off Button" shows the text from onOffText rather than that literal
    // caption.
    drawCaption (g, text, boldFont ("Robot Medium", heightOf (button, 0.83f)),
                 juce::Colour (button.getToggleState() ? 0xffdddddd : 0xff5f5f5f), insetArea (button));
}
