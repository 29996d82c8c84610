#include "AllocationCounter.h"
#include "EffectHarness.h"
#include "EngineTestSupport.h"
#include "KuEffectFactory.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
constexpr int numTypes = KuEffectFactory::numEffectTypes;

juce::String typeId (int band) { return engineTestTable().ids[band * ParameterTable::bandRows + ParameterTable::fxTypeOffset]; }

// Pushes `count` random parameter values, never an effect type (the tests choose those), and
// master bypass only rarely so the chain keeps running.
void pushRandomChanges (KuTRESK_EngineMain& engine, juce::Random& random, int count)
{
    const auto& table = engineTestTable();
    for (int k = 0; k < count; ++k)
    {
        const int row = random.nextInt (ParameterTable::numParameters);
        const auto& id = table.ids[row];
        if (id.endsWith ("fxslot1"))
            continue;
        float value = random.nextFloat();
        if (id == "master_bypass")
            value = random.nextInt (8) == 0 ? 1.0f : 0.0f;
        if (random.nextInt (6) == 0)
            value = (float) random.nextInt (2); // the ends and the exact switches
        engine.parameterChanged (id, table.ranges[row].convertFrom0to1 (value));
    }
}

// Every type on every band: step t puts types t, t + 8 and t + 16 on the three bands.
void selectTypes (KuTRESK_EngineMain& engine, int step)
{
    for (int band = 0; band < 3; ++band)
        engine.parameterChanged (typeId (band), (float) ((step + 8 * band) % numTypes));
}

TEST (EngineChain, FiniteOutputWithoutSubnormalsForEveryTypeOnEveryBand)
{
    const int blockSizes[] = { 1, 63, 512, 513, 1024, 4096 };
    juce::Random random (2024);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 4096);

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto engine = makeEngine (rate, 512);
        engine->parameterChanged ("master_limit", 1.0f);

        for (int step = 0; step < numTypes; ++step)
        {
            selectTypes (*engine, step);
            for (int n : blockSizes)
            {
                for (bool silence : { false, true })
                {
                    pushRandomChanges (*engine, random, 8);
                    buffer.clear();
                    if (! silence)
                        fillNoise (buffer, random, n);
                    engine->processBlockChain (buffer, midi, n);

                    ASSERT_EQ (firstBadSample (buffer, n), -1)
                        << "rate " << rate << " step " << step << " block " << n << (silence ? " silence" : " noise");
                    for (auto& level : engine->meterLevels)
                        ASSERT_TRUE (level.load() >= 0.0f && level.load() <= 2.0f);
                }
            }
        }

        // A long silent tail after all that must decay without subnormals.
        for (int b = 0; b < 200; ++b)
        {
            buffer.clear();
            engine->processBlockChain (buffer, midi, 512);
            ASSERT_EQ (firstBadSample (buffer, 512), -1) << "tail block " << b;
        }
    }
}

// Blocks up to the prepared size allocate nothing, whatever the types and however the values
// arrive. The changes come from another thread between blocks, as from the editor.
// Hosts and upstream plug-ins send infinities and NaNs (an unstable filter upstream, a broken
// file) and now and then absurdly large numbers. A non-finite sample is heard as silence: the
// output is, bit for bit, what the same input with 0 in its place gives, in its block and in every
// block after it. No finite sample, however large, crashes anything or makes an output sample
// non-finite, even with every input gain at its top.
TEST (EngineChain, BadSamplesFromTheHostNeitherCrashNorPoisonTheChain)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr int allOfIt = -1;
    const struct { const char* name; float value; int channel; int position; } nonFinite[] = {
        { "+inf left", inf, 0, 100 }, { "-inf right", -inf, 1, 0 }, { "NaN left", nan, 0, 511 },
        { "NaN right", nan, 1, 257 }, { "a block of NaN", nan, allOfIt, allOfIt },
    };
    const struct { const char* name; float value; int channel; } huge[] = {
        { "1e30 left", 1.0e30f, 0 }, { "FLT_MAX right", FLT_MAX, 1 }, { "-FLT_MAX left", -FLT_MAX, 0 },
    };

    constexpr int n = 512;
    constexpr int blocksAfter = 6;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, n), twin (2, n);

    const auto allFinite = [] (const juce::AudioBuffer<float>& b) {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    };
    const auto prepare = [] (TestProcessor& p, int step, bool limiter, bool gainsAtTop) {
        for (int band = 0; band < 3; ++band)
            p.set (typeId (band), (float) ((step + 8 * band) % numTypes) / 28.0f);
        p.set ("master_limit", limiter ? 1.0f : 0.0f);
        if (gainsAtTop)
            for (const char* id : { "master_input", "lowband_input", "midband_input", "highband_input" })
                p.set (id, 1.0f);
        p->prepareToPlay (48000.0, n);
    };

    for (bool limiter : { false, true })
    {
        for (int step = 0; step < 8; ++step)
        {
            SCOPED_TRACE (testing::Message() << "types " << step << ", " << step + 8 << ", " << step + 16
                                             << (limiter ? ", master limiter on" : ", master limiter off"));
            juce::Random random (step);

            TestProcessor bad, clean;
            for (auto* p : { &bad, &clean })
                prepare (*p, step, limiter, false);

            // The bad sample (or block) into one processor, 0 in its place into the other.
            const auto both = [&] (float value, int channel, int position) {
                fillNoise (block, random, n);
                block.applyGain (0.5f);
                twin.makeCopyOf (block);
                for (int ch = 0; ch < 2; ++ch)
                {
                    if (channel == allOfIt || channel == ch)
                    {
                        for (int i = 0; i < n; ++i)
                        {
                            if (position == allOfIt || position == i)
                            {
                                block.setSample (ch, i, value);
                                twin.setSample (ch, i, 0.0f);
                            }
                        }
                    }
                }
                bad->processBlock (block, midi);
                clean->processBlock (twin, midi);
            };
            constexpr int nowhere = -2;

            for (int i = 0; i < 4; ++i)
                both (0.0f, nowhere, nowhere);

            for (const auto& c : nonFinite)
            {
                for (int b = 0; b <= blocksAfter; ++b)
                {
                    if (b == 0)
                        both (c.value, c.channel, c.position);
                    else
                        both (0.0f, nowhere, nowhere);

                    ASSERT_TRUE (allFinite (block)) << c.name << ", block " << b;
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < n; ++i)
                            ASSERT_EQ (block.getSample (ch, i), twin.getSample (ch, i))
                                << c.name << ", block " << b << ", channel " << ch << ", sample " << i;
                }
            }

            TestProcessor loud;
            prepare (loud, step, limiter, true);
            for (const auto& c : huge)
            {
                for (int b = 0; b <= blocksAfter; ++b)
                {
                    fillNoise (block, random, n);
                    if (b == 0)
                        block.setSample (c.channel, 300, c.value);
                    loud->processBlock (block, midi);
                    ASSERT_TRUE (allFinite (block)) << c.name << ", block " << b;
                }
                EXPECT_GT (block.getMagnitude (0, n), 0.0f) << c.name << ": the chain still passes audio";
            }
        }
    }
}

TEST (EngineChain, ProcessingAllocatesNothingForBlocksUpToThePreparedSize)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "allocation counting is not available in sanitizer builds";

    const struct { int prepared; std::vector<int> blocks; } cases[] = {
        { 512, { 512, 1, 63, 256, 512, 100 } },
        { 4096, { 4096, 513, 1024, 32, 4096 } },
    };

    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    for (const auto& c : cases)
    {
        auto engine = makeEngine (48000.0, c.prepared);
        juce::AudioBuffer<float> buffer (2, c.prepared);
        juce::Random random (c.prepared);
        long allocations = 0;

        for (int step = 0; step < numTypes; ++step)
        {
            std::thread editor ([&engine, step, seed = random.nextInt()] {
                juce::Random changes (seed);
                selectTypes (*engine, step);
                pushRandomChanges (*engine, changes, 20);
            });
            editor.join();

            for (int n : c.blocks)
            {
                fillNoise (buffer, random, n);
                AllocationCounter::CountAllocations counter;
                engine->processBlockChain (buffer, midi, n);
                allocations += counter.count();
            }
        }

        EXPECT_EQ (allocations, 0) << "prepared for " << c.prepared;

        // The first block beyond the prepared size grows the buffers: the counter sees it.
        juce::AudioBuffer<float> longer (2, 2 * c.prepared);
        fillNoise (longer, random, 2 * c.prepared);
        AllocationCounter::CountAllocations counter;
        engine->processBlockChain (longer, midi, 2 * c.prepared);
        EXPECT_GT (counter.count(), 0);
    }
}

TEST (EngineChain, AllocationCounterSeesHeapUse)
{
    if (! AllocationCounter::available())
        GTEST_SKIP();

    [[maybe_unused]] static void* volatile escape = nullptr;
    AllocationCounter::CountAllocations counter;
    auto* p = new int (3);
    escape = p;
    delete p;
    juce::HeapBlock<float> block (100);
    escape = block.get();
    std::vector<float> vector (10);
    escape = vector.data();
    EXPECT_GE (counter.count(), 3);
}

// The message thread sweeps every parameter (types and bypasses included) and reads the meters
// while the audio thread processes. Run it under ThreadSanitizer (-DKUTRESK_TSAN=ON) too.
TEST (EngineChain, ParameterSweepsFromOtherThreadsWhileTheAudioThreadProcesses)
{
    auto engine = makeEngine (48000.0, 256);
    std::atomic<bool> running { true };
    std::atomic<long> blocksDone { 0 };

    auto sweeper = [&] (int seed, bool readMeters) {
        const auto& table = engineTestTable();
        juce::Random random (seed);
        float meterSum = 0.0f;
        int sweep = 0;
        while (running.load() || sweep < 2)
        {
            for (int row = 0; row < ParameterTable::numParameters; ++row)
            {
                float v = random.nextFloat();
                if (table.ids[row] == "master_bypass")
                    v = (sweep % 4 == 3) ? 1.0f : 0.0f;
                engine->parameterChanged (table.ids[row], table.ranges[row].convertFrom0to1 (v));
            }
            if (readMeters)
            {
                for (auto& level : engine->meterLevels)
                    meterSum += level.load();
                engine->meterHold = false;
            }
            ++sweep;
            // A short pause between sweeps: sweeping flat out only measures how long two cores
            // can fight over the hand-over's cache lines, and made the test take a minute.
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
        EXPECT_TRUE (std::isfinite (meterSum));
    };

    std::thread messageThread (sweeper, 1, true);
    std::thread hostThread (sweeper, 2, false);

    std::thread audioThread ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (3);
        for (int b = 0; b < 3000; ++b)
        {
            fillNoise (buffer, random, 256);
            engine->processBlockChain (buffer, midi, 256);
            ASSERT_EQ (firstBadSample (buffer, 256), -1) << "block " << b;
            ++blocksDone;
        }
    });

    audioThread.join();
    running = false;
    messageThread.join();
    hostThread.join();
    EXPECT_EQ (blocksDone.load(), 3000);
}
} // namespace
