#include "EditorTestSupport.h"
#include "KuTRESK_EngineMain.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using EditorPicture = EditorTest;

// The whole editor painted headless. With KUTRESK_EDITOR_PICTURE set to a file name the picture
// is also written there as PNG (the README's picture comes from here).
TEST_F (EditorPicture, WholeEditorPaintsItsPanelsAtTheDefaultSize)
{
    // An effect in each band, picked from the slot menus.
    editor->handleSlotMenuResult ("lowband_slot1", 8);
    editor->handleSlotMenuResult ("midband_slot1", 9);
    editor->handleSlotMenuResult ("highband_slot1", 23);

    // Levels on the meters, as with music playing.
    for (int i = 0; i < 8; ++i)
        processor->engine->meterLevels[(size_t) i].store (i < 6 ? 0.2f + 0.1f * (float) i : 0.7f);
    editor->timerCallback (Kutresk_freeAudioProcessorEditor::meterTimer);
    pumpMessages (120);

    const auto image = GuiTest::snapshot (*editor);
    ASSERT_EQ (image.getWidth(), 943);
    ASSERT_EQ (image.getHeight(), 272);

    // The header strip and the frame's white corner come from the main panel, which covers the
    // whole window.
    EXPECT_TRUE (GuiTest::pixelIs (image, 200, 6, juce::Colour (0xff121212)));
    EXPECT_TRUE (GuiTest::pixelIs (image, 1, 1, juce::Colour (0xffffffff)));
    // The band area is drawn over: far from all white.
    EXPECT_LT (GuiTest::countPixels (image, { 16, 35, 655, 190 }, juce::Colour (0xffffffff)), 655 * 190 / 4);

    if (const char* path = std::getenv ("KUTRESK_EDITOR_PICTURE"))
    {
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
} // namespace
