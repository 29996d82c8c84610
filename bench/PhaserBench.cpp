/*
 * Times the phaser processor on the noise feed in 64- and 512-sample blocks.
 */
#include "BenchCommon.h"
#include "KuPhaserProcessor.h"

static void BM_Phaser (benchmark::State& state)
{
    // Entry i goes to setParameter (i) before timing.
    const float controls[] = { 0.5f, 0.7f, 0.8f, 0.2f, 0.5f, 1.0f };
    runEffectBenchmark (state, [] { return std::make_unique<KuPhaserProcessor>(); }, controls, 6);
}
BENCHMARK (BM_Phaser)->Arg (64)->Arg (512);
