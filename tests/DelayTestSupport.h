#pragma once

#include "EffectHarness.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// Small tools shared by the delay effects' tests.
namespace delaytest
{
struct TempoPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;

    void setBpm (double bpm)
    {
        PositionInfo info;
        info.setBpm (bpm);
        position = info;
    }

    juce::Optional<PositionInfo> getPosition() const override { return position; }
};

using Controls = std::vector<std::pair<int, float>>;

inline void applyControls (KuFxProcessorBase& effect, const Controls& controls)
{
    for (const auto& [index, value] : controls)
        effect.setParameter (index, value);
}

// Runs silence through the effect so ramps, glides and time filters settle.
inline void runSilence (KuFxProcessorBase& effect, double seconds, double rate, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int done = 0; done < (int) (seconds * rate); done += blockSize)
    {
        buffer.clear();
        effect.process (buffer, midi, blockSize);
    }
}

// Output of numSamples after an impulse of the given heights at sample 0, in blocks of blockSize.
inline juce::AudioBuffer<float> renderImpulse (KuFxProcessorBase& effect, int numSamples, float left, float right,
                                               int blockSize = 512)
{
    juce::AudioBuffer<float> out (2, numSamples), block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - start);
        block.clear();
        if (start == 0)
        {
            block.setSample (0, 0, left);
            block.setSample (1, 0, right);
        }
        effect.process (block, midi, n);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}

// First index in [from, to) whose magnitude exceeds the threshold, or -1.
inline int onset (const juce::AudioBuffer<float>& b, int channel, int from, int to, float threshold = 1.0e-3f)
{
    for (int i = juce::jmax (0, from); i < juce::jmin (to, b.getNumSamples()); ++i)
        if (std::abs (b.getSample (channel, i)) > threshold)
            return i;
    return -1;
}

// Square root of the energy in [from, to): an allpass-interpolated echo keeps the energy of the
// impulse whatever its fractional delay, so this is the echo's gain.
inline float echoGain (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    double sum = 0.0;
    for (int i = juce::jmax (0, from); i < juce::jmin (to, b.getNumSamples()); ++i)
        sum += (double) b.getSample (channel, i) * b.getSample (channel, i);
    return (float) std::sqrt (sum);
}

inline float peak (const juce::AudioBuffer<float>& b, int from, int to)
{
    float p = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = juce::jmax (0, from); i < juce::jmin (to, b.getNumSamples()); ++i)
            p = juce::jmax (p, std::abs (b.getSample (ch, i)));
    return p;
}
} // namespace delaytest
