#include "BenchCommon.h"
#include "KuFreqShifterProcessor.h"

// 45 Hz shift, right carrier offset, some feedback, half wet.
static void BM_FreqShifter (benchmark::State& state)
{
    const float controls[] = { 0.5f, 0.5f, 0.3f, 0.2f, 0.5f };
    runEffectBenchmark (state, [] { return std::make_unique<KuFreqShifterProcessor>(); }, controls, 5);
}
BENCHMARK (BM_FreqShifter)->Arg (64)->Arg (512);
