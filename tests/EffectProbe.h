#pragma once

#include "KuFxProcessorBase.h"

#include <utility>

// Feeds a constant (DC) stereo input through an effect for a number of blocks and returns the
// last output sample of each channel.
inline std::pair<float, float> runDc (KuFxProcessorBase& effect, float left, float right, int blocks, int blockSize = 64)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, blockSize);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, blockSize);
        effect.process (buffer, midi, blockSize);
    }
    return { buffer.getSample (0, blockSize - 1), buffer.getSample (1, blockSize - 1) };
}

inline float runDc (KuFxProcessorBase& effect, float input, int blocks, int blockSize = 64)
{
    return runDc (effect, input, input, blocks, blockSize).first;
}

// Sets knobs and buttons 0.. from a list of values.
template <size_t N>
void setControls (KuFxProcessorBase& effect, const float (&values)[N])
{
    for (size_t i = 0; i < N; ++i)
        effect.setParameter ((int) i, values[i]);
}
