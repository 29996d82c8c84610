#include "BenchCommon.h"
#include "Ku3BandEqProcessor.h"

// All three bands away from 0 dB, so every section does its full work.
static void BM_ThreeBandEq (benchmark::State& state)
{
    runEffectBenchmark (state, [] {
        auto eq = std::make_unique<Ku3BandEqProcessor>();
        eq->parameterChanged ("mastereq_lowgain", 0.7f);
        eq->parameterChanged ("mastereq_midgain", 0.4f);
        eq->parameterChanged ("mastereq_highgain", 0.6f);
        return eq;
    });
}
BENCHMARK (BM_ThreeBandEq)->Arg (64)->Arg (512);
