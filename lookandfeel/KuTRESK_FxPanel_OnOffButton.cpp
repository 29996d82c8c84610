/*
 * Draws the effect slot's on/off button: a toggle body on a fixed dark colour, and a caption from
 * onOffText in Robot Medium at the 0.93 scale.
 */
#include "KuTRESK_FxPanel_OnOffButton.h"

#include "KuButtonDrawing.h"

KuTRESK_FxPanel_OnOffButton::~KuTRESK_FxPanel_OnOffButton() = default;

void KuTRESK_FxPanel_OnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                        const juce::Colour&, bool, bool)
{
    KuButtonDrawing::fillToggleBody (g, button, juce::Colour (0xff121212));
}

void KuTRESK_FxPanel_OnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    KuButtonDrawing::drawToggleCaption (g, button, KuButtonDrawing::onOffText (button), "Robot Medium", 0.93f);
}
