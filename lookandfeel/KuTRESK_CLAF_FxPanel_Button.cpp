/*
 * Paints the effect slot's first button with the KuButtonDrawing helpers, whatever the hover or
 * press state: the toggle body in a fixed near-black colour, then the caption in "Robot Medium" at
 * factor 0.85.
 */
#include "KuTRESK_CLAF_FxPanel_Button.h"

#include "KuButtonDrawing.h"

KuTRESK_CLAF_FxPanel_Button::~KuTRESK_CLAF_FxPanel_Button() = default;

void KuTRESK_CLAF_FxPanel_Button::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                        const juce::Colour&, bool, bool)
{
    KuButtonDrawing::fillToggleBody (g, button, juce::Colour (0xff080808));
}

void KuTRESK_CLAF_FxPanel_Button::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    KuButtonDrawing::drawToggleCaption (g, button, button.getButtonText(), "Robot Medium", 0.85f);
}
