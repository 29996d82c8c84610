#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

// FNV-1a over the bit patterns of the samples of both channels, so -0 and +0, or two NaNs with
// different payloads, count as different outputs.
struct OutputHash
{
    std::uint64_t value = 0xcbf29ce484222325ull;

    void add (const juce::AudioBuffer<float>& block, int numSamples) noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* d = block.getReadPointer (ch);
            for (int i = 0; i < numSamples; ++i)
            {
                std::uint32_t bits;
                std::memcpy (&bits, d + i, sizeof bits);
                for (int byte = 0; byte < 4; ++byte)
                {
                    value ^= (bits >> (8 * byte)) & 0xffu;
                    value *= 0x100000001b3ull;
                }
            }
        }
    }
};
