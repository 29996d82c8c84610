#pragma once

#include "KuCLAF_Base.h"

// The undo and redo buttons: a header-button body with a curved arrow icon, pointing left for
// the component ID "undo" and right otherwise.
class KuCLAF_UndoRedoButton : public KuCLAF_Base
{
public:
    KuCLAF_UndoRedoButton() = default;
    ~KuCLAF_UndoRedoButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_UndoRedoButton)
};
