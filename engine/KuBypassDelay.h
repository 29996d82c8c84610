#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A plain stereo delay line for the paths that skip a look-ahead limiter: they come out as late
// as the limiter would have made them, so the reported latency holds in every bypass state.
// The ring is sized once, off the audio thread; pushing and reading copy whole runs of samples.
class KuBypassDelay
{
public:
    // Allocates: call while preparing. Delays up to maxDelay samples work afterwards.
    void prepare (int maxDelay)
    {
        const int length = juce::nextPowerOfTwo (juce::jmax (2, maxDelay + 1));
        if (ring.getNumSamples() != length)
        {
            ring.setSize (2, length);
            mask = length - 1;
        }
        clear();
    }

    // Silence from here on, as after preparation.
    void clear() noexcept
    {
        ring.clear();
        writeIndex = 0;
    }

    int getMaxDelay() const noexcept { return ring.getNumSamples() - 1; }

    // Stores the block as the newest input.
    void push (const float* left, const float* right, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;
        const int length = ring.getNumSamples();
        const int skip = juce::jmax (0, numSamples - length); // older samples would be overwritten anyway
        write (left + skip, right + skip, numSamples - skip);
    }

    // Stores the block and replaces it by the input of `delay` samples earlier.
    void delayInPlace (float* left, float* right, int numSamples, int delay) noexcept
    {
        delay = juce::jlimit (0, getMaxDelay(), delay);
        const int piece = ring.getNumSamples() - delay; // a longer piece would overwrite what it still has to read

        for (int done = 0; done < numSamples;)
        {
            const int n = juce::jmin (piece, numSamples - done);
            const int readStart = writeIndex - delay;
            write (left + done, right + done, n);
            read (left + done, right + done, readStart, n);
            done += n;
        }
    }

    // The input of `delay` samples before each of the next `count` samples, which are not
    // pushed yet (count <= delay).
    void readNext (float* left, float* right, int count, int delay) const noexcept
    {
        delay = juce::jlimit (0, getMaxDelay(), delay);
        count = juce::jmin (count, delay);
        if (count > 0)
            read (left, right, writeIndex - delay, count);
    }

private:
    void write (const float* left, const float* right, int numSamples) noexcept
    {
        const int first = juce::jmin (numSamples, ring.getNumSamples() - writeIndex);
        const float* sources[2] = { left, right };
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* dest = ring.getWritePointer (ch);
            juce::FloatVectorOperations::copy (dest + writeIndex, sources[ch], first);
            juce::FloatVectorOperations::copy (dest, sources[ch] + first, numSamples - first);
        }
        writeIndex = (writeIndex + numSamples) & mask;
    }

    void read (float* left, float* right, int start, int numSamples) const noexcept
    {
        start &= mask;
        const int first = juce::jmin (numSamples, ring.getNumSamples() - start);
        float* dests[2] = { left, right };
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* source = ring.getReadPointer (ch);
            juce::FloatVectorOperations::copy (dests[ch], source + start, first);
            juce::FloatVectorOperations::copy (dests[ch] + first, source, numSamples - first);
        }
    }

    juce::AudioBuffer<float> ring;
    int mask = 0;
    int writeIndex = 0;
};
