#include "BenchCommon.h"
#include "KuReverbProcessor.h"

// Pre-delay, decay, damping and mix at the reverb's reset positions.
static void BM_Reverb (benchmark::State& state)
{
    static const float controls[] = { 0.3f, 0.5f, 0.5f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuReverbProcessor>(); }, controls, 4);
}
BENCHMARK (BM_Reverb)->Arg (64)->Arg (512);
