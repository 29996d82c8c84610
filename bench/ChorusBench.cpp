/*
 * Times the chorus processor on the noise feed in 64- and 512-sample blocks, its six controls set
 * first.
 */
#include "BenchCommon.h"
#include "KuChorusProcessor.h"

static void BM_Chorus (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.7f, 0.5f, 0.2f, 0.5f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuChorusProcessor>(); }, controls, 6);
}
BENCHMARK (BM_Chorus)->Arg (64)->Arg (512);
