#include "BenchCommon.h"
#include "KuVowelProcessor.h"

// Fast LFO at full depth so the rows keep changing, stereo, half wet.
static void BM_FormantFilter (benchmark::State& state)
{
    const float controls[] = { 0.9f, 1.0f, 0.3f, 0.3f, 0.5f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuVowelProcessor>(); }, controls, 6);
}
BENCHMARK (BM_FormantFilter)->Arg (64)->Arg (512);
