#include "EditorTestSupport.h"
#include "KuPresetFile.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_EffectTypeTables.h"
#include "KuTRESK_EngineMain.h"
#include "KuTRESK_GuiMain.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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

//==============================================================================
// The solo and mute logic answers the user's clicks; everything else that moves a mute or solo
// parameter (a load, an A/B switch, undo, redo, the host) flips the buttons through their
// attachments, with the same click message, and must leave the values as it set them.
class EditorSoloAndMute : public EditorTest
{
protected:
    juce::TemporaryFile folderHolder;

    void TearDown() override
    {
        EditorTest::TearDown();
        folderHolder.getFile().deleteRecursively();
    }

    // The six values as "mutes 100 solos 010" (low, mid, high); '?' for one that is neither 0 nor 1.
    static std::string describe (const std::function<float (const juce::String&)>& valueOf)
    {
        juce::String text;
        for (const char* kind : { "_mute", "_solo" })
        {
            text << (text.isEmpty() ? "mutes " : " solos ");
            for (const char* band : { "lowband", "midband", "highband" })
            {
                const float v = valueOf (band + juce::String (kind));
                text << (v == 1.0f ? "1" : v == 0.0f ? "0" : "?");
            }
        }
        return text.toStdString();
    }

    std::string parameters()
    {
        return describe ([this] (const juce::String& id) { return value (id); });
    }

    std::string toggles()
    {
        return describe ([this] (const juce::String& id) { return button (id).getToggleState() ? 1.0f : 0.0f; });
    }

    void clickEach (const std::vector<const char*>& ids)
    {
        for (auto* id : ids)
            click (button (id));
    }

    // Solos first, then mutes: whatever answers on the way, all six end at 0.
    void clearMutesAndSolos()
    {
        for (const char* kind : { "_solo", "_mute" })
            for (const char* band : { "lowband", "midband", "highband" })
                set (band + juce::String (kind), 0.0f);
    }

    // A host sets parameters from its own threads; the attachments take the values over later on
    // the message thread.
    void fromAHostThread (const std::function<void()>& hostCall)
    {
        std::thread host (hostCall);
        host.join();
        EXPECT_TRUE (pumpUntil ([this] { return toggles() == parameters(); }, 3000));
    }

    enum class Road
    {
        presetFile,
        hostChunk,
        hostChunkFromAHostThread
    };

    // Keeps the state the way the road does and returns what loads it back.
    std::function<void()> store (Road road)
    {
        if (road == Road::presetFile)
        {
            const auto folder = folderHolder.getFile();
            EXPECT_TRUE (folder.createDirectory().wasOk());
            EXPECT_TRUE (KuPresetFile::write (*processor, folder.getChildFile ("Stored.kupreset")));
            return [this, folder] {
                editor->createPresetMenu (folder.getFullPathName());
                editor->loadPresetFile (1);
            };
        }

        juce::MemoryBlock chunk;
        processor->getStateInformation (chunk);
        const auto load = [this, chunk] { processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); };
        if (road == Road::hostChunk)
            return load;
        return [this, load] { fromAHostThread (load); };
    }
};

// Table order puts each band's mute before its solo and the low band first, so a load that let
// the logic answer would un-solo the mid band and unmute the low one in the first case, and solo
// the high band over the low band's unmuting in the second.
TEST_F (EditorSoloAndMute, LoadsGiveTheStoredMutesAndSolos)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> storedClicks;
        const char* stored;
        std::vector<const char*> clicksBeforeTheLoad;
    };
    const Case cases[] = {
        { "low muted, loaded over a mid solo", { "lowband_mute" }, "mutes 100 solos 000", { "midband_solo" } },
        { "high soloed, low unmuted by hand", { "highband_solo", "lowband_mute" }, "mutes 010 solos 001", {} },
    };
    const std::pair<Road, const char*> roads[] = { { Road::presetFile, "preset file" },
                                                   { Road::hostChunk, "host chunk" },
                                                   { Road::hostChunkFromAHostThread, "host chunk from a host thread" } };

    for (const auto& [road, roadName] : roads)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (roadName) + ": " + c.name);
            clearMutesAndSolos();
            clickEach (c.storedClicks);
            ASSERT_EQ (parameters(), c.stored);
            const auto load = store (road);

            clearMutesAndSolos();
            clickEach (c.clicksBeforeTheLoad);
            load();
            EXPECT_EQ (parameters(), c.stored);
            EXPECT_EQ (toggles(), c.stored);
        }
    }
}

TEST_F (EditorSoloAndMute, SnapshotSwitchesGiveTheStoredMutesAndSolos)
{
    auto& compare = *editor->getCompareButton();
    click (button ("lowband_mute"));
    click (compare);
    click (button ("midband_solo"));
    ASSERT_EQ (parameters(), "mutes 101 solos 010");

    for (int round = 0; round < 2; ++round)
    {
        click (compare);
        EXPECT_EQ (parameters(), "mutes 100 solos 000") << "back on A, round " << round;
        EXPECT_EQ (toggles(), "mutes 100 solos 000");
        click (compare);
        EXPECT_EQ (parameters(), "mutes 101 solos 010") << "back on B, round " << round;
        EXPECT_EQ (toggles(), "mutes 101 solos 010");
    }
}

TEST_F (EditorSoloAndMute, UndoAndRedoGiveTheRecordedMutesAndSolos)
{
    // Recorded while the editor was closed: the host soloed the high band and muted the mid band
    // only, as a user who unmuted the low band by hand would have left them.
    editor.reset();
    processor->timerCallback (1);
    set ("highband_solo", 1.0f);
    set ("midband_mute", 1.0f);
    processor->timerCallback (1);

    openEditor();
    click (button ("midband_solo"));
    processor->timerCallback (1);
    ASSERT_EQ (parameters(), "mutes 101 solos 010");

    const std::pair<const char*, const char*> steps[] = {
        { "undo", "mutes 010 solos 001" },
        { "undo", "mutes 000 solos 000" },
        { "redo", "mutes 010 solos 001" },
        { "redo", "mutes 101 solos 010" },
    };
    int n = 0;
    for (const auto& [command, expected] : steps)
    {
        click (button (command));
        EXPECT_EQ (parameters(), expected) << "step " << n << ", " << command;
        EXPECT_EQ (toggles(), expected) << "step " << n++;
    }
}

// The host's own solo or mute changes its parameter and nothing else, as with the editor closed.
TEST_F (EditorSoloAndMute, HostSolosAndMutesChangeNoOtherBand)
{
    struct Step
    {
        const char* id;
        float value;
        const char* expected;
    };
    const Step steps[] = {
        { "midband_solo", 1.0f, "mutes 000 solos 010" },  // soloing mutes no other band
        { "lowband_mute", 1.0f, "mutes 100 solos 010" },
        { "midband_mute", 1.0f, "mutes 110 solos 010" },  // muting a soloed band keeps its solo
        { "highband_solo", 1.0f, "mutes 110 solos 011" }, // nor clears another band's solo
        { "midband_solo", 0.0f, "mutes 110 solos 001" },  // un-soloing unmutes nothing
        { "highband_solo", 0.0f, "mutes 110 solos 000" },
    };

    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "from a host thread" : "on the message thread");
        clearMutesAndSolos();
        for (const auto& step : steps)
        {
            if (hostThread)
                fromAHostThread ([&] { set (step.id, step.value); });
            else
                set (step.id, step.value);
            EXPECT_EQ (parameters(), step.expected) << step.id << " := " << step.value;
            EXPECT_EQ (toggles(), step.expected) << step.id;
        }
    }
}

// A click from the keyboard or an accessibility client arrives as a posted click message; it is
// the user's own as much as a mouse click.
TEST_F (EditorSoloAndMute, AClickMessageRunsTheLogicLikeAMouseClick)
{
    click (button ("lowband_mute"));
    button ("highband_solo").triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return value ("highband_solo") == 1.0f; }, 3000));
    EXPECT_EQ (parameters(), "mutes 110 solos 001");

    button ("highband_mute").triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return value ("highband_mute") == 1.0f; }, 3000));
    EXPECT_EQ (parameters(), "mutes 001 solos 000");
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
