#include "KuTRESK_GuiCommon.h"

KuTRESK_GuiCommon::KuTRESK_GuiCommon()
    : palette { juce::Colour (0xffffffff), juce::Colour (0xff121212), juce::Colour (0xff121212),
                juce::Colour (0xff878787), juce::Colour (0xff202020), juce::Colour (0xff3f3f3f),
                juce::Colour (0xff1d1d1d), juce::Colour (0xffeeeeee), juce::Colour (0xff121212),
                juce::Colour (0xff959595) }
{
}

KuTRESK_GuiCommon::~KuTRESK_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

void KuTRESK_GuiCommon::setupSliderVelocity (juce::Slider* slider)
{
    if (slider != nullptr)
        slider->setVelocityModeParameters (1.12, 1, 0.01, true);
}

void KuTRESK_GuiCommon::setupRotaryKnob (juce::Slider& knob, juce::LookAndFeel& knobLaf,
                                         float rotaryStart, float rotaryEnd, bool showValueBubble)
{
    knob.setLookAndFeel (&knobLaf);
    if (showValueBubble)
        knob.setPopupDisplayEnabled (true, false, this, 2000);
    // A knob stops at its ends: past them the wheel and a drag would wrap round to the other
    // end, a loud jump from a small gesture.
    knob.setRotaryParameters (rotaryStart, rotaryEnd, true);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    knob.setDoubleClickReturnValue (true, 0.5);
    setupSliderVelocity (&knob);
}
