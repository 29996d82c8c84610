/*
 * Draws the main panel's header buttons. The pressable body and the arrow are drawn in the
 * background pass. The caption pass then draws text only when the button's text is not an arrow
 * text, so an arrow button never also shows "<" or ">" as text.
 */
#include "KuTRESK_CLAF_MenuButton.h"

#include "KuButtonDrawing.h"

KuTRESK_CLAF_MenuButton::~KuTRESK_CLAF_MenuButton() = default;

void KuTRESK_CLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour&, bool isMouseOverButton,
                                                    bool isButtonDown)
{
    KuButtonDrawing::fillPressableBody (g, button, isMouseOverButton, isButtonDown);
    KuButtonDrawing::fillArrow (g, button, 0.3f, 0.7f, true, isButtonDown);
}

void KuTRESK_CLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Arrow texts were already drawn as triangles, so they are skipped here.
    if (! KuButtonDrawing::isArrowText (button.getButtonText()))
        KuButtonDrawing::drawHeaderCaption (g, button, button.getButtonText());
}
