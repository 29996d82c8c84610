#include "BenchCommon.h"
#include "KuPitchShifterProcessor.h"

// Coarse shift up with the right channel's own tap pair (four taps), half wet.
static void BM_PitchShifter (benchmark::State& state)
{
    const float controls[] = { 0.6f, 0.5f, 0.2f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuPitchShifterProcessor>(); }, controls, 4);
}
BENCHMARK (BM_PitchShifter)->Arg (64)->Arg (512);
