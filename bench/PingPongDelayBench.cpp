#include "BenchCommon.h"
#include "KuPingPongDelayProcessor.h"

// Knobs at half way with the band-pass on (button 4).
static void BM_PingPongDelay (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuPingPongDelayProcessor>(); }, controls, 9);
}
BENCHMARK (BM_PingPongDelay)->Arg (64)->Arg (512);
