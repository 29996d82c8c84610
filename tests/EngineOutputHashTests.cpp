#include "EngineTestSupport.h"
#include "KuRndPannerProcessor.h"
#include "OutputHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The whole block chain's output, bit for bit, against hashes recorded from an earlier build:
// every effect type on every band, band and master limiters off and on, every bypass state
// (band, master and host, held and switched while audio plays), glides, at three rates and three
// block sizes, on bursts that end in silence. Making the chain cheaper must not change a single
// bit of what it plays; only a deliberate change of the sound records the hashes again:
//
//   KUTRESK_RECORD_ENGINE_HASHES=tests/EngineOutputHashes.inc
//       ./build/release/kutresk_tests --gtest_filter='*EngineOutputHashes*'
namespace
{
struct RecordedHash
{
    const char* scenario;
    int rate;
    int block;
    std::uint64_t hash;
};

constexpr RecordedHash recordedHashes[] = {
#include "EngineOutputHashes.inc"
};

constexpr double renderSeconds = 0.8;

// A parameter change at a time in the render: applied before the first block starting at or
// after it.
struct Change
{
    double seconds;
    std::string id;
    float value;
};

struct Scenario
{
    explicit Scenario (std::string scenarioName, std::vector<Change> changesToMake = {}, bool steadyNoise = false)
        : name (std::move (scenarioName)), changes (std::move (changesToMake)), steady (steadyNoise)
    {
    }

    std::string name;
    std::vector<std::pair<std::string, float>> setup; // before preparation, as a restored session
    std::vector<Change> changes;
    bool steady = false; // noise all along instead of bursts with silence between
    std::vector<std::pair<double, double>> hostBypass; // spans run as the host's bypass
    bool everyBlockSize = true; // else one block size per rate, a different one at each rate
};

constexpr int rates[] = { 44100, 48000, 96000 };
constexpr int blockSizes[] = { 32, 512, 4096 };

const char* const bandPrefixes[] = { "lowband_", "midband_", "highband_" };

void addType (Scenario& s, int band, int type, int variant)
{
    const std::string p = bandPrefixes[band];
    s.setup.push_back ({ p + "fxslot1", (float) type });
    for (int k = 1; k <= 5; ++k)
        s.setup.push_back ({ p + "fx1knob" + std::to_string (k), (float) ((variant * 5 + k * 3 + band * 7) % 11) / 10.0f });
    for (int k = 1; k <= 4; ++k)
        s.setup.push_back ({ p + "fx1button" + std::to_string (k), (variant + k + band) % 3 == 0 ? 1.0f : 0.0f });
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all;

    all.push_back (Scenario ("defaults"));

    // Every type on every band (t, t + 8, t + 16), with the band and master limiters in all four
    // combinations across the rows and one knob moved while audio plays.
    for (int t = 0; t < 24; ++t)
    {
        Scenario s ("types " + std::to_string (t));
        for (int band = 0; band < 3; ++band)
        {
            addType (s, band, (t + 8 * band) % 24, t);
            s.setup.push_back ({ std::string (bandPrefixes[band]) + "limit", t % 2 == 1 ? 1.0f : 0.0f });
            s.changes.push_back ({ 0.1, std::string (bandPrefixes[band]) + "fx1knob1", 0.85f });
        }
        s.setup.push_back ({ "master_limit", (t / 2) % 2 == 1 ? 1.0f : 0.0f });
        s.everyBlockSize = false;
        all.push_back (std::move (s));
    }

    // Effects with tails, so a bypass cuts something that sounds.
    const auto withTails = [] (const std::string& name, bool masterLimit) {
        Scenario s (name + (masterLimit ? ", master limit" : ""));
        addType (s, 0, 4, 1);
        addType (s, 1, 1, 2);
        addType (s, 2, 5, 3);
        s.setup.push_back ({ "midband_limit", 1.0f });
        s.setup.push_back ({ "master_limit", masterLimit ? 1.0f : 0.0f });
        return s;
    };

    for (bool masterLimit : { false, true })
    {
        for (const char* id : { "lowband_bypass", "midband_bypass", "highband_bypass", "master_bypass" })
        {
            auto s = withTails (std::string ("held ") + id, masterLimit);
            s.setup.push_back ({ id, 1.0f });
            s.everyBlockSize = false;
            all.push_back (std::move (s));
        }

        auto switched = withTails ("bypasses switched", masterLimit);
        switched.changes = { { 0.05, "lowband_bypass", 1.0f }, { 0.1, "midband_bypass", 1.0f },
                             { 0.15, "lowband_bypass", 0.0f }, { 0.19, "midband_bypass", 0.0f },
                             { 0.36, "master_bypass", 1.0f },  { 0.38, "highband_bypass", 1.0f },
                             { 0.45, "master_bypass", 0.0f },  { 0.5, "highband_bypass", 0.0f } };
        all.push_back (std::move (switched));

        auto host = withTails ("host bypass", masterLimit);
        host.hostBypass = { { 0.05, 0.15 }, { 0.36, 0.45 } };
        all.push_back (std::move (host));
    }

    auto latency = withTails ("master limit switched", false);
    latency.changes = { { 0.05, "master_limit", 1.0f }, { 0.36, "master_limit", 0.0f }, { 0.5, "master_limit", 1.0f } };
    all.push_back (std::move (latency));

    auto mutes = withTails ("mutes", true);
    mutes.changes = { { 0.04, "lowband_mute", 1.0f }, { 0.12, "lowband_mute", 0.0f }, { 0.36, "highband_mute", 1.0f } };
    all.push_back (std::move (mutes));

    // Glides of every ramp of the chain while audio plays.
    const std::vector<Change> glides = {
        { 0.1, "lowmid_freq", 0.9f },    { 0.1, "midhigh_freq", 0.1f },  { 0.1, "lowband_input", 0.8f },
        { 0.1, "midband_width", 1.0f },  { 0.1, "highband_pan", 0.2f },  { 0.1, "midband_output", 0.3f },
        { 0.1, "master_input", 0.7f },   { 0.1, "master_output", 0.4f }, { 0.1, "master_pan", 0.65f },
        { 0.1, "highband_limit", 1.0f }, { 0.4, "lowmid_freq", 0.2f },  { 0.4, "midhigh_freq", 0.95f },
        { 0.4, "lowband_width", 0.0f },  { 0.4, "highband_limit", 0.0f }, { 0.4, "master_input", 1.0f },
    };
    Scenario plainGlides ("glides", glides, true);
    all.push_back (plainGlides);
    auto effectGlides = withTails ("glides with effects", true);
    effectGlides.changes = glides;
    effectGlides.steady = true;
    all.push_back (std::move (effectGlides));

    return all;
}

// Noise from a fixed seed: bursts (quiet, silence, loud past the band limiters' +12 dB ceiling,
// silence long enough for every tail to ring out) or steady.
juce::AudioBuffer<float> inputSignal (double rate, bool steady)
{
    const int length = (int) (renderSeconds * rate);
    juce::AudioBuffer<float> input (2, length);
    for (int ch = 0; ch < 2; ++ch)
    {
        juce::Random random (0x5eed + 31 * ch);
        auto* d = input.getWritePointer (ch);
        for (int i = 0; i < length; ++i)
        {
            const double t = (double) i / rate;
            const float level = steady ? 0.5f
                              : t < 0.2  ? 0.3f
                              : t < 0.35 ? 0.0f
                              : t < 0.41 ? 2.0f
                              : t < 0.47 ? 8.0f
                                         : 0.0f;
            d[i] = level * (random.nextFloat() * 2.0f - 1.0f);
        }
    }
    return input;
}

std::uint64_t renderHash (const Scenario& scenario, double rate, int blockSize)
{
    auto engine = std::make_unique<KuTRESK_EngineMain>();
    // The random panner seeds itself from the clock; a render must be repeatable.
    for (int band = 0; band < KuTRESK_EngineMain::numBands; ++band)
        for (auto* effect : engine->bands[(size_t) band]->slot->effects)
            if (auto* panner = dynamic_cast<KuRndPannerProcessor*> (effect))
                panner->useFixedSeed (11 + band);
    pushDefaults (*engine);
    for (const auto& [id, value] : scenario.setup)
        engine->parameterChanged (juce::String (id), value);
    engine->prepareToPlay (rate, blockSize);

    const auto input = inputSignal (rate, scenario.steady);
    const int length = input.getNumSamples();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    OutputHash hash;
    size_t nextChange = 0;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = juce::jmin (blockSize, length - start);
        const double t = (double) start / rate;

        for (; nextChange < scenario.changes.size() && scenario.changes[nextChange].seconds <= t; ++nextChange)
            engine->parameterChanged (juce::String (scenario.changes[nextChange].id), scenario.changes[nextChange].value);

        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, start, n);

        bool hostBypassed = false;
        for (const auto& [from, to] : scenario.hostBypass)
            hostBypassed = hostBypassed || (t >= from && t < to);

        if (hostBypassed)
            engine->processBypassedBlock (block, n);
        else
            engine->processBlockChain (block, midi, n);

        hash.add (block, n);
    }
    return hash.value;
}

// Each scenario at every rate; at every block size, or (the many rows of one kind) at one block size
// per rate, rotating so that every row meets each size once across the rates.
std::vector<std::pair<Scenario, int>> rendersAt (int rateIndex)
{
    std::vector<std::pair<Scenario, int>> renders;
    int row = 0;
    for (auto& scenario : scenarios())
    {
        if (scenario.everyBlockSize)
            for (int blockSize : blockSizes)
                renders.push_back ({ scenario, blockSize });
        else
            renders.push_back ({ scenario, blockSizes[(row + rateIndex) % 3] });
        ++row;
    }
    return renders;
}

class EngineOutputHashes : public testing::TestWithParam<int>
{
};

TEST_P (EngineOutputHashes, EveryPathPlaysBitForBitAsRecorded)
{
    const int rate = rates[GetParam()];

    const char* recordPath = std::getenv ("KUTRESK_RECORD_ENGINE_HASHES");
    std::ofstream record;
    if (recordPath != nullptr)
    {
        // Each rate appends its rows to the file.
        record.open (recordPath, std::ios::app);
        ASSERT_TRUE (record.is_open()) << recordPath;
    }

    std::map<std::tuple<std::string, int, int>, std::uint64_t> recorded;
    for (const auto& row : recordedHashes)
        recorded[{ row.scenario, row.rate, row.block }] = row.hash;

    // The hashes only cover the paths if the scenarios differ: no two sound alike.
    std::map<std::pair<int, std::uint64_t>, std::string> seen;

    for (const auto& [scenario, blockSize] : rendersAt (GetParam()))
    {
        const auto hash = renderHash (scenario, (double) rate, blockSize);
        const auto [other, distinct] = seen.emplace (std::make_pair (blockSize, hash), scenario.name);
        EXPECT_TRUE (distinct) << scenario.name << " sounds as " << other->second << " at " << rate << " Hz";

        if (record.is_open())
        {
            char line[200];
            std::snprintf (line, sizeof line, "{ \"%s\", %d, %d, 0x%016llxull },\n", scenario.name.c_str(), rate,
                           blockSize, (unsigned long long) hash);
            record << line;
            continue;
        }

        const auto found = recorded.find ({ scenario.name, rate, blockSize });
        ASSERT_NE (found, recorded.end()) << scenario.name << " has no recorded output at " << rate << " Hz, "
                                          << blockSize << "-sample blocks";
        EXPECT_EQ (hash, found->second) << scenario.name << " at " << rate << " Hz in " << blockSize
                                        << "-sample blocks plays differently";
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EngineOutputHashes, testing::Range (0, 3));

// The hashes are only a proof if a render is repeatable, the random panner's included.
TEST (EngineOutputHashesWalk, RendersAreRepeatable)
{
    const auto all = scenarios();
    const auto& scenario = all[11]; // the random panner on the low band
    ASSERT_EQ (scenario.name, "types 10");
    EXPECT_EQ (renderHash (scenario, 48000.0, 512), renderHash (scenario, 48000.0, 512));
}
} // namespace
