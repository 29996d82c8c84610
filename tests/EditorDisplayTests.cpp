// The editor's menus as real windows: these run only inside the Xvfb wrapper.
#include "GuiTestSupport.h"
#include "Kutresk_freeAudioProcessorEditor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Puts the editor on the desktop as a real window of its own. peersBefore is read again once that
// window shows, so any later rise in the peer count comes only from windows the editor opens, such
// as menus and choosers.
struct EditorOnDesktop
{
    TestProcessor processor;
    std::unique_ptr<Kutresk_freeAudioProcessorEditor> editor = std::make_unique<Kutresk_freeAudioProcessorEditor> (*processor);
    // This first reading is made before the editor has a window; the constructor replaces it.
    int peersBefore = juce::ComponentPeer::getNumPeers();

    EditorOnDesktop()
    {
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        // The window is mapped asynchronously, so the message loop runs until the editor reports
        // itself showing; only then is its own peer counted.
        EXPECT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));
        // Read again here so that the editor's own window is included in the baseline.
        peersBefore = juce::ComponentPeer::getNumPeers();
    }

    // A right press and release at a point of the editor, through its window.
    void rightClickAt (juce::Point<int> at)
    {
        auto* peer = editor->getPeer();
        // As the X event handler does, the held buttons are known before the event is handled.
        const auto send = [&] (juce::ModifierKeys buttons) {
            // Set before the event so that any code asking for the current modifiers while the
            // event is handled sees the right button.
            juce::ModifierKeys::currentModifiers = buttons;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), buttons,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };
        // A move with no button, a right-button press, then a release with no button, all at the
        // same point.
        send ({});
        send (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        send ({});
    }
};

TEST (EditorMenuDisplayTest, RightClickOnASlotPanelOpensTheSlotMenuWindow)
{
    KUTRESK_REQUIRE_DISPLAY();
    EditorOnDesktop onDesktop;
    auto& editor = *onDesktop.editor;

    auto* slotPanel = GuiTest::findDescendant (editor, "midband_slot1");
    ASSERT_NE (slotPanel, nullptr);
    // A spot of the slot panel that no control covers: its top left corner.
    const auto at = editor.getLocalPoint (slotPanel, juce::Point<int> (1, 1));
    // Checks that the press lands on the panel itself and not on a child control, which would get
    // the click instead.
    ASSERT_EQ (editor.getComponentAt (at), slotPanel);

    onDesktop.rightClickAt (at);
    // A new peer at this point can only be the slot menu's window.
    ASSERT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() > onDesktop.peersBefore; }));

    // Returns true only if a menu was open to close.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() == onDesktop.peersBefore; }));
}

TEST (EditorMenuDisplayTest, EditorDeletedWhileItsMainMenuIsOpenLeavesNothingBehind)
{
    KUTRESK_REQUIRE_DISPLAY();
    EditorOnDesktop onDesktop;
    auto* menuButton = dynamic_cast<juce::Button*> (GuiTest::findDescendant (*onDesktop.editor, "menu"));
    ASSERT_NE (menuButton, nullptr);

    // Called directly rather than through a mouse click. It opens the main menu in a window of its
    // own.
    onDesktop.editor->buttonClicked (menuButton);
    ASSERT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() > onDesktop.peersBefore; }));

    // The host closes the view with the menu still open.
    onDesktop.editor.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    // One fewer than the baseline: the menu's window and the editor's own window are both gone.
    EXPECT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() == onDesktop.peersBefore - 1; }));
    // Lets late callbacks run. The preset name then shows that none of them changed the preset.
    pumpMessages (50);
    EXPECT_EQ (onDesktop.processor->presetName.toString(), "Preset");
}
TEST (EditorMenuDisplayTest, SaveWithoutACurrentFileOpensTheChooserThatClosesWithTheEditor)
{
    KUTRESK_REQUIRE_DISPLAY();
    EditorOnDesktop onDesktop;

    // No current file is set, so "Save" has nowhere to write and opens a chooser instead.
    onDesktop.editor->handleMenuCommand (KuMainMenuHandler::saveCommand);
    ASSERT_NE (onDesktop.editor->getActiveFileChooser(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() > onDesktop.peersBefore; }));

    onDesktop.editor.reset();
    // The editor's window and the chooser's window both go away.
    EXPECT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() < onDesktop.peersBefore; }));
    pumpMessages (50);
    EXPECT_EQ (onDesktop.processor->presetName.toString(), "Preset");
    // No file was chosen, so nothing was saved and the current file stays empty.
    EXPECT_TRUE (onDesktop.processor->currentPresetFile.isEmpty());
}
} // namespace
