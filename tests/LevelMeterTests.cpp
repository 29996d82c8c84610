#include "AllocationCounter.h"
#include "GuiTestSupport.h"
#include "SegmentedMeter.h"
#include "StereoLevelMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
const juce::Colour green (0xff71b871);
const juce::Colour orange (0xffffbe48);
const juce::Colour red (0xffff4848);
const juce::Colour unlit (0xff656565);
const juce::Colour barBackground (0xff121212);
const juce::Colour meterBackground (0xff1d1d1d);

// One delivery as the editor's meter timer makes it, taken up by the meter thread's next slice.
void deliver (SegmentedMeter& bar, float value)
{
    bar.setAllValues (value);
    bar.useTimeSlice();
}

// The tick (1 = the first after the delivery) from which the bar stays dark; 0 if it never does
// within the limit.
int firstDarkTick (SegmentedMeter& bar, int limit = 200)
{
    for (int tick = 1; tick <= limit; ++tick)
    {
        bar.timerCallback();
        if (bar.getNumLitSegments() == 0)
            return tick;
    }
    return 0;
}

// The bar's buffer lock, for tests that hold it from another thread as a slow time slice would.
struct BufferLockOf : GraphicalComponent
{
    static juce::CriticalSection& of (GraphicalComponent& bar) { return bar.*(&BufferLockOf::bufferLock); }
};

// The priority a thread was started with (JUCE keeps the getter protected).
struct PriorityOf : juce::Thread
{
    static Priority of (const juce::Thread& thread) { return (thread.*(&PriorityOf::getPriority)) (); }
};
} // namespace

TEST (SegmentedMeter, SegmentsLitByOneDelivery)
{
    struct Row
    {
        float value;
        int lit;
    };
    // 0 dB tops segment 14, each segment 3 dB; +3 dB (1.41) and +6 dB light the red ones.
    const Row rows[] = { { 1.0f, 14 }, { 2.0f, 16 }, { 1.4125376f, 15 }, { 0.5f, 12 }, { 0.1f, 7 },
                         { 0.01f, 1 }, { 0.009f, 0 }, { 0.0f, 0 }, { -0.5f, 0 } };

    for (const auto& row : rows)
    {
        SegmentedMeter bar;
        deliver (bar, row.value);
        bar.timerCallback();
        EXPECT_EQ (bar.getNumLitSegments(), row.lit) << "value " << row.value;
    }
}

TEST (SegmentedMeter, DecaysByANinthEveryTickUntilDark)
{
    struct Row
    {
        float value;
        int darkFromTick;
    };
    // Dark 45 ticks after the first tick for a full-scale 1.0, 51 for 2.0.
    const Row rows[] = { { 1.0f, 46 }, { 2.0f, 52 } };

    for (const auto& row : rows)
    {
        SegmentedMeter bar;
        deliver (bar, row.value);

        float expectedLevel = row.value;
        int previous = 16;
        for (int tick = 1; tick < row.darkFromTick; ++tick)
        {
            EXPECT_FLOAT_EQ (bar.getLevel(), expectedLevel) << "tick " << tick;
            bar.timerCallback();
            expectedLevel *= 0.9f;
            EXPECT_GT (bar.getNumLitSegments(), 0) << "value " << row.value << ", tick " << tick;
            EXPECT_LE (bar.getNumLitSegments(), previous) << "value " << row.value << ", tick " << tick;
            previous = bar.getNumLitSegments();
        }

        EXPECT_EQ (firstDarkTick (bar), 1) << "value " << row.value << " should be dark at tick " << row.darkFromTick;
        for (int tick = 0; tick < 20; ++tick)
            bar.timerCallback();
        EXPECT_EQ (bar.getNumLitSegments(), 0);
    }
}

TEST (SegmentedMeter, LowerValueNeverLowersTheLevel)
{
    SegmentedMeter held, alone;
    deliver (held, 1.0f);
    deliver (alone, 1.0f);

    // 0.5 arrives before every tick: nothing changes until the level has decayed below 0.5
    // (after 7 ticks: 0.9^7 = 0.478), then the bar holds at 0.5.
    for (int tick = 1; tick <= 20; ++tick)
    {
        deliver (held, 0.5f);
        EXPECT_FLOAT_EQ (held.getLevel(), tick <= 7 ? alone.getLevel() : 0.5f) << "tick " << tick;
        held.timerCallback();
        alone.timerCallback();
        if (tick <= 7)
        {
            EXPECT_EQ (held.getNumLitSegments(), alone.getNumLitSegments()) << "tick " << tick;
        }
    }
    EXPECT_EQ (held.getNumLitSegments(), 12);
    EXPECT_LT (alone.getNumLitSegments(), 12);
}

// The attack belongs to the time slice: a value waits for it, and is taken once.
TEST (SegmentedMeter, ValuesAreTakenUpOnTheTimeSliceOnly)
{
    SegmentedMeter bar;
    bar.setAllValues (1.0f);
    bar.timerCallback();
    EXPECT_EQ (bar.getLevel(), 0.0f);
    EXPECT_EQ (bar.getNumLitSegments(), 0);

    EXPECT_EQ (bar.useTimeSlice(), 5);
    EXPECT_EQ (bar.getLevel(), 1.0f);

    bar.timerCallback();
    EXPECT_FLOAT_EQ (bar.getLevel(), 0.9f);
    bar.useTimeSlice(); // nothing new: the delivered 1.0 is not taken again
    EXPECT_FLOAT_EQ (bar.getLevel(), 0.9f);
}

// The editor's meter timer and the meter thread run these every few milliseconds.
TEST (SegmentedMeter, DeliveryAndTimeSliceAllocateNothing)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "allocation counting is not available in this build";

    SegmentedMeter bar;
    bar.setSize (12, 195);
    AllocationCounter::CountAllocations allocations;
    for (int i = 0; i < 10; ++i)
    {
        bar.setAllValues (0.1f * (float) i);
        bar.useTimeSlice();
    }
    EXPECT_EQ (allocations.count(), 0);
    EXPECT_FLOAT_EQ (bar.getLevel(), 0.9f);
}

TEST (SegmentedMeter, CopiedValuesAreHandedOverEverySixtyFourValues)
{
    // 32 values per call: the peak of two calls reaches the level at the end of the second.
    SegmentedMeter bar;
    std::vector<float> values (32, 0.1f);
    values[5] = 0.5f;
    bar.copySamples (values.data(), 32);
    bar.useTimeSlice();
    EXPECT_EQ (bar.getLevel(), 0.0f);

    values[5] = 0.1f;
    bar.copySamples (values.data(), 32);
    bar.useTimeSlice();
    EXPECT_EQ (bar.getLevel(), 0.5f);
}

TEST (SegmentedMeter, CopiedChannelsKeepTheLargestMagnitude)
{
    struct Row
    {
        std::vector<std::vector<float>> channels;
        float level;
    };
    // Two channels: per position the first channel's value where its magnitude is larger, else the
    // second's. Three or more: the largest magnitude (with its sign) against a cleared buffer.
    const Row rows[] = { { { { 0.3f, 0.2f } }, 0.3f },
                         { { { 0.2f, -0.9f }, { 0.4f, 0.1f } }, 0.4f },
                         { { { -0.9f, 0.6f }, { 0.8f, 0.1f } }, 0.6f },
                         { { { 0.1f, 0.2f }, { 0.7f, -0.3f }, { 0.3f, 0.2f } }, 0.7f },
                         { {}, 0.0f } };

    for (size_t r = 0; r < std::size (rows); ++r)
    {
        const auto& row = rows[r];
        SegmentedMeter bar;
        bar.setAllValues (0.25f); // replaced by every copy
        std::vector<const float*> pointers;
        for (auto& channel : row.channels)
            pointers.push_back (channel.data());

        bar.copyChannels (pointers.data(), 2, (int) pointers.size());
        for (int call = 0; call < 32; ++call) // 32 calls of 2 values make one hand-over
        {
            bar.useTimeSlice();
            bar.copyChannels (pointers.data(), 2, (int) pointers.size());
        }
        EXPECT_FLOAT_EQ (bar.getLevel(), row.level) << "row " << r;
    }
}

TEST (SegmentedMeter, ImagesOfATwentyByHundredBar)
{
    SegmentedMeter bar;
    bar.setSize (20, 100);
    const auto& on = bar.getOnImage();
    const auto& off = bar.getOffImage();
    ASSERT_EQ (on.getBounds(), juce::Rectangle<int> (0, 0, 20, 100));
    ASSERT_EQ (off.getBounds(), juce::Rectangle<int> (0, 0, 20, 100));

    // Segments are 6.1875 rows: segment 1 spans 92.8125..99, 11 (first orange) 30.9375..37.125,
    // 16 spans 0..6.1875. Each segment's black line (2 thick, on its upper edge) is half covered
    // by the fill of the segment above, so one row of black stays below each upper edge (row 31
    // is 15/16 black). The fill takes columns 1..18; the outline columns 0 and 19, rows 0 and 99.
    struct Row
    {
        int y;
        juce::Colour lit;
        int tolerance;
    };
    const Row rows[] = { { 94, green, 0 }, { 98, green, 0 }, { 32, orange, 0 }, { 36, orange, 0 },
                         { 1, red, 0 }, { 4, red, 0 }, { 31, juce::Colours::black, 16 } };
    for (const auto& row : rows)
        for (int x : { 1, 10, 18 })
        {
            EXPECT_TRUE (GuiTest::pixelIs (on, x, row.y, row.lit, row.tolerance));
            EXPECT_TRUE (GuiTest::pixelIs (off, x, row.y, row.lit == juce::Colours::black ? row.lit : unlit, row.tolerance));
        }

    for (const auto* image : { &on, &off })
    {
        EXPECT_EQ (GuiTest::countPixels (*image, { 0, 0, 1, 100 }, juce::Colours::black), 100);
        EXPECT_EQ (GuiTest::countPixels (*image, { 19, 0, 1, 100 }, juce::Colours::black), 100);
        EXPECT_EQ (GuiTest::countPixels (*image, { 0, 99, 20, 1 }, juce::Colours::black), 20);
    }

    // Green, orange, red by segment: rows between the lines of segment i show its colour.
    for (int i = 1; i <= 16; ++i)
    {
        const float y = 99.0f - (float) i * 6.1875f;
        const int clearRow = (int) std::ceil (y + 1.0f);
        const auto expected = i <= 10 ? green : i <= 14 ? orange : red;
        EXPECT_EQ (bar.litColourOf (i), expected) << "segment " << i;
        EXPECT_TRUE (GuiTest::pixelIs (on, 10, clearRow, expected)) << "segment " << i;
    }
}

TEST (SegmentedMeter, PaintShowsTheLitPartAtTheBottom)
{
    SegmentedMeter bar;
    bar.setSize (20, 100);
    deliver (bar, 1.0f);
    bar.timerCallback();
    ASSERT_EQ (bar.getNumLitSegments(), 14);

    // 14 of 16 segments: round (100 * 14 / 16) = 88 rows of the lit image, the top 12 unlit.
    const auto shown = GuiTest::snapshot (bar);
    juce::Image expected (juce::Image::ARGB, 20, 100, true);
    {
        juce::Graphics g (expected);
        g.drawImageAt (bar.getOnImage(), 0, 0);
        g.drawImage (bar.getOffImage(), 0, 0, 20, 12, 0, 0, 20, 12);
    }
    EXPECT_EQ (GuiTest::differingPixels (shown, expected), 0);
    EXPECT_TRUE (GuiTest::pixelIs (shown, 10, 9, unlit));   // segment 15
    EXPECT_TRUE (GuiTest::pixelIs (shown, 10, 15, orange)); // segment 14
    EXPECT_TRUE (GuiTest::pixelIs (shown, 10, 96, green));  // segment 1

    // All 16 lit: no unlit row; dark again: no lit pixel.
    deliver (bar, 2.0f);
    bar.timerCallback();
    EXPECT_EQ (GuiTest::countPixels (GuiTest::snapshot (bar), { 1, 1, 18, 98 }, unlit), 0);
    firstDarkTick (bar);
    const auto dark = GuiTest::snapshot (bar);
    EXPECT_EQ (GuiTest::countPixels (dark, { 1, 1, 18, 98 }, green) + GuiTest::countPixels (dark, { 1, 1, 18, 98 }, red), 0);
    EXPECT_TRUE (GuiTest::pixelIs (dark, 10, 96, unlit));
}

// A zero size gives no images (a zero-size image is invalid); the last ones are kept until the
// bar has a size again, and are remade at every new size.
TEST (SegmentedMeter, NoImagesAreBuiltAtZeroSize)
{
    SegmentedMeter bar;
    bar.setSize (0, 100);
    EXPECT_FALSE (bar.getOnImage().isValid());
    EXPECT_FALSE (bar.getOffImage().isValid());

    bar.setSize (20, 100);
    bar.setSize (20, 0);
    bar.setSize (0, 0);
    EXPECT_EQ (bar.getOnImage().getBounds(), juce::Rectangle<int> (0, 0, 20, 100));
    EXPECT_EQ (bar.getOffImage().getBounds(), juce::Rectangle<int> (0, 0, 20, 100));

    bar.setSize (12, 195);
    EXPECT_EQ (bar.getOnImage().getBounds(), juce::Rectangle<int> (0, 0, 12, 195));
    EXPECT_EQ (bar.getOffImage().getBounds(), juce::Rectangle<int> (0, 0, 12, 195));
}

//==============================================================================
TEST (StereoLevelMeter, RunsItsOwnThreadForBothBars)
{
    StereoLevelMeter meter;
    const auto& thread = meter.getMeterThread();
    EXPECT_EQ (thread.getThreadName(), "Meter Thread");
    EXPECT_TRUE (thread.isThreadRunning());
    EXPECT_EQ (PriorityOf::of (thread), juce::Thread::Priority::normal);
    EXPECT_EQ (thread.getNumClients(), 2);
    EXPECT_TRUE (thread.contains (&meter.leftMeter));
    EXPECT_TRUE (thread.contains (&meter.rightMeter));
    EXPECT_TRUE (meter.isOpaque());
    EXPECT_TRUE (meter.leftMeter.isOpaque());
    EXPECT_EQ (meter.getIndexOfChildComponent (&meter.leftMeter), 0);
    EXPECT_EQ (meter.getIndexOfChildComponent (&meter.rightMeter), 1);

    // The thread takes up a delivered value by itself (the timers are not run here).
    meter.rightMeter.setAllValues (0.5f);
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    while (meter.rightMeter.getLevel() != 0.5f && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
    EXPECT_EQ (meter.rightMeter.getLevel(), 0.5f);
    EXPECT_EQ (meter.leftMeter.getLevel(), 0.0f);
}

TEST (StereoLevelMeter, BarsShareTheWidthRoundedHalfToEven)
{
    StereoLevelMeter meter;
    GuiTest::expectBounds (meter, { { 21, 195, { "left", meter.leftMeter }, { 0, 0, 10, 195 } },
                                    { 21, 195, { "right", meter.rightMeter }, { 10, 0, 10, 195 } },
                                    { 22, 195, { "left", meter.leftMeter }, { 0, 0, 11, 195 } },
                                    { 22, 195, { "right", meter.rightMeter }, { 11, 0, 11, 195 } },
                                    { 23, 60, { "left", meter.leftMeter }, { 0, 0, 12, 60 } },
                                    { 23, 60, { "right", meter.rightMeter }, { 12, 0, 12, 60 } } });

    // At 21 the last column is the meter's own background.
    meter.setSize (21, 100);
    const auto shown = GuiTest::snapshot (meter);
    EXPECT_EQ (GuiTest::countPixels (shown, { 20, 0, 1, 100 }, meterBackground), 100);
    EXPECT_TRUE (GuiTest::pixelIs (shown, 5, 53, unlit));
    EXPECT_TRUE (GuiTest::pixelIs (shown, 15, 53, unlit));
}

TEST (StereoLevelMeter, StopsItsThreadPromptlyAndCleanly)
{
    auto meter = std::make_unique<StereoLevelMeter>();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (meter->stopMeterThread());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
    EXPECT_FALSE (meter->getMeterThread().isThreadRunning());
    EXPECT_EQ (meter->getMeterThread().getNumClients(), 0);

    // Stopping again (as the destructor does) is harmless.
    EXPECT_TRUE (meter->stopMeterThread());
    meter.reset();

    const auto beforeDestruction = juce::Time::getMillisecondCounterHiRes();
    meter = std::make_unique<StereoLevelMeter>();
    meter->leftMeter.setAllValues (1.0f);
    meter.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - beforeDestruction, 1000.0);
}

// A time slice that runs longer than a short stop time-out (here: its bar's lock is held by
// another thread) is waited for: the thread ends by itself instead of being killed inside the
// bar, and only then are the bars destroyed.
TEST (StereoLevelMeter, StopWaitsForARunningSliceInsteadOfKillingTheThread)
{
    auto meter = std::make_unique<StereoLevelMeter>();
    auto& lock = BufferLockOf::of (meter->leftMeter);

    std::atomic<bool> held { false }, released { false };
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (lock);
        held = true;
        juce::Thread::sleep (400);
        released = true;
    });
    while (! held)
        juce::Thread::sleep (1);
    juce::Thread::sleep (100); // the meter thread now waits for the lock inside the left bar's slice

    EXPECT_TRUE (meter->stopMeterThread());
    EXPECT_TRUE (released.load()) << "the stop returned while the slice was still running";
    EXPECT_FALSE (meter->getMeterThread().isThreadRunning());
    holder.join();
    meter.reset();
}
