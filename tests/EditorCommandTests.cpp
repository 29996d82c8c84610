#include "EditorTestSupport.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_EffectTypeTables.h"
#include "KuTRESK_EngineMain.h"
#include "KuTRESK_GuiMain.h"

#include <gtest/gtest.h>

namespace
{
using EditorCommands = EditorTest;

// A mouse press on a component of the editor, as its mouse listeners receive it.
juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods)
{
    const auto at = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false);
}

// The modifier keys JUCE reports as held while the press is handled.
struct ScopedCurrentModifiers
{
    explicit ScopedCurrentModifiers (juce::ModifierKeys mods) : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = mods;
    }
    ~ScopedCurrentModifiers() { juce::ModifierKeys::currentModifiers = previous; }
    juce::ModifierKeys previous;
};

const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);

TEST_F (EditorCommands, RightClickOnASlotPanelOpensItsSlotMenu)
{
    auto& slotPanel = find ("lowband_slot1");
    {
        ScopedCurrentModifiers held (rightButton);
        editor->mouseDown (pressOn (slotPanel, rightButton));
    }
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (describeMenu (menus[0].menu),
               "1 lowband_slot1 (disabled)\n"
               "---\n"
               "0 FX Select [5 None, 6 Delay, 7 EnvDelay, 8 PingPong, 9 Reverb, 10 Chorus, 11 Flanger, "
               "12 Phaser, 13 Comb Filter, 14 Tremolo/Pan, 15 Random Pan, 16 RingMod, 17 Formant, "
               "18 Freq Shifter, 19 Pitch Shifter, 20 Clipper, 21 Lofi, 22 OverDrive, 23 Compressor, "
               "24 EnvShaper, 25 Gate, 26 HPLP, 27 Reverse Delay, 28 M-Tap Delay]\n"
               "---\n"
               "2 Copy\n"
               "3 Paste\n"
               "---\n"
               "4 Initialize");
    EXPECT_EQ (menus[0].options.getMinimumWidth(), 56);
    EXPECT_EQ (menus[0].options.getStandardItemHeight(), 16);
    EXPECT_EQ (menus[0].options.getMaximumNumColumns(), 10);

    // The choice reaches the slot the menu was opened on.
    menus[0].callback (27);
    EXPECT_NEAR (value ("lowband_fxslot1") * 28.0f, 22.0f, 1e-4f);
}

TEST_F (EditorCommands, OnlyAPopupPressOnTheSlotPanelItselfOpensTheMenu)
{
    auto& slotPanel = find ("midband_slot1");
    auto* knobInside = slotPanel.getChildComponent (0);
    ASSERT_NE (knobInside, nullptr);

    ScopedCurrentModifiers held (rightButton);
    editor->mouseDown (pressOn (slotPanel, leftButton));
    editor->mouseDown (pressOn (*knobInside, rightButton));
    editor->mouseDown (pressOn (*editor->getBandContainer (0), rightButton));
    editor->mouseDown (pressOn (*editor->getMainPanel(), rightButton));
    EXPECT_TRUE (menus.empty());

    // Buttons let go by the time the press is handled: the panel gets the press, no menu opens.
    {
        ScopedCurrentModifiers released ({});
        editor->mouseDown (pressOn (slotPanel, rightButton));
    }
    EXPECT_TRUE (menus.empty());

    // The framework's popup-click test decides (on Linux the right button alone).
    const auto popupClick = juce::ModifierKeys (juce::ModifierKeys::popupMenuClickModifier);
    ScopedCurrentModifiers popup (popupClick);
    editor->mouseDown (pressOn (find ("highband_slot1"), popupClick));
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_TRUE (describeMenu (menus[0].menu).startsWith ("1 highband_slot1 (disabled)"));
}

// Counts what the host hears of one parameter.
struct HostListener : juce::AudioProcessorListener
{
    int parameterIndex;
    int changes = 0, gesturesBegun = 0, gesturesEnded = 0;
    bool changeOutsideGesture = false;
    explicit HostListener (int index) : parameterIndex (index) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (index != parameterIndex)
            return;
        ++changes;
        changeOutsideGesture |= gesturesBegun == gesturesEnded;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        gesturesBegun += index == parameterIndex;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        gesturesEnded += index == parameterIndex;
    }
};

TEST_F (EditorCommands, SlotMenuEffectPickSetsTheTypeTellsTheHostAndTheSelectorFollows)
{
    HostListener host (8);
    processor->addListener (&host);
    auto* slotPanel = editor->getBandContainer (0)->effectPanel.get();

    editor->handleSlotMenuResult ("lowband_slot1", 27);
    EXPECT_NEAR (value ("lowband_fxslot1") * 28.0f, 22.0f, 1e-4f);
    EXPECT_EQ (slotPanel->comboBoxes[0]->getSelectedId(), 23);
    EXPECT_EQ (host.changes, 1);
    EXPECT_EQ (host.gesturesBegun, 1);
    EXPECT_EQ (host.gesturesEnded, 1);
    EXPECT_FALSE (host.changeOutsideGesture);

    // A pick loads the type's defaults.
    const auto& row = KuTRESK_EffectTypeTables::effectTypeRow (22);
    EXPECT_NEAR (value ("lowband_fx1knob1"), row.defaults[0], 1e-6f);
    EXPECT_NEAR (value ("lowband_fx1knob5"), row.defaults[4], 1e-6f);

    editor->handleSlotMenuResult ("lowband_slot1", 5);
    EXPECT_EQ (value ("lowband_fxslot1"), 0.0f);
    EXPECT_EQ (slotPanel->comboBoxes[0]->getSelectedId(), 1);
    processor->removeListener (&host);

    // Anything else on the menu changes nothing.
    const auto before = allValues();
    for (int result : { 0, 1, 29, -1 })
        editor->handleSlotMenuResult ("lowband_slot1", result);
    editor->handleSlotMenuResult ("nosuchband_slot1", 9);
    EXPECT_EQ (allValues(), before);
}

TEST_F (EditorCommands, CopyMidThenPasteOntoHighAndLow)
{
    const juce::StringArray suffixes { "_fxslot1", "_slotonoff1", "_fx1knob1", "_fx1knob2", "_fx1knob3", "_fx1knob4",
                                       "_fx1knob5", "_fx1button1", "_fx1button2", "_fx1button3", "_fx1button4" };
    const float mid[] = { 9.0f / 28.0f, 0.0f, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 1.0f, 0.0f, 1.0f, 1.0f };
    for (int k = 0; k < suffixes.size(); ++k)
        set ("midband" + suffixes[k], mid[k]);

    editor->handleSlotMenuResult ("highband_slot1", 3); // nothing copied yet
    EXPECT_EQ (value ("highband_fxslot1"), 0.0f);

    editor->handleSlotMenuResult ("midband_slot1", 2);
    editor->handleSlotMenuResult ("highband_slot1", 3);
    for (int k = 0; k < suffixes.size(); ++k)
        EXPECT_NEAR (value ("highband" + suffixes[k]), mid[k], 1e-6f) << suffixes[k];

    editor->handleSlotMenuResult ("lowband_slot1", 3);
    for (int k = 0; k < suffixes.size(); ++k)
        EXPECT_NEAR (value ("lowband" + suffixes[k]), mid[k], 1e-6f) << suffixes[k];
    EXPECT_EQ (processor->copySourceSlot, "midband_slot1");
    EXPECT_EQ (editor->getBandContainer (2)->effectPanel->comboBoxes[0]->getSelectedId(), 10);
}

TEST_F (EditorCommands, SlotInitializeLoadsTheCurrentEffectsDefaultsAndEmptiesTheCommand)
{
    editor->handleSlotMenuResult ("midband_slot1", 9); // Reverb
    set ("midband_fx1knob1", 0.987f);
    set ("midband_fx1knob3", 0.013f);

    editor->handleSlotMenuResult ("midband_slot1", 4);
    EXPECT_EQ (processor->slotCommand.toString(), "midband_slot1_1");
    ASSERT_TRUE (pumpUntil ([&] { return processor->slotCommand.toString().isEmpty(); }, 2000));

    const auto& row = KuTRESK_EffectTypeTables::effectTypeRow (4);
    EXPECT_NEAR (value ("midband_fx1knob1"), row.defaults[0], 1e-6f);
    EXPECT_NEAR (value ("midband_fx1knob3"), row.defaults[2], 1e-6f);

    // A command for no band is emptied all the same.
    processor->slotCommand = "sideband_slot1_1";
    ASSERT_TRUE (pumpUntil ([&] { return processor->slotCommand.toString().isEmpty(); }, 2000));
}

TEST_F (EditorCommands, SoloAndMuteFollowTheTable)
{
    struct Step
    {
        const char* button;
        bool mutes[3];
        bool solos[3];
    };
    const Step steps[] = {
        { "lowband_solo",  { false, true, true },   { true, false, false } },  // solo low mutes mid and high
        { "highband_solo", { true, true, false },   { false, false, true } },  // solo high clears low
        { "highband_solo", { false, false, false }, { false, false, false } }, // un-solo unmutes
        { "midband_solo",  { true, false, true },   { false, true, false } },
        { "midband_mute",  { false, true, false },  { false, false, false } }, // muting a soloed band un-solos it
    };

    const char* bands[] = { "lowband", "midband", "highband" };
    for (const auto& step : steps)
    {
        click (button (step.button));
        for (int b = 0; b < 3; ++b)
        {
            const bool wantMute = step.mutes[b], wantSolo = step.solos[b];
            EXPECT_EQ (value (juce::String (bands[b]) + "_mute") > 0.5f, wantMute) << step.button << " " << bands[b];
            EXPECT_EQ (value (juce::String (bands[b]) + "_solo") > 0.5f, wantSolo) << step.button << " " << bands[b];
            EXPECT_EQ (button (juce::String (bands[b]) + "_mute").getToggleState(), wantMute) << step.button;
            EXPECT_EQ (button (juce::String (bands[b]) + "_solo").getToggleState(), wantSolo) << step.button;
        }
    }
}

TEST_F (EditorCommands, CompareRoundTripRestoresEveryValueAndTheCopyText)
{
    auto& compare = *editor->getCompareButton();
    auto& copy = editor->getMainPanel()->snapshotCopyButton;
    EXPECT_EQ (copy.getButtonText(), "A > B");

    // A values.
    set ("lowband_input", 0.8f);
    set ("midband_fxslot1", 4.0f / 28.0f);
    set ("midband_fx1knob2", 0.31f);
    set ("master_pan", 0.25f);
    const auto valuesA = allValues();

    click (compare);
    EXPECT_EQ (processor->snapshotIndex.toString().getIntValue(), 1);
    EXPECT_EQ (copy.getButtonText(), "B > A");
    EXPECT_TRUE (processor->isTimerRunning (0));
    EXPECT_EQ (processor->getTimerInterval (0), 40);
    EXPECT_NE (allValues(), valuesA);

    // B values.
    set ("highband_output", 0.1f);
    set ("lowmid_freq", 0.9f);
    const auto valuesB = allValues();

    click (compare);
    EXPECT_EQ (allValues(), valuesA);
    EXPECT_EQ (processor->snapshotIndex.toString().getIntValue(), 0);
    EXPECT_FALSE (compare.getToggleState());
    EXPECT_EQ (copy.getButtonText(), "A > B");

    click (compare);
    EXPECT_EQ (allValues(), valuesB);
    EXPECT_EQ (copy.getButtonText(), "B > A");
}

TEST_F (EditorCommands, CopyMakesTheOtherSnapshotEqual)
{
    set ("lowband_width", 0.9f);
    const auto valuesA = allValues();
    click (button ("snapshot_copypaste"));
    click (*editor->getCompareButton());
    EXPECT_EQ (allValues(), valuesA);
}

TEST_F (EditorCommands, CompareWhileTheStateIsBusyChangesNothing)
{
    auto& compare = *editor->getCompareButton();
    set ("lowband_input", 0.8f);
    const auto values = allValues();
    const auto snapshots = processor->snapshots.toXmlString();
    processor->stopTimer (0);

    processor->isStateBusy = true;
    click (compare);
    processor->isStateBusy = false;

    EXPECT_FALSE (compare.getToggleState());
    EXPECT_EQ (processor->snapshotIndex.toString().getIntValue(), 0);
    EXPECT_EQ (allValues(), values);
    EXPECT_EQ (processor->snapshots.toXmlString(), snapshots);
    EXPECT_EQ (editor->getMainPanel()->snapshotCopyButton.getButtonText(), "A > B");
    EXPECT_FALSE (processor->isTimerRunning (0));

    // The next click switches to B as usual, and A keeps the values it had.
    click (compare);
    EXPECT_EQ (processor->snapshotIndex.toString().getIntValue(), 1);
    click (compare);
    EXPECT_EQ (allValues(), values);
}

TEST_F (EditorCommands, AStateLoadedWithTheOtherSnapshotMovesTheButtonAndSwitchesNothing)
{
    set ("lowband_input", 0.3f);
    processor->snapshotIndex = 1;
    auto state = processor->createStateXml();
    processor->snapshotIndex = 0;
    pumpUntil ([&] { return ! editor->getCompareButton()->getToggleState(); }, 1000);
    set ("lowband_input", 0.6f);

    processor->setStateFromXml (&state);
    ASSERT_TRUE (pumpUntil ([&] { return editor->getCompareButton()->getToggleState(); }, 2000));
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.3f);
    EXPECT_EQ (processor->snapshotIndex.toString().getIntValue(), 1);
    EXPECT_TRUE (pumpUntil ([&] { return editor->getMainPanel()->snapshotCopyButton.getButtonText() == "B > A"; }, 1000));
}

TEST_F (EditorCommands, UndoAndRedoStepThroughTheUndoManager)
{
    processor->timerCallback (1);
    set ("highband_pan", 0.9f);
    processor->timerCallback (1);
    ASSERT_TRUE (processor->undoManager->canUndo());

    click (button ("undo"));
    EXPECT_FLOAT_EQ (value ("highband_pan"), 0.5f);
    click (button ("redo"));
    EXPECT_FLOAT_EQ (value ("highband_pan"), 0.9f);

    // Nothing to redo: nothing happens.
    click (button ("redo"));
    EXPECT_FLOAT_EQ (value ("highband_pan"), 0.9f);
}

TEST_F (EditorCommands, SlotOrderLabelsReachTheProcessorAndTheEngine)
{
    // A move on the band container publishes its code through its hidden label.
    editor->getBandContainer (1)->moveSlot (0, false);
    EXPECT_EQ ((int) processor->slotOrderValues[1].getValue(), 21345);
    EXPECT_TRUE (processor->slotOrderValues[1].getValue().isInt());
    EXPECT_EQ (processor->engine->bands[1]->slotOrder[0].load(), 1);

    struct Row { const char* id; const char* text; int band; int expected; };
    for (const auto& row : { Row { "lowband", "52341", 0, 52341 }, Row { "highband", "  23145x", 2, 23145 },
                             Row { "lowband", "abc", 0, 0 } })
    {
        juce::Label label;
        label.setComponentID (row.id);
        label.setText (row.text, juce::dontSendNotification);
        editor->labelTextChanged (&label);
        EXPECT_EQ ((int) processor->slotOrderValues[row.band].getValue(), row.expected) << row.text;
    }

    juce::Label other;
    other.setComponentID ("master");
    other.setText ("54321", juce::dontSendNotification);
    editor->labelTextChanged (&other);
    EXPECT_EQ ((int) processor->slotOrderValues[1].getValue(), 21345);
}
} // namespace
