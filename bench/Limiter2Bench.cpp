#include "BenchCommon.h"
#include "Limiter2.h"

#include <cmath>

// A band limiter (5 ms look-ahead and attack, 500 ms release, -0.3 dB) at 48 kHz on the noise
// feed raised by 6 dB to full scale, so it limits all the time.
static void BM_Limiter2 (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    Limiter2 limiter (48000.0f);
    limiter.lookaheadSamples = (int) (limiter.attackEnvelope.getSampleRate() * 0.005f);
    limiter.attackEnvelope.setTimeMs (5.0f);
    limiter.releaseEnvelope.setTimeMs (500.0f);
    limiter.thresholdDb = -0.3f;
    limiter.thresholdGain = (float) std::pow (10.0, -0.3 * 0.05);
    limiter.setMaxBlockSize (blockSize);

    BenchNoiseFeed feed (blockSize);
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        auto& work = feed.next();
        work.applyGain (2.0f);
        limiter.process (work.getWritePointer (0), work.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    reportFrames (state, blockSize);
}
BENCHMARK (BM_Limiter2)->Arg (64)->Arg (512);
