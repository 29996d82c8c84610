#pragma once

#include "KuTRESK_GuiCommon.h"
#include "SegmentedMeter.h"

#include <memory>

// A left and a right bar side by side, with a thread of their own that turns delivered values
// into levels. The owner places it and feeds both bars with setAllValues on the message thread.
class StereoLevelMeter : public KuTRESK_GuiCommon
{
public:
    StereoLevelMeter();
    ~StereoLevelMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Takes both bars off the thread, then stops it. Taking a bar off waits for a time slice that
    // is running, so the thread is never inside a bar (or its lock) when it is asked to stop, and
    // it is waited for until it ends: a thread killed by force could leave the lock held or run
    // on in a deleted bar. True when the thread ended by itself. The destructor calls it.
    bool stopMeterThread();

    const juce::TimeSliceThread& getMeterThread() const noexcept { return *meterThread; }

    // The 0..10 priority scale of older JUCE had 5 as the default; JUCE 7's default is normal.
    static constexpr auto meterThreadPriority = juce::Thread::Priority::normal;

    SegmentedMeter leftMeter;
    SegmentedMeter rightMeter;

private:
    std::unique_ptr<juce::TimeSliceThread> meterThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoLevelMeter)
};
