#include "BenchCommon.h"
#include "KuRndPannerProcessor.h"

// Fast positions over the full range, +6 dB, half wet.
static void BM_RandomPanner (benchmark::State& state)
{
    const float controls[] = { 1.0f, 1.0f, 0.0f, 0.5f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuRndPannerProcessor>(); }, controls, 5);
}
BENCHMARK (BM_RandomPanner)->Arg (64)->Arg (512);
