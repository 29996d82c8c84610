/*
 * Times the envelope delay processor on the noise feed in 64- and 512-sample blocks.
 */
#include "BenchCommon.h"
#include "KuEnvDelayProcessor.h"

static void BM_EnvDelay (benchmark::State& state)
{
    // All five controls at half, applied by index before timing.
    const float controls[] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuEnvDelayProcessor>(); }, controls, 5);
}
BENCHMARK (BM_EnvDelay)->Arg (64)->Arg (512);
