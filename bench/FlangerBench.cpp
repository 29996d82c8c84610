/*
 * Times the flanger processor on the noise feed in 64- and 512-sample blocks.
 */
#include "BenchCommon.h"
#include "KuFlangerProcessor.h"

static void BM_Flanger (benchmark::State& state)
{
    // Entry i is passed to setParameter (i) before any timed block.
    const float controls[] = { 0.5f, 0.7f, 0.8f, 0.2f, 0.5f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuFlangerProcessor>(); }, controls, 6);
}
BENCHMARK (BM_Flanger)->Arg (64)->Arg (512);
