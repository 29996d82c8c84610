#include "BenchCommon.h"
#include "KuCompressorProcessor.h"

// Threshold at -27 dB so most noise samples drive the gain computer's power function.
static void BM_Compressor (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.6f, 0.3f, 0.4f, 0.3f };
    runEffectBenchmark (state, [] { return std::make_unique<KuCompressorProcessor>(); }, controls, 5);
}
BENCHMARK (BM_Compressor)->Arg (64)->Arg (512);
