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

// Runs one effect at 48 kHz on white noise in blocks of state.range(0) samples and reports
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

    juce::Random random (42);
    juce::AudioBuffer<float> noise (2, blockSize), work (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        work.makeCopyOf (noise, true);
        effect->process (work, midi, blockSize);
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    reportFrames (state, blockSize);
}

