/*
 * Builds KuTRESK_GuiMain the way the editor does, bound to a TestProcessor's shared Values, and
 * checks its children, header buttons, layout at two sizes, painting, hit tests and teardown.
 * EditorSpy stands in for the editor as both button and label listener, recording component IDs in
 * arrival order. Snapshot index, preset name and slot orders are changed on the processor side,
 * and the panel's response is read only after pumping the message loop with pumpUntil, since Value
 * changes reach the panel through queued callbacks. The fixture keeps the processor alive longer
 * than the panel, so the shared Values outlive it.
 */
#include "CrossBandPanel.h"
#include "GuiTestSupport.h"
#include "KuTRESK_GuiMain.h"
#include "KuTRESK_InOutPanel.h"
#include "ProcessorTestSupport.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using GuiTest::pixelIs;

// The editor's side: which buttons reported clicks, by component ID, and the hidden labels.
struct EditorSpy : juce::Button::Listener, juce::Label::Listener
{
    // Button clicks in order of arrival, recorded by component ID.
    juce::StringArray clicks;
    // Label changes recorded as "id=text", which is how slot-order moves from the band strips
    // arrive.
    juce::StringArray labels;

    // Optional hook that lets a test read shared state at the moment a click arrives.
    std::function<void (juce::Button&)> onClick;

    void buttonClicked (juce::Button* button) override
    {
        clicks.add (button->getComponentID());
        if (onClick != nullptr)
            onClick (*button);
    }
    void labelTextChanged (juce::Label* label) override { labels.add (label->getComponentID() + "=" + label->getText()); }
};

class MainPanelTest : public TextInk::EmbeddedFontsTest
{
public:
    TestProcessor p;
    EditorSpy spy;
    std::unique_ptr<KuTRESK_GuiMain> panel;

    // As the editor builds it, with the processor's shared values.
    KuTRESK_GuiMain& open (int width = 1179, int height = 340)
    {
        // The spy serves as both button and label listener; then come the three bands' slot
        // orders, the preset name, the snapshot index and the loading flag, all shared with the
        // processor.
        panel = std::make_unique<KuTRESK_GuiMain> (*p->valueTreeState, &spy, &spy, p->slotOrderValues[0],
                                                   p->slotOrderValues[1], p->slotOrderValues[2], p->presetName,
                                                   p->snapshotIndex, p->isLoadingPreset);
        panel->setSize (width, height);
        return *panel;
    }

    // Indices used below: 0 to 2 are the band containers, 3 the crossover, 4 input/output and 5
    // the compare button.
    juce::Component& child (int i) { return *panel->panels[(size_t) i]; }
    juce::Button& compare() { return *dynamic_cast<juce::Button*> (panel->panels[5].get()); }

    // A state as the processor writes it, with the given snapshot index.
    std::unique_ptr<juce::XmlElement> stateWithSnapshot (int index)
    {
        // Only the index differs from the processor's current state, so a load with it changes
        // nothing else the tests look at.
        auto state = std::make_unique<juce::XmlElement> (p->createStateXml());
        state->setAttribute ("snapshot_index", index);
        return state;
    }
};

// The colours the pixel checks compare against.
const juce::Colour white (0xffffffff), dark (0xff121212);
} // namespace

TEST_F (MainPanelTest, BuildsItsPanelsAndHeaderWithTheirIds)
{
    auto& m = open();
    for (int band = 0; band < 3; ++band)
    {
        auto* container = dynamic_cast<KuTRESK_BandMainAndFxPanel*> (panel->panels[(size_t) band].get());
        ASSERT_NE (container, nullptr) << band;
        EXPECT_EQ (container->bandIndex, band);
    }
    EXPECT_NE (dynamic_cast<CrossBandPanel*> (&child (3)), nullptr);
    EXPECT_NE (dynamic_cast<KuTRESK_InOutPanel*> (&child (4)), nullptr);
    EXPECT_EQ (compare().getName(), "Compare Button");
    // Clicking toggles the compare button's own state, which tracks the snapshot index.
    EXPECT_TRUE (compare().getClickingTogglesState());

    // Each tuple is button, component ID and text; the version button has no ID.
    const std::vector<std::tuple<juce::Button*, const char*, const char*>> header {
        { &m.menuButton, "menu", "Menu" },
        { &m.presetButton, "preset", "" },
        { &m.presetLeftButton, "preset_left", "<" },
        { &m.presetRightButton, "preset_right", ">" },
        { &m.undoButton, "undo", "Undo" },
        { &m.redoButton, "redo", "Redo" },
        { &compare(), "comparebutton", "" },
        { &m.snapshotCopyButton, "snapshot_copypaste", "A > B" },
        { &m.versionButton, "", "ver 1.1.5.6" },
    };
    for (const auto& [button, id, text] : header)
    {
        EXPECT_EQ (button->getComponentID(), id);
        EXPECT_EQ (button->getButtonText(), text) << id;
        EXPECT_EQ (button->getParentComponent(), &m) << id;
        EXPECT_TRUE (button->isVisible()) << id;
        EXPECT_TRUE (button->getTooltip().isEmpty()) << id;
    }
    // Both start true, so the checks prove getInterceptsMouseClicks wrote false into each.
    bool itself = true, children = true;
    m.versionButton.getInterceptsMouseClicks (itself, children);
    EXPECT_FALSE (itself);
    EXPECT_FALSE (children);
    EXPECT_TRUE (m.isOpaque());
    EXPECT_FALSE (m.isTimerRunning()); // nothing to do on a timer: no idle wake-ups

    // Later children lie on top: the name label over the preset button, the copy button last.
    EXPECT_GT (m.getIndexOfChildComponent (&m.presetNameLabel), m.getIndexOfChildComponent (&m.presetButton));
    EXPECT_EQ (m.getIndexOfChildComponent (&m.snapshotCopyButton), m.getNumChildComponents() - 1);
}

TEST_F (MainPanelTest, ButtonsReportToTheEditorByTheirIds)
{
    auto& m = open();
    for (auto* button : std::initializer_list<juce::Button*> { &m.menuButton, &m.presetButton, &m.presetLeftButton,
                                                               &m.presetRightButton, &m.undoButton, &m.redoButton,
                                                               &m.snapshotCopyButton, &compare(), &m.versionButton })
        button->triggerClick();
    // Nine clicks are fired but only eight IDs are expected: the version button must not report.
    // The extra pumpMessages gives a late report the chance to show up.
    ASSERT_TRUE (pumpUntil ([&] { return spy.clicks.size() >= 8; }));
    pumpMessages (10);
    EXPECT_EQ (spy.clicks.joinIntoString (","),
               "menu,preset,preset_left,preset_right,undo,redo,snapshot_copypaste,comparebutton");
    // The band strips report their own buttons to the same listener.
    EXPECT_TRUE (spy.labels.isEmpty());
}

TEST_F (MainPanelTest, ChildBoundsAtTheReferenceSize)
{
    auto& m = open();
    const int w = 1179, h = 340;
    // At 1179 wide the bands are 271 wide, 274 apart, from x 20; input/output ends at 843 + 316 =
    // 1159, the same 20 px from the right edge.
    GuiTest::expectBounds (m, {
        { w, h, { "low", child (0) }, { 20, 44, 271, 243 } },
        { w, h, { "mid", child (1) }, { 294, 44, 271, 243 } },
        { w, h, { "high", child (2) }, { 568, 44, 271, 243 } },
        { w, h, { "input/output", child (4) }, { 843, 44, 316, 243 } },
        { w, h, { "crossover", child (3) }, { 19, 289, 819, 46 } },
        { w, h, "comparebutton", { 141, 13, 53, 19 } },
        { w, h, "snapshot_copypaste", { 206, 13, 53, 19 } },
        { w, h, { "version", m.versionButton }, { 301, 13, 88, 19 } },
        { w, h, "menu", { 488, 13, 83, 19 } },
        { w, h, "preset", { 579, 13, 277, 19 } },
        { w, h, { "preset name", m.presetNameLabel }, { 579, 13, 277, 19 } },
        { w, h, "preset_left", { 862, 13, 25, 19 } },
        { w, h, "preset_right", { 893, 13, 25, 19 } },
        { w, h, "undo", { 953, 13, 41, 19 } },
        { w, h, "redo", { 999, 13, 41, 19 } },
    });
}

TEST_F (MainPanelTest, ChildBoundsAtTheDefaultSize)
{
    auto& m = open (943, 272);
    const int w = 943, h = 272;
    // At 943 wide the same rules give 16 px margins: input/output ends at 673 + 254 = 927 = 943 -
    // 16.
    GuiTest::expectBounds (m, {
        { w, h, { "low", child (0) }, { 16, 35, 217, 190 } },
        { w, h, { "mid", child (1) }, { 235, 35, 217, 190 } },
        { w, h, { "high", child (2) }, { 454, 35, 217, 190 } },
        { w, h, { "input/output", child (4) }, { 673, 35, 254, 190 } },
        { w, h, { "crossover", child (3) }, { 14, 227, 655, 41 } },
        { w, h, "comparebutton", { 113, 11, 42, 16 } },
        { w, h, "snapshot_copypaste", { 164, 11, 42, 16 } },
        { w, h, { "version", m.versionButton }, { 240, 11, 71, 16 } },
        { w, h, "menu", { 391, 11, 66, 16 } },
        { w, h, "preset", { 464, 11, 222, 16 } },
        { w, h, { "preset name", m.presetNameLabel }, { 464, 11, 222, 16 } },
        { w, h, "preset_left", { 691, 11, 20, 16 } },
        { w, h, "preset_right", { 716, 11, 20, 16 } },
        { w, h, "undo", { 764, 11, 33, 16 } },
        { w, h, "redo", { 801, 11, 33, 16 } },
    });
}

TEST_F (MainPanelTest, BandContainersKeepTheirOwnLayoutInside)
{
    auto& m = open();
    auto& low = dynamic_cast<KuTRESK_BandMainAndFxPanel&> (child (0));
    // Bounds here are relative to each band container; every band's slot-1 panel sits at the same
    // offset within its band.
    GuiTest::expectBounds (m, {
        { 1179, 340, { "low strip", *low.bandMain }, { 0, 0, 271, 139 } },
        { 1179, 340, "lowband_slot1", { 0, 142, 271, 100 } },
        { 1179, 340, "midband_slot1", { 0, 142, 271, 100 } },
        { 943, 272, "highband_slot1", { 0, 112, 217, 77 } },
    });
}

TEST_F (MainPanelTest, UndoAndRedoWidthsTruncate)
{
    // 0.035 x 1186 = 41.51: rounding would give 42.
    auto& m = open (1186, 342);
    EXPECT_EQ (m.undoButton.getWidth(), 41);
    EXPECT_EQ (m.redoButton.getWidth(), 41);
    // A fixed 5 px gap after undo, as the 36 px gap before it below.
    EXPECT_EQ (m.redoButton.getX(), m.undoButton.getRight() + 5);
    // Everything else in the header rounds: 0.021 x 1186 = 24.906.
    EXPECT_EQ (m.presetLeftButton.getWidth(), 25);
    EXPECT_EQ (m.undoButton.getX(), m.presetRightButton.getRight() + 36);
}

TEST_F (MainPanelTest, CopyButtonNamesTheActiveSnapshotAfterSwitchesFromElsewhere)
{
    auto& m = open();
    EXPECT_EQ (m.snapshotCopyButton.getButtonText(), "A > B");

    // The editor's compare command, a switch of the processor, a state load on the message thread
    // and one on a host thread: the text follows each without any click on this panel.
    p->snapshotIndex = 1;
    EXPECT_TRUE (pumpUntil ([&] { return m.snapshotCopyButton.getButtonText() == "B > A"; }));
    EXPECT_TRUE (compare().getToggleState());

    p->switchSnapshot (0);
    EXPECT_TRUE (pumpUntil ([&] { return m.snapshotCopyButton.getButtonText() == "A > B"; }));
    EXPECT_FALSE (compare().getToggleState());

    p->setStateFromXml (stateWithSnapshot (1).get());
    EXPECT_TRUE (pumpUntil ([&] { return m.snapshotCopyButton.getButtonText() == "B > A"; }));
    EXPECT_TRUE (compare().getToggleState());

    const auto backToA = stateWithSnapshot (0);
    // The load runs on another thread; joining first means only the panel's own update is still
    // pending while messages are pumped.
    std::thread host ([&] { p->setStateFromXml (backToA.get()); });
    host.join();
    EXPECT_TRUE (pumpUntil ([&] { return m.snapshotCopyButton.getButtonText() == "A > B"; }));
    EXPECT_FALSE (compare().getToggleState());

    // Under JUCE 7 the compare button follows its Value without reporting a click.
    EXPECT_FALSE (spy.clicks.contains ("comparebutton"));
}

TEST_F (MainPanelTest, CompareClickWritesTheSharedIndexAndTheCopyTextFollows)
{
    auto& m = open();
    // The editor reads the shared index when the click reaches it: it is written by then.
    juce::var indexAtClick;
    // Captures the index when the click reaches the editor, to prove the toggle has already
    // written it.
    spy.onClick = [&] (juce::Button&) { indexAtClick = p->snapshotIndex.getValue(); };
    compare().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return spy.clicks.contains ("comparebutton"); }));
    EXPECT_TRUE ((bool) indexAtClick);
    EXPECT_TRUE ((bool) p->snapshotIndex.getValue());
    EXPECT_TRUE (pumpUntil ([&] { return m.snapshotCopyButton.getButtonText() == "B > A"; }));
}

TEST_F (MainPanelTest, OpenedWhileSnapshotBIsActive)
{
    // Any value that converts to true counts as B.
    for (const auto& index : { juce::var (1), juce::var (true), juce::var ("1") })
    {
        p->snapshotIndex = index;
        spy.clicks.clear();
        auto& m = open();
        // The compare button picks up B from the bound Value at construction, and the copy text
        // matches it.
        EXPECT_TRUE (compare().getToggleState()) << index.toString();
        EXPECT_EQ (m.snapshotCopyButton.getButtonText(), "B > A") << index.toString();
        pumpMessages (10);
        // A report made while the binding turned the button on would carry no ID.
        EXPECT_FALSE (spy.clicks.contains ("comparebutton"));
    }
}

TEST_F (MainPanelTest, PresetNameLabelFollowsThePresetName)
{
    auto& m = open();
    EXPECT_EQ (m.presetNameLabel.getText(), "Preset");
    EXPECT_EQ (m.presetNameLabel.getJustificationType(), juce::Justification::centred);
    // The colour comes from the label's own LookAndFeel and is not set on the label itself.
    EXPECT_EQ (m.presetNameLabelLaf.findColour (juce::Label::textColourId), juce::Colour (0xffdddddd));
    EXPECT_FALSE (m.presetNameLabel.isColourSpecified (juce::Label::textColourId));

    p->presetName = "Wide Drums";
    EXPECT_TRUE (pumpUntil ([&] { return m.presetNameLabel.getText() == "Wide Drums"; }));

    // The name arrives through a state load as well as a direct write.
    auto state = std::make_unique<juce::XmlElement> (p->createStateXml());
    state->setAttribute ("presetName", "From The Host");
    p->setStateFromXml (state.get());
    EXPECT_TRUE (pumpUntil ([&] { return m.presetNameLabel.getText() == "From The Host"; }));
}

TEST_F (MainPanelTest, ClicksOnTheNameReachThePresetButtonAndTheVersionTakesNone)
{
    auto& m = open();
    // Shown as in the editor (hit tests skip hidden components), though not on the desktop.
    m.setVisible (true);
    // The label's centre hits the preset button, so the label takes no clicks; the version
    // button's centre falls through to the panel.
    EXPECT_EQ (m.getComponentAt (m.presetNameLabel.getBounds().getCentre()), &m.presetButton);
    EXPECT_EQ (m.getComponentAt (m.versionButton.getBounds().getCentre()), &m);
    EXPECT_EQ (m.getComponentAt (m.menuButton.getBounds().getCentre()), &m.menuButton);
}

TEST_F (MainPanelTest, SlotOrderMovesReachTheEditorsLabelListener)
{
    open();
    auto& mid = dynamic_cast<KuTRESK_BandMainAndFxPanel&> (child (1));
    // Moving slot 0 in the mid band turns the default 12345 into 52341, reported under the band's
    // ID.
    mid.moveSlot (0, true);
    EXPECT_EQ (spy.labels.joinIntoString (","), "midband=52341");
}

TEST_F (MainPanelTest, StoredSlotOrdersReachTheirBands)
{
    // The mid band is left alone, so it keeps the default 12345.
    p->slotOrderValues[0] = 21345;
    p->slotOrderValues[2] = 52341;
    open();
    const auto order = [&] (int band)
    {
        return dynamic_cast<KuTRESK_BandMainAndFxPanel&> (child (band)).getSlotOrderCode();
    };
    EXPECT_EQ (order (0), 21345);
    EXPECT_EQ (order (1), 12345);
    EXPECT_EQ (order (2), 52341);
}

TEST_F (MainPanelTest, PaintsHeaderStripFrameWithCutCornerAndNames)
{
    auto& m = open();
    const auto image = GuiTest::snapshot (m);

    // Outside the frame: the white background.
    EXPECT_TRUE (pixelIs (image, 2, 2, white));
    // Right edge at mid height, outside the 12 px frame line centred 11 px in.
    EXPECT_TRUE (pixelIs (image, 1176, 170, white));
    // Header strip from m = 5 down to 5 + 35, between the copy and version buttons.
    EXPECT_TRUE (pixelIs (image, 280, 6, dark));
    EXPECT_TRUE (pixelIs (image, 280, 39, dark));
    EXPECT_TRUE (pixelIs (image, 600, 36, dark));
    // The frame: 12 px lines centred 11 px in from the edges.
    EXPECT_TRUE (pixelIs (image, 11, 200, dark));
    EXPECT_TRUE (pixelIs (image, 1168, 200, dark));
    EXPECT_TRUE (pixelIs (image, 600, 329, dark));
    EXPECT_TRUE (pixelIs (image, 6, 334, dark));
    // Inside the frame, between the panels: white.
    EXPECT_TRUE (pixelIs (image, 292, 200, white));
    // The cut corner: white where an uncut frame would be dark; the diagonal itself is dark.
    EXPECT_TRUE (pixelIs (image, 1168, 330, white));
    EXPECT_TRUE (pixelIs (image, 1165, 327, white));
    // Tolerance of 8 allows for anti-aliasing along the diagonal.
    EXPECT_TRUE (pixelIs (image, 1157, 319, dark, 8));

    // Both names in light grey over the strip, the product name left, the maker name right.
    const juce::Colour nameGrey (0xffcccccc);
    const auto inkOf = [&] (juce::Rectangle<int> box) { return TextInk::lightInkBounds (image, box, dark); };
    // Light ink is found within the name boxes against the dark strip; the product name must reach
    // as far left as x 26 and the maker name at least to x 1155.
    const auto productInk = inkOf ({ 24, 6, 77, 33 });
    const auto makerInk = inkOf ({ 1080, 6, 77, 33 });
    ASSERT_FALSE (productInk.isEmpty());
    ASSERT_FALSE (makerInk.isEmpty());
    EXPECT_LE (productInk.getX(), 26);
    EXPECT_GE (makerInk.getRight(), 1155);
    // More than 20 pixels near the name grey, within a tolerance of 12, show the text is drawn in
    // that colour.
    EXPECT_GT (GuiTest::countPixels (image, { 24, 6, 77, 33 }, nameGrey, 12), 20);
    EXPECT_GT (GuiTest::countPixels (image, { 1080, 6, 77, 33 }, nameGrey, 12), 20);
}

TEST_F (MainPanelTest, HeaderButtonsShowTheirBodyColour)
{
    auto& m = open();
    const auto image = GuiTest::snapshot (m);
    const juce::Colour body (0xff323232);
    for (auto* button : std::initializer_list<juce::Component*> { &m.versionButton, &m.menuButton, &m.presetButton,
                                                                  &m.undoButton, &m.redoButton })
        EXPECT_TRUE (pixelIs (image, button->getX() + 1, button->getY() + 1, body)) << button->getComponentID();

    // The light name text over the preset button's body.
    p->presetName = "Bass Line";
    ASSERT_TRUE (pumpUntil ([&] { return m.presetNameLabel.getText() == "Bass Line"; }));
    const auto named = GuiTest::snapshot (m);
    EXPECT_GT (GuiTest::countPixels (named, m.presetNameLabel.getBounds(), juce::Colour (0xffdddddd), 16), 10);
}

TEST_F (MainPanelTest, NamesAreDrawnInTheGloriaFont)
{
    auto& m = open();
    const auto image = GuiTest::snapshot (m);
    // Name box (24, 12, 77, 19): the font is 1.4 x 19 = 26 px high, fitted into the box.
    const juce::Font gloria ("Gloria", 26.0f, juce::Font::bold);
    const juce::Rectangle<int> box (24, 12, 77, 19);
    // Renders the name on its own at the expected size, colour and justification, then allows at
    // most 8 pixels to differ from the panel's drawing.
    const auto reference = GuiTest::render (box.getWidth(), box.getHeight(), dark, [&] (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0xffcccccc));
        g.setFont (gloria);
        g.drawFittedText ("KU-TRESK", box.withZeroOrigin(), juce::Justification::left, 1, 0.3f);
    });
    const auto drawn = image.getClippedImage (box);
    EXPECT_LE (GuiTest::differingPixels (drawn.createCopy(), reference), 8);
}

TEST_F (MainPanelTest, DeletesCleanlyWithEveryChild)
{
    open();
    // SafePointers turn null when their components are deleted, showing that the panel owns its
    // band containers and the compare button.
    juce::Component::SafePointer<juce::Component> low (&child (0)), compareButton (&child (5));
    panel.reset();
    EXPECT_EQ (low.getComponent(), nullptr);
    EXPECT_EQ (compareButton.getComponent(), nullptr);
    // The shared values live on in the processor.
    EXPECT_EQ (p->presetName.toString(), "Preset");
}
