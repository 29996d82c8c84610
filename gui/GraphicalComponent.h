#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A display that receives values on the message thread, works on them on a time-slice thread
// (`process`) and refreshes itself on its own 30 ms timer.
//
// Threads: `bufferLock` guards the buffered values, `numSamples` and `needsProcessing`, and
// whatever a derived `process` keeps between calls; the value writers, `useTimeSlice` and a
// derived timer take it only for one copy or one pass, and the audio thread never takes it.
class GraphicalComponent : public juce::Component,
                           public juce::TimeSliceClient,
                           public juce::Timer
{
public:
    GraphicalComponent();
    ~GraphicalComponent() override;

    // Works on the buffered values; runs on the time-slice thread with `bufferLock` held.
    virtual void process() = 0;

    virtual void copySamples (const float* values, int count);
    virtual void setAllValues (float value);

    // numChannels channel pointers of count values each.
    virtual void copyChannels (const float** channels, int count, int numChannels);

    int useTimeSlice() override;
    void timerCallback() override {}

protected:
    juce::CriticalSection bufferLock;
    bool needsProcessing = true;
    int waitTime = 5;
    int numSamples = 64;
    juce::AudioBuffer<float> samples { 1, 64 };

private:
    // Called with bufferLock held; count is at least 0.
    void resizeBuffer (int count);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicalComponent)
};
