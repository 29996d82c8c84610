/*
 * Lets a slot knob's value text follow the effect it drives: getTextFromValue passes fxType,
 * knobIndex, tempoSync and the slider's suffix to KuFxKnobValueTexts each time it is called.
 */
#include "KuTRESK_FxKnobValuePopupDisp.h"

#include "KuFxKnobValueTexts.h"

KuTRESK_FxKnobValuePopupDisp::KuTRESK_FxKnobValuePopupDisp (const juce::String& knobName,
                                                            int knobIndexToUse)
    : juce::Slider (knobName), knobIndex (knobIndexToUse)
{
}

KuTRESK_FxKnobValuePopupDisp::~KuTRESK_FxKnobValuePopupDisp() = default;

juce::String KuTRESK_FxKnobValuePopupDisp::getTextFromValue (double value)
{
    return KuFxKnobValueTexts::getTextFromValue (fxType, knobIndex, tempoSync, value,
                                                 getTextValueSuffix());
}
