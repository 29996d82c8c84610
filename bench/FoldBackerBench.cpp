#include "BenchCommon.h"
#include "KuFoldBackerProcessor.h"

// Fold mode with bias, some damping and a partial mix: every stage of the channel runs.
static void BM_Clipper (benchmark::State& state)
{
    const float controls[] = { 0.3f, 0.2f, 0.3f, 0.5f, 0.7f, 1.0f, 0.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuFoldBackerProcessor>(); }, controls, 7);
}
BENCHMARK (BM_Clipper)->Arg (64)->Arg (512);
