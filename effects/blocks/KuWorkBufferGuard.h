#pragma once

#include "KuDspMath.h"

// The growth step of the work-buffer rule for use inside process(), which must not throw.
// Each buffer that must grow is built aside and swapped in, so a failed allocation leaves every
// buffer whole at its old size: the caller then passes the block through unprocessed, and the
// stored size stays, so the next long block tries again. Shrinking keeps the allocation and
// cannot fail. Null entries are skipped. Returns true when every buffer holds at least numSamples
// samples.
inline bool growWorkBuffersForBlock (int& storedBlockSize, int numSamples,
                                     std::initializer_list<juce::AudioBuffer<float>*> buffers) noexcept
{
    if (numSamples > storedBlockSize)
    {
        if (numSamples > 512)
        {
            try
            {
                for (auto* b : buffers)
                {
                    if (b == nullptr)
                        continue;
                    if (b->getNumSamples() >= numSamples)
                    {
                        resizeAndClear (*b, numSamples);
                        continue;
                    }

                    juce::AudioBuffer<float> grown (b->getNumChannels(), numSamples);
                    grown.clear();
                    std::swap (*b, grown);
                }
            }
            catch (...)
            {
                return false;
            }
        }

        storedBlockSize = numSamples;
    }

    for (auto* b : buffers)
        if (b != nullptr && b->getNumSamples() < numSamples)
            return false;
    return true;
}
