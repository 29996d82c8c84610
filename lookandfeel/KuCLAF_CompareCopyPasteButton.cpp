/*
 * Paints the snapshot copy button by handing both passes to the shared drawing rules: the
 * background to the pressable body and the text to the header caption.
 */
#include "KuCLAF_CompareCopyPasteButton.h"

#include "KuButtonDrawing.h"

KuCLAF_CompareCopyPasteButton::~KuCLAF_CompareCopyPasteButton() = default;

void KuCLAF_CompareCopyPasteButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                          const juce::Colour&, bool isMouseOverButton,
                                                          bool isButtonDown)
{
    KuButtonDrawing::fillPressableBody (g, button, isMouseOverButton, isButtonDown);
}

void KuCLAF_CompareCopyPasteButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The caption turns to the on text colour only while a mouse button is held on it, whatever
    // isButtonDown says.
    KuButtonDrawing::drawHeaderCaption (g, button, button.getButtonText());
}
