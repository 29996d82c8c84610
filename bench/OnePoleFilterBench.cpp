#include "BenchCommon.h"
#include "OnePoleFilterProcessor.h"

// High-pass near 200 Hz, low-pass near 5 kHz, +3 dB, level 0.8.
static void BM_HighLowPass (benchmark::State& state)
{
    const float controls[] = { 0.42f, 0.25f, 0.25f, 0.8f };
    runEffectBenchmark (state, [] { return std::make_unique<OnePoleFilterProcessor>(); }, controls, 4);
}
BENCHMARK (BM_HighLowPass)->Arg (64)->Arg (512);
