/*
 * Checks the main menu's items and command ids, the popup options sized from the editor's width
 * and height, the handler's starting state, the about text, the Initialize command and the
 * preset-folder commands. Menu tests build a KuMainMenuHandler and walk its popup with
 * MenuItemIterator. Initialize tests drive a TestProcessor and record what a host would hear
 * through an AudioProcessorListener. Folder tests run in PresetFolderTest's temporary root and,
 * except the last test, hand openPresetFolder a recording Launcher instead of a real one.
 */
#include "KuMainMenuCommands.h"
#include "KuMainMenuHandler.h"
#include "PresetTestSupport.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Each item becomes one line of id and text plus its flags, so a single string comparison pins the
// order, the separators and the enabled, ticked and sub-menu states together.
TEST (MainMenu, EntriesIdsAndTexts)
{
    KuMainMenuHandler handler;
    const auto menu = handler.createMainMenu();

    juce::StringArray entries;
    // With its default arguments the iterator stays on the top level, so a sub-menu shows only as
    // the " (sub-menu)" suffix and not through its contents.
    juce::PopupMenu::MenuItemIterator items (menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        if (item.isSeparator)
            entries.add ("---");
        else
            entries.add (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (disabled)")
                         + (item.isTicked ? " (ticked)" : "") + (item.subMenu != nullptr ? " (sub-menu)" : ""));
    }

    // The numbering has gaps at 100000004, 100000005, 100000011 and 100000012, and stops at
    // 100000014; the loop below expects each gap to be rejected.
    EXPECT_EQ (entries.joinIntoString ("\n"), "100000001 Save\n"
                                              "100000002 Save as...\n"
                                              "---\n"
                                              "100000003 Initialize\n"
                                              "---\n"
                                              "100000006 Set Preset Folder Location\n"
                                              "100000007 Open Preset Folder\n"
                                              "---\n"
                                              "100000014 Reset Window Size\n"
                                              "---\n"
                                              "100000008 Visit KU-Zeroder\n"
                                              "100000009 Go to Manual Page\n"
                                              "100000010 Bug Report\n"
                                              "---\n"
                                              "100000013 About");

    // Every entry is a main-menu command; preset ids and anything else are preset requests.
    juce::PopupMenu::MenuItemIterator again (menu);
    // A fresh iterator is needed because the first one is already at the end.
    while (again.next())
    {
        if (! again.getItem().isSeparator)
        {
            EXPECT_TRUE (KuMainMenuHandler::isMainMenuCommand (again.getItem().itemID)) << again.getItem().itemID;
        }
    }
    // This covers zero, small preset-like ids, the value just below the first command, every gap
    // and the value after the last, so a plain range check from 100000001 to 100000014 would fail
    // on 100000004.
    for (int id : { 0, 1, 4, 1000, 100000000, 100000004, 100000005, 100000011, 100000012, 100000015 })
        EXPECT_FALSE (KuMainMenuHandler::isMainMenuCommand (id)) << id;
}

TEST (MainMenu, MenuSizesFollowTheEditor)
{
    // The button is the window's child, so the two option sets can be told apart by parent: none
    // for the main menu, the window for the preset menu.
    juce::Component window, button;
    window.addChildComponent (button);

    struct Row { int w, h, mainWidth, presetWidth, itemHeight; };
    // Each row is editor width, height, the expected minimum widths of both menus and the item
    // height; the third row is half the first, and its values come out at about half: 108 of 216,
    // 94 of 188 and 10 of 21.
    for (const auto& row : { Row { 943, 272, 216, 188, 21 }, Row { 1179, 340, 271, 235, 27 }, Row { 471, 136, 108, 94, 10 } })
    {
        const auto main = KuMainMenuHandler::mainMenuOptions (button, row.w, row.h);
        EXPECT_EQ (main.getMinimumWidth(), row.mainWidth) << row.w;
        EXPECT_EQ (main.getStandardItemHeight(), row.itemHeight) << row.w;
        // The column limits, 16 here and 8 for presets, stay the same at every size.
        EXPECT_EQ (main.getMaximumNumColumns(), 16);
        EXPECT_EQ (main.getTargetComponent(), &button);
        EXPECT_EQ (main.getParentComponent(), nullptr) << "a window of its own";

        const auto preset = KuMainMenuHandler::presetMenuOptions (button, row.w, row.h);
        EXPECT_EQ (preset.getMinimumWidth(), row.presetWidth) << row.w;
        EXPECT_EQ (preset.getStandardItemHeight(), row.itemHeight) << row.w;
        EXPECT_EQ (preset.getMaximumNumColumns(), 8);
        EXPECT_EQ (preset.getTargetComponent(), &button);
        EXPECT_EQ (preset.getParentComponent(), &window) << "inside the plug-in's window";
    }
}

TEST (MainMenu, HandlerStartsEmptyWithMenuColoursAndHiddenPlaceholderLinks)
{
    KuMainMenuHandler handler;
    EXPECT_TRUE (handler.presetPaths.isEmpty());
    EXPECT_EQ (handler.currentPresetId, -1);

    // Colours are compared as whole ARGB integers, so alpha must match as well as the colour.
    const std::pair<int, juce::uint32> colours[] = { { juce::PopupMenu::backgroundColourId, 0xd0000000 },
                                                     { juce::PopupMenu::textColourId, 0x85ffffff },
                                                     { juce::PopupMenu::highlightedBackgroundColourId, 0xa01a8cff },
                                                     { juce::PopupMenu::highlightedTextColourId, 0xddffffff } };
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (handler.popupLookAndFeel.findColour (id).getARGB(), argb) << std::hex << id;

    struct Link { int command; juce::HyperlinkButton* button; };
    // Each link command maps to its own HyperlinkButton; any other command, such as about, gets
    // nullptr from linkForCommand.
    const Link links[] = { { KuMainMenuHandler::visitWebsiteCommand, &handler.websiteLink },
                           { KuMainMenuHandler::manualPageCommand, &handler.manualLink },
                           { KuMainMenuHandler::bugReportCommand, &handler.contactLink } };
    juce::StringArray addresses;
    for (const auto& link : links)
    {
        EXPECT_EQ (handler.linkForCommand (link.command), link.button);
        EXPECT_FALSE (link.button->isVisible());
        EXPECT_EQ (link.button->getURL().getDomain(), "example.org");
        // Adding only new strings means a count of three proves the three URLs differ even without
        // their GET parameters.
        addresses.addIfNotAlreadyThere (link.button->getURL().toString (false));
    }
    EXPECT_EQ (addresses.size(), 3) << "three different pages";
    EXPECT_EQ (handler.linkForCommand (KuMainMenuHandler::aboutCommand), nullptr);
}

TEST (MainMenu, AboutTextHasItsFourLines)
{
    const auto lines = juce::StringArray::fromLines (KuMainMenuCommands::aboutText());
    ASSERT_EQ (lines.size(), 4);
    EXPECT_TRUE (lines[0].contains ("KU-TRESK_free") && lines[0].contains ("KU-Zeroder"));
    // The second line is a single space, not an empty string.
    EXPECT_EQ (lines[1], " ");
    EXPECT_TRUE (lines[2].startsWith ("VST is a trademark"));
    EXPECT_TRUE (lines[3].startsWith ("Audio Units is a trademark"));
}

// Initialize with snapshot B active and everything edited: defaults everywhere, equal snapshots at
// the defaults, A active, "init*", orders 12345 and no current file. The panels' step runs after
// the shared values are reset and before the current file is cleared.
TEST (MainMenuInitialize, ResetsEverySettingWithTheEffectTypesFirst)
{
    TestProcessor p;
    // A fixed seed gives the same edited values on every run.
    juce::Random random (3);
    for (const auto& id : p->paramIDs)
        p.set (id, random.nextFloat());
    // Snapshot A is edited first, then B after the switch, so the reset has to reach the inactive
    // snapshot as well as the live values.
    p->switchSnapshot (1);
    p->snapshotIndex = 1;
    for (const auto& id : p->paramIDs)
        p.set (id, random.nextFloat());
    // 54321 is distinct from the 12345 that initialize must restore.
    for (auto& order : p->slotOrderValues)
        order = 54321;
    p->presetName = "Edited";
    p->currentPresetFile = "/presets/Edited.kupreset";

    // Records parameter indices in the order the host is told of them and counts gesture starts.
    struct HostRecorder : juce::AudioProcessorListener
    {
        std::vector<int> changed;
        int gestures = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    } host;
    p->addListener (&host);

    int hookCalls = 0;
    // Every check inside the step fails if initialize calls it too early or too late, and
    // hookCalls shows it ran exactly once.
    KuMainMenuCommands::initialize (*p, [&] {
        ++hookCalls;
        EXPECT_EQ (p->presetName.toString(), "init*");
        EXPECT_EQ ((int) p->snapshotIndex.getValue(), 0);
        EXPECT_EQ ((int) p->slotOrderValues[2].getValue(), 12345);
        EXPECT_EQ (p.value ("highband_fx1button4"), 0.0f);
        EXPECT_EQ (p->currentPresetFile, "/presets/Edited.kupreset");
    });
    p->removeListener (&host);

    EXPECT_EQ (hookCalls, 1);
    for (int i = 0; i < p->paramIDs.size(); ++i)
    {
        const auto& id = p->paramIDs[i];
        // The live value is checked against the parameter's own default, and each snapshot child
        // against parameterTable->defaults at the same index, so paramIDs and that table must
        // share one order.
        const float expected = p.param (id).getDefaultValue();
        EXPECT_EQ (p.value (id), expected) << id;
        for (const char* child : { "snap_a", "snap_b" })
            EXPECT_EQ ((float) p->snapshots.getChildWithName (child)[id].toString().getDoubleValue(), p->parameterTable->defaults[i])
                << child << " " << id;
    }
    EXPECT_EQ ((int) p->snapshotIndex.getValue(), 0);
    EXPECT_EQ (p->presetName.toString(), "init*");
    for (auto& order : p->slotOrderValues)
        EXPECT_EQ (order.getValue(), juce::var (12345));
    EXPECT_EQ (p->currentPresetFile, "");

    // The host hears every reset value, the three effect types before anything else.
    ASSERT_GE (host.changed.size(), 3u);
    // Only the first three are pinned; the order of the rest is left free.
    const std::vector<int> firstThree (host.changed.begin(), host.changed.begin() + 3);
    EXPECT_EQ (firstThree, (std::vector<int> { 8, 27, 46 }));
    // A lower bound, not an exact count of gestures.
    EXPECT_GE (host.gestures, 65);

    // The state a host saves now is the initialised one.
    const auto state = p->createStateXml();
    EXPECT_EQ (state.getStringAttribute ("presetName"), "init*");
    EXPECT_EQ (state.getIntAttribute ("snapshot_index"), 0);
    EXPECT_EQ (state.getIntAttribute ("midband_slotorder"), 12345);
}

TEST (MainMenuInitialize, WorksWithoutPanels)
{
    TestProcessor p;
    p.set ("lowband_fxslot1", 5.0f / 28.0f);
    // A nullptr step must be accepted; the slot value 5/28 still returns to 0.
    KuMainMenuCommands::initialize (*p, nullptr);
    EXPECT_EQ (p.value ("lowband_fxslot1"), 0.0f);
    EXPECT_EQ (p->presetName.toString(), "init*");
}

class PresetFolderCommands : public PresetFolderTest
{
};

TEST_F (PresetFolderCommands, SetPresetFolderLocationStoresTheChoiceInTheSettingsFile)
{
    TestProcessor p;
    p->presetLocation = path ("Old/Presets");
    // The chooser opens one level above the stored location: root/Old/Presets gives root/Old.
    EXPECT_EQ (KuMainMenuCommands::presetFolderChooserStart (*p), root.getChildFile ("Old")) << "one level above";

    const auto chosen = makeFolder ("New Presets");
    KuMainMenuCommands::setPresetFolderLocation (*p, chosen);
    EXPECT_EQ (p->presetLocation.toString(), chosen.getFullPathName());

    // The choice must be on disk at once, as a presetLocation attribute in the settings XML.
    const auto settings = juce::XmlDocument::parse (p->getSettingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("presetLocation"), chosen.getFullPathName());

    // A new processor (a new session) finds the folder again.
    auto next = std::make_unique<Kutresk_freeAudioProcessor> (p.settingsFolder.getFile());
    EXPECT_EQ (next->presetLocation.toString(), chosen.getFullPathName());
}

// "Open Preset Folder" hands only an existing folder to the opener, as one argument; nothing
// with the path ever runs through a shell, so a name like a$(touch X) creates nothing.
TEST_F (PresetFolderCommands, OpenPresetFolderOpensOnlyAFolderAsOneArgument)
{
    const auto script = makeFile ("run.sh", "#!/bin/sh\ntouch X\n");
    // An executable file passes as an existing path, but must still be refused because it is not a
    // folder.
    ASSERT_TRUE (script.setExecutePermission (true));
    const auto trap = makeFolder ("a$(touch X)");
    const auto ticks = makeFolder ("b `touch X`; touch X");
    const auto spaced = makeFolder ("My Presets -v");

    std::vector<juce::StringArray> calls;
    const KuMainMenuCommands::Launcher recorder = [&calls] (const juce::StringArray& arguments) {
        calls.push_back (arguments);
        return true;
    };

    struct Case { juce::String location; bool opens; };
    // Empty, relative, missing and file locations return false without calling the launcher; the
    // three existing folders, whose names hold shell syntax or a word starting with a dash, return
    // true with one call.
    const Case cases[] = {
        { {}, false },
        { "relative/presets", false },
        { path ("missing"), false },
        { script.getFullPathName(), false },
        { trap.getFullPathName(), true },
        { ticks.getFullPathName(), true },
        { spaced.getFullPathName(), true },
    };
    for (const auto& c : cases)
    {
        calls.clear();
        EXPECT_EQ (KuMainMenuCommands::openPresetFolder (c.location, recorder), c.opens) << c.location;
        if (c.opens)
        {
            ASSERT_EQ (calls.size(), 1u) << c.location;
            EXPECT_EQ (calls[0], (juce::StringArray { "xdg-open", c.location }));
        }
        else
        {
            EXPECT_TRUE (calls.empty()) << c.location;
        }
    }

    // A path passed through a shell would run touch X, leaving X in the root or the working
    // directory.
    EXPECT_FALSE (root.getChildFile ("X").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("X").exists());

    // The handler's own launcher is the real one; an editor hands it to the command.
    KuMainMenuHandler handler;
    EXPECT_TRUE (handler.folderLauncher != nullptr);
}

// The real launcher hands every argument over verbatim, without a shell: touch creates a file
// named exactly like the argument, and the $(...) in it runs nothing.
TEST_F (PresetFolderCommands, LauncherPassesArgumentsVerbatimWithoutAShell)
{
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The working directory is moved to the root so that a stray touch X would land where the
    // checks below look.
    root.setAsCurrentWorkingDirectory();

    const auto named = root.getChildFile ("a$(touch X) `touch X`");
    EXPECT_TRUE (KuMainMenuCommands::launchDetached ({ "touch", named.getFullPathName() }));
    // launchDetached returns before the child has finished, so the file is polled for up to 3000
    // ms.
    EXPECT_TRUE (pumpUntil ([&] { return named.existsAsFile(); }, 3000));

    // An unknown program, a missing executable and an empty argument list must all return false.
    EXPECT_FALSE (KuMainMenuCommands::launchDetached ({ "no-such-program-kutresk" }));
    EXPECT_FALSE (KuMainMenuCommands::launchDetached ({ root.getChildFile ("missing").getFullPathName() }));
    EXPECT_FALSE (KuMainMenuCommands::launchDetached ({}));

    // A short wait gives any shell-run touch time to leave X behind before the check and before
    // the working directory is restored.
    juce::Thread::sleep (50);
    EXPECT_FALSE (root.getChildFile ("X").exists());
    previous.setAsCurrentWorkingDirectory();
}
} // namespace
