#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An effect-slot knob whose value text (text box and drag bubble) speaks the unit of the control
// it drives in the effect type the slot panel shows. The panel keeps the three fields current on
// the message thread; a text already shown is not refreshed when they change.
class KuTRESK_FxKnobValuePopupDisp : public juce::Slider
{
public:
    KuTRESK_FxKnobValuePopupDisp (const juce::String& knobName, int knobIndexToUse);
    ~KuTRESK_FxKnobValuePopupDisp() override;

    juce::String getTextFromValue (double value) override;

    int fxType = 0;         // effect type 0..28 whose texts the knob shows
    int knobIndex = 0;      // 0..4 for knobs 1..5
    bool tempoSync = false; // knob 1 of the delay types shows note values when set

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_FxKnobValuePopupDisp)
};
