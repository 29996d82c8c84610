// The editor test harness must fail where the component is wrong, not only pass where it is right.
#include "GuiTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
// A panel laid out by proportions, with a child found by ID, one by name and one nested.
struct ProportionalPanel : juce::Component
{
    // left is found by ID, right by name, and inner by ID inside right, so each lookup path in
    // findDescendant is exercised.
    juce::Component left, right, inner;

    ProportionalPanel()
    {
        left.setComponentID ("left");
        right.setName ("right");
        inner.setComponentID ("inner");
        addAndMakeVisible (left);
        addAndMakeVisible (right);
        right.addAndMakeVisible (inner);
    }

    // Proportions round: at 943 wide, left is 236 and right is 707 wide, starting at x 236.
    void resized() override
    {
        left.setBounds (0, 0, proportionOfWidth (0.25f), getHeight());
        right.setBounds (proportionOfWidth (0.25f), 0, proportionOfWidth (0.75f), getHeight());
        // inner is inset by a tenth of the panel height: 27.2 rounds to 27, giving {27, 27, 653,
        // 218} inside a 707 × 272 right.
        inner.setBounds (right.getLocalBounds().reduced (proportionOfHeight (0.1f)));
    }

    void paint (juce::Graphics& g) override
    {
        // A black background with one green 30 × 20 rectangle at (10, 5) gives known counts for
        // the pixel checks.
        g.fillAll (juce::Colour (0xff000000));
        g.setColour (juce::Colour (0xff20c040));
        g.fillRect (10, 5, 30, 20);
    }
};
} // namespace

TEST (GuiTestSupport, BoundsTableSetsEachSizeAndFindsChildrenByIdNameOrReference)
{
    ProportionalPanel panel;
    // At 200 × 100, inner is right's 150 × 100 reduced by 10. The last two rows resize the panel
    // to 943 × 272 once and share that layout.
    GuiTest::expectBounds (panel, {
        { 200, 100, "left", { 0, 0, 50, 100 } },
        { 200, 100, "right", { 50, 0, 150, 100 } },
        { 200, 100, "inner", { 10, 10, 130, 80 } },
        { 943, 272, "left", { 0, 0, 236, 272 } }, // 235.75 rounds up
        { 943, 272, { "inner by reference", panel.inner }, { 27, 27, 653, 218 } },
    });
    EXPECT_EQ (panel.getWidth(), 943);
}

TEST (GuiTestSupport, BoundsTableReportsWrongBoundsAndMissingChildren)
{
    ProportionalPanel panel;
    // The expected text must appear in the failure message, so these lines pin down the wording
    // that expectBounds uses.
    EXPECT_NONFATAL_FAILURE (GuiTest::expectBounds (panel, { { 200, 100, "left", { 0, 0, 51, 100 } } }),
                             "\"left\": bounds 0 0 50 100, expected 0 0 51 100");
    EXPECT_NONFATAL_FAILURE (GuiTest::expectBounds (panel, { { 200, 100, "middle", { 0, 0, 1, 1 } } }),
                             "\"middle\": no such child");
}

TEST (GuiTestSupport, SnapshotPixelsAndCounts)
{
    ProportionalPanel panel;
    panel.setSize (60, 40);
    const auto image = GuiTest::snapshot (panel);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));

    EXPECT_TRUE (GuiTest::pixelIs (image, 10, 5, juce::Colour (0xff20c040)));
    EXPECT_TRUE (GuiTest::pixelIs (image, 9, 5, juce::Colour (0xff000000)));
    EXPECT_EQ (GuiTest::countPixels (image, image.getBounds(), juce::Colour (0xff20c040)), 30 * 20);
    // This region overlaps the rectangle only from x 10 to 20 and y 5 to 10, which is 10 × 5
    // pixels.
    EXPECT_EQ (GuiTest::countPixels (image, { 0, 0, 20, 10 }, juce::Colour (0xff20c040)), 10 * 5);
    // The region is clipped to the image's bottom-right 10 × 10, where all pixels are black.
    EXPECT_EQ (GuiTest::countPixels (image, { 50, 30, 100, 100 }, juce::Colour (0xff000000)), 10 * 10);

    EXPECT_FALSE (GuiTest::pixelIs (image, 10, 5, juce::Colour (0xff20c043), 2));
    EXPECT_TRUE (GuiTest::pixelIs (image, 10, 5, juce::Colour (0xff20c043), 3));
    // (60, 0) lies just past the right edge, so even the widest tolerance fails.
    EXPECT_FALSE (GuiTest::pixelIs (image, 60, 0, juce::Colour (0xff000000), 255));
    EXPECT_NONFATAL_FAILURE (EXPECT_TRUE (GuiTest::pixelIs (image, 10, 5, juce::Colour (0xffffffff))),
                             "pixel (10, 5) is 0xFF20C040, expected 0xFFFFFFFF");
}

TEST (GuiTestSupport, DifferingPixelsCountsEveryChangedPixel)
{
    ProportionalPanel panel;
    panel.setSize (60, 40);
    const auto image = GuiTest::snapshot (panel);
    EXPECT_EQ (GuiTest::differingPixels (image, GuiTest::snapshot (panel)), 0);

    auto changed = image.createCopy();
    // A change of one in blue is enough to count, because differingPixels is exact.
    changed.setPixelAt (0, 0, juce::Colour (0xff000001));
    changed.setPixelAt (59, 39, juce::Colour (0xff20c040));
    EXPECT_EQ (GuiTest::differingPixels (image, changed), 2);
    // The rescaled image has another size, so every pixel of the 60 × 40 original counts.
    EXPECT_EQ (GuiTest::differingPixels (image, image.rescaled (30, 40)), 60 * 40);
}

TEST (GuiTestSupport, PumpDeliversAsyncCallsAndGivesUpAfterItsTime)
{
    bool delivered = false;
    // callAsync only posts the call, so the flag stays false until the message loop is pumped.
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    EXPECT_FALSE (delivered);
    EXPECT_TRUE (pumpUntil ([&] { return delivered; }, 1000));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (pumpUntil ([] { return false; }, 20));
    // pumpUntil must keep pumping for its full 20 ms before giving up, not return at once.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 20.0);
}
