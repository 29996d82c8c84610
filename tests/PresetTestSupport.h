#pragma once

// A fresh temporary folder for preset-file tests, with small helpers to fill it.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PresetFolderTest : public ::testing::Test
{
protected:
    juce::TemporaryFile tempFolder;
    juce::File root = tempFolder.getFile();

    void SetUp() override { ASSERT_TRUE (root.createDirectory().wasOk()); }
    void TearDown() override { root.deleteRecursively (false); }

    // Creates the file (and its folders) below root with the given text.
    juce::File makeFile (const juce::String& relativePath, const juce::String& text = "x")
    {
        const auto file = root.getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
        return file;
    }

    juce::File makeFolder (const juce::String& relativePath)
    {
        const auto folder = root.getChildFile (relativePath);
        EXPECT_TRUE (folder.createDirectory().wasOk());
        return folder;
    }

    juce::String path (const juce::String& relativePath) const { return root.getChildFile (relativePath).getFullPathName(); }
};
