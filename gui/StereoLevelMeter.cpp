/*
 * Puts two bars side by side and runs them on a thread of their own. The constructor registers
 * both bars with the thread and starts it; the destructor stops it and deletes it before the bars,
 * which are members, are destroyed.
 */
#include "StereoLevelMeter.h"

StereoLevelMeter::StereoLevelMeter()
    : meterThread (std::make_unique<juce::TimeSliceThread> ("Meter Thread"))
{
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);

    meterThread->addTimeSliceClient (&leftMeter);
    meterThread->addTimeSliceClient (&rightMeter);
    meterThread->startThread (meterThreadPriority);

    setOpaque (true);
}

StereoLevelMeter::~StereoLevelMeter()
{
    stopMeterThread();
    // The thread is deleted here, ahead of the member bars, which are destroyed only after this
    // body.
    meterThread.reset();
}

bool StereoLevelMeter::stopMeterThread()
{
    meterThread->removeTimeSliceClient (&leftMeter);
    meterThread->removeTimeSliceClient (&rightMeter);

    // Nothing of ours runs on the thread any more: it only has to wake from its idle wait.
    return meterThread->stopThread (-1);
}

void StereoLevelMeter::paint (juce::Graphics& g)
{
    g.fillAll (palette[6]);
}

void StereoLevelMeter::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // For a width of 40, each bar is 20 wide and the right one starts at 20.
    const int half = juce::roundToInt ((float) w * 0.5f);

    leftMeter.setBounds (0, 0, half, h);
    rightMeter.setBounds (half, 0, half, h);
}
