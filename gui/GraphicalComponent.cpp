/*
 * Buffers display values under bufferLock. The copy and fill methods write into a one-channel
 * buffer and set needsProcessing. useTimeSlice runs the derived process once for each new batch
 * and asks to be called again after waitTime milliseconds.
 */
#include "GraphicalComponent.h"

#include <cmath>

GraphicalComponent::GraphicalComponent()
{
    samples.clear();
    startTimer (30);
}

GraphicalComponent::~GraphicalComponent()
{
    stopTimer();
}

void GraphicalComponent::resizeBuffer (int count)
{
    // Reallocates only when the count changes, so repeated copies of the same size reuse the
    // buffer.
    if (count != numSamples)
    {
        numSamples = count;
        samples.setSize (1, count);
    }
}

void GraphicalComponent::setAllValues (float value)
{
    const juce::ScopedLock sl (bufferLock);
    juce::FloatVectorOperations::fill (samples.getWritePointer (0), value, numSamples);
    needsProcessing = true;
}

void GraphicalComponent::copySamples (const float* values, int count)
{
    const juce::ScopedLock sl (bufferLock);
    resizeBuffer (juce::jmax (0, count));

    if (numSamples > 0 && values != nullptr)
        samples.copyFrom (0, 0, values, numSamples);

    needsProcessing = true;
}

void GraphicalComponent::copyChannels (const float** channels, int count, int numChannels)
{
    const juce::ScopedLock sl (bufferLock);
    resizeBuffer (juce::jmax (0, count));

    // No channel array reads as no channels.
    if (channels == nullptr)
        numChannels = 0;

    if (numSamples > 0)
    {
        if (numChannels == 1)
        {
            samples.copyFrom (0, 0, channels[0], numSamples);
        }
        else if (numChannels == 2)
        {
            auto* dest = samples.getWritePointer (0);
            for (int i = 0; i < numSamples; ++i)
                dest[i] = std::abs (channels[0][i]) > std::abs (channels[1][i]) ? channels[0][i] : channels[1][i];
        }
        else
        {
            // With zero or fewer channels the buffer stays silent; with more than two the peak
            // search starts from zero.
            if (! samples.hasBeenCleared())
                samples.clear();

            // The comparison takes the buffered value with its sign.
            if (numChannels > 2)
            {
                auto* dest = samples.getWritePointer (0);
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < numSamples; ++i)
                        if (std::abs (channels[ch][i]) > dest[i])
                            dest[i] = channels[ch][i];
            }
        }
    }

    needsProcessing = true;
}

int GraphicalComponent::useTimeSlice()
{
    const juce::ScopedLock sl (bufferLock);

    if (needsProcessing)
    {
        process();
        needsProcessing = false;
    }

    // Returned as the milliseconds until the thread calls again, whether or not there was work.
    return waitTime;
}
