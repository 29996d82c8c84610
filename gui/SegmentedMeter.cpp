/*
 * One meter bar. process folds the peak of the delivered samples into level in 64-sample counts.
 * timerCallback turns level into a count of lit segments, repaints when that count changes, and
 * decays level. resized draws every segment once into a lit and an unlit image, and paint shows
 * the lit image with the unlit one over the part above the level.
 */
#include "SegmentedMeter.h"

#include <cmath>

SegmentedMeter::SegmentedMeter()
{
    setOpaque (true);
}

SegmentedMeter::~SegmentedMeter() = default;

juce::Colour SegmentedMeter::litColourOf (int segment) const
{
    // With 10 green and 4 orange segments: 1..10 green, 11..14 orange, 15 and 16 red.
    if (segment <= numGreenSegments)
        return juce::Colours::green.brighter (0.8f);
    if (segment <= numGreenSegments + numOrangeSegments)
        return juce::Colours::orange.brighter (0.4f);
    return juce::Colours::red.brighter (0.4f);
}

float SegmentedMeter::getLevel() const
{
    const juce::ScopedLock sl (bufferLock);
    return level;
}

void SegmentedMeter::process()
{
    // Only channel 0 is read, and only the range's maximum, so negative sample values never raise
    // the peak. With no samples or a cleared buffer the peak is 0.
    const float peak = (numSamples > 0 && ! samples.hasBeenCleared())
                           ? juce::FloatVectorOperations::findMinAndMax (samples.getReadPointer (0), numSamples).getEnd()
                           : 0.0f;

    if (peak > sampleMax)
        sampleMax = peak;

    // The block's peak was folded into sampleMax before this loop, so the first count boundary in
    // a block carries it. For 128 samples from a count of 0, the boundary at 64 lifts level and
    // the one at 128 finds sampleMax at 0.
    for (int i = 0; i < numSamples; ++i)
    {
        if (++sampleCount >= samplesToCount)
        {
            if (sampleMax > level)
                level = sampleMax;

            sampleMax = 0.0f;
            sampleCount = 0;
        }
    }
}

void SegmentedMeter::timerCallback()
{
    int litSegments = 0;
    {
        const juce::ScopedLock sl (bufferLock);

        // The -999 for silence drives the count below zero, where jmax holds it at 0.
        const float dB = level > 0.0f ? (float) (20.0 * std::log10 ((double) level)) : -999.0f;
        // 14 + dB / 3: a level of 1.0 (0 dB) lights 14, 0.5 (-6.02 dB) gives r (11.99) = 12, and
        // 2.0 (+6.02 dB) gives 16.
        litSegments = juce::jmax (0, juce::roundToInt ((float) (totalNumSegments - numRedSegments) + dB / decibelsPerSegment));

        level *= 0.9f;
        if (level < 0.0f)
            level = 0.0f;
    }

    // needsRepaint forces one repaint after a resize or move even when the count is unchanged.
    if (litSegments != numLitSegments || needsRepaint)
        repaint();

    numLitSegments = litSegments;
}

void SegmentedMeter::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // A zero-size image is not a valid image: keep the last ones until the bar has a size again.
    if (w <= 0 || h <= 0)
        return;

    // Both images start fully transparent.
    onImage = juce::Image (juce::Image::ARGB, w, h, true);
    offImage = juce::Image (juce::Image::ARGB, w, h, true);

    juce::Graphics on (onImage);
    juce::Graphics off (offImage);

    // For a height of 101, s = 100 / 16 = 6.25: segment 1 spans y 93.75..100 and segment 16 spans
    // 0..6.25. Each segment's top edge gets a 2-pixel black line that separates it from the next.
    const float s = (float) (h - 1) / (float) totalNumSegments;

    for (int i = 1; i <= totalNumSegments; ++i)
    {
        const float y = (float) (h - 1) - (float) i * s;

        on.setColour (litColourOf (i));
        on.fillRect (1.0f, y, (float) (w - 2), s);
        on.setColour (juce::Colours::black);
        on.drawLine (1.0f, y, (float) (w - 1), y, 2.0f);

        off.setColour (offColour);
        off.fillRect (1.0f, y, (float) (w - 2), s);
        off.setColour (juce::Colours::black);
        off.drawLine (1.0f, y, (float) (w - 1), y, 2.0f);
    }

    on.setColour (juce::Colours::black);
    on.drawRect (0, 0, w, h, 1);
    off.setColour (juce::Colours::black);
    off.drawRect (0, 0, w, h, 1);

    needsRepaint = true;
}

void SegmentedMeter::moved()
{
    needsRepaint = true;
}

void SegmentedMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121212));

    if (onImage.isValid())
    {
        const int w = getWidth();
        const int h = getHeight();
        // For a height of 101 with 12 lit segments, lit = r (75.75) = 76, so the top 25 rows come
        // from the unlit image.
        const int lit = juce::roundToInt ((float) onImage.getHeight() * (float) numLitSegments / (float) totalNumSegments);

        g.drawImage (onImage, 0, 0, w, h, 0, 0, w, h);
        g.drawImage (offImage, 0, 0, w, h - lit, 0, 0, w, h - lit);
    }

    needsRepaint = false;
}
