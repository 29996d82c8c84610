/*
 * Checks the plugin editor through the EditorTest fixture, whose tests start with an editor
 * already open on a test processor. The tests cover the window's first and stored size, the size
 * limits shared by host and corner, the delayed write of the settings file, the timers that feed
 * the meters and lay out the slots, and the gate that lets only one preset load through at a time.
 * Timers and async updates are fired by calling timerCallback and handleAsyncUpdate directly, so
 * no result depends on the message loop's timing. The last test builds two editors without the
 * fixture to check how the shared default look-and-feel and its fonts behave when one editor
 * closes.
 */
#include "EditorTestSupport.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_EngineMain.h"
#include "KuTRESK_GuiMain.h"
#include "KuTRESK_InOutPanel.h"
#include "KuPresetFile.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using EditorWindow = EditorTest;

TEST_F (EditorWindow, FirstStartOpensAtTheDefaultSizeWithTheCornerAndASettingsFile)
{
    // 943 by 272 is the size a first start uses; the main panel fills the whole editor.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 943, 272));
    EXPECT_EQ (editor->getMainPanel()->getBounds(), editor->getLocalBounds());
    ASSERT_NE (editor->getResizer(), nullptr);
    // The corner is a 23-pixel square flush with the bottom-right: 943 − 23 = 920 and 272 − 23 =
    // 249.
    EXPECT_EQ (editor->getResizer()->getBounds(), juce::Rectangle<int> (920, 249, 23, 23));

    const auto settings = settingsXml();
    EXPECT_TRUE (settings.hasTagName ("KUTRESKFREE"));
    EXPECT_EQ (settings.getIntAttribute ("window_width"), 943);
    EXPECT_EQ (settings.getIntAttribute ("window_height"), 272);
    // The file already holds the opening size, and no delayed write is waiting.
    EXPECT_FALSE (editor->isSettingsWritePending());
}

TEST_F (EditorWindow, HostAndCornerShareTheEditorsConstrainer)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The minimum is half of 943 by 272 rounded down, and the maximum is eight times 1179 by 340.
    // The ratio is computed from 1179/340 in float and then widened, which is why the exact
    // comparison repeats the same cast.
    EXPECT_EQ (constrainer->getMinimumWidth(), 471);
    EXPECT_EQ (constrainer->getMinimumHeight(), 136);
    EXPECT_EQ (constrainer->getMaximumWidth(), 9432);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2720);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), (double) (1179.0f / 340.0f));
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 3.467647075653076);
    EXPECT_TRUE (editor->isResizable());

    // A resize the host asks for keeps the ratio and the limits.
    editor->setBoundsConstrained ({ 0, 0, 20000, 300 });
    // A width of 20000 is cut to the maximum, and the height follows the ratio within integer
    // rounding.
    EXPECT_LE (editor->getWidth(), 9432);
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 3.4676, 0.02);
    // 100 by 100 is below both minimums, so both sides grow while the ratio still holds.
    editor->setBoundsConstrained ({ 0, 0, 100, 100 });
    EXPECT_GE (editor->getWidth(), 471);
    EXPECT_GE (editor->getHeight(), 136);
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 3.4676, 0.03);
}

TEST_F (EditorWindow, CornerSizeFollowsTheWidth)
{
    struct Row { int w, h; juce::Rectangle<int> corner; };
    // The square scales with the width (23 at 943, 11 at 471, 28 at 1179) and stays flush with the
    // bottom-right, e.g. 1179 − 28 = 1151 and 340 − 28 = 312.
    for (const auto& row : { Row { 943, 272, { 920, 249, 23, 23 } }, Row { 471, 136, { 460, 125, 11, 11 } },
                             Row { 1179, 340, { 1151, 312, 28, 28 } } })
    {
        editor->setSize (row.w, row.h);
        EXPECT_EQ (editor->getResizer()->getBounds(), row.corner) << row.w;
        EXPECT_EQ (editor->getMainPanel()->getBounds(), juce::Rectangle<int> (0, 0, row.w, row.h));
    }
}

TEST_F (EditorWindow, AWidthChangeIsStoredAndWrittenOnceTheSizeIsStill)
{
    // A corner drag: many widths in a row write nothing yet.
    for (int w = 950; w <= 1179; w += 23)
        editor->setSize (w, juce::roundToInt (w / 3.4676));
    // The loop's last width is 1157 (950 plus nine steps of 23), so the final size is set on its
    // own.
    editor->setSize (1179, 340);
    EXPECT_EQ (processor->windowWidth, 1179);
    EXPECT_EQ (processor->windowHeight, 340);
    // The processor takes the new size at once, but the file keeps the old width until the write
    // timer fires.
    EXPECT_TRUE (editor->isSettingsWritePending());
    EXPECT_TRUE (editor->isTimerRunning (Kutresk_freeAudioProcessorEditor::settingsWriteTimer));
    EXPECT_EQ (settingsXml().getIntAttribute ("window_width"), 943);

    // Firing the timer by hand writes the file, clears the pending flag and stops the timer; the
    // write also carries the preset location.
    editor->timerCallback (Kutresk_freeAudioProcessorEditor::settingsWriteTimer);
    EXPECT_FALSE (editor->isSettingsWritePending());
    EXPECT_FALSE (editor->isTimerRunning (Kutresk_freeAudioProcessorEditor::settingsWriteTimer));
    EXPECT_EQ (settingsXml().getIntAttribute ("window_width"), 1179);
    EXPECT_EQ (settingsXml().getIntAttribute ("window_height"), 340);
    EXPECT_EQ (settingsXml().getStringAttribute ("presetLocation"), processor->presetLocation.toString());

    // A change of the height alone is not kept.
    editor->setSize (1179, 300);
    // Only width changes are stored, so a height-only change leaves windowHeight at 340 and starts
    // no write.
    EXPECT_EQ (processor->windowHeight, 340);
    EXPECT_FALSE (editor->isSettingsWritePending());

    // The next editor opens at the stored size.
    editor.reset();
    // The new editor opens at the size stored in the processor rather than at the default.
    openEditor();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1179, 340));
}

TEST_F (EditorWindow, ClosingTheEditorWritesASizeStillWaiting)
{
    editor->setSize (1179, 340);
    ASSERT_TRUE (editor->isSettingsWritePending());
    // Destroying the editor flushes the pending write without waiting for the timer.
    editor.reset();
    EXPECT_EQ (settingsXml().getIntAttribute ("window_width"), 1179);
    EXPECT_EQ (settingsXml().getIntAttribute ("window_height"), 340);
}

TEST_F (EditorWindow, AStoredSizeOutsideTheLimitsIsBroughtWithinThem)
{
    struct Row { int storedW, storedH, w, h; };
    // Each stored size is clamped per axis to 471..9432 by 136..2720 without forcing the ratio. A
    // width of -5 becomes 471, while a height of 300 stays 300.
    for (const auto& row : { Row { 100, 20, 471, 136 }, Row { 20000, 99999, 9432, 2720 }, Row { -5, 300, 471, 300 } })
    {
        editor.reset();
        processor->windowWidth = row.storedW;
        processor->windowHeight = row.storedH;
        openEditor();
        EXPECT_EQ (editor->getWidth(), row.w) << row.storedW;
        EXPECT_EQ (editor->getHeight(), row.h) << row.storedH;
    }
}

TEST_F (EditorWindow, MeterTimerDeliversTheEngineLevelsToTheBars)
{
    auto* engine = processor->engine.get();
    for (int i = 0; i < KuTRESK_EngineMain::numMeters; ++i)
        engine->meterLevels[(size_t) i].store (0.1f * (float) (i + 1));
    engine->meterHold = true;

    // The bars are fed by hand here: their own threads are stopped so the levels stay put.
    std::vector<StereoLevelMeter*> meters;
    for (int band = 0; band < 3; ++band)
        meters.push_back (&editor->getBandContainer (band)->bandMain->meter);
    meters.push_back (&editor->getInOutPanel()->meter);
    for (auto* meter : meters)
        ASSERT_TRUE (meter->stopMeterThread());

    editor->timerCallback (Kutresk_freeAudioProcessorEditor::meterTimer);
    // The meter tick hands the levels over and clears the engine's hold flag.
    EXPECT_FALSE (engine->meterHold.load());

    for (size_t m = 0; m < meters.size(); ++m)
    {
        // One time slice moves each side to the level it was handed.
        meters[m]->leftMeter.useTimeSlice();
        meters[m]->rightMeter.useTimeSlice();
        EXPECT_FLOAT_EQ (meters[m]->leftMeter.getLevel(), 0.1f * (float) (2 * m + 1)) << "meter " << m;
        EXPECT_FLOAT_EQ (meters[m]->rightMeter.getLevel(), 0.1f * (float) (2 * m + 2)) << "meter " << m;
    }
}

TEST_F (EditorWindow, TimersRunAtTheirIntervals)
{
    // The meter timer ticks every 80 ms and the slot layout timer every 100 ms; the preset gate
    // timer runs only after a load.
    EXPECT_EQ (editor->getTimerInterval (Kutresk_freeAudioProcessorEditor::meterTimer), 80);
    EXPECT_EQ (editor->getTimerInterval (Kutresk_freeAudioProcessorEditor::slotLayoutTimer), 100);
    EXPECT_FALSE (editor->isTimerRunning (Kutresk_freeAudioProcessorEditor::presetGateTimer));
}

TEST_F (EditorWindow, SlotLayoutTimerAppliesTheStoredOrdersOnce)
{
    // Restored with the state after the panels were built.
    processor->slotOrderValues[0] = 21345;
    // Band 1 is left untouched and keeps the code 12345.
    processor->slotOrderValues[2] = 52341;
    editor->timerCallback (Kutresk_freeAudioProcessorEditor::slotLayoutTimer);

    EXPECT_EQ (editor->getBandContainer (0)->getSlotOrderCode(), 21345);
    EXPECT_EQ (editor->getBandContainer (1)->getSlotOrderCode(), 12345);
    EXPECT_EQ (editor->getBandContainer (2)->getSlotOrderCode(), 52341);
    // The layout timer stops after its one run.
    EXPECT_FALSE (editor->isTimerRunning (Kutresk_freeAudioProcessorEditor::slotLayoutTimer));
}

// Two presets in a fresh folder: lowband_input 0.2 in "One", 0.7 in "Two".
struct TwoPresets
{
    // The temporary file only supplies a unique path. The folder is made at that path and removed
    // by the destructor.
    juce::TemporaryFile holder;
    juce::File folder = holder.getFile();

    explicit TwoPresets (TestProcessor& processor)
    {
        folder.createDirectory();
        processor.set ("lowband_input", 0.2f);
        EXPECT_TRUE (KuPresetFile::write (*processor, folder.getChildFile ("One.kupreset")));
        processor.set ("lowband_input", 0.7f);
        EXPECT_TRUE (KuPresetFile::write (*processor, folder.getChildFile ("Two.kupreset")));
        processor.set ("lowband_input", 0.5f);
        // After both files are written, the value is set to 0.5 so that a load is visible, and the
        // preset location points at the folder.
        processor->presetLocation = folder.getFullPathName();
    }
    ~TwoPresets() { folder.deleteRecursively(); }
};

TEST_F (EditorWindow, PresetGateLoadsOnlyTheLatestRequestAndDropsRequestsWhileClosed)
{
    TwoPresets presets (processor);
    editor->createPresetMenu (presets.folder.getFullPathName());
    // Menu command n picks presetPaths[n - 1].
    ASSERT_EQ (editor->presetPaths.size(), 2);

    editor->handleMenuCommand (1);
    editor->handleMenuCommand (2);
    // Of two choices made before the update, only the later one stays pending.
    EXPECT_EQ (editor->getPendingPresetIndex(), 2);
    EXPECT_TRUE (editor->isPresetLoadAllowed());
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.5f) << "nothing loads before the update runs";

    // The update loads the pending preset, clears it, closes the gate and starts the 250 ms timer
    // that reopens the gate.
    editor->handleAsyncUpdate();
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.7f);
    EXPECT_EQ (processor->presetName.toString(), "Two");
    EXPECT_EQ (processor->currentPresetFile, editor->presetPaths[1]);
    EXPECT_FALSE (editor->isPresetLoadAllowed());
    EXPECT_EQ (editor->getPendingPresetIndex(), -1);
    EXPECT_EQ (editor->getTimerInterval (Kutresk_freeAudioProcessorEditor::presetGateTimer), 250);

    // Closed: dropped, not queued.
    editor->handleMenuCommand (1);
    EXPECT_EQ (editor->getPendingPresetIndex(), -1);
    editor->handleAsyncUpdate();
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.7f);

    // The gate's tick opens it again; the timer goes on.
    editor->timerCallback (Kutresk_freeAudioProcessorEditor::presetGateTimer);
    EXPECT_TRUE (editor->isPresetLoadAllowed());
    EXPECT_TRUE (editor->isTimerRunning (Kutresk_freeAudioProcessorEditor::presetGateTimer));
    editor->handleMenuCommand (1);
    editor->handleAsyncUpdate();
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.2f);
    EXPECT_EQ (processor->presetName.toString(), "One");
}

// An update that finds nothing pending must not close the gate: no load would start the timer
// that opens it again, and every later preset choice would be dropped.
TEST_F (EditorWindow, AnUpdateWithNothingPendingLeavesTheGateOpen)
{
    TwoPresets presets (processor);
    editor->createPresetMenu (presets.folder.getFullPathName());

    editor->handleAsyncUpdate();
    EXPECT_TRUE (editor->isPresetLoadAllowed());
    EXPECT_FALSE (editor->isTimerRunning (Kutresk_freeAudioProcessorEditor::presetGateTimer));

    editor->handleMenuCommand (2);
    editor->handleAsyncUpdate();
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.7f);
}

TEST_F (EditorWindow, EditorClosedWithALoadPendingLoadsNothing)
{
    TwoPresets presets (processor);
    editor->createPresetMenu (presets.folder.getFullPathName());
    editor->handleMenuCommand (2);
    editor.reset();
    // After the editor has closed, running the message loop loads nothing, so the value stays 0.5
    // and no preset file is recorded.
    pumpMessages (30);
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.5f);
    EXPECT_TRUE (processor->currentPresetFile.isEmpty());
}

TEST_F (EditorWindow, EditorClosedWithAMenuOpenIgnoresTheLateChoice)
{
    // The fixture's menus list holds each menu that was opened, together with the callback that
    // menu will call.
    click (button ("menu"));
    ASSERT_EQ (menus.size(), 1u);
    set ("lowband_input", 0.9f);
    editor.reset();

    // The menu window outlives the editor and reports "Initialize" afterwards.
    menus[0].callback (KuMainMenuHandler::initializeCommand);
    // The late Initialize is ignored: the value set after the menu opened stays, and the preset
    // name is unchanged.
    EXPECT_FLOAT_EQ (value ("lowband_input"), 0.9f);
    EXPECT_EQ (processor->presetName.toString(), "Preset");
}

// Returns the name of the typeface a font resolves to, or "(none)" when it resolves to none, so a
// failed lookup shows up in the comparison.
juce::String faceOf (const juce::Font& font)
{
    auto typeface = font.getTypefacePtr();
    return typeface == nullptr ? juce::String ("(none)") : typeface->getName();
}

TEST (EditorLookAndFeel, TwoEditorsOpenAndOneClosedLeavesTheOtherWithItsFonts)
{
    // Each of the two processors gets its own editor, outside the fixture.
    TestProcessor first, second;
    auto editorA = std::make_unique<Kutresk_freeAudioProcessorEditor> (*first);
    auto editorB = std::make_unique<Kutresk_freeAudioProcessorEditor> (*second);

    // The later one closes first.
    editorB.reset();
    // Clearing the cache makes the lookups below resolve through the default look-and-feel that is
    // installed now.
    juce::Typeface::clearTypefaceCache();
    EXPECT_NE (dynamic_cast<KuTRESK_CLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (&editorA->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    // After editor B has closed, both face names still resolve to their typefaces.
    EXPECT_EQ (faceOf (juce::Font ("Gloria", 14.0f, juce::Font::bold)), "Gloria Hallelujah");
    EXPECT_EQ (faceOf (juce::Font ("Robot Bold", 14.0f, juce::Font::bold)), "Roboto");

    // A snapshot of the survivor still paints.
    editorA->setSize (943, 272);
    EXPECT_EQ (GuiTest::snapshot (*editorA).getWidth(), 943);

    // The last one closed takes its default away with it.
    editorA.reset();
    // With no editor left, the default look-and-feel is no longer the plugin's, and the cache is
    // cleared again so its typefaces do not carry over.
    EXPECT_EQ (dynamic_cast<KuTRESK_CLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    juce::Typeface::clearTypefaceCache();
}
} // namespace
