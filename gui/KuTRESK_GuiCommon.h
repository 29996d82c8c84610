#pragma once

#include "KuCLAF_AB_CompareButton.h"
#include "KuCLAF_ArrowButton.h"
#include "KuCLAF_CompareCopyPasteButton.h"
#include "KuCLAF_CrossFreqKnob.h"
#include "KuCLAF_CrossFreqLabel.h"
#include "KuCLAF_FxFuncOnOffButton.h"
#include "KuCLAF_PresetNameLabel.h"
#include "KuCLAF_UndoRedoButton.h"
#include "KuCLAF_UpDownButton.h"
#include "KuTRESK_CLAF_BipolarKnob.h"
#include "KuTRESK_CLAF_FlatOutlinedButton.h"
#include "KuTRESK_CLAF_FxPanel_Button.h"
#include "KuTRESK_CLAF_FxPanel_UnipolarKnob.h"
#include "KuTRESK_CLAF_PlusMinusButton.h"
#include "KuTRESK_FxPanel_OnOffButton.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Base of every editor panel: its own set of look-and-feels (the knob classes cache geometry per
// instance, so no two panels share one), a fixed palette, the owning arrays for the controls a
// panel creates and the attachments that bind them, and empty listener callbacks.
//
// Destruction order matters: members go in reverse declaration order, so attachments are deleted
// before the controls they bind, and controls before the look-and-feels they draw with.
class KuTRESK_GuiCommon : public juce::Component,
                          public juce::AsyncUpdater,
                          public juce::Timer,
                          public juce::Slider::Listener,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener,
                          public juce::MidiKeyboardStateListener
{
public:
    KuTRESK_GuiCommon();
    ~KuTRESK_GuiCommon() override;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void buttonClicked (juce::Button*) override {}
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void sliderValueChanged (juce::Slider*) override {}

    // Velocity drag is available on the swap key only; a plain drag stays linear.
    virtual void setupSliderVelocity (juce::Slider* slider);

    // The rotary range every panel knob but the crossover's uses: 1.3 pi to 2.7 pi, in float.
    static constexpr float knobRotaryStart = 1.3f * juce::MathConstants<float>::pi;
    static constexpr float knobRotaryEnd = 2.7f * juce::MathConstants<float>::pi;

    // The shared knob set-up: look-and-feel, value bubble (shown while dragging, drawn inside this
    // panel, when asked for), rotary range stopping at both ends, drag style, no text box, double
    // click to 0.5 and the velocity set-up. Colours, name, suffix, visibility and the attachment
    // stay with the panel.
    void setupRotaryKnob (juce::Slider& knob, juce::LookAndFeel& knobLaf, float rotaryStart,
                          float rotaryEnd, bool showValueBubble);

    // The look-and-feel set, one object each, owned by this panel only.
    KuTRESK_CLAF_BipolarKnob bipolarKnobLaf;
    KuTRESK_CLAF_FxPanel_UnipolarKnob fxPanelUnipolarKnobLaf;
    KuCLAF_CrossFreqKnob crossFreqKnobLaf;
    KuCLAF_CrossFreqLabel crossFreqLabelLaf;
    KuTRESK_FxPanel_OnOffButton fxPanelOnOffButtonLaf;
    KuCLAF_UpDownButton upDownButtonLaf;
    KuTRESK_CLAF_FxPanel_Button fxPanelButtonLaf;
    KuTRESK_CLAF_PlusMinusButton plusMinusButtonLaf;
    KuCLAF_FxFuncOnOffButton fxFuncOnOffButtonLaf;
    KuTRESK_CLAF_FlatOutlinedButton flatOutlinedButtonLaf;
    KuCLAF_ArrowButton arrowButtonLaf;
    KuCLAF_PresetNameLabel presetNameLabelLaf;
    KuCLAF_UndoRedoButton undoRedoButtonLaf;
    KuCLAF_AB_CompareButton abCompareButtonLaf;
    KuCLAF_CompareCopyPasteButton compareCopyPasteButtonLaf;

    const std::array<juce::Colour, 10> palette;

    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<juce::ComboBox> comboBoxes;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboBoxAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_GuiCommon)
};
