#include "BenchCommon.h"
#include "KuGateProcessor.h"

// Threshold at -27 dB on full-scale noise: the gate opens and holds; +4 dB, 80 % wet.
static void BM_Gate (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.3f, 0.5f, 0.25f, 0.8f };
    runEffectBenchmark (state, [] { return std::make_unique<KuGateProcessor>(); }, controls, 5);
}
BENCHMARK (BM_Gate)->Arg (64)->Arg (512);
