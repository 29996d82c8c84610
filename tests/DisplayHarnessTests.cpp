// The few things that need a real window: these run only inside the Xvfb wrapper.
#include "GuiTestSupport.h"
#include "KuCLAF_Base.h"

#include <gtest/gtest.h>

// A component put on the desktop gets a real window that shows and paints, and leaves again.
TEST (DesktopWindowDisplayTest, ComponentOnTheDesktopGetsAWindowThatPaints)
{
    KUTRESK_REQUIRE_DISPLAY();

    struct Filled : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colour (0xff123456));
        }
    } window;

    window.setBounds (40, 40, 200, 120);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return window.paints > 0 && window.isShowing(); }));
    EXPECT_TRUE (GuiTest::pixelIs (GuiTest::snapshot (window), 100, 60, juce::Colour (0xff123456)));

    window.removeFromDesktop();
    EXPECT_EQ (window.getPeer(), nullptr);
}

// An asynchronous menu opens its own window without a modal loop; dismissing it reports 0 to
// the callback, which runs on the message loop.
TEST (PopupMenuDisplayTest, AsyncMenuOpensAWindowAndReportsDismissalAsZero)
{
    KUTRESK_REQUIRE_DISPLAY();

    KuCLAF_Base lookAndFeel;
    GuiTest::ScopedDefaultLookAndFeel asDefault (lookAndFeel);

    const int peersBefore = juce::ComponentPeer::getNumPeers();
    int chosen = -1;

    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.addItem (2, "Two");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 20, 20 }),
                        [&chosen] (int result) { chosen = result; });

    ASSERT_TRUE (pumpUntil ([&] { return juce::ComponentPeer::getNumPeers() > peersBefore; }));
    EXPECT_EQ (chosen, -1);

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (pumpUntil ([&] { return chosen == 0 && juce::ComponentPeer::getNumPeers() == peersBefore; }));
    EXPECT_EQ (chosen, 0);
}
