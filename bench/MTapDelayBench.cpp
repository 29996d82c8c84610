#include "BenchCommon.h"
#include "KuMTapDelayProcessor.h"

// All four taps (pattern 11) with spread on: eight reads per frame.
static void BM_MultiTapDelay (benchmark::State& state)
{
    const float controls[] = { 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuMTapDelayProcessor>(); }, controls, 9);
}
BENCHMARK (BM_MultiTapDelay)->Arg (64)->Arg (512);
