/*
 * Times the comb processor on the noise feed in 64- and 512-sample blocks.
 */
#include "BenchCommon.h"
#include "KuCombProcessor.h"

static void BM_CombFilter (benchmark::State& state)
{
    // Entry i is passed to setParameter (i) before any timed block.
    const float controls[] = { 0.5f, 0.7f, 0.5f, 0.8f, 0.5f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuCombProcessor>(); }, controls, 6);
}
BENCHMARK (BM_CombFilter)->Arg (64)->Arg (512);
