#include "BenchCommon.h"
#include "ThreeBandSplitProcessor.h"

// Both crossovers of the engine (left and right channel) at rest, 48 kHz, on white noise; the
// copy of each channel into its split buffer is part of the work, as in the block chain.
static void BM_ThreeBandSplitStereo (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    ThreeBandSplitProcessor left, right;
    juce::AudioBuffer<float> noise (2, blockSize), splitLeft (3, blockSize), splitRight (3, blockSize);
    juce::Random random (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    for (auto* split : { &left, &right })
    {
        split->prepareToPlay (48000.0, blockSize);
        split->parameterChanged ("lowmid_freq", 0.5f);
        split->parameterChanged ("midhigh_freq", 0.5f);
    }

    juce::MidiBuffer midi;
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        splitLeft.copyFrom (0, 0, noise, 0, 0, blockSize);
        splitRight.copyFrom (0, 0, noise, 1, 0, blockSize);
        left.process (splitLeft, midi, blockSize);
        right.process (splitRight, midi, blockSize);
        benchmark::DoNotOptimize (splitLeft.getReadPointer (2));
        benchmark::DoNotOptimize (splitRight.getReadPointer (2));
    }

    reportFrames (state, blockSize);
}
BENCHMARK (BM_ThreeBandSplitStereo)->Arg (64)->Arg (512);
