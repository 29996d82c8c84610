#include "BenchCommon.h"
#include "KuRingModProcessor.h"

// 300 Hz carrier, half shaped, stereo carriers, half wet.
static void BM_RingMod (benchmark::State& state)
{
    const float controls[] = { 0.6f, 0.5f, 0.3f, 0.5f, 0.0f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuRingModProcessor>(); }, controls, 6);
}
BENCHMARK (BM_RingMod)->Arg (64)->Arg (512);
