#include "BenchCommon.h"
#include "KuEnvShaperProcessor.h"

// Attack and sustain boosted, +3 dB, 80 % wet: every path of the shaper runs.
static void BM_EnvShaper (benchmark::State& state)
{
    const float controls[] = { 0.8f, 0.6f, 0.25f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuEnvShaperProcessor>(); }, controls, 8);
}
BENCHMARK (BM_EnvShaper)->Arg (64)->Arg (512);
