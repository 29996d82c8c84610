#pragma once

#include "KuFxProcessorBase.h"

#include <benchmark/benchmark.h>

#include <memory>

inline void reportFrames (benchmark::State& state, int framesPerIteration)
{
    const double frames = (double) state.iterations() * framesPerIteration;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["core_pct"] = benchmark::Counter (frames / (48000.0 * 100.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The input of every case: 65536 samples per channel (1.37 s at 48 kHz) of uniform noise peaking
// at -6 dBFS, from a fixed seed, a different stream on each channel. A case reads the next block
// of it on every iteration, so branches that depend on the signal cannot be learnt from one
// repeated block. Block sizes that divide the table's length never straddle its end.
class BenchNoiseFeed
{
public:
    static constexpr int tableLength = 65536;

    explicit BenchNoiseFeed (int blockSize) : work (2, blockSize), n (blockSize) {}

    // The next block of the table, copied into `work`.
    juce::AudioBuffer<float>& next() noexcept
    {
        if (position + n > tableLength)
            position = 0;
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::copy (work.getWritePointer (ch), table().getReadPointer (ch, position), n);
        position += n;
        return work;
    }

    int blockSize() const noexcept { return n; }

private:
    static const juce::AudioBuffer<float>& table()
    {
        static const juce::AudioBuffer<float> noise = [] {
            constexpr float peak = 0.50118723f; // -6 dBFS
            juce::AudioBuffer<float> b (2, tableLength);
            for (int ch = 0; ch < 2; ++ch)
            {
                juce::Random random (0x6b75 + 7919 * ch);
                auto* d = b.getWritePointer (ch);
                for (int i = 0; i < tableLength; ++i)
                    d[i] = (random.nextFloat() * 2.0f - 1.0f) * peak;
            }
            return b;
        }();
        return noise;
    }

    juce::AudioBuffer<float> work;
    int n;
    int position = 0;
};

// Runs one effect at 48 kHz on the noise feed in blocks of state.range(0) samples and reports
// nanoseconds per stereo frame ("ns_per_frame") and percent of one core ("core_pct").
template <typename MakeEffect>
void runEffectBenchmark (benchmark::State& state, MakeEffect&& makeEffect, const float* controls = nullptr, int numControls = 0)
{
    const int blockSize = (int) state.range (0);
    std::unique_ptr<KuFxProcessorBase> effect = makeEffect();
    effect->initialise();
    effect->prepareToPlay (48000.0, blockSize);
    for (int i = 0; i < numControls; ++i)
        effect->setParameter (i, controls[i]);

    BenchNoiseFeed feed (blockSize);
    juce::MidiBuffer midi;
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        auto& work = feed.next();
        effect->process (work, midi, blockSize);
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    reportFrames (state, blockSize);
}
