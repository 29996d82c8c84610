#include "BenchCommon.h"
#include "KuLofiProcessor.h"

// Stereo LFO with depth, medium crush, some damping and a partial mix.
static void BM_Lofi (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.5f, 0.5f, 0.3f, 0.7f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuLofiProcessor>(); }, controls, 6);
}
BENCHMARK (BM_Lofi)->Arg (64)->Arg (512);
