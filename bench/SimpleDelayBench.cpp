#include "BenchCommon.h"
#include "KuSimpleDelayProcessor.h"

// Knobs at half way with the tone low-pass on: the gate stays open on noise.
static void BM_SimpleDelay (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuSimpleDelayProcessor>(); }, controls, 5);
}
BENCHMARK (BM_SimpleDelay)->Arg (64)->Arg (512);
