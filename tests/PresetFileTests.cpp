#include "FileSizeLimit.h"
#include "KuPresetFile.h"
#include "KuSmallTextFile.h"
#include "PresetTestSupport.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Random values everywhere a preset reaches, with B active and A holding other values.
void randomise (TestProcessor& p, juce::Random& random)
{
    for (const auto& id : p->paramIDs)
        p.set (id, random.nextFloat());
    p->switchSnapshot (1);
    for (const auto& id : p->paramIDs)
        p.set (id, random.nextFloat());
    p->presetName = "Edited " + juce::String (random.nextInt (100));
    const int orders[] = { 54321, 31524, 24153, 12345 };
    for (auto& order : p->slotOrderValues)
        order = orders[random.nextInt (4)];
}

// The text followed by blanks, which a preset may end with, up to `bytes` bytes.
juce::String padTo (const juce::String& text, juce::int64 bytes)
{
    return text + juce::String::repeatedString (" ", (int) (bytes - (juce::int64) text.getNumBytesAsUTF8()));
}

class PresetFile : public PresetFolderTest
{
protected:
    TestProcessor p;
    juce::Random random { 25 };
};

TEST_F (PresetFile, SaveAsChangeLoadBackRestoresEverything)
{
    randomise (p, random);
    const auto file = root.getChildFile ("Sub Folder/My Preset.kupreset");

    ASSERT_TRUE (KuPresetFile::saveAs (*p, file));
    EXPECT_EQ (p->presetName.toString(), "My Preset");
    EXPECT_EQ (p->currentPresetFile, file.getFullPathName());
    EXPECT_EQ (p->saveAsFolder, file.getParentDirectory().getFullPathName());
    const StateRecord saved (p);

    // The preset format: declaration, an empty line, then the state element named after the
    // file, with the XML writer's CR LF line ends.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KUTRESKFREE ")) << text.substring (0, 80);
    EXPECT_TRUE (text.contains ("presetName=\"My Preset\""));

    randomise (p, random);
    p->currentPresetFile = "";
    ASSERT_TRUE (KuPresetFile::load (*p, file.getFullPathName()));
    StateRecord (p).expectEqual (saved);
    EXPECT_EQ (p->currentPresetFile, file.getFullPathName());
    EXPECT_TRUE ((bool) p->isLoadingPreset.getValue()) << "raised until the processor has sent the loaded values";

    // Another processor reads the same file to the same state.
    TestProcessor other;
    ASSERT_TRUE (KuPresetFile::load (*other, file.getFullPathName()));
    StateRecord (other).expectEqual (saved);
}

TEST_F (PresetFile, TheStoredNameWinsOverTheFileName)
{
    p->presetName = "Stored Name";
    const auto state = p->createStateXml();
    const auto file = root.getChildFile ("File Name.kupreset");
    ASSERT_TRUE (state.writeTo (file));

    p->presetName = "Before";
    ASSERT_TRUE (KuPresetFile::load (*p, file.getFullPathName()));
    EXPECT_EQ (p->presetName.toString(), "Stored Name");
}

// Files that are not presets change no state, raise no loading flag and do not become current,
// so a following "Save" cannot overwrite them without asking.
TEST_F (PresetFile, AFileThatDoesNotLoadChangesNothingAndDoesNotBecomeCurrent)
{
    const auto good = root.getChildFile ("Good.kupreset");
    ASSERT_TRUE (KuPresetFile::saveAs (*p, good));
    const auto fullState = good.loadFileAsString();

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "plain text", "just some text, not a preset" },
        { "empty", "" },
        { "another element", "<?xml version=\"1.0\"?>\n<OTHERPLUGIN lowband_input=\"0.9\"/>" },
        { "cut off", fullState.substring (0, fullState.length() / 2) },
        { "unclosed", "<KUTRESKFREE presetName=\"Broken\" lowband_input=\"0.9\"><snapshot>" },
        { "a whole preset, padded past the size limit", padTo (fullState, KuSmallTextFile::maxBytes + 1) },
    };

    randomise (p, random);
    for (const auto& c : cases)
    {
        const auto file = root.getChildFile (juce::String (c.name) + ".kupreset");
        // (an empty write would delete the file)
        ASSERT_TRUE (c.text.isEmpty() ? file.create().wasOk() : file.replaceWithData (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()));
        p->currentPresetFile = good.getFullPathName();
        p->isLoadingPreset = false;
        const StateRecord before (p);

        EXPECT_FALSE (KuPresetFile::load (*p, file.getFullPathName())) << c.name;
        StateRecord (p).expectEqual (before);
        EXPECT_EQ (p->currentPresetFile, good.getFullPathName()) << c.name;
        EXPECT_FALSE ((bool) p->isLoadingPreset.getValue()) << c.name;
        EXPECT_EQ (file.loadFileAsString(), c.text) << c.name;

        EXPECT_EQ (KuPresetFile::save (*p), KuPresetFile::SaveResult::saved);
        EXPECT_EQ (file.loadFileAsString(), c.text) << "Save writes the current file, not the rejected one";
    }
}

// A preset up to the size limit loads: the limit only keeps out files far larger than any preset.
TEST_F (PresetFile, APresetAsLargeAsTheSizeLimitLoads)
{
    randomise (p, random);
    const auto file = root.getChildFile ("Large.kupreset");
    ASSERT_TRUE (KuPresetFile::saveAs (*p, file));
    const StateRecord saved (p);
    const auto padded = padTo (file.loadFileAsString(), KuSmallTextFile::maxBytes);
    ASSERT_TRUE (file.replaceWithData (padded.toRawUTF8(), padded.getNumBytesAsUTF8()));
    ASSERT_EQ (file.getSize(), KuSmallTextFile::maxBytes);

    randomise (p, random);
    EXPECT_TRUE (KuPresetFile::load (*p, file.getFullPathName()));
    StateRecord (p).expectEqual (saved);
}

TEST_F (PresetFile, AFileThatHasGoneEmptiesTheCurrentFile)
{
    randomise (p, random);
    const StateRecord before (p);
    for (const juce::String& gone : { path ("Gone.kupreset"), path ("AFolder.kupreset"), juce::String() })
    {
        makeFolder ("AFolder.kupreset");
        p->currentPresetFile = path ("Current.kupreset");
        EXPECT_FALSE (KuPresetFile::load (*p, gone)) << gone;
        StateRecord (p).expectEqual (before);
        EXPECT_EQ (p->currentPresetFile, "") << gone;
        EXPECT_EQ (KuPresetFile::save (*p), KuPresetFile::SaveResult::needsSaveAs);
    }
}

TEST_F (PresetFile, SaveWritesOverTheCurrentFileOnly)
{
    EXPECT_EQ (KuPresetFile::save (*p), KuPresetFile::SaveResult::needsSaveAs) << "no current file";

    const auto file = root.getChildFile ("Current.kupreset");
    ASSERT_TRUE (KuPresetFile::saveAs (*p, file));
    p->saveAsFolder = "/somewhere/else";
    p.set ("lowband_input", 0.125f);
    p->presetName = "Renamed";

    EXPECT_EQ (KuPresetFile::save (*p), KuPresetFile::SaveResult::saved);
    EXPECT_EQ (p->presetName.toString(), "Current");
    EXPECT_EQ (p->currentPresetFile, file.getFullPathName());
    EXPECT_EQ (p->saveAsFolder, "/somewhere/else");

    const auto xml = KuPresetFile::read (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getDoubleAttribute ("lowband_input"), 0.125);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Current");
}

// A write that fails leaves the name, the current file and the save-as folder as they were.
// Tests may run as root, which permissions do not stop: the targets below fail for anyone.
TEST_F (PresetFile, AFailedWriteChangesNothing)
{
    makeFile ("NotAFolder", "a regular file");
    makeFolder ("Taken.kupreset");
    makeFile ("Taken.kupreset/inside.txt");

    for (const auto& target : { root.getChildFile ("NotAFolder/Preset.kupreset"),
                                root.getChildFile ("NotAFolder/Deeper/Preset.kupreset"),
                                root.getChildFile ("Taken.kupreset") })
    {
        p->presetName = "Keep";
        p->currentPresetFile = path ("Old.kupreset");
        p->saveAsFolder = root.getFullPathName();

        EXPECT_FALSE (KuPresetFile::saveAs (*p, target)) << target.getFullPathName();
        EXPECT_EQ (p->presetName.toString(), "Keep");
        EXPECT_EQ (p->currentPresetFile, path ("Old.kupreset"));
        EXPECT_EQ (p->saveAsFolder, root.getFullPathName());

        p->currentPresetFile = target.getFullPathName();
        EXPECT_EQ (KuPresetFile::save (*p), KuPresetFile::SaveResult::failed) << target.getFullPathName();
        EXPECT_EQ (p->presetName.toString(), "Keep");
        EXPECT_EQ (p->currentPresetFile, target.getFullPathName());
    }

    EXPECT_EQ (root.getChildFile ("NotAFolder").loadFileAsString(), "a regular file");
    EXPECT_TRUE (root.getChildFile ("Taken.kupreset/inside.txt").existsAsFile());
    EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2) << "no temporary file left";
}

TEST (PresetFileNames, ExtensionRule)
{
    struct Case { const char* chosen; const char* target; bool hasExtension; };
    const Case cases[] = {
        { "/p/Bass", "/p/Bass.kupreset", false },
        { "/p/Bass.txt", "/p/Bass.txt.kupreset", false },
        { "/p/Bass.KUPRESET", "/p/Bass.KUPRESET", true },
        { "/p/Bass.kupreset", "/p/Bass.kupreset", true },
        { "/p/Bass.kupreset.bak", "/p/Bass.kupreset.bak.kupreset", false },
        { "/p/Bass.", "/p/Bass..kupreset", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (KuPresetFile::hasPresetExtension (juce::File (c.chosen)), c.hasExtension) << c.chosen;
        EXPECT_EQ (KuPresetFile::withPresetExtension (juce::File (c.chosen)).getFullPathName(), c.target) << c.chosen;
    }
}

// The chooser asks about the name as chosen; a name that gets the extension added and then hits
// an existing preset must be confirmed before it is overwritten.
TEST_F (PresetFile, SaveAsOntoAnExistingNameAsksFirst)
{
    const auto existing = makeFile ("Bass.kupreset", "old preset");

    struct Case { const char* chosen; const char* target; bool ask; };
    const Case cases[] = {
        { "Bass", "Bass.kupreset", true },             // the extension was added: the chooser never saw this file
        { "Bass.kupreset", "Bass.kupreset", false },   // the chooser asked about this very file
        { "Lead", "Lead.kupreset", false },            // new file
    };
    for (const auto& c : cases)
    {
        const auto target = KuPresetFile::checkSaveAsTarget (root.getChildFile (c.chosen));
        EXPECT_EQ (target.file, root.getChildFile (c.target)) << c.chosen;
        EXPECT_EQ (target.askBeforeOverwriting, c.ask) << c.chosen;
    }
    EXPECT_EQ (existing.loadFileAsString(), "old preset") << "checking writes nothing";
}

TEST_F (PresetFile, SaveAsOpensInTheLastSaveAsFolderElseThePresetFolder)
{
    p->presetLocation = path ("Presets");
    EXPECT_EQ (KuPresetFile::saveAsStartLocation (*p), root.getChildFile ("Presets"));

    ASSERT_TRUE (KuPresetFile::saveAs (*p, root.getChildFile ("Mine/Bass.kupreset")));
    EXPECT_EQ (KuPresetFile::saveAsStartLocation (*p), root.getChildFile ("Mine"));
}

// A chooser given a folder that does not exist opens in its parent with the folder's name as the
// file name: where "Save as..." opens is always a folder that exists, or nothing at all.
TEST_F (PresetFile, SaveAsOpensOnlyInAFolderThatExists)
{
    makeFile ("Blocker", "a file where a folder should be");
    struct Case { const char* lastSaveAs; const char* presetFolder; juce::String start; };
    const Case cases[] = {
        { "", "New/Presets", path ("New/Presets") },            // created with its parents
        { "Gone", "Presets", path ("Presets") },                // the last "Save as..." folder was removed
        { "Blocker", "Presets", path ("Presets") },             // ... or is a file now
        { "", "Blocker/Presets", {} },                          // cannot be created: the chooser's own default
        { "", "Blocker", {} },
        { "", "", {} },
    };
    for (const auto& c : cases)
    {
        p->saveAsFolder = *c.lastSaveAs != 0 ? path (c.lastSaveAs) : juce::String();
        p->presetLocation = *c.presetFolder != 0 ? path (c.presetFolder) : juce::String();
        const auto start = KuPresetFile::saveAsStartLocation (*p);
        EXPECT_EQ (start.getFullPathName(), c.start) << c.lastSaveAs << " / " << c.presetFolder;
        if (c.start.isNotEmpty())
        {
            EXPECT_TRUE (start.isDirectory()) << c.presetFolder;
        }
    }
    EXPECT_TRUE (root.getChildFile ("Blocker").existsAsFile());
    EXPECT_FALSE (root.getChildFile ("Gone").exists()) << "a removed folder is not brought back";
}

// The chooser starts from the preset's name as a file in the start folder, never from the folder
// itself (a chooser then proposes the folder's name) and never outside it, whatever the name.
TEST_F (PresetFile, SaveAsProposesThePresetNameInsideTheStartFolder)
{
    p->saveAsFolder = {};
    p->presetLocation = path ("Presets");
    struct Case { const char* name; const char* proposed; };
    const Case cases[] = {
        { "Bass", "Presets/Bass.kupreset" },
        { "Bass.kupreset", "Presets/Bass.kupreset" },
        { "../../Lead", "Presets/....Lead.kupreset" },
        { "a/b\\c", "Presets/abc.kupreset" },
        { "", "Presets" },
    };
    for (const auto& c : cases)
    {
        p->presetName = c.name;
        EXPECT_EQ (KuPresetFile::saveAsStartFile (*p).getFullPathName(), path (c.proposed)) << c.name;
    }

    p->presetLocation = juce::String();
    p->presetName = "Bass";
    EXPECT_EQ (KuPresetFile::saveAsStartFile (*p), juce::File()) << "no folder: the chooser's own default";
}

// The shared writer of preset and settings files, at the edge of the room a disk has left: the
// text lands whole, or the target stays as it was (or absent) and nothing else appears.
class SmallTextFileWrite : public PresetFolderTest
{
};

TEST_F (SmallTextFileWrite, LandsWholeOrLeavesTheTargetAsItWas)
{
    // Several bytes per character in places, so a count of characters would fall short.
    const auto text = juce::String::repeatedString (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\x93 preset text\n"), 60);
    const auto bytes = (juce::int64) text.getNumBytesAsUTF8();
    ASSERT_GT (bytes, (juce::int64) text.length());

    struct Row { const char* room; juce::int64 limit; bool lands; };
    const Row rows[] = {
        { "exactly the text", bytes, true },
        { "one byte short", bytes - 1, false },
        { "half the text", bytes / 2, false },
        { "no byte", 0, false },
    };

    for (const auto& row : rows)
    {
        for (const bool targetExists : { true, false })
        {
            SCOPED_TRACE (juce::String (row.room) + (targetExists ? ", over an old file" : ", a new file"));
            root.deleteRecursively();
            ASSERT_TRUE (root.createDirectory().wasOk());
            const auto target = root.getChildFile ("Target.kupreset");
            if (targetExists)
                makeFile ("Target.kupreset", "old content");

            bool written = false, limited = false;
            {
                const ScopedFileSizeLimit limit (row.limit);
                limited = limit.isActive();
                written = KuSmallTextFile::write (target, text);
            }
            ASSERT_TRUE (limited);

            EXPECT_EQ (written, row.lands);
            if (row.lands || targetExists)
            {
                EXPECT_EQ (target.loadFileAsString(), row.lands ? text : juce::String ("old content"));
            }
            EXPECT_EQ (namesIn (root), row.lands || targetExists ? "Target.kupreset" : "");
        }
    }

    EXPECT_FALSE (KuSmallTextFile::write (makeFolder ("AFolder"), text)) << "a folder is not replaced";
    EXPECT_TRUE (root.getChildFile ("AFolder").isDirectory());
}
} // namespace
