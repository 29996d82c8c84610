#include "BenchCommon.h"
#include "ThreeBandSplitProcessor.h"

// Both crossovers of the engine (left and right channel) at rest, 48 kHz, on the noise feed, split
// as the block chain splits them; the copy of each channel into its split buffer is part of the work.
static void BM_ThreeBandSplitStereo (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    ThreeBandSplitProcessor left, right;
    juce::AudioBuffer<float> splitLeft (3, blockSize), splitRight (3, blockSize);
    BenchNoiseFeed feed (blockSize);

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
        const auto& noise = feed.next();
        splitLeft.copyFrom (0, 0, noise, 0, 0, blockSize);
        splitRight.copyFrom (0, 0, noise, 1, 0, blockSize);
        ThreeBandSplitProcessor::processPair (left, right, splitLeft, splitRight, midi, blockSize);
        benchmark::DoNotOptimize (splitLeft.getReadPointer (2));
        benchmark::DoNotOptimize (splitRight.getReadPointer (2));
    }

    reportFrames (state, blockSize);
}
BENCHMARK (BM_ThreeBandSplitStereo)->Arg (64)->Arg (512);
