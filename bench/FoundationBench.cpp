/*
 * Times KuBlankProcessor through the shared harness with no controls set, then a KuSmoothedValue
 * gain ramp on a stereo buffer, each in 64- and 512-sample blocks.
 */
#include "BenchCommon.h"
#include "KuBlankProcessor.h"
#include "KuSmoothedValue.h"

static void BM_BlankEffect (benchmark::State& state)
{
    runEffectBenchmark (state, [] { return std::make_unique<KuBlankProcessor>(); });
}
BENCHMARK (BM_BlankEffect)->Arg (64)->Arg (512);

// A gain ramp advanced once per sample over a stereo block, as the per-sample users do.
static void BM_SmoothedGainPerSample (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    KuSmoothedValue gain;
    gain.reset (48000.0, 0.0004);
    float target = 0.25f;

    for (auto _ : state)
    {
        // The target flips each iteration, 0.25 to 0.75 and back, so every block starts a new
        // ramp.
        target = target > 0.5f ? 0.25f : 0.75f;
        gain.setValue (target);
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        for (int i = 0; i < blockSize; ++i)
        {
            const float g = gain.getNextValue();
            // Adding 1e-3 moves the samples off zero; the buffer starts cleared, and zero times
            // any gain would stay zero.
            left[i] = left[i] * g + 1.0e-3f;
            right[i] = right[i] * g + 1.0e-3f;
        }
        benchmark::DoNotOptimize (left);
    }

    reportFrames (state, blockSize);
}
BENCHMARK (BM_SmoothedGainPerSample)->Arg (64)->Arg (512);
