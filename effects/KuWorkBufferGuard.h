#pragma once

#include "KuDspMath.h"

// The growth step of the work-buffer rule for use inside process(), which must not throw.
// If the allocation fails, the half-resized buffers are dropped (a failed re-size leaves a
// buffer pointing at freed memory) and the caller passes the block through unprocessed.
// Returns true when every buffer holds at least numSamples samples.
inline bool growWorkBuffersForBlock (int& storedBlockSize, int numSamples,
                                     std::initializer_list<juce::AudioBuffer<float>*> buffers) noexcept
{
    try
    {
        growWorkBuffers (storedBlockSize, numSamples, buffers);
    }
    catch (...)
    {
        for (auto* b : buffers)
            *b = juce::AudioBuffer<float>();
        storedBlockSize = 0;
    }

    for (auto* b : buffers)
        if (b->getNumChannels() == 0 || b->getNumSamples() < numSamples)
            return false;
    return true;
}
