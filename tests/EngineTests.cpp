#include "EffectHarness.h"
#include "EngineTestSupport.h"
#include "KuDspMath.h"
#include "ProbeEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
struct EngineFixture
{
    explicit EngineFixture (double rate = 44100.0, int block = 512) : engine (makeEngine (rate, block)) {}

    void set (const char* id, float value) { engine->parameterChanged (id, value); }

    // A block of the given constant value on both channels.
    juce::AudioBuffer<float> block (float value, int n = 512)
    {
        juce::AudioBuffer<float> buffer (2, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, n);
        engine->processBlockChain (buffer, midi, n);
        return buffer;
    }

    // A block of a sine at the given frequency (left) and its quadrature (right).
    juce::AudioBuffer<float> sine (float hz, float amplitude = 0.25f, int n = 512)
    {
        juce::AudioBuffer<float> buffer (2, n);
        const double w = juce::MathConstants<double>::twoPi * hz / engine->getSampleRate();
        for (int i = 0; i < n; ++i, ++time)
        {
            buffer.setSample (0, i, amplitude * (float) std::sin (w * (double) time));
            buffer.setSample (1, i, amplitude * (float) std::cos (w * (double) time));
        }
        engine->processBlockChain (buffer, midi, n);
        return buffer;
    }

    float meter (int i) const { return engine->meterLevels[(size_t) i].load(); }

    std::unique_ptr<KuTRESK_EngineMain> engine;
    juce::MidiBuffer midi;
    long time = 0;
};

TEST (BandEngine, MasterGainAndPanTables)
{
    const struct { const char* id; float v; float left; float right; } cases[] = {
        { "master_input", 0.0f, 0.2511886f, 0.0f }, { "master_input", 0.5f, 1.0f, 0.0f },
        { "master_input", 1.0f, 3.981072f, 0.0f },  { "master_output", 0.0f, 0.2511886f, 0.0f },
        { "master_output", 0.75f, 1.9952623f, 0.0f }, { "master_pan", 0.5f, 1.0125f, 1.0125f },
        { "master_pan", 0.25f, 1.18125f, 0.675f },  { "master_pan", 0.0f, 1.35f, 1.1e-19f },
        { "master_pan", 1.0f, 1.1e-19f, 1.35f },
    };

    for (const auto& c : cases)
    {
        KuTRESK_EngineMain engine;
        engine.parameterChanged (c.id, c.v);
        engine.applyPendingParameters();

        if (std::strcmp (c.id, "master_pan") == 0)
        {
            EXPECT_NEAR (engine.masterPanLeft.getTargetValue(), c.left, c.left * 0.02f) << c.v;
            EXPECT_NEAR (engine.masterPanRight.getTargetValue(), c.right, c.right * 0.02f) << c.v;
        }
        else
        {
            auto& ramp = std::strcmp (c.id, "master_input") == 0 ? engine.masterInputGain : engine.masterOutputGain;
            EXPECT_NEAR (ramp.getTargetValue(), c.left, c.left * 1e-6f) << c.id << " " << c.v;
        }
    }
}

TEST (BandEngine, SwitchesCountAnyValueAboveZeroAsOn)
{
    for (float v : { 0.0f, 1.0e-6f, 0.3f, 1.0f, 2.0f, -1.0f })
    {
        KuTRESK_EngineMain engine;
        for (const char* id : { "lowband_mute", "midband_bypass", "master_limit", "master_bypass", "highband_mute" })
            engine.parameterChanged (id, v);
        engine.applyPendingParameters();

        const bool on = v > 0.0f;
        EXPECT_EQ (engine.bandMuteGains[0].getTargetValue(), on ? 0.0f : 1.0f) << v;
        EXPECT_EQ (engine.bandMuteGains[2].getTargetValue(), on ? 0.0f : 1.0f) << v;
        EXPECT_EQ (engine.bandMuteGains[1].getTargetValue(), 0.0f) << "untouched";
        EXPECT_EQ (engine.bandBypassed[1], on) << v;
        EXPECT_FALSE (engine.bandBypassed[0]);
        EXPECT_EQ (engine.masterLimitOn, on) << v;
        EXPECT_EQ (engine.masterBypassed, on) << v;
    }
}

TEST (BandEngine, ValuesFromOtherThreadsWaitForTheNextBlockAndRepeatsDoNotRestartARamp)
{
    EngineFixture f;
    for (int b = 0; b < 5; ++b)
        f.block (0.1f);

    std::thread ([&] { f.set ("master_output", 1.0f); }).join();
    EXPECT_EQ (f.engine->masterOutputGain.getTargetValue(), 1.0f);
    f.block (0.1f);
    EXPECT_NEAR (f.engine->masterOutputGain.getTargetValue(), 3.981072f, 1e-5f);
    const int countdown = f.engine->masterOutputGain.getCountdown();
    EXPECT_GT (countdown, 0);

    f.set ("master_output", 1.0f);
    f.block (0.1f);
    EXPECT_EQ (f.engine->masterOutputGain.getCountdown(), countdown - 1);
}

// Master bypass passes the input bit for bit, delayed by the latency the chain reports (the band
// limiters' look-ahead, plus the master limiter's while it is on): also the samples that were
// taken in just before it was switched on.
TEST (BandEngine, MasterBypassPassesTheInputBitForBitAtTheReportedLatencyAndKeepsOutputMeters)
{
    for (bool masterLimit : { false, true })
    {
        EngineFixture f;
        f.set ("master_limit", masterLimit ? 1.0f : 0.0f);
        f.set ("lowband_fx1knob1", 0.7f);
        juce::Random random (11);
        std::vector<float> history[2];
        auto noiseBlock = [&] (int n, float level) {
            juce::AudioBuffer<float> buffer (2, n);
            fillNoise (buffer, random, n);
            buffer.applyGain (level);
            for (int ch = 0; ch < 2; ++ch)
                history[ch].insert (history[ch].end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n);
            f.engine->processBlockChain (buffer, f.midi, n);
            return buffer;
        };

        for (int b = 0; b < 3; ++b)
            noiseBlock (512, 0.5f);
        f.set ("master_bypass", 1.0f);

        const int latency = f.engine->latencySamples();
        EXPECT_EQ (latency, masterLimit ? 661 : 220);
        float lastPeak = f.meter (6);
        for (int b = 0; b < 20; ++b)
        {
            const int n = b % 3 == 0 ? 100 : 512;
            const auto out = noiseBlock (n, 0.05f * (float) (b + 1));
            const size_t end = history[0].size();

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (0, std::memcmp (out.getReadPointer (ch), history[ch].data() + end - (size_t) n - (size_t) latency,
                                           sizeof (float) * (size_t) n)) << "block " << b;
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (f.meter (i), 0.0f);

            // The countdown continues from the blocks before bypass; the meters show the output.
            if (f.meter (6) != lastPeak)
            {
                EXPECT_FLOAT_EQ (f.meter (6), out.getMagnitude (0, 0, n)) << b;
                EXPECT_FLOAT_EQ (f.meter (7), out.getMagnitude (1, 0, n)) << b;
                EXPECT_EQ ((b + 3) % 8, 0) << "output meters move every 8th block, block " << b;
                lastPeak = f.meter (6);
            }
        }
        EXPECT_GT (lastPeak, 0.0f);
    }
}

// Where an impulse comes out: at the reported latency in every bypass state.
TEST (BandEngine, AnImpulseComesOutAtTheReportedLatencyInEveryBypassState)
{
    const struct { const char* what; std::vector<const char*> bypassed; } states[] = {
        { "nothing bypassed", {} },
        { "master bypass", { "master_bypass" } },
        { "low band", { "lowband_bypass" } },
        { "mid band", { "midband_bypass" } },
        { "high band", { "highband_bypass" } },
        { "all bands", { "lowband_bypass", "midband_bypass", "highband_bypass" } },
    };

    for (bool masterLimit : { false, true })
        for (const auto& state : states)
        {
            SCOPED_TRACE (juce::String (state.what) + (masterLimit ? ", master limiter on" : ", master limiter off"));
            EngineFixture f;
            f.set ("master_limit", masterLimit ? 1.0f : 0.0f);
            for (const char* id : state.bypassed)
                f.set (id, 1.0f);
            for (int b = 0; b < 4; ++b)
                f.block (0.0f);

            juce::AudioBuffer<float> buffer (2, 512);
            int found = -1;
            for (int b = 0; b < 4 && found < 0; ++b)
            {
                buffer.clear();
                if (b == 0)
                    buffer.setSample (0, 100, 0.25f);
                f.engine->processBlockChain (buffer, f.midi, 512);
                for (int i = 0; i < 512 && found < 0; ++i)
                    if (std::abs (buffer.getSample (0, i)) > 1.0e-6f)
                        found = b * 512 + i - 100;
            }
            EXPECT_EQ (found, f.engine->latencySamples());
            EXPECT_EQ (found, masterLimit ? 661 : 220);
        }
}

// A bypassed band is delayed as much as the others, so the band sum still adds up (no notch where
// the band meets its neighbour), also in the blocks right after the bypass was switched on.
TEST (BandEngine, ABypassedBandStillAddsUpWithTheOthers)
{
    for (const char* band : { "lowband_bypass", "midband_bypass", "highband_bypass" })
        for (float hz : { 300.0f, 4400.0f })
        {
            EngineFixture plain, bypassed;
            for (int i = 0; i < 40; ++i)
            {
                if (i == 20)
                    bypassed.set (band, 1.0f);
                const auto a = plain.sine (hz);
                const auto b = bypassed.sine (hz);

                // The strips lift their band by 1.05 (pan centre); a bypassed band is not lifted.
                const float ratio = b.getRMSLevel (0, 0, 512) / a.getRMSLevel (0, 0, 512);
                EXPECT_GT (ratio, 0.93f) << band << " at " << hz << " Hz, block " << i;
                EXPECT_LT (ratio, 1.01f) << band << " at " << hz << " Hz, block " << i;
            }
        }
}

// Ending a bypass never plays audio from before it: the limiters' look-ahead lines and the
// crossovers still hold the noise that went in before the bypass, yet only silence and a faint
// signal went in since.
TEST (BandEngine, EndingABypassNeverReplaysOldAudio)
{
    const std::vector<std::vector<const char*>> switches = {
        { "master_bypass" }, { "lowband_bypass" }, { "midband_bypass", "highband_bypass" },
    };

    for (const auto& ids : switches)
        for (bool masterLimit : { false, true })
        {
            SCOPED_TRACE (juce::String (ids[0]) + (masterLimit ? ", master limiter on" : ""));
            EngineFixture f (48000.0, 64);
            f.set ("master_limit", masterLimit ? 1.0f : 0.0f);
            juce::Random random (5);
            juce::AudioBuffer<float> buffer (2, 64);
            for (int b = 0; b < 40; ++b)
            {
                fillNoise (buffer, random, 64);
                buffer.applyGain (0.5f);
                f.engine->processBlockChain (buffer, f.midi, 64);
            }

            // On with the first silent block, off 15 blocks later.
            for (const char* id : ids)
                f.set (id, 1.0f);
            for (int b = 0; b < 15; ++b)
                f.block (0.0f, 64);
            for (const char* id : ids)
                f.set (id, 0.0f);

            // A faint signal after the bypass keeps the chain splitting.
            float loudest = 0.0f;
            for (int b = 0; b < 40; ++b)
                loudest = juce::jmax (loudest, f.block (1.0e-4f, 64).getMagnitude (0, 64));
            EXPECT_LT (loudest, 1.0e-3f);
        }
}

TEST (BandEngine, MetersUpdateOnTheFirstBlockThenEveryEighthAndClampAtTwo)
{
    EngineFixture f;
    f.set ("master_limit", 0.0f);
    std::vector<int> updates;
    float last = -1.0f;
    for (int b = 0; b < 26; ++b)
    {
        f.block (0.01f * (float) (b + 1));
        if (f.meter (0) != last)
        {
            updates.push_back (b + 1);
            last = f.meter (0);
            EXPECT_GT (f.meter (6), 0.0f);
        }
    }
    EXPECT_EQ (updates, (std::vector<int> { 1, 9, 17, 25 }));

    EngineFixture loud;
    for (int b = 0; b < 40; ++b)
        loud.block (3.0f);
    EXPECT_EQ (loud.meter (6), 2.0f);
    EXPECT_EQ (loud.meter (0), 2.0f);

    // While the editor has not read the meters, the chain holds them.
    loud.engine->meterHold = true;
    for (int b = 0; b < 16; ++b)
        loud.block (0.0f);
    EXPECT_EQ (loud.meter (6), 2.0f);
}

TEST (BandEngine, DefaultChainKeepsTheLevelOfEveryBand)
{
    // Bands pan by 1.05, master pan by 1.0125; the crossover sum is an allpass.
    for (float hz : { 80.0f, 1000.0f, 9000.0f })
    {
        EngineFixture f (48000.0);
        juce::AudioBuffer<float> out;
        for (int b = 0; b < 60; ++b)
            out = f.sine (hz);
        EXPECT_NEAR (out.getMagnitude (0, 0, 512), 0.25f * 1.05f * 1.0125f, 0.004f) << hz;
        EXPECT_NEAR (f.meter (7), 0.25f * 1.05f * 1.0125f, 0.004f) << hz;
    }
}

// Once the crossovers have rung out, a block whose peak is at most 3e-6 is not split.
TEST (BandEngine, BlocksAtTheSilenceThresholdAreNotSplit)
{
    for (float level : { 3.0e-6f, 3.2e-6f })
    {
        EngineFixture f;
        for (int b = 0; b < 30; ++b)
            f.sine (500.0f);
        for (int b = 0; b < 10; ++b)
            f.block (0.0f);
        ASSERT_FALSE (f.engine->splitterLeft->wasActive);

        const float gainBefore = f.engine->masterInputGain.getCurrentValue();
        auto out = f.block (level);
        const bool silent = level <= 3.0e-6f;
        EXPECT_EQ (f.engine->splitterLeft->wasActive, ! silent);

        // After the band limiters' 220-sample delay only the new block remains.
        float tail = 0.0f;
        for (int i = 230; i < 512; ++i)
            tail = juce::jmax (tail, std::abs (out.getSample (0, i)));
        if (silent)
            EXPECT_EQ (tail, 0.0f);
        else
            EXPECT_GT (tail, 0.0f);
        EXPECT_EQ (f.engine->masterInputGain.getCurrentValue(), gainBefore);
    }
}

// The crossovers keep ringing after the input stops: the chain goes quiet only once their tail
// has rung out, so a burst ending in silence has no click and renders alike at any block size.
TEST (BandEngine, ABurstEndingInSilenceRingsOutAtAnyBlockSize)
{
    // Ten periods of 100 Hz at -6 dBFS, then silence.
    const int burstLength = 4410, length = 16384;
    std::vector<juce::AudioBuffer<float>> renders;

    for (int blockSize : { 64, 512 })
    {
        EngineFixture f (44100.0, blockSize);
        juce::AudioBuffer<float> out (2, length), block (2, blockSize);
        for (int start = 0; start < length; start += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const int frame = start + i;
                    block.setSample (ch, i, frame < burstLength ? 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * frame / 44100.0) : 0.0f);
                }
            f.engine->processBlockChain (block, f.midi, blockSize);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, block, ch, 0, blockSize);
        }

        // The sine's own largest step is 0.0076 after the chain's gains; the cut was 0.16.
        float largestStep = 0.0f;
        for (int i = 1; i < length; ++i)
            largestStep = juce::jmax (largestStep, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
        EXPECT_LT (largestStep, 0.012f) << blockSize;

        // Long silence is exact silence again, with the crossovers at rest.
        EXPECT_EQ (out.getMagnitude (length - 2048, 2048), 0.0f) << blockSize;
        EXPECT_FALSE (f.engine->splitterLeft->wasActive) << blockSize;
        renders.push_back (out);
    }

    float difference = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            difference = juce::jmax (difference, std::abs (renders[0].getSample (ch, i) - renders[1].getSample (ch, i)));
    EXPECT_LT (difference, 1.0e-5f);
}

TEST (BandEngine, BypassedBandSkipsItsStripButKeepsMuteAndMeters)
{
    EngineFixture f;
    auto probes = installProbes (*f.engine->bands[0]->slot);
    f.set ("lowband_bypass", 1.0f);
    for (int b = 0; b < 20; ++b)
        f.sine (60.0f);

    for (auto* p : probes)
        EXPECT_EQ (p->blocks, 0);
    const float lowMeter = f.meter (0);
    EXPECT_GT (lowMeter, 0.1f);

    f.set ("lowband_mute", 1.0f);
    std::vector<int> stepsLeft;
    for (int b = 0; b < 24; ++b)
    {
        f.sine (60.0f);
        stepsLeft.push_back (f.engine->bandMuteGains[0].getCountdown());
    }
    EXPECT_EQ (stepsLeft[15], 1);
    EXPECT_EQ (stepsLeft[16], 0);
    EXPECT_LT (f.meter (0), 0.001f);
    EXPECT_GT (f.meter (2), 0.0f);

    f.set ("lowband_bypass", 0.0f);
    f.sine (60.0f);
    EXPECT_EQ (probes[0]->blocks, 1);
}

TEST (BandEngine, KnobIdsReachOnlyTheirBandsSlot)
{
    EngineFixture f;
    std::vector<std::vector<ProbeEffect*>> probes;
    for (auto& band : f.engine->bands)
        probes.push_back (installProbes (*band->slot));

    f.set ("midband_fxslot1", 11.0f);
    f.set ("lowband_fxslot1", 11.0f);
    f.block (0.1f);
    for (auto& band : probes)
        for (auto* p : band)
            p->calls.clear();

    f.set ("midband_fx1button2", 1.0f);
    f.set ("lowmid_freq", 0.2f);
    f.block (0.1f);

    const auto calls = probes[1][11]->setCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].index, 6);
    EXPECT_TRUE (probes[0][11]->setCalls().empty());
    EXPECT_TRUE (probes[2][0]->setCalls().empty());
}

// Off, the master limiter leaves the sum alone, yet takes it into its look-ahead.
TEST (BandEngine, MasterLimiterLimitsOnlyWhileOnAndTakesTheSumInWhileOff)
{
    EngineFixture f;
    f.set ("master_input", 1.0f);
    for (int b = 0; b < 30; ++b)
        f.sine (200.0f, 0.9f);
    const int before = f.engine->masterLimiter->writeIndex;
    EXPECT_GT (f.sine (200.0f, 0.9f).getMagnitude (0, 0, 512), 1.0f);
    EXPECT_EQ (f.engine->masterLimiter->writeIndex, (before + 512) & f.engine->masterLimiter->ringMask);

    f.set ("master_limit", 1.0f);
    juce::AudioBuffer<float> out;
    for (int b = 0; b < 29; ++b)
        out = f.sine (200.0f, 0.9f);
    EXPECT_LE (out.getMagnitude (0, 0, 512), 0.9661f);
}

// Switching the master limiter never brings back audio from before: music, the switches of the
// row, a second of silence (the host preparing again in it where the row says), then silence
// must come out.
TEST (BandEngine, SwitchingTheMasterLimiterNeverReplaysOldAudio)
{
    struct Row
    {
        const char* name;
        double rate;
        bool onWithMusic, onInSilence, preparedAgain, onAfter;
    };
    const Row rows[] = {
        { "on with music, off, a second of silence, on", 48000.0, true, false, false, true },
        { "the same at 44.1 kHz", 44100.0, true, false, false, true },
        { "the same, prepared again in the silence", 44100.0, true, false, true, true },
        { "off with music, a second of silence, on", 48000.0, false, false, false, true },
        { "on with music, a second of silence, off", 48000.0, true, true, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EngineFixture f (row.rate, 512);
        const int second = (int) row.rate / 512;
        juce::Random random (17);
        juce::AudioBuffer<float> buffer (2, 512);

        f.set ("master_limit", row.onWithMusic ? 1.0f : 0.0f);
        for (int b = 0; b < second / 2; ++b)
        {
            fillNoise (buffer, random, 512);
            buffer.applyGain (0.9f);
            f.engine->processBlockChain (buffer, f.midi, 512);
        }

        f.set ("master_limit", row.onInSilence ? 1.0f : 0.0f);
        for (int b = 0; b < second; ++b)
        {
            if (row.preparedAgain && b == second / 2)
                f.engine->prepareToPlay (row.rate, 512);
            f.block (0.0f);
        }

        f.set ("master_limit", row.onAfter ? 1.0f : 0.0f);
        float loudest = 0.0f;
        for (int b = 0; b < second / 4; ++b)
            loudest = juce::jmax (loudest, f.block (0.0f).getMagnitude (0, 512));
        EXPECT_LT (loudest, 1.0e-5f);
    }
}

// Switched on while music plays, the master limiter goes on from that music: no gap while its
// look-ahead fills, nothing above its ceiling, and no envelope left from an earlier loud run
// ducking a quiet passage.
TEST (BandEngine, SwitchingTheMasterLimiterOnGoesOnFromWhatIsPlaying)
{
    constexpr float loud = 3.0f, quiet = 0.2f;
    struct Row
    {
        const char* name;
        bool loudRunBefore;
        float level;
    };
    const Row rows[] = {
        { "loud music, never on before", false, loud },
        { "quiet music, never on before", false, quiet },
        { "loud music, on for loud music before", true, loud },
        { "quiet music, on for loud music before", true, quiet },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EngineFixture f (48000.0, 256);
        if (row.loudRunBefore)
        {
            f.set ("master_limit", 1.0f);
            for (int b = 0; b < 40; ++b)
                f.sine (200.0f, loud, 256);
            f.set ("master_limit", 0.0f);
        }

        float levelWhileOff = 0.0f;
        for (int b = 0; b < 40; ++b)
            levelWhileOff = f.sine (200.0f, row.level, 256).getMagnitude (0, 256);

        f.set ("master_limit", 1.0f);
        const float ceiling = f.engine->masterLimiter->thresholdGain;
        for (int b = 0; b < 40; ++b)
        {
            const float peak = f.sine (200.0f, row.level, 256).getMagnitude (0, 256);
            if (row.level == loud)
            {
                // A steady sine's peaks pass the ceiling by what the envelope releases between two
                // holds, under 0.01 dB, however long the limiter has run.
                EXPECT_GT (peak, 0.5f * ceiling) << "block " << b;
                EXPECT_LE (peak, ceiling * 1.001f) << "block " << b;
            }
            else
            {
                EXPECT_NEAR (peak / levelWhileOff, 1.0f, 0.05f) << "block " << b;
            }
        }
    }
}

TEST (BandEngine, WorkBuffersGrowOnceForLongBlocks)
{
    EngineFixture f (44100.0, 512);
    const float* before = f.engine->bandBuffers[1].getReadPointer (0);
    f.block (0.1f, 256);
    EXPECT_EQ (f.engine->bandBuffers[1].getReadPointer (0), before);

    f.block (0.1f, 1024);
    const float* grown = f.engine->bandBuffers[1].getReadPointer (0);
    EXPECT_GE (f.engine->bandBuffers[1].getNumSamples(), 1024);
    EXPECT_GE (f.engine->splitBufferRight.getNumSamples(), 1024);

    f.block (0.1f, 256);
    f.block (0.1f, 1024);
    EXPECT_EQ (f.engine->bandBuffers[1].getReadPointer (0), grown);
    EXPECT_EQ (f.engine->blockSize, 1024);
}

TEST (BandEngine, PreparingForANewRateSnapsTheGainsButNotThePan)
{
    KuTRESK_EngineMain engine;
    pushDefaults (engine);
    engine.prepareToPlay (44100.0, 512);
    EXPECT_TRUE (engine.masterInputGain.isSmoothing());
    EXPECT_EQ (engine.bandMuteGains[0].getCountdown(), 17);

    engine.prepareToPlay (44100.0, 512);
    EXPECT_EQ (engine.bandMuteGains[0].getCountdown(), 17);

    engine.prepareToPlay (96000.0, 512);
    EXPECT_FALSE (engine.masterInputGain.isSmoothing());
    EXPECT_EQ (engine.masterInputGain.getCurrentValue(), 1.0f);
    EXPECT_EQ (engine.bandMuteGains[2].getCurrentValue(), 1.0f);
    EXPECT_EQ (engine.masterPanLeft.getCountdown(), 22);
    EXPECT_EQ (engine.masterLimiter->lookaheadSamples, 441);
}

// What arrives before the first block after preparation is in place from its first sample;
// changes while blocks run still glide.
TEST (BandEngine, ValuesBeforeTheFirstBlockTakeEffectAtOnceLaterOnesGlide)
{
    EngineFixture f (48000.0);
    f.set ("lowmid_freq", 0.2f);
    f.set ("lowband_output", 0.9f);
    f.block (0.1f);

    auto& lowMid = f.engine->splitterLeft->lowMidFilter;
    EXPECT_EQ (lowMid.frequency, lowMid.cutoff.getTargetValue());
    EXPECT_NEAR (lowMid.frequency, 50.0f * std::pow (26.0f, 0.2f), 0.01f);
    for (auto* ramp : { &f.engine->masterPanLeft, &f.engine->masterInputGain, &f.engine->bandMuteGains[1],
                        &f.engine->bands[0]->outputGain, &f.engine->bands[2]->panRight })
        EXPECT_FALSE (ramp->isSmoothing());
    EXPECT_EQ (f.engine->bands[0]->lastLeftGain, f.engine->bands[0]->outputGain.getTargetValue() * 1.05f);

    f.set ("lowmid_freq", 0.8f);
    f.set ("lowband_output", 0.1f);
    f.block (0.1f);
    EXPECT_LT (lowMid.frequency, lowMid.cutoff.getTargetValue());
    EXPECT_GT (lowMid.frequency, 50.0f * std::pow (26.0f, 0.2f));
    EXPECT_TRUE (f.engine->bands[0]->outputGain.isSmoothing());
}

// A stopped host keeps sending silent blocks while the user moves the crossovers. When audio comes
// back, its first block is split at the set frequencies, as by an engine that always had them;
// a move while audio plays still glides, one step per block.
TEST (BandEngine, CrossoversMovedDuringSilenceAreInPlaceWhenAudioReturns)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        EngineFixture moved (rate), settled (rate);
        settled.set ("lowmid_freq", 0.9f);
        settled.set ("midhigh_freq", 0.1f);

        for (auto* f : { &moved, &settled })
        {
            for (int i = 0; i < 4; ++i)
                f->sine (300.0f);
            for (int i = 0; i < 40; ++i)
                f->block (0.0f);
        }

        moved.set ("lowmid_freq", 0.9f);
        moved.set ("midhigh_freq", 0.1f);
        for (auto* f : { &moved, &settled })
            for (int i = 0; i < 3; ++i)
                f->block (0.0f);

        juce::AudioBuffer<float> noise (2, 512);
        juce::Random random (5);
        fillNoise (noise, random, 512);
        juce::AudioBuffer<float> expected (noise);
        moved.engine->processBlockChain (noise, moved.midi, 512);
        settled.engine->processBlockChain (expected, settled.midi, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (noise.getSample (ch, i), expected.getSample (ch, i), 1.0e-6f) << "channel " << ch << ", sample " << i;

        // Now a move while audio plays: the cutoff walks there over floor (rate x 0.0008) blocks.
        auto& lowMid = moved.engine->splitterLeft->lowMidFilter;
        const float from = lowMid.frequency;
        moved.set ("lowmid_freq", 0.2f);
        const int steps = (int) std::floor (rate * 0.0008);
        for (int block = 1; block <= steps; ++block)
        {
            fillNoise (noise, random, 512);
            moved.engine->processBlockChain (noise, moved.midi, 512);
            if (block < steps)
            {
                ASSERT_LT (lowMid.frequency, from) << "block " << block;
                ASSERT_GT (lowMid.frequency, lowMid.cutoff.getTargetValue()) << "block " << block;
            }
        }
        EXPECT_NEAR (lowMid.frequency, 50.0f * std::pow (26.0f, 0.2f), 0.01f);
    }
}

// While the master or the host bypasses the chain the split does not run. A crossover moved then
// starts at its new frequency when processing resumes, as by an engine that always had it,
// instead of sweeping there from the old one; a move while audio plays afterwards still glides.
TEST (BandEngine, CrossoversMovedDuringBypassAreInPlaceWhenProcessingResumes)
{
    enum class Bypass { master, host };
    for (auto bypass : { Bypass::master, Bypass::host })
    {
        for (double rate : { 48000.0, 96000.0 })
        {
            SCOPED_TRACE (testing::Message() << (bypass == Bypass::master ? "master bypass " : "host bypass ") << rate);
            EngineFixture moved (rate), settled (rate);
            settled.set ("lowmid_freq", 0.9f);
            settled.set ("midhigh_freq", 0.1f);

            juce::Random random (11);
            juce::AudioBuffer<float> noise (2, 512), twin (2, 512);
            const auto both = [&] (auto&& run) {
                fillNoise (noise, random, 512);
                twin.makeCopyOf (noise);
                run (*moved.engine, noise);
                run (*settled.engine, twin);
            };
            juce::MidiBuffer midi;
            const auto process = [&] (KuTRESK_EngineMain& e, juce::AudioBuffer<float>& b) { e.processBlockChain (b, midi, 512); };
            const auto bypassed = [&] (KuTRESK_EngineMain& e, juce::AudioBuffer<float>& b) {
                if (bypass == Bypass::master)
                    process (e, b);
                else
                    e.processBypassedBlock (b, 512);
            };

            const auto setMasterBypass = [&] (float on) {
                if (bypass == Bypass::master)
                    for (auto* f : { &moved, &settled })
                        f->set ("master_bypass", on);
            };

            // Audio before the bypass, long enough for the settled engine's glides to end.
            for (int i = 0; i < 50; ++i)
                both (process);

            setMasterBypass (1.0f);
            for (int i = 0; i < 3; ++i)
                both (bypassed);
            moved.set ("lowmid_freq", 0.9f);
            moved.set ("midhigh_freq", 0.1f);
            for (int i = 0; i < 3; ++i)
                both (bypassed);
            setMasterBypass (0.0f);

            for (int block = 0; block < 4; ++block)
            {
                both (process);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        ASSERT_NEAR (noise.getSample (ch, i), twin.getSample (ch, i), 1.0e-5f)
                            << "block " << block << ", channel " << ch << ", sample " << i;
            }

            auto& lowMid = moved.engine->splitterLeft->lowMidFilter;
            const float from = lowMid.frequency;
            moved.set ("lowmid_freq", 0.2f);
            both (process);
            EXPECT_LT (lowMid.frequency, from);
            EXPECT_GT (lowMid.frequency, lowMid.cutoff.getTargetValue());
        }
    }
}

TEST (BandEngine, SlotOrderCodesDecodeDigitByDigit)
{
    const struct { int code; std::array<int, 5> order; } cases[] = {
        { 12345, { 0, 1, 2, 3, 4 } }, { 54321, { 4, 3, 2, 1, 0 } }, { 0, { -1, -1, -1, -1, -1 } },
        { 1234567, { 2, 3, 4, 5, 6 } }, { 10305, { 0, -1, 2, -1, 4 } },
    };
    KuTRESK_EngineMain engine;
    for (const auto& c : cases)
    {
        engine.setBandSlotOrder (1, c.code);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ (engine.bands[1]->slotOrder[i].load(), c.order[i]) << c.code;
        EXPECT_EQ (engine.bands[0]->slotOrder[0].load(), 0);
        EXPECT_FALSE (engine.bands[1]->isSuspended());
    }
    engine.setBandSlotOrder (3, 54321);
    engine.setBandSlotOrder (-1, 54321);
}

TEST (BandEngine, HandsThePlayHeadToTheStripsOnTheFirstBlock)
{
    struct Head : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return {}; }
    } head;

    EngineFixture f;
    f.engine->setPlayHead (&head);
    f.block (0.0f);
    for (auto& band : f.engine->bands)
    {
        EXPECT_EQ (band->getPlayHead(), &head);
        EXPECT_EQ (band->slot->getPlayHead(), &head);
        EXPECT_EQ (band->slot->effectByType[22]->getPlayHead(), &head);
    }
}
} // namespace
