/*
 * Drives the editor's main menu, preset menu, step buttons and save, save-as and folder commands
 * against a processor and a temporary preset folder. Menus and alerts are recorded by the fixture
 * rather than shown, and the tests call their callbacks directly with item ids. A preset load that
 * the menu or a step button asks for only sets a pending index. The load then happens in
 * handleAsyncUpdate, and the tests tick the presetGateTimer before they ask again. The cases are
 * broken presets (cut off or oversized), saves on a full or unwritable disk, overwrite prompts,
 * the settings file shared by two instances, and the about box.
 */
#include "EditorTestSupport.h"
#include "FileReadProbe.h"
#include "FileSizeLimit.h"
#include "KuMainMenuCommands.h"
#include "KuPresetFile.h"
#include "KuSmallTextFile.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_GuiMain.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
// Each test gets its own empty preset folder. It is created in SetUp and removed with everything
// in it in TearDown.
class EditorMenus : public EditorTest
{
protected:
    juce::TemporaryFile folderHolder;
    // Only the unique path of the temporary file is used, and it is used as a folder name. It
    // depends on folderHolder being declared first.
    juce::File folder = folderHolder.getFile();

    void SetUp() override
    {
        EditorTest::SetUp();
        // A failed assertion here stops the test before it runs in a folder that does not exist.
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }
    void TearDown() override
    {
        // The base fixture is torn down first, and then the folder is deleted.
        EditorTest::TearDown();
        folder.deleteRecursively();
    }

    // Writes a preset whose lowband_input is the given value and then puts the live value back.
    // For example, writePreset ("Deep", 0.75f) leaves Deep.kupreset holding 0.75 while the
    // processor keeps its earlier value. The name is reset to "Preset" so that later checks start
    // from that name, whatever the write did.
    juce::File writePreset (const juce::String& name, float lowInput)
    {
        const auto before = value ("lowband_input");
        set ("lowband_input", lowInput);
        const auto file = folder.getChildFile (name + ".kupreset");
        EXPECT_TRUE (KuPresetFile::write (*processor, file));
        set ("lowband_input", before);
        processor->presetName = "Preset";
        return file;
    }
};

TEST_F (EditorMenus, MenuButtonOpensTheMainMenuSizedFromTheEditor)
{
    // Each row gives an editor size, then the menu's expected minimum width and item height. The
    // second size is about 1.25 times the first, and both expected values grow with it.
    for (const auto& [w, h, width, rows] : { std::tuple { 943, 272, 216, 21 }, std::tuple { 1179, 340, 271, 27 } })
    {
        menus.clear();
        editor->setSize (w, h);
        auto& menuButton = button ("menu");
        // The button is put in its down state so the test can see the menu's callback return it to
        // normal.
        menuButton.setState (juce::Button::buttonDown);
        click (menuButton);
        ASSERT_EQ (menus.size(), 1u);
        EXPECT_EQ (menus[0].options.getMinimumWidth(), width);
        EXPECT_EQ (menus[0].options.getStandardItemHeight(), rows);
        EXPECT_EQ (menus[0].options.getTargetComponent(), &menuButton);
        // The recorded menu must have the same items as a freshly built main menu.
        EXPECT_EQ (describeMenu (menus[0].menu), describeMenu (editor->createMainMenu()));

        // Closed without a choice: nothing runs, the button is back to normal.
        const auto values = allValues();
        // Result 0 stands for a menu closed without a choice.
        menus[0].callback (0);
        EXPECT_EQ (allValues(), values);
        EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal);
        EXPECT_TRUE (alerts.empty());
    }
}

TEST_F (EditorMenus, PresetButtonListsTheFolderAndAChoiceGoesThroughTheGate)
{
    writePreset ("Air", 0.25f);
    writePreset ("Deep", 0.75f);

    // With an empty preset location, no menu is opened at all.
    processor->presetLocation = juce::String();
    click (button ("preset"));
    EXPECT_TRUE (menus.empty()) << "no folder, no menu";

    processor->presetLocation = folder.getFullPathName();
    click (button ("preset"));
    ASSERT_EQ (menus.size(), 1u);
    // Items are numbered by name from 1, so Air is 1 and Deep is 2.
    EXPECT_EQ (describeMenu (menus[0].menu), "1 Air\n2 Deep");
    EXPECT_EQ (menus[0].options.getMinimumWidth(), 188);
    EXPECT_EQ (menus[0].options.getStandardItemHeight(), 21);
    // This menu is placed on the editor, whereas the main menu is aimed at its button.
    EXPECT_EQ (menus[0].options.getParentComponent(), editor.get());

    // A choice only records the result and the pending index. Nothing loads until
    // handleAsyncUpdate runs.
    menus[0].callback (2);
    EXPECT_EQ (editor->presetMenuResult, 2);
    EXPECT_EQ (editor->getPendingPresetIndex(), 2);
    editor->handleAsyncUpdate();
    // 0.75 is the value that Deep was written with.
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.75f);
    EXPECT_EQ (processor->presetName.toString(), "Deep");
}

// The files are numbered A=1, B=2 and C=3. Stepping right from C wraps round to 1, and stepping
// left from A wraps round to 3.
TEST_F (EditorMenus, StepButtonsWrapAroundTheFolder)
{
    const auto first = writePreset ("A", 0.1f);
    writePreset ("B", 0.2f);
    const auto last = writePreset ("C", 0.3f);
    processor->presetLocation = folder.getFullPathName();

    // No current file: nothing.
    click (button ("preset_right"));
    // -1 means that no load is pending.
    EXPECT_EQ (editor->getPendingPresetIndex(), -1);

    processor->currentPresetFile = last.getFullPathName();
    click (button ("preset_right"));
    EXPECT_EQ (editor->getPendingPresetIndex(), 1);
    editor->handleAsyncUpdate();
    EXPECT_EQ (processor->currentPresetFile, first.getFullPathName());

    // The gate timer is ticked before the next request, as it is between requests throughout these
    // tests.
    editor->timerCallback (Kutresk_freeAudioProcessorEditor::presetGateTimer);
    click (button ("preset_left"));
    EXPECT_EQ (editor->getPendingPresetIndex(), 3);
}

// A preset file cut off before its element closes (JUCE's parser reads most such cuts without an
// error) is not a preset, whether the menu or a step button asks for it: no value, snapshot,
// slot order or name changes and the current file stays.
TEST_F (EditorMenus, ACutOffPresetChangesNothingFromTheMenuOrTheStepButtons)
{
    // A fixed seed makes the random states, and so any failure, the same on every run.
    juce::Random random (5);
    auto randomise = [&] (const juce::String& name) {
        for (const auto& id : processor->paramIDs)
            set (id, random.nextFloat());
        // Both snapshots are given random values, so a load that touched either one would show up.
        processor->switchSnapshot (1);
        for (const auto& id : processor->paramIDs)
            set (id, random.nextFloat());
        for (auto& order : processor->slotOrderValues)
            order = 31524;
        processor->presetName = name;
    };

    randomise ("Whole");
    const auto whole = folder.getChildFile ("Whole.kupreset");
    ASSERT_TRUE (KuPresetFile::write (*processor, whole));
    const auto text = whole.loadFileAsString();
    // The cut positions below depend on the file ending with its closing tag.
    ASSERT_TRUE (text.trimEnd().endsWith ("</KUTRESKFREE>"));

    // Gives the index just past the first occurrence of part, or -1 if there is none. In "<A x",
    // after ("<A") is 2.
    const auto after = [&] (const juce::String& part) {
        const int at = text.indexOf (part);
        return at < 0 ? -1 : at + part.length();
    };
    // Gives the index just past the closing quote of the attribute's value. In <K a="12" b, the
    // value starts at 6, the closing quote is at 8, so the result is 9 and the cut keeps <K
    // a="12".
    const auto afterValueOf = [&] (const juce::String& attribute) {
        const int value = after (attribute + "=\"");
        return value < 0 ? -1 : text.indexOfChar (value, '"') + 1;
    };
    struct Row { const char* where; int length; };
    // Each length is the number of characters kept from the start of the whole file.
    const Row rows[] = {
        { "after the tag name", after ("<KUTRESKFREE") },
        { "after a complete attribute", afterValueOf ("lowband_input") },
        { "at the end of the start tag's first line", text.indexOf (after ("<KUTRESKFREE"), "\r\n") + 2 },
        { "after the last attribute", afterValueOf ("snapshot_index") },
        { "inside a value", afterValueOf ("midband_width") - 2 },
        { "inside the snapshot child", after ("<snap_b") + 60 },
        { "inside the snapshot's closing tag", after ("</snap") },
        { "before the closing tag", text.lastIndexOf ("</KUTRESKFREE>") },
        { "inside the closing tag", text.lastIndexOf (">") },
        { "an empty file", 0 },
    };

    // A second random state, different from Whole's. It is kept as XML for restoring and as a
    // record for comparing.
    randomise ("Current");
    processor->presetLocation = folder.getFullPathName();
    const auto current = processor->createStateXml();
    const StateRecord before (processor);
    const auto cut = folder.getChildFile ("Cut.kupreset");   // id 1, before Whole

    // Makes a request, checks which preset is pending, runs the load and then ticks the gate so
    // the next request is taken.
    const auto requestThroughTheGate = [&] (int presetId, const std::function<void()>& request) {
        request();
        ASSERT_EQ (editor->getPendingPresetIndex(), presetId);
        editor->handleAsyncUpdate();
        editor->timerCallback (Kutresk_freeAudioProcessorEditor::presetGateTimer);
    };
    // Each cut is tried on the same state and current file. The whole file is loaded first, as a
    // step after a failed load starts from the file that load asked for.
    const auto restore = [&] {
        // Loading Whole makes it the current file. The live state is then put back to the saved
        // XML and the loading flag is cleared, so the checks that follow see only what the cut
        // file's load does.
        requestThroughTheGate (2, [&] {
            click (button ("preset"));
            ASSERT_FALSE (menus.empty());
            menus.back().callback (2);
        });
        processor->setStateFromXml (&current);
        processor->currentPresetFile = whole.getFullPathName();
        processor->isLoadingPreset = false;
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.where);
        // Each cut must be a strict prefix of the text. A marker that was not found gives -1 and
        // fails here instead of writing a wrong cut.
        ASSERT_TRUE (row.length >= 0 && row.length < text.length());
        const auto cutText = text.substring (0, row.length);
        // (writing an empty text would delete the file)
        ASSERT_TRUE (cut.deleteFile());
        ASSERT_TRUE (cutText.isEmpty() ? cut.create().wasOk() : cut.replaceWithData (cutText.toRawUTF8(), cutText.getNumBytesAsUTF8()));

        restore();
        requestThroughTheGate (1, [&] {
            click (button ("preset"));
            ASSERT_FALSE (menus.empty());
            // "Cut" sorts before "Whole", so it is item 1.
            EXPECT_EQ (describeMenu (menus.back().menu), "1 Cut\n2 Whole");
            menus.back().callback (1);
        });
        // The refused load leaves every value, snapshot, slot order and the name exactly as they
        // were.
        StateRecord (processor).expectEqual (before);
        EXPECT_EQ (processor->currentPresetFile, whole.getFullPathName());
        EXPECT_FALSE ((bool) processor->isLoadingPreset.getValue());

        // Both steps start from Whole, which is 2 of 2. Right wraps round to 1 and left goes down
        // to 1, so both ask for Cut.
        for (const char* step : { "preset_right", "preset_left" })
        {
            restore();
            requestThroughTheGate (1, [&] { click (button (step)); });
            StateRecord (processor).expectEqual (before);
            EXPECT_EQ (processor->currentPresetFile, whole.getFullPathName()) << step;
            EXPECT_FALSE ((bool) processor->isLoadingPreset.getValue()) << step;
        }
    }

    // The whole file does load through the same road, so the cuts above were refused, not missed.
    requestThroughTheGate (2, [&] {
        click (button ("preset"));
        menus.back().callback (2);
    });
    EXPECT_EQ (processor->presetName.toString(), "Whole");
}

// Ways a preset fails to load: cut off, or far larger than any preset (a whole preset followed
// by a gigabyte of zeros), which is refused without being read.
struct BrokenPreset
{
    // Used as the test's name suffix and by PrintTo.
    const char* name;
    // Spoils the written preset in place and returns whether that worked.
    bool (*spoil) (const juce::File&);
    // Whether the spoiled file must be larger than KuSmallTextFile::maxBytes; this is checked
    // against the real size.
    bool large;

    friend void PrintTo (const BrokenPreset& b, std::ostream* os) { *os << b.name; }
};

// 2^30 bytes, which is 1 GiB.
constexpr juce::int64 oversizedPreset = juce::int64 (1) << 30;

const BrokenPreset brokenPresets[] = {
    { "CutOff",
      [] (const juce::File& file) {
          const auto text = file.loadFileAsString();
          // Keeps the first half of the characters, for example 1000 of 2000.
          const auto cut = text.substring (0, text.length() / 2);
          return file.replaceWithData (cut.toRawUTF8(), cut.getNumBytesAsUTF8());
      },
      false },
    { "FarLargerThanAnyPreset",
      [] (const juce::File& file) { return makeSparseFile (file, file.loadFileAsString(), oversizedPreset); },
      true },
};

// The EditorMenus fixture, run once for each kind of broken preset.
class EditorMenusBrokenPreset : public EditorMenus, public ::testing::WithParamInterface<BrokenPreset>
{
};

// A preset that does not load must not stop the step buttons: the step after it goes on to the
// next file. The broken file is never loaded nor written, its step changes nothing, and "Save"
// still writes the preset that last loaded. Each step is pressed twice before the load runs: both
// presses start from the same place and ask for the same preset. A file far larger than any preset
// is not even read, so its step neither stalls the host nor fills its memory.
TEST_P (EditorMenusBrokenPreset, StepButtonsPassAPresetThatDoesNotLoad)
{
    const auto& kind = GetParam();

    // A file's size, time and first bytes: a large file is never read whole, not even here.
    const auto fingerprint = [] (const juce::File& file) {
        juce::FileInputStream in (file);
        juce::MemoryBlock head;
        if (in.openedOk())
            in.readIntoMemoryBlock (head, 65536);
        return juce::String (file.getSize()) + " " + juce::String (file.getLastModificationTime().toMilliseconds()) + " "
               + juce::String ((juce::int64) std::hash<std::string> {} (
                   std::string (static_cast<const char*> (head.getData()), head.getSize())));
    };

    juce::Random random (34);
    // Gives each preset its own random values. The live state after writing a preset is the state
    // that loading it should restore.
    const auto makePreset = [&] (const juce::String& name) {
        for (const auto& id : processor->paramIDs)
            set (id, random.nextFloat());
        const auto file = folder.getChildFile (name + ".kupreset");
        EXPECT_TRUE (KuPresetFile::write (*processor, file));
        return file;
    };
    const auto first = makePreset ("A");
    std::map<juce::String, StateRecord> stateOf;
    // No state is recorded for B, because B must never load.
    stateOf.emplace ("A", StateRecord (processor));
    const auto broken = makePreset ("B");
    const auto last = makePreset ("C");
    stateOf.emplace ("C", StateRecord (processor));

    ASSERT_TRUE (kind.spoil (broken));
    // The cut-off file stays under the size limit and the oversized one goes over it.
    ASSERT_EQ (broken.getSize() > KuSmallTextFile::maxBytes, kind.large);
    // Both kinds of broken file are refused when read directly.
    ASSERT_EQ (KuPresetFile::read (broken), nullptr);
    const auto brokenPrint = fingerprint (broken);

    processor->presetLocation = folder.getFullPathName();
    const auto requestThroughTheGate = [&] (int presetId, const std::function<void()>& request) {
        request();
        ASSERT_EQ (editor->getPendingPresetIndex(), presetId);
        editor->handleAsyncUpdate();
        editor->timerCallback (Kutresk_freeAudioProcessorEditor::presetGateTimer);
    };
    // Loading A first makes it the current file that the right pass starts from.
    requestThroughTheGate (1, [&] {
        click (button ("preset"));
        ASSERT_FALSE (menus.empty());
        EXPECT_EQ (describeMenu (menus.back().menu), "1 A\n2 B\n3 C");
        menus.back().callback (1);
    });
    StateRecord (processor).expectEqual (stateOf.at ("A"));

    struct Pass { const char* step; const juce::File& from; int brokenId; const juce::File& to; int toId; };
    // Right from A (1) asks for B (2), which fails, and then for C (3). Left from C, where the
    // right pass ended, asks for B again and then for A (1).
    for (const auto& pass : { Pass { "preset_right", first, 2, last, 3 }, Pass { "preset_left", last, 2, first, 1 } })
    {
        SCOPED_TRACE (pass.step);
        const auto fromName = pass.from.getFileNameWithoutExtension();
        const auto pressTwice = [&] {
            click (button (pass.step));
            click (button (pass.step));
        };
        ASSERT_EQ (processor->currentPresetFile, pass.from.getFullPathName());

        // Measures the reading and memory growth that happen during the broken request.
        const FileReadProbe probe;
        requestThroughTheGate (pass.brokenId, pressTwice);
        if (kind.large)
        {
            // Memory growth must stay below a quarter of the 1 GiB file, which is 256 MiB.
            EXPECT_LT (probe.peakGrowth(), oversizedPreset / 4);
            // If the number of bytes read is not available, only the memory growth is checked.
            if (const auto read = probe.bytesRead())
            {
                EXPECT_LT (*read, KuSmallTextFile::maxBytes);
            }
        }
        // After a failed load, the live state is still the preset the step started from.
        StateRecord (processor).expectEqual (stateOf.at (fromName));
        EXPECT_EQ (processor->currentPresetFile, pass.from.getFullPathName());

        // An edit saved now goes to the preset that last loaded, which then holds this state.
        set ("midband_output", random.nextFloat());
        editor->handleMenuCommand (KuMainMenuHandler::saveCommand);
        EXPECT_TRUE (alerts.empty());
        const auto saved = KuPresetFile::read (pass.from);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ ((float) saved->getDoubleAttribute ("midband_output"), value ("midband_output"));
        // This preset now holds the edited state, so a later return to it must bring back that
        // state.
        stateOf.insert_or_assign (fromName, StateRecord (processor));
        // Neither the save nor the failed load rewrote or touched the broken file.
        EXPECT_EQ (fingerprint (broken), brokenPrint);

        // This step starts from the broken file that the failed load asked for, so it goes on to
        // the next file rather than asking for B again.
        requestThroughTheGate (pass.toId, pressTwice);
        StateRecord (processor).expectEqual (stateOf.at (pass.to.getFileNameWithoutExtension()));
        EXPECT_EQ (processor->currentPresetFile, pass.to.getFullPathName());
    }
}

// The tests are named after each row, for example ...StepButtonsPassAPresetThatDoesNotLoad/CutOff.
INSTANTIATE_TEST_SUITE_P (EditorMenus, EditorMenusBrokenPreset, ::testing::ValuesIn (brokenPresets),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST_F (EditorMenus, InitializeWithBActiveAndAnEditedStateGivesTheDefaults)
{
    // The edits begin on snapshot A. The compare click that follows makes B active, and later
    // edits land on B.
    set ("lowband_fxslot1", 9.0f / 28.0f);
    set ("lowband_fx1knob2", 0.9f);
    click (*editor->getCompareButton());
    set ("midband_output", 0.1f);
    set ("master_limit", 1.0f);
    editor->getBandContainer (2)->moveSlot (0, true);
    // Moving the high band's first slot turns the default order 12345 into 52341.
    ASSERT_EQ ((int) processor->slotOrderValues[2].getValue(), 52341);
    processor->presetName = "Edited";
    processor->currentPresetFile = folder.getChildFile ("Edited.kupreset").getFullPathName();

    // Initialize must undo every one of these edits at once.
    editor->handleMainMenuResult (KuMainMenuHandler::initializeCommand);

    for (const auto& id : processor->paramIDs)
        EXPECT_EQ (value (id), processor.param (id).getDefaultValue()) << id;

    const auto a = processor->snapshots.getChildWithName ("snap_a");
    const auto b = processor->snapshots.getChildWithName ("snap_b");
    for (int i = 0; i < processor->paramIDs.size(); ++i)
    {
        const auto& id = processor->paramIDs[i];
        EXPECT_EQ ((double) a[juce::Identifier (id)], (double) processor->parameterTable->defaults[i]) << id;
        EXPECT_EQ ((double) b[juce::Identifier (id)], (double) processor->parameterTable->defaults[i]) << id;
    }

    // Snapshot A is made active again.
    EXPECT_EQ (processor->snapshotIndex.toString().getIntValue(), 0);
    EXPECT_EQ (processor->presetName.toString(), "init*");
    for (int band = 0; band < 3; ++band)
    {
        EXPECT_EQ ((int) processor->slotOrderValues[band].getValue(), 12345) << band;
        // The band's panel shows the default order as well as the processor.
        EXPECT_EQ (editor->getBandContainer (band)->getSlotOrderCode(), 12345) << band;
    }
    EXPECT_TRUE (processor->currentPresetFile.isEmpty());
    // These button states update asynchronously, so the loop runs for up to 1000 ms while it waits
    // for them.
    EXPECT_TRUE (pumpUntil ([&] { return ! editor->getCompareButton()->getToggleState(); }, 1000));
    EXPECT_TRUE (pumpUntil ([&] { return editor->getMainPanel()->snapshotCopyButton.getButtonText() == "A > B"; }, 1000));
}

TEST_F (EditorMenus, ResetWindowSizeKeepsThePositionAndWritesTheSettings)
{
    editor->setBounds (30, 40, 1179, 340);
    // Writes the pending size now, so the settings hold 1179 before the reset.
    editor->flushPendingSettings();
    ASSERT_EQ (settingsXml().getIntAttribute ("window_width"), 1179);

    editor->handleMenuCommand (KuMainMenuHandler::resetWindowSizeCommand);
    // Only the size goes back to 943 by 272; the position 30, 40 stays.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (30, 40, 943, 272));
    EXPECT_EQ (settingsXml().getIntAttribute ("window_width"), 943);
    EXPECT_EQ (settingsXml().getIntAttribute ("window_height"), 272);
    // The reset writes the settings at once and leaves no write pending.
    EXPECT_FALSE (editor->isSettingsWritePending());
}

TEST_F (EditorMenus, SaveAsOntoAnExistingNameAsksFirst)
{
    const auto existing = folder.getChildFile ("Bass.kupreset");
    ASSERT_TRUE (existing.replaceWithText ("old"));
    set ("lowband_input", 0.66f);

    // Typed without the extension: the chooser did not see the existing file.
    editor->saveAsFileChosen (folder.getChildFile ("Bass"));
    // The extension is added before the existing file is checked, so the prompt has two buttons
    // and names Bass.kupreset.
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].options.getNumButtons(), 2);
    EXPECT_TRUE (alerts[0].options.getMessage().contains ("Bass.kupreset"));
    EXPECT_EQ (existing.loadFileAsString(), "old");
    EXPECT_EQ (processor->presetName.toString(), "Preset");

    // Button 0 declines: the old file stays and no current file is set.
    alerts[0].callback (0);
    EXPECT_EQ (existing.loadFileAsString(), "old");
    EXPECT_TRUE (processor->currentPresetFile.isEmpty());

    editor->saveAsFileChosen (folder.getChildFile ("Bass"));
    ASSERT_EQ (alerts.size(), 2u);
    // Button 1 overwrites the file and takes on its name, its path and its folder.
    alerts[1].callback (1);
    EXPECT_EQ (processor->presetName.toString(), "Bass");
    EXPECT_EQ (processor->currentPresetFile, existing.getFullPathName());
    EXPECT_EQ (processor->saveAsFolder, folder.getFullPathName());
    auto saved = KuPresetFile::read (existing);
    ASSERT_NE (saved, nullptr);
    EXPECT_NEAR (saved->getDoubleAttribute ("lowband_input"), 0.66, 1e-6);

    // A new name is written without asking; a cancelled chooser does nothing.
    editor->saveAsFileChosen (folder.getChildFile ("Lead"));
    // An empty file is what a cancelled chooser returns.
    editor->saveAsFileChosen (juce::File());
    EXPECT_EQ (alerts.size(), 2u);
    EXPECT_TRUE (folder.getChildFile ("Lead.kupreset").existsAsFile());
    EXPECT_EQ (processor->presetName.toString(), "Lead");
}

// A new install: the preset folder does not exist until the user saves into it. Looking at the
// presets leaves it alone; "Save as..." creates it and opens in it, so what is saved there is
// listed and stepped through.
TEST_F (EditorMenus, SaveAsOnANewInstallOpensInThePresetFolderAndTheSavedPresetsAreListed)
{
    // A nested folder, none of whose levels exist yet.
    const auto presetFolder = folder.getChildFile ("Presets/KU-Zeroder/KU-TRESK_free");
    processor->presetLocation = presetFolder.getFullPathName();
    processor->saveAsFolder = {};

    click (button ("preset"));
    ASSERT_EQ (menus.size(), 1u);
    // The empty menu is still recorded, with no items in it.
    EXPECT_EQ (menus[0].menu.getNumItems(), 0) << "JUCE shows no menu without items";
    // The current file lies outside the missing folder, so neither step button has anything to ask
    // for.
    processor->currentPresetFile = folder.getChildFile ("Elsewhere.kupreset").getFullPathName();
    click (button ("preset_right"));
    click (button ("preset_left"));
    EXPECT_EQ (editor->getPendingPresetIndex(), -1);
    EXPECT_FALSE (folder.getChildFile ("Presets").exists()) << "nothing is created before a save";

    // JUCE's own save dialog, opened where "Save as..." opens it: inside the folder, proposing
    // the preset's name. (Linux's zenity is given the start's parent as its folder and the start's
    // name as the name it proposes.)
    processor->presetName = "Preset";
    // Working out where to start is what creates the folder, as the next checks show.
    const auto start = KuPresetFile::saveAsStartFile (*processor);
    EXPECT_EQ (start.getParentDirectory().getFullPathName(), presetFolder.getFullPathName());
    EXPECT_EQ (start.getFileName(), "Preset.kupreset");
    EXPECT_TRUE (presetFolder.isDirectory());
    // Built with the same flags and start file as the real dialog, so its root and name box can be
    // checked without opening a window.
    juce::FileBrowserComponent chooser (KuPresetFile::saveAsChooserFlags, start, nullptr, nullptr);
    EXPECT_EQ (chooser.getRoot().getFullPathName(), presetFolder.getFullPathName());
    int nameBoxes = 0;
    for (auto* child : chooser.getChildren())
    {
        if (auto* nameBox = dynamic_cast<juce::TextEditor*> (child))
        {
            ++nameBoxes;
            EXPECT_EQ (nameBox->getText(), "Preset.kupreset") << "the folder's own name is not proposed";
        }
    }
    EXPECT_EQ (nameBoxes, 1);

    // The user types a name in the folder the chooser shows.
    set ("lowband_input", 0.2f);
    // "Bass" is typed without an extension and gets .kupreset. Lead is then saved where save-as
    // starts.
    editor->saveAsFileChosen (chooser.getRoot().getChildFile ("Bass"));
    set ("lowband_input", 0.7f);
    editor->saveAsFileChosen (KuPresetFile::saveAsStartLocation (*processor).getChildFile ("Lead"));
    EXPECT_TRUE (alerts.empty());

    click (button ("preset"));
    ASSERT_EQ (menus.size(), 2u);
    EXPECT_EQ (describeMenu (menus[1].menu), "1 Bass\n2 Lead");

    // The current file is Lead (2 of 2), so stepping right wraps round to Bass (1), which was
    // saved with 0.2.
    click (button ("preset_right"));
    EXPECT_EQ (editor->getPendingPresetIndex(), 1);
    editor->handleAsyncUpdate();
    EXPECT_EQ (processor->currentPresetFile, presetFolder.getChildFile ("Bass.kupreset").getFullPathName());
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.2f);
}

TEST_F (EditorMenus, AFailedWriteAlertsAndChangesNothing)
{
    // A folder that cannot be created: its parent is a file.
    const auto blocker = folder.getChildFile ("notAFolder");
    // A plain file where a folder should be, so nothing can be created inside it.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    processor->presetName = "Kept";
    processor->currentPresetFile = folder.getChildFile ("Kept.kupreset").getFullPathName();
    processor->saveAsFolder = folder.getFullPathName();

    // This save fails before the folder would be created, so nothing changes.
    editor->saveAsFileChosen (blocker.getChildFile ("New"));
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_TRUE (alerts[0].options.getMessage().contains ("could not be written"));
    EXPECT_EQ (processor->presetName.toString(), "Kept");
    EXPECT_EQ (processor->currentPresetFile, folder.getChildFile ("Kept.kupreset").getFullPathName());
    EXPECT_EQ (processor->saveAsFolder, folder.getFullPathName());

    // "Save" onto a current file that cannot be written.
    processor->currentPresetFile = blocker.getChildFile ("Kept.kupreset").getFullPathName();
    // "Save" writes straight to the current file, fails and alerts a second time.
    editor->handleMenuCommand (KuMainMenuHandler::saveCommand);
    ASSERT_EQ (alerts.size(), 2u);
    EXPECT_EQ (processor->presetName.toString(), "Kept");
}

// A disk with less room than the preset needs: "Save" and "Save as..." are reported as failed
// saves, the preset on disk stays byte for byte and no other file or folder appears; the current
// preset, the save-as folder and the name stay as they were.
TEST_F (EditorMenus, ASaveThatDoesNotFitIsReportedAndLeavesTheDiskAsItWas)
{
    // The preset is written and its exact bytes are kept, so it can be compared byte for byte
    // later.
    const auto keys = writePreset ("Keys", 0.1f);
    juce::MemoryBlock original;
    ASSERT_TRUE (keys.loadFileAsData (original));
    processor->currentPresetFile = keys.getFullPathName();
    processor->saveAsFolder = folder.getFullPathName();
    processor->presetName = "Edited";
    set ("lowband_input", 0.45f);

    // Four ways to save, each trying to write at least one file while space runs out.
    const std::pair<const char*, std::function<void()>> saves[] = {
        { "Save", [&] { editor->handleMenuCommand (KuMainMenuHandler::saveCommand); } },
        { "Save as a new name", [&] { editor->saveAsFileChosen (folder.getChildFile ("Lead")); } },
        { "Save as over the current file", [&] { editor->saveAsFileChosen (keys); } },
        { "Save as in a new folder", [&] { editor->saveAsFileChosen (folder.getChildFile ("New/Deeper/Lead")); } },
    };

    for (const auto& [what, save] : saves)
    {
        SCOPED_TRACE (what);
        alerts.clear();
        bool limited = false;
        {
            // Room for all but the last few hundred bytes of the preset.
            const ScopedFileSizeLimit limit ((juce::int64) original.getSize() - 300);
            limited = limit.isActive();
            save();
        }
        // If the limit could not be set, the test stops here rather than passing without ever
        // being limited.
        ASSERT_TRUE (limited);

        EXPECT_EQ (alerts.size(), 1u);
        if (! alerts.empty())
        {
            EXPECT_EQ (alerts[0].options.getTitle(), "Preset not saved");
        }
        juce::MemoryBlock now;
        EXPECT_TRUE (keys.loadFileAsData (now));
        EXPECT_TRUE (now == original) << "the old preset is kept byte for byte";
        // No temporary file, new preset or "New" folder is left in the folder.
        EXPECT_EQ (namesIn (folder), "Keys.kupreset") << "no file or folder is left behind";
        EXPECT_EQ (processor->currentPresetFile, keys.getFullPathName());
        EXPECT_EQ (processor->saveAsFolder, folder.getFullPathName());
        EXPECT_EQ (processor->presetName.toString(), "Edited");
    }

    // With room again the same "Save" lands whole.
    alerts.clear();
    editor->handleMenuCommand (KuMainMenuHandler::saveCommand);
    EXPECT_TRUE (alerts.empty());
    const auto saved = KuPresetFile::read (keys);
    ASSERT_NE (saved, nullptr);
    EXPECT_NEAR (saved->getDoubleAttribute ("lowband_input"), 0.45, 1e-6);
}

TEST_F (EditorMenus, SaveWritesOverTheCurrentFile)
{
    const auto file = writePreset ("Keys", 0.1f);
    processor->currentPresetFile = file.getFullPathName();
    set ("lowband_input", 0.45f);
    editor->handleMenuCommand (KuMainMenuHandler::saveCommand);
    EXPECT_TRUE (alerts.empty());
    // "Save" takes the name of the file it writes, here Keys.
    EXPECT_EQ (processor->presetName.toString(), "Keys");
    EXPECT_NEAR (KuPresetFile::read (file)->getDoubleAttribute ("lowband_input"), 0.45, 1e-6);
}

TEST_F (EditorMenus, OpenPresetFolderGoesThroughTheLauncherOnly)
{
    std::vector<juce::StringArray> launched;
    // Records the arguments instead of opening anything.
    editor->folderLauncher = [&] (const juce::StringArray& arguments) {
        launched.push_back (arguments);
        return true;
    };

    // A folder name containing shell syntax, and an executable script, are used to show that
    // neither is ever run.
    const auto tricky = folder.getChildFile ("a$(touch X)");
    ASSERT_TRUE (tricky.createDirectory().wasOk());
    const auto script = folder.getChildFile ("run.sh");
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\ntouch X\n"));
    script.setExecutePermission (true);

    // The location is a file rather than a folder, so nothing is launched.
    processor->presetLocation = script.getFullPathName();
    editor->handleMenuCommand (KuMainMenuHandler::openPresetFolderCommand);
    EXPECT_TRUE (launched.empty());

    processor->presetLocation = tricky.getFullPathName();
    editor->handleMenuCommand (KuMainMenuHandler::openPresetFolderCommand);
    ASSERT_EQ (launched.size(), 1u);
    ASSERT_EQ (launched[0].size(), 2);
    // The whole path is passed unchanged as the second argument.
    EXPECT_EQ (launched[0][1], tricky.getFullPathName());
    // X was created neither in the preset folder nor in the working folder, so no shell ran the
    // name.
    EXPECT_FALSE (folder.getChildFile ("X").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("X").exists());
}

TEST_F (EditorMenus, PresetFolderChoiceIsStoredInTheSettings)
{
    // An empty file counts as a cancelled choice and leaves the location non-empty.
    editor->presetFolderChosen (juce::File());
    EXPECT_NE (processor->presetLocation.toString(), "");

    editor->presetFolderChosen (folder);
    EXPECT_EQ (processor->presetLocation.toString(), folder.getFullPathName());
    EXPECT_EQ (settingsXml().getStringAttribute ("presetLocation"), folder.getFullPathName());
}

// Two instances in one session share the settings file: a folder chosen in one and a resize of
// the other's editor both last, in either order, and the next start finds both.
TEST_F (EditorMenus, TwoInstancesKeepEachOthersSettings)
{
    const auto settingsRoot = processor.settingsFolder.getFile();
    // A second processor that uses the same settings folder as the fixture's processor.
    auto otherProcessor = std::make_unique<Kutresk_freeAudioProcessor> (settingsRoot);
    auto otherEditor = std::make_unique<Kutresk_freeAudioProcessorEditor> (*otherProcessor);
    // The other editor's menus and alerts are recorded too, so none of them is shown.
    recordMenusAndAlerts (*otherEditor);

    struct Step
    {
        Kutresk_freeAudioProcessorEditor& choosesFolder;
        const char* folderName;
        Kutresk_freeAudioProcessorEditor& resizes;
        int width, height;
        bool resizeFirst;
    };
    // The roles alternate between the two editors, and the last two rows resize before the folder
    // choice instead of after it.
    const Step steps[] = {
        { *editor, "First", *otherEditor, 1179, 340, false },
        { *otherEditor, "Second", *editor, 1000, 288, false },
        { *editor, "Third", *otherEditor, 1100, 317, true },
        { *otherEditor, "Fourth", *editor, 1300, 375, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.folderName);
        const auto chosen = folder.getChildFile (step.folderName);
        ASSERT_TRUE (chosen.createDirectory().wasOk());
        auto resize = [&] {
            step.resizes.setSize (step.width, step.height);
            step.resizes.flushPendingSettings();
        };

        if (step.resizeFirst)
            resize();
        step.choosesFolder.presetFolderChosen (chosen);
        if (! step.resizeFirst)
            resize();

        EXPECT_EQ (settingsXml().getStringAttribute ("presetLocation"), chosen.getFullPathName());
        EXPECT_EQ (settingsXml().getIntAttribute ("window_width"), step.width);
        EXPECT_EQ (settingsXml().getIntAttribute ("window_height"), step.height);

        // A new processor on the same settings folder stands for the next start.
        const auto nextStart = std::make_unique<Kutresk_freeAudioProcessor> (settingsRoot);
        EXPECT_EQ (nextStart->presetLocation.toString(), chosen.getFullPathName());
        EXPECT_EQ (nextStart->windowWidth, step.width);
        EXPECT_EQ (nextStart->windowHeight, step.height);
    }
}

TEST_F (EditorMenus, AboutShowsItsTextAsynchronously)
{
    // The text is shown as a recorded alert rather than a modal box: one OK button, no title, no
    // icon, and attached to the editor.
    editor->handleMenuCommand (KuMainMenuHandler::aboutCommand);
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].options.getMessage(), KuMainMenuCommands::aboutText());
    EXPECT_EQ (alerts[0].options.getTitle(), "");
    EXPECT_EQ (alerts[0].options.getNumButtons(), 1);
    EXPECT_EQ (alerts[0].options.getButtonText (0), "OK");
    EXPECT_EQ (alerts[0].options.getIconType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (alerts[0].options.getAssociatedComponent(), editor.get());
}
} // namespace
