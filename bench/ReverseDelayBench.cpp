#include "BenchCommon.h"
#include "KuReverseDelayProcessor.h"

// Knobs at half way with the tone low-pass on and the right side stretched.
static void BM_ReverseDelay (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuReverseDelayProcessor>(); }, controls, 5);
}
BENCHMARK (BM_ReverseDelay)->Arg (64)->Arg (512);
