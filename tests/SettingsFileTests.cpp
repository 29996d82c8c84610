/*
 * Runs the settings store's load and save against a throwaway directory used as its root. The
 * tests cover a first start that creates the defaults, reading and clamping the editor size and
 * preset folder from an existing file, and replacing malformed, oversized or foreign-rooted files.
 * They also check that save keeps unknown content and that a write that cannot fit leaves the old
 * file as it was. writeFile and readFile each use their own ZerodeRettingState, so assertions see
 * what is on disk and not the state object under test.
 */
#include "FileReadProbe.h"
#include "FileSizeLimit.h"
#include "KuSmallTextFile.h"
#include "ZerodeRettingState.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class SettingsFile : public ::testing::Test
{
protected:
    // The temporary file only supplies a unique path. SetUp turns it into a directory and TearDown
    // removes that directory with everything inside it.
    juce::TemporaryFile tempRoot;
    juce::File root = tempRoot.getFile();

    void SetUp() override { root.createDirectory(); }
    void TearDown() override { root.deleteRecursively(); }

    ZerodeRettingState makeState() { return ZerodeRettingState (root); }

    // Creates the settings folder first so the file can be written. A failed ASSERT here only
    // returns from this helper, and the test goes on running.
    void writeFile (const juce::String& text)
    {
        ZerodeRettingState probe (root);
        probe.getSettingsFolder().createDirectory();
        ASSERT_TRUE (probe.getSettingsFile().replaceWithText (text, false, false, "\n"));
    }

    // Returns null when the file on disk does not parse, which is why every caller asserts against
    // null.
    std::unique_ptr<juce::XmlElement> readFile()
    {
        return juce::XmlDocument::parse (makeState().getSettingsFile());
    }
};

TEST_F (SettingsFile, FirstStartCreatesTheFolderAndTheDefaults)
{
    auto state = makeState();
    // The folder must be missing beforehand, so the checks below show that loadSettings created
    // it.
    ASSERT_FALSE (state.getSettingsFolder().exists());
    state.loadSettings();

    EXPECT_TRUE (state.getSettingsFolder().isDirectory());
    EXPECT_EQ (state.getSettingsFile(), root.getChildFile ("Application Support/KU-Zeroder/KU-TRESK_free.settings"));

    auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("KUTRESKFREE"));
    // Exactly three attributes, with presetLocation first: nothing else goes into a fresh file.
    EXPECT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeName (0), juce::String ("presetLocation"));
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), state.getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 943);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 272);
    EXPECT_EQ (xml->getNumChildElements(), 0);
    EXPECT_TRUE (state.getSettingsFile().loadFileAsString().startsWith ("<?xml"));

    EXPECT_EQ (state.presetLocation.toString(), state.getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (state.windowWidth, 943);
    EXPECT_EQ (state.windowHeight, 272);
}

TEST_F (SettingsFile, DefaultPresetFolderIsWritableByTheUser)
{
    auto state = makeState();
    EXPECT_TRUE (state.getDefaultPresetFolder().isAChildOf (root));
    EXPECT_TRUE (state.getDefaultPresetFolder().getFullPathName().endsWith ("Audio/Presets/KU-Zeroder/KU-TRESK_free"));
}

// Width and height read from an existing file, and whether the file is written again.
TEST_F (SettingsFile, ReadsTheStoredSizeWithinTheEditorLimits)
{
    // width and height are the values held in memory, rewritten says whether the file text
    // changed, and fileWidth and fileHeight are what the file holds afterwards.
    struct Row
    {
        const char* attributes;
        int width, height;
        bool rewritten;
        int fileWidth, fileHeight;
    };

    // From these rows, width is kept within 471 to 9432 and height is raised to at least 136. A
    // width of 943 keeps the default 272 without a rewrite. For example, "12.7" reads as 12 and is
    // raised to 471, and its height of 40 is raised to 136. A width that is zero, negative, not a
    // number or missing restores both defaults.
    const Row rows[] = {
        { R"(window_width="1200" window_height="346")", 1200, 346, true, 1200, 346 },
        { R"(window_width="943" window_height="500")", 943, 272, false, 943, 500 }, // equal width: height ignored
        { R"(window_width="0" window_height="500")", 943, 272, true, 943, 272 },
        { R"(window_width="-5" window_height="500")", 943, 272, true, 943, 272 },
        { R"(window_width="wide" window_height="500")", 943, 272, true, 943, 272 },
        { R"(window_height="500")", 943, 272, true, 943, 272 },
        { R"(window_width="12.7" window_height="40")", 471, 136, true, 471, 136 },  // raised to the minimum
        { R"(window_width="100000" window_height="1")", 9432, 136, true, 9432, 136 },
        { R"(window_width="1000")", 1000, 136, true, 1000, 136 },                 // missing height reads 0
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.attributes);
        // Every row uses the same presetLocation of "/presets", so the preset folder can be
        // checked unchanged next to each size.
        const juce::String text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KUTRESKFREE presetLocation=\"/presets\" ")
                                  + row.attributes + "/>\n";
        writeFile (text);

        auto state = makeState();
        state.loadSettings();
        EXPECT_EQ (state.windowWidth, row.width);
        EXPECT_EQ (state.windowHeight, row.height);
        EXPECT_EQ (state.presetLocation.toString(), juce::String ("/presets"));

        const auto after = state.getSettingsFile().loadFileAsString();
        // Rewritten means the file text differs from what was written, compared as whole strings.
        EXPECT_EQ (after != text, row.rewritten);

        auto xml = readFile();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("window_width"), row.fileWidth);
        EXPECT_EQ (xml->getIntAttribute ("window_height"), row.fileHeight);
    }
}

TEST_F (SettingsFile, PresetLocationOnlyWhenAbsolute)
{
    struct Row { const char* attribute; bool useDefault; const char* expected; };
    const Row rows[] = {
        { "", false, "" },                     // no attribute: empty folder
        { R"(presetLocation="/home/u/presets")", false, "/home/u/presets" },
        { R"(presetLocation="../../etc")", true, "" },
        { R"(presetLocation="presets")", true, "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.attribute);
        // Written without an XML declaration, which the loader still accepts.
        writeFile (juce::String ("<KUTRESKFREE ") + row.attribute + R"( window_width="943" window_height="272"/>)");
        auto state = makeState();
        state.loadSettings();
        // A missing attribute leaves the folder empty, while a relative path such as "../../etc"
        // or "presets" is replaced by the default folder.
        const auto expected = row.useDefault ? state.getDefaultPresetFolder().getFullPathName() : juce::String (row.expected);
        EXPECT_EQ (state.presetLocation.toString(), expected);
    }
}

TEST_F (SettingsFile, MalformedFilesAreReplacedByTheDefaults)
{
    // The inputs are empty, not XML, bad tags, mismatched nesting and bytes that are not text.
    // Each one must fall back to the defaults.
    for (const char* text : { "", "not xml at all", "<<KUTRESKFREE>>", "<A><B></A>", "\xff\xfe\x00" })
    {
        SCOPED_TRACE (text);
        writeFile (text);
        auto state = makeState();
        state.loadSettings();
        EXPECT_EQ (state.windowWidth, 943);
        EXPECT_EQ (state.presetLocation.toString(), state.getDefaultPresetFolder().getFullPathName());

        // The defaults are written back, so the file parses again after a malformed one.
        auto xml = readFile();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("window_width"), 943);
    }
}

// A file far larger than any settings file (whole settings followed by a gigabyte of zeros) is not
// read: it counts as spoilt and is replaced by the defaults.
TEST_F (SettingsFile, AFileFarLargerThanAnySettingsIsNotReadAndCountsAsSpoilt)
{
    // 2 to the power 30 is 1,073,741,824 bytes, far above KuSmallTextFile::maxBytes.
    constexpr juce::int64 oversized = juce::int64 (1) << 30;
    writeFile ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KUTRESKFREE presetLocation=\"" + root.getFullPathName()
               + "\" window_width=\"1200\" window_height=\"346\"/>\n");
    const auto file = makeState().getSettingsFile();
    ASSERT_TRUE (makeSparseFile (file, file.loadFileAsString(), oversized));

    const FileReadProbe probe;
    auto state = makeState();
    state.loadSettings();
    // A quarter of the file is 268,435,456 bytes, so memory growth beyond that means the whole
    // file was pulled in.
    EXPECT_LT (probe.peakGrowth(), oversized / 4);
    // The read count is only checked when the probe can report it.
    if (const auto read = probe.bytesRead())
    {
        EXPECT_LT (*read, KuSmallTextFile::maxBytes);
    }

    EXPECT_EQ (state.windowWidth, 943);
    EXPECT_EQ (state.windowHeight, 272);
    EXPECT_EQ (state.presetLocation.toString(), state.getDefaultPresetFolder().getFullPathName());
    // After the load the oversized file has been replaced by a small defaults file.
    EXPECT_LT (file.getSize(), KuSmallTextFile::maxBytes);
    auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 943);
}

TEST_F (SettingsFile, SaveKeepsFurtherContentAndUpdatesInPlace)
{
    // The attributes are in an unusual order and the file also holds an extra attribute and a
    // child element, all of which save must keep.
    writeFile (R"(<KUTRESKFREE extra="keep" window_height="300" presetLocation="/a" window_width="1000"><child x="1"/></KUTRESKFREE>)");
    auto state = makeState();
    state.loadSettings();
    EXPECT_EQ (state.windowWidth, 1000);

    state.windowWidth = 1500;
    state.windowHeight = 433;
    state.presetLocation = "/b";
    // The flags are combined with a bitwise OR so that one save writes both the folder and the
    // size.
    state.saveSettings (ZerodeRettingState::presetLocationValue | ZerodeRettingState::windowSizeValue);

    auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("KUTRESKFREE"));
    EXPECT_EQ (xml->getStringAttribute ("extra"), juce::String ("keep"));
    // The existing attributes keep their positions, so their values are updated in place and not
    // appended at the end.
    EXPECT_EQ (xml->getAttributeName (0), juce::String ("extra"));
    EXPECT_EQ (xml->getAttributeName (1), juce::String ("window_height"));
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 433);
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1500);
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), juce::String ("/b"));
    ASSERT_NE (xml->getChildByName ("child"), nullptr);
    EXPECT_EQ (xml->getChildByName ("child")->getIntAttribute ("x"), 1);
}

// A file of another kind under our name is not ours to read: it is replaced by the defaults.
TEST_F (SettingsFile, AnotherRootElementIsTreatedAsAMissingFile)
{
    // The root element has the same attributes and a child, but it is replaced entirely and the
    // child is dropped.
    writeFile (R"(<OTHERROOT presetLocation="/a" window_width="1000" window_height="300"><child x="1"/></OTHERROOT>)");
    auto state = makeState();
    state.loadSettings();

    EXPECT_EQ (state.windowWidth, 943);
    EXPECT_EQ (state.windowHeight, 272);
    EXPECT_EQ (state.presetLocation.toString(), state.getDefaultPresetFolder().getFullPathName());

    auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("KUTRESKFREE"));
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 943);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 272);
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

TEST_F (SettingsFile, SaveAfterTheFileVanishedWritesTheCurrentValues)
{
    auto state = makeState();
    state.loadSettings();
    state.windowWidth = 1200;
    state.windowHeight = 346;
    state.presetLocation = "/chosen/folder";
    // Both the file and the folder are deleted, so the save has to recreate the folder as well.
    ASSERT_TRUE (state.getSettingsFile().deleteFile());
    ASSERT_TRUE (state.getSettingsFolder().deleteRecursively());

    // A resize: with nothing in the file to keep, the folder is written too.
    state.saveSettings (ZerodeRettingState::windowSizeValue);

    auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1200);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 346);
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), juce::String ("/chosen/folder"));
    // Saving does not change the folder held in memory.
    EXPECT_EQ (state.presetLocation.toString(), juce::String ("/chosen/folder"));
}
// A settings write on a disk without room for the whole file leaves the old file as it was, so
// the next start still finds the preset folder and the editor size.
TEST_F (SettingsFile, AWriteThatDoesNotFitLeavesTheOldFile)
{
    struct Row
    {
        const char* what;
        std::function<void (ZerodeRettingState&)> change;
        // valuesToWrite holds the flag passed to saveSettings for this row's change.
        int valuesToWrite;
    };
    const Row rows[] = {
        { "a long folder chosen",
          [] (ZerodeRettingState& s) { s.presetLocation = "/" + juce::String::repeatedString ("a long preset folder name/", 40); },
          ZerodeRettingState::presetLocationValue },
        { "a resize",
          [] (ZerodeRettingState& s) { s.windowWidth = 1500; s.windowHeight = 433; },
          ZerodeRettingState::windowSizeValue },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        writeFile (R"(<KUTRESKFREE presetLocation="/presets/mine" window_width="1200" window_height="346"/>)");
        auto state = makeState();
        state.loadSettings();
        const auto file = state.getSettingsFile();
        juce::MemoryBlock before;
        ASSERT_TRUE (file.loadFileAsData (before));

        row.change (state);
        bool limited = false;
        {
            // The limit is 50 bytes below the old file's size, so no complete rewrite fits. The
            // inner scope lifts the limit before the file is read back.
            const ScopedFileSizeLimit limit ((juce::int64) before.getSize() - 50);
            limited = limit.isActive();
            state.saveSettings (row.valuesToWrite);
        }
        // If the limit could not be applied, the byte comparison below would prove nothing, so the
        // row stops here.
        ASSERT_TRUE (limited);

        juce::MemoryBlock after;
        EXPECT_TRUE (file.loadFileAsData (after));
        EXPECT_TRUE (after == before) << "the old settings are kept byte for byte";
        // Only the settings file may be in the folder, so the failed write leaves no other file
        // behind.
        EXPECT_EQ (namesIn (state.getSettingsFolder()), "KU-TRESK_free.settings");

        // A fresh state stands in for the next start and must find the old folder and size.
        auto nextStart = makeState();
        nextStart.loadSettings();
        EXPECT_EQ (nextStart.presetLocation.toString(), juce::String ("/presets/mine"));
        EXPECT_EQ (nextStart.windowWidth, 1200);
        EXPECT_EQ (nextStart.windowHeight, 346);
    }
}
} // namespace
