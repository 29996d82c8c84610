#include "BenchCommon.h"
#include "KuOverDriveProcessor.h"

// Some rectifier blend and a high drive, so most samples take the argument wrap.
static void BM_OverDrive (benchmark::State& state)
{
    const float controls[] = { 0.3f, 0.8f, 0.3f, 0.7f, 0.8f };
    runEffectBenchmark (state, [] { return std::make_unique<KuOverDriveProcessor>(); }, controls, 5);
}
BENCHMARK (BM_OverDrive)->Arg (64)->Arg (512);
