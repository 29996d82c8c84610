#include "CrossBandPanel.h"
#include "GuiTestSupport.h"
#include "ProcessorTestSupport.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The panel's sizes in the main panel: 655 x 41 at the default editor size 943 x 272 and
// 819 x 46 at 1179 x 340.
const int defaultW = 655, defaultH = 41;
const int largeW = 819, largeH = 46;

struct CrossBandPanelTest : TextInk::EmbeddedFontsTest
{
    TestProcessor p;
    CrossBandPanel panel { *p->valueTreeState };

    juce::Slider& knob (const char* name) { return *dynamic_cast<juce::Slider*> (GuiTest::findDescendant (panel, name)); }
    juce::Label& label (const char* name) { return *dynamic_cast<juce::Label*> (GuiTest::findDescendant (panel, name)); }

    // The frequency the label draws for its current text.
    juce::String shownFrequency (const char* name) { return KuCLAF_CrossFreqLabel::frequencyText (name, label (name).getText()); }
};

// Counts the repaints a component asks for, without a window.
struct RepaintCounter : juce::CachedComponentImage
{
    int* count;
    explicit RepaintCounter (int& counter) : count (&counter) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++*count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++*count; return true; }
    void releaseResources() override {}
};
} // namespace

TEST_F (CrossBandPanelTest, ChildBoundsAtTheEditorSizes)
{
    // The knobs are taller than the panel and centred on its lower edge.
    GuiTest::expectBounds (panel, {
        { defaultW, defaultH, "Low/Mid",  { 118, 14, 53, 53 } },
        { defaultW, defaultH, "Mid/High", { 483, 14, 53, 53 } },
        { defaultW, defaultH, "low/mid",  { 20, 16, 85, 18 } },
        { defaultW, defaultH, "mid/high", { 546, 16, 85, 18 } },
        { largeW, largeH, "Low/Mid",  { 147, 16, 60, 60 } },
        { largeW, largeH, "Mid/High", { 604, 16, 60, 60 } },
        { largeW, largeH, "low/mid",  { 25, 17, 106, 20 } },
        { largeW, largeH, "mid/high", { 682, 17, 106, 20 } },
        // Label sizes truncate: 0.13 x 1000 = 130 and 0.45 x 51 = 22.95 gives 22 (rounding: 23).
        { 1000, 51, "low/mid",  { 30, 19, 130, 22 } },
        { 1000, 51, "mid/high", { 833, 19, 130, 22 } },
    });
    EXPECT_EQ (panel.getNumChildComponents(), 4);
}

TEST_F (CrossBandPanelTest, KnobAndLabelSetUp)
{
    EXPECT_TRUE (panel.isOpaque());

    for (const char* name : { "Low/Mid", "Mid/High" })
    {
        SCOPED_TRACE (name);
        auto& k = knob (name);
        EXPECT_EQ (&k.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.crossFreqKnobLaf));
        const auto rotary = k.getRotaryParameters();
        EXPECT_EQ (rotary.startAngleRadians, 1.5f * juce::MathConstants<float>::pi);
        EXPECT_EQ (rotary.endAngleRadians, 2.5f * juce::MathConstants<float>::pi);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_TRUE (k.isDoubleClickReturnEnabled());
        EXPECT_EQ (k.getDoubleClickReturnValue(), 0.5);
        EXPECT_EQ (k.getVelocitySensitivity(), 1.12);
        EXPECT_TRUE (k.getVelocityModeIsSwappable());
        EXPECT_EQ (k.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff999999));
        EXPECT_EQ (k.findColour (juce::Slider::thumbColourId), juce::Colour (0xff808080));
        EXPECT_EQ (k.findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xffeeeeee));
        EXPECT_EQ (k.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffcccccc));
        EXPECT_TRUE (k.getComponentID().isEmpty());
        EXPECT_TRUE (k.getTooltip().isEmpty());
    }

    for (const char* name : { "low/mid", "mid/high" })
    {
        SCOPED_TRACE (name);
        auto& l = label (name);
        EXPECT_EQ (&l.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&panel.crossFreqLabelLaf));
        EXPECT_EQ (l.getJustificationType(), juce::Justification::centred);
        EXPECT_FALSE (l.isEditableOnSingleClick());
        EXPECT_FALSE (l.isEditableOnDoubleClick());
        EXPECT_FALSE (l.getWantsKeyboardFocus());
        EXPECT_EQ (l.findColour (juce::Label::textColourId), juce::Colour (0xff989898));
    }
}

TEST_F (CrossBandPanelTest, KnobsAndParametersFollowEachOther)
{
    EXPECT_EQ (knob ("Low/Mid").getValue(), 0.5);
    EXPECT_EQ (knob ("Mid/High").getValue(), 0.5);

    p.set ("lowmid_freq", 0.25f);
    p.set ("midhigh_freq", 0.75f);
    pumpMessages (10);
    EXPECT_DOUBLE_EQ (knob ("Low/Mid").getValue(), 0.25);
    EXPECT_DOUBLE_EQ (knob ("Mid/High").getValue(), 0.75);

    // A knob moved by the user sets its own parameter only.
    knob ("Mid/High").setValue (0.125, juce::sendNotificationSync);
    pumpMessages (10);
    EXPECT_FLOAT_EQ (p.value ("midhigh_freq"), 0.125f);
    EXPECT_FLOAT_EQ (p.value ("lowmid_freq"), 0.25f);
}

TEST_F (CrossBandPanelTest, LabelsFollowTheirKnobsAtOnce)
{
    // Each label has its own frequency map, chosen by its name.
    EXPECT_EQ (shownFrequency ("low/mid"), "254.9Hz");
    EXPECT_EQ (shownFrequency ("mid/high"), "4427.1Hz");

    int lowMidRepaints = 0, midHighRepaints = 0;
    label ("low/mid").setCachedComponentImage (new RepaintCounter (lowMidRepaints));
    label ("mid/high").setCachedComponentImage (new RepaintCounter (midHighRepaints));
    lowMidRepaints = midHighRepaints = 0;

    // Nothing is pumped between the change and the checks: the parameter change on the message
    // thread moves the knob, and the label shows the new frequency and asks to be repainted.
    p.set ("lowmid_freq", 1.0f);
    EXPECT_EQ (shownFrequency ("low/mid"), "1300Hz");
    EXPECT_EQ (shownFrequency ("mid/high"), "4427.1Hz");
    EXPECT_GT (lowMidRepaints, 0);
    EXPECT_EQ (midHighRepaints, 0);

    // The same for a knob moved by the user (a drag sets the value synchronously).
    lowMidRepaints = 0;
    knob ("Mid/High").setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (shownFrequency ("mid/high"), "1399.9Hz");
    EXPECT_GT (midHighRepaints, 0);
    EXPECT_EQ (lowMidRepaints, 0);

    label ("low/mid").setCachedComponentImage (nullptr);
    label ("mid/high").setCachedComponentImage (nullptr);

    // What the panel draws is the label with the new frequency, still without pumping.
    panel.setSize (largeW, largeH);
    knob ("Mid/High").setValue (0.25, juce::sendNotificationSync);
    const auto image = GuiTest::snapshot (panel);

    KuCLAF_CrossFreqLabel lookAndFeel;
    juce::Label reference ("mid/high", "0.25");
    reference.setLookAndFeel (&lookAndFeel);
    reference.setJustificationType (juce::Justification::centred);
    reference.setColour (juce::Label::textColourId, juce::Colour (0xff989898));
    reference.setSize (106, 20);
    const auto expected = GuiTest::snapshot (reference);
    reference.setLookAndFeel (nullptr);

    const auto shown = image.getClippedImage ({ 682, 17, 106, 20 });
    auto onBackground = GuiTest::render (106, 20, juce::Colour (0xff121212),
                                         [&expected] (juce::Graphics& g) { g.drawImageAt (expected, 0, 0); });
    EXPECT_EQ (GuiTest::differingPixels (shown.createCopy(), onBackground), 0);
}

TEST_F (CrossBandPanelTest, PaintsTheSplitDiagramAndBoxes)
{
    panel.setSize (largeW, largeH);
    const auto image = GuiTest::snapshot (panel);
    const juce::Colour background (0xff121212), lineColour (0xff959595), boxColour (0xff383838);

    EXPECT_TRUE (GuiTest::pixelIs (image, 2, 40, background));
    EXPECT_TRUE (GuiTest::pixelIs (image, 230, 14, background));
    EXPECT_TRUE (GuiTest::pixelIs (image, 700, 42, background));

    // The horizontal line at yA = 9, 2 px thick, broken around t1 = 273 and t2 = 546 (a = 33).
    for (int x : { 0, 100, 239, 308, 400, 512, 580, 810 })
    {
        EXPECT_TRUE (GuiTest::pixelIs (image, x, 8, lineColour)) << x;
        EXPECT_TRUE (GuiTest::pixelIs (image, x, 9, lineColour)) << x;
        EXPECT_TRUE (GuiTest::pixelIs (image, x, 11, background)) << x;
    }
    EXPECT_TRUE (GuiTest::pixelIs (image, 273, 8, background));
    EXPECT_TRUE (GuiTest::pixelIs (image, 546, 8, background));

    // Each X crosses halfway between yA and the bottom edge, on t1 and t2.
    EXPECT_TRUE (GuiTest::pixelIs (image, 273, 27, lineColour, 40));
    EXPECT_TRUE (GuiTest::pixelIs (image, 546, 27, lineColour, 40));
    // Its legs reach the bottom edge at t +- a: one row up they stand 1.8 px further in.
    EXPECT_TRUE (GuiTest::pixelIs (image, 242, 45, lineColour, 60));
    EXPECT_TRUE (GuiTest::pixelIs (image, 304, 45, lineColour, 60));
    EXPECT_TRUE (GuiTest::pixelIs (image, 273, 45, background));

    // Boxes 98 x 18 at (305, 18) and (414, 18), each with its text centred.
    for (const auto& box : { juce::Rectangle<int> (305, 18, 98, 18), juce::Rectangle<int> (414, 18, 98, 18) })
    {
        EXPECT_TRUE (GuiTest::pixelIs (image, box.getX(), box.getY(), boxColour));
        EXPECT_TRUE (GuiTest::pixelIs (image, box.getRight() - 1, box.getBottom() - 1, boxColour));
        EXPECT_TRUE (GuiTest::pixelIs (image, box.getX() - 1, box.getY() + 9, background));
        EXPECT_TRUE (GuiTest::pixelIs (image, box.getRight(), box.getY() + 9, background));
        EXPECT_TRUE (GuiTest::pixelIs (image, box.getX() + 9, box.getBottom(), background));

        const auto ink = TextInk::lightInkBounds (image, box, boxColour);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_NEAR (ink.getCentreX(), box.getCentreX(), 2);
        EXPECT_GE (ink.getHeight(), 9);
    }

    // The two texts in the 16 px face: "MID / HIGH" is the wider.
    const juce::Font font ("Robot Bold", 16.0f, juce::Font::bold);
    const auto lowMid = TextInk::lineInk (font, "LOW / MID");
    const auto midHigh = TextInk::lineInk (font, "MID / HIGH");
    const auto firstInk = TextInk::lightInkBounds (image, { 305, 18, 98, 18 }, boxColour);
    const auto secondInk = TextInk::lightInkBounds (image, { 414, 18, 98, 18 }, boxColour);
    EXPECT_NEAR ((float) firstInk.getWidth(), lowMid.outline.getWidth(), 2.0f);
    EXPECT_NEAR ((float) secondInk.getWidth(), midHigh.outline.getWidth(), 2.0f);
}

// The attachments go before the knobs they are bound to: later parameter changes reach nothing
// deleted. The sanitizer build checks it.
TEST (CrossBandPanelLifecycle, DestroyedWhileTheProcessorLives)
{
    TestProcessor p;
    {
        CrossBandPanel panel (*p->valueTreeState);
        panel.setSize (largeW, largeH);
        p.set ("lowmid_freq", 0.3f);
    }
    p.set ("lowmid_freq", 0.7f);
    p.set ("midhigh_freq", 0.2f);
    pumpMessages (20);
    EXPECT_FLOAT_EQ (p.value ("lowmid_freq"), 0.7f);
}
