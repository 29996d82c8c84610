#pragma once

#include "GraphicalComponent.h"

// One vertical bar of 16 segments, 3 dB each, 0 dB at the top of segment 14: green, orange and
// red from the bottom. The level jumps up to a higher value at once (on the time slice) and falls
// by a factor of 0.9 on every 30 ms tick. The segments are drawn once per size into a lit and an
// unlit image; painting only copies a part of each.
class SegmentedMeter : public GraphicalComponent
{
public:
    SegmentedMeter();
    ~SegmentedMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;

    void process() override;
    void timerCallback() override;

    // Message thread.
    int getNumLitSegments() const noexcept { return numLitSegments; }
    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOffImage() const noexcept { return offImage; }

    float getLevel() const;

    // Segment 1 (bottom) to 16 (top).
    juce::Colour litColourOf (int segment) const;

private:
    const int numRedSegments = 2;
    const int numOrangeSegments = 4;
    const int numGreenSegments = 10;
    const int totalNumSegments = 16;
    const float decibelsPerSegment = 3.0f;

    // Message thread.
    int numLitSegments = 0;

    // Guarded by bufferLock.
    int sampleCount = 0;
    int samplesToCount = 64;
    float sampleMax = 0.0f;
    float level = 0.0f;

    // Message thread.
    bool needsRepaint = true;
    juce::Image onImage, offImage;
    const juce::Colour offColour { 0xff656565 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedMeter)
};
