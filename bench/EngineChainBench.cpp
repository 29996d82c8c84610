#include "BenchCommon.h"
#include "KuEffectFactory.h"
#include "KuTRESK_EngineMain.h"
#include "ParameterTable.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// The whole chain at 48 kHz with the parameter defaults, then the given (ID, value) changes.
std::unique_ptr<KuTRESK_EngineMain> makeChain (int blockSize, const std::vector<std::pair<juce::String, float>>& changes)
{
    ParameterTable table;
    table.initialise();
    auto engine = std::make_unique<KuTRESK_EngineMain>();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        engine->parameterChanged (table.ids[i], table.defaults[i]);
    for (const auto& [id, value] : changes)
        engine->parameterChanged (id, value);
    engine->prepareToPlay (48000.0, blockSize);
    return engine;
}

const char* const bandPrefixes[] = { "lowband_", "midband_", "highband_" };

// A type on a band with its knobs half-way, so the effect does its ordinary work.
void addEffect (std::vector<std::pair<juce::String, float>>& changes, int band, int type)
{
    const juce::String p (bandPrefixes[band]);
    changes.push_back ({ p + "fxslot1", (float) type });
    for (int k = 1; k <= 5; ++k)
        changes.push_back ({ p + "fx1knob" + juce::String (k), 0.5f });
}

void runChain (benchmark::State& state, const std::vector<std::pair<juce::String, float>>& changes)
{
    const int n = (int) state.range (0);
    auto engine = makeChain (n, changes);
    BenchNoiseFeed feed (n);
    juce::MidiBuffer midi;
    juce::ScopedNoDenormals noDenormals;

    for (int i = 0; i < 64; ++i) // past the fade-in ramps
        engine->processBlockChain (feed.next(), midi, n);

    for (auto _ : state)
    {
        auto& work = feed.next();
        engine->processBlockChain (work, midi, n);
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    reportFrames (state, n);
}

// The three types that cost most alone in the mid band (BM_ChainOneType at 512 samples on the
// noise feed, measured once): frequency shifter, pitch shifter and phaser. A fixed list, so that
// every run and every build measures the same chain.
constexpr int costliestTypes[3] = { 13, 14, 7 };
} // namespace

// Whole chain, every parameter at its default (empty slots, limiters as the defaults leave them).
static void BM_ChainDefault (benchmark::State& state)
{
    runChain (state, {});
}
BENCHMARK (BM_ChainDefault)->Arg (64)->Arg (512);

// Whole chain on silence, as between takes: the crossovers stop once their tails have rung out.
static void BM_ChainSilence (benchmark::State& state)
{
    const int n = (int) state.range (0);
    auto engine = makeChain (n, {});
    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    juce::ScopedNoDenormals noDenormals;

    for (int i = 0; i < 64; ++i)
    {
        buffer.clear();
        engine->processBlockChain (buffer, midi, n);
    }

    for (auto _ : state)
    {
        buffer.clear();
        engine->processBlockChain (buffer, midi, n);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportFrames (state, n);
}
BENCHMARK (BM_ChainSilence)->Arg (64)->Arg (512);

// Whole chain with one effect type in the mid band: args (type, block size).
static void BM_ChainOneType (benchmark::State& state)
{
    std::vector<std::pair<juce::String, float>> changes;
    addEffect (changes, 1, (int) state.range (1));
    runChain (state, changes);
}
BENCHMARK (BM_ChainOneType)->ArgNames ({ "block", "type" })->ArgsProduct ({ { 64, 512 }, benchmark::CreateDenseRange (0, 23, 1) });

// Whole chain with the three costliest types, one per band, and the master limiter on.
static void BM_ChainCostliest (benchmark::State& state)
{
    const auto& types = costliestTypes;
    std::vector<std::pair<juce::String, float>> changes;
    for (int band = 0; band < 3; ++band)
        addEffect (changes, band, types[band]);
    changes.push_back ({ "master_limit", 1.0f });
    state.SetLabel ("types " + std::to_string (types[0]) + "," + std::to_string (types[1]) + "," + std::to_string (types[2]));
    runChain (state, changes);
}
BENCHMARK (BM_ChainCostliest)->Arg (64)->Arg (512);
