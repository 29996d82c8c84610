#include "KuMainMenuHandler.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The menu as text: "name[child child]" for a sub-menu ("!" marks a disabled one), "name:id" for
// an item; anything unexpected (separators, ticks, disabled items) shows up in the text too.
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    juce::PopupMenu::MenuItemIterator items (menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        juce::String part;
        if (item.isSeparator)
            part = "---";
        else if (item.subMenu != nullptr)
            part = item.text + (item.isEnabled ? "" : "!") + "[" + describe (*item.subMenu) + "]";
        else
            part = item.text + ":" + juce::String (item.itemID) + (item.isEnabled ? "" : "!");
        if (item.isTicked)
            part << "(ticked)";
        parts.add (part);
    }
    return parts.joinIntoString (" ");
}

class PresetMenu : public PresetFolderTest
{
protected:
    KuMainMenuHandler handler;
    juce::TemporaryFile otherFolder;

    void TearDown() override
    {
        otherFolder.getFile().deleteRecursively (false);
        PresetFolderTest::TearDown();
    }

    juce::StringArray paths (std::initializer_list<const char*> relativePaths) const
    {
        juce::StringArray result;
        for (auto* p : relativePaths)
            result.add (path (p));
        return result;
    }

    // The folder example: two levels of sub-folders and one preset of the folder itself.
    void makeExampleFolder()
    {
        makeFile ("amb/Air.kupreset");
        makeFile ("Bass/Deep.kupreset");
        makeFile ("Bass/Sub/Low.kupreset");
        makeFile ("Pad.kupreset");
    }
};

TEST_F (PresetMenu, FolderExampleGivesFlattenedSubFoldersThenTheFolderPresets)
{
    makeExampleFolder();
    const auto menu = handler.createPresetMenu (root.getFullPathName());

    EXPECT_EQ (describe (menu), "amb[Air:1] Bass[Deep:2] Sub[Low:3] Pad:4");
    EXPECT_EQ (handler.presetPaths, paths ({ "amb/Air.kupreset", "Bass/Deep.kupreset", "Bass/Sub/Low.kupreset", "Pad.kupreset" }));
}

TEST_F (PresetMenu, HiddenEmptyAndCaseRules)
{
    makeFile ("Bass/Deep.kupreset");
    makeFile ("Bass/readme.txt");
    makeFolder ("Empty");
    makeFile (".hidden/Secret.kupreset");
    makeFile (".hidden/Inner/Deeper.kupreset");
    makeFile ("Keys/.Dot.kupreset");      // hidden file inside a sub-folder: listed
    makeFile ("Keys/Piano.KuPreset");
    makeFile (".Top.kupreset");           // hidden file at the top: not listed
    makeFile ("LOUD.KUPRESET");
    makeFile ("B.kupreset");
    makeFile ("a.kupreset");
    makeFile ("Pad.kupreset.bak");
    makeFile ("notes.txt");
    makeFolder ("Decoy.kupreset");         // a folder with the extension is a folder

    const auto menu = handler.createPresetMenu (root.getFullPathName());

    EXPECT_EQ (describe (menu), "Bass[Deep:1] Decoy.kupreset![] Empty![] Keys[.Dot:2 Piano:3] a:4 B:5 LOUD:6");
    EXPECT_EQ (handler.presetPaths, paths ({ "Bass/Deep.kupreset", "Keys/.Dot.kupreset", "Keys/Piano.KuPreset",
                                             "a.kupreset", "B.kupreset", "LOUD.KUPRESET" }));
}

TEST_F (PresetMenu, EveryBuildStartsTheListAfresh)
{
    makeExampleFolder();
    handler.createPresetMenu (root.getFullPathName());
    root.getChildFile ("Pad.kupreset").deleteFile();

    EXPECT_EQ (describe (handler.createPresetMenu (root.getFullPathName())), "amb[Air:1] Bass[Deep:2] Sub[Low:3]");
    EXPECT_EQ (handler.presetPaths.size(), 3);

    for (const juce::String& folder : { juce::String(), path ("missing"), juce::String ("relative/folder") })
    {
        EXPECT_EQ (handler.createPresetMenu (folder).getNumItems(), 0) << folder;
        EXPECT_TRUE (handler.presetPaths.isEmpty()) << folder;
    }
}

// Links into cycles (to the folder itself, to a parent, in a loop between two folders) end the
// scan, and every folder on disk is listed once, under its real name where it has one.
TEST_F (PresetMenu, SymbolicLinkCyclesEndAndListEachFolderOnce)
{
    const auto outside = otherFolder.getFile();
    ASSERT_TRUE (outside.getChildFile ("Shared").createDirectory().wasOk());
    ASSERT_TRUE (outside.getChildFile ("Shared/Lead.kupreset").replaceWithText ("x"));

    makeFile ("A/One.kupreset");
    makeFile ("A/B/Two.kupreset");
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("A/ToRoot"), false));
    ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("A/B/ToParent"), false));
    ASSERT_TRUE (root.getChildFile ("A/B").createSymbolicLink (root.getChildFile ("Alias"), false));
    ASSERT_TRUE (outside.getChildFile ("Shared").createSymbolicLink (root.getChildFile ("Linked"), false));
    ASSERT_TRUE (root.createSymbolicLink (outside.getChildFile ("Shared/Back"), false));

    const auto menu = handler.createPresetMenu (root.getFullPathName());

    EXPECT_EQ (describe (menu), "A[One:1] B[Two:2] Linked[Lead:3]");
    EXPECT_EQ (handler.presetPaths, paths ({ "A/One.kupreset", "A/B/Two.kupreset", "Linked/Lead.kupreset" }));
}

TEST_F (PresetMenu, StepsWrapAtBothEnds)
{
    makeExampleFolder();
    const auto folder = root.getFullPathName();
    const auto preset = [this] (int id) { return handler.presetPaths[id - 1]; };
    handler.createPresetMenu (folder);

    struct Step { int from; bool forward; int expected; };
    for (const auto& step : { Step { 4, true, 1 }, Step { 1, false, 4 }, Step { 2, true, 3 }, Step { 2, false, 1 },
                              Step { 3, true, 4 }, Step { 4, false, 3 } })
    {
        EXPECT_EQ (handler.getAdjacentPresetId (step.forward, preset (step.from), folder), step.expected)
            << "from " << step.from << (step.forward ? " forward" : " back");
        EXPECT_EQ (handler.currentPresetId, step.expected);
    }
}

// A current file that is not listed (saved elsewhere, removed, another case) steps from before the
// first preset every time, also after earlier steps: next gives the first, previous the last.
TEST_F (PresetMenu, StepsFromAnUnlistedFileStartBeforeTheFirst)
{
    makeExampleFolder();
    const auto folder = root.getFullPathName();
    ASSERT_TRUE (otherFolder.getFile().createDirectory().wasOk());
    const auto elsewhere = otherFolder.getFile().getChildFile ("Elsewhere.kupreset");
    ASSERT_TRUE (elsewhere.replaceWithText ("x"));

    for (const auto& unlisted : { elsewhere.getFullPathName(), path ("pad.kupreset"), path ("Gone.kupreset") })
    {
        EXPECT_EQ (handler.getAdjacentPresetId (true, path ("amb/Air.kupreset"), folder), 2);
        EXPECT_EQ (handler.getAdjacentPresetId (true, unlisted, folder), 1) << unlisted;
        EXPECT_EQ (handler.getAdjacentPresetId (true, path ("amb/Air.kupreset"), folder), 2);
        EXPECT_EQ (handler.getAdjacentPresetId (false, unlisted, folder), 4) << unlisted;
        EXPECT_EQ (handler.getAdjacentPresetId (false, unlisted, folder), 4) << unlisted;
    }
}

// A load that failed leaves the current file as it was; while it still is, steps start from the
// file that load asked for. Once the current file has changed (a good load, "Save as...",
// "Initialize") the current file is where steps start again.
TEST_F (PresetMenu, StepsStartFromTheLastLoadWhileTheCurrentFileIsWhatItLeft)
{
    makeExampleFolder();
    const auto folder = root.getFullPathName();
    const auto air = path ("amb/Air.kupreset"), deep = path ("Bass/Deep.kupreset"), pad = path ("Pad.kupreset");
    const auto elsewhere = otherFolder.getFile().getChildFile ("Elsewhere.kupreset").getFullPathName();

    struct Row
    {
        const char* what;
        juce::String landed, currentAfterLoad, currentNow;
        int next, previous;
    };
    const Row rows[] = {
        { "failed load, current kept", deep, pad, pad, 3, 1 },
        { "failed load, then a good load", deep, pad, air, 2, 4 },
        { "failed load, then saved elsewhere", deep, pad, elsewhere, 1, 4 },
        { "failed load, then initialized", deep, pad, {}, 0, 0 },
        { "failed load of a file since removed", path ("Gone.kupreset"), pad, pad, 1, 4 },
        { "good load", deep, deep, deep, 3, 1 },
    };
    for (const auto& row : rows)
    {
        handler.presetLoadLanded (row.landed, row.currentAfterLoad);
        EXPECT_EQ (handler.getAdjacentPresetId (true, row.currentNow, folder), row.next) << row.what;
        EXPECT_EQ (handler.getAdjacentPresetId (false, row.currentNow, folder), row.previous) << row.what;
    }
}

TEST_F (PresetMenu, NoStepWithoutFileFolderOrPresets)
{
    makeExampleFolder();
    const auto folder = root.getFullPathName();
    const auto current = path ("Pad.kupreset");

    EXPECT_EQ (handler.getAdjacentPresetId (true, {}, folder), 0);
    EXPECT_EQ (handler.getAdjacentPresetId (true, current, {}), 0);
    EXPECT_EQ (handler.getAdjacentPresetId (false, current, makeFolder ("Empty").getFullPathName()), 0);
    EXPECT_EQ (handler.currentPresetId, -1);
}
} // namespace
