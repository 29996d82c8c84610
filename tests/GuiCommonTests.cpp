#include "KuTRESK_GuiCommon.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A panel that builds one control of each kind bound to a real parameter, as the panels do.
struct BoundPanel : KuTRESK_GuiCommon
{
    explicit BoundPanel (juce::AudioProcessorValueTreeState& state)
    {
        auto* knob = sliders.add (new juce::Slider());
        setupRotaryKnob (*knob, bipolarKnobLaf, knobRotaryStart, knobRotaryEnd, true);
        addAndMakeVisible (knob);
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, "lowband_input", *knob));

        auto* button = buttons.add (new juce::TextButton());
        button->setClickingTogglesState (true);
        button->setLookAndFeel (&flatOutlinedButtonLaf);
        addAndMakeVisible (button);
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, "lowband_mute", *button));

        auto* menu = comboBoxes.add (new juce::ComboBox());
        for (int i = 1; i <= 29; ++i)
            menu->addItem (juce::String (i), i);
        addAndMakeVisible (menu);
        comboBoxAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, "lowband_fxslot1", *menu));
    }
};
} // namespace

TEST (GuiCommon, StandardKnobSetUp)
{
    KuTRESK_GuiCommon panel;
    juce::Slider knob;
    panel.setupRotaryKnob (knob, panel.bipolarKnobLaf, KuTRESK_GuiCommon::knobRotaryStart,
                           KuTRESK_GuiCommon::knobRotaryEnd, true);

    const auto rotary = knob.getRotaryParameters();
    EXPECT_EQ (rotary.startAngleRadians, 4.0840702f);
    EXPECT_EQ (rotary.endAngleRadians, 8.4823008f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getTextBoxWidth(), 80);
    EXPECT_EQ (knob.getTextBoxHeight(), 20);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.5);
    EXPECT_EQ (&knob.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.bipolarKnobLaf));

    // Velocity drag is on offer through the swap key, but a plain drag stays linear.
    EXPECT_EQ (knob.getVelocitySensitivity(), 1.12);
    EXPECT_EQ (knob.getVelocityThreshold(), 1);
    EXPECT_EQ (knob.getVelocityOffset(), 0.01);
    EXPECT_TRUE (knob.getVelocityModeIsSwappable());
    EXPECT_FALSE (knob.getVelocityBasedMode());

    knob.setLookAndFeel (nullptr);
}

TEST (GuiCommon, EveryPanelHasItsOwnLookAndFeelSet)
{
    KuTRESK_GuiCommon a, b;
    EXPECT_NE (&a.bipolarKnobLaf, &b.bipolarKnobLaf);
    EXPECT_NE (&a.fxPanelUnipolarKnobLaf, &b.fxPanelUnipolarKnobLaf);
    EXPECT_NE (&a.crossFreqKnobLaf, &b.crossFreqKnobLaf);
}

// Attachments go before their controls and controls before their look-and-feels: a panel
// destroyed while the processor lives leaves nothing listening, so later parameter changes
// (from the host, undo or automation) reach no deleted control. The sanitizer build checks it.
TEST (GuiCommon, DestroyedPanelLeavesNoListenerBehind)
{
    TestProcessor p;
    {
        BoundPanel panel (*p->valueTreeState);
        panel.setSize (200, 100);
        p.set ("lowband_input", 0.25f);
        pumpMessages (20);
        EXPECT_NEAR (panel.sliders[0]->getValue(), 0.25, 1e-6);
    }

    p.set ("lowband_input", 0.75f);
    p.set ("lowband_mute", 1.0f);
    p.set ("lowband_fxslot1", 0.5f);
    pumpMessages (20);
    EXPECT_FLOAT_EQ (p.value ("lowband_input"), 0.75f);
}
