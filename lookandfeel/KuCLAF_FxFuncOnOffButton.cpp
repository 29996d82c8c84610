/*
 * Paints the effect slot's function button: a toggle body with a near-black outline, then a
 * caption chosen from the button's text.
 */
#include "KuCLAF_FxFuncOnOffButton.h"

#include "KuButtonDrawing.h"

KuCLAF_FxFuncOnOffButton::~KuCLAF_FxFuncOnOffButton() = default;

void KuCLAF_FxFuncOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                     const juce::Colour&, bool, bool)
{
    KuButtonDrawing::fillToggleBody (g, button, juce::Colour (0xff080808));
}

void KuCLAF_FxFuncOnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The effect tables set the text to name the effect's function, not to be shown.
    const auto function = button.getButtonText();
    juce::String caption;
    // Only "pingpong" and "mtap" get a caption; any other text leaves just the body.
    if (function == "pingpong")
        caption = KuButtonDrawing::onOffText (button);
    else if (function == "mtap")
        caption = "Sprd";
    else
        return;

    // The caption is 0.85 of the height in "Robot Medium", in on text while the toggle is on.
    KuButtonDrawing::drawToggleCaption (g, button, caption, "Robot Medium", 0.85f);
}
