#include "EffectHarness.h"
#include "OutputHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

// Every effect type's output over the robustness table, bit for bit, against hashes recorded
// from an earlier build. Restructuring an effect must not change a single bit of what it plays;
// a deliberate change of the sound records the hashes again:
//
//   KUTRESK_RECORD_OUTPUT_HASHES=tests/EffectOutputHashes.inc
//       ./build/release/kutresk_tests --gtest_filter='EffectOutputHashes.*'
//
// The hashes hold for the Release build; other optimisation levels may round differently.
namespace
{
struct RecordedHash
{
    const char* effect;
    int rate;
    bool silent;
    std::uint64_t hash;
};

constexpr RecordedHash recordedHashes[] = {
#include "EffectOutputHashes.inc"
};

constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

// The hash of every processed sample of both channels.
std::uint64_t outputHash (const EffectCase& effectCase, double rate, bool silent)
{
    OutputHash hash;
    walkRobustnessTable (effectCase, rate, silent, [&hash] (const juce::AudioBuffer<float>& block, int n) { hash.add (block, n); });
    return hash.value;
}

TEST (EffectOutputHashes, EveryEffectPlaysBitForBitAsRecorded)
{
    const char* recordPath = std::getenv ("KUTRESK_RECORD_OUTPUT_HASHES");
    std::ofstream record;
    if (recordPath != nullptr)
    {
        record.open (recordPath);
        ASSERT_TRUE (record.is_open()) << recordPath;
        record << "// Output hashes of every effect over the robustness table: written by\n"
                  "// EffectOutputHashTests.cpp with KUTRESK_RECORD_OUTPUT_HASHES set; do not edit.\n";
    }

    std::map<std::tuple<std::string, int, bool>, std::uint64_t> recorded;
    for (const auto& row : recordedHashes)
        recorded[{ row.effect, row.rate, row.silent }] = row.hash;

    ASSERT_FALSE (registeredEffectCases().empty());
    for (const auto& effectCase : registeredEffectCases())
    {
        for (double rate : rates)
        {
            for (bool silent : { false, true })
            {
                const auto hash = outputHash (effectCase, rate, silent);
                if (record.is_open())
                {
                    char line[160];
                    std::snprintf (line, sizeof line, "{ \"%s\", %d, %s, 0x%016llxull },\n", effectCase.name.c_str(),
                                   (int) rate, silent ? "true" : "false", (unsigned long long) hash);
                    record << line;
                    continue;
                }

                const auto found = recorded.find ({ effectCase.name, (int) rate, silent });
                ASSERT_NE (found, recorded.end()) << effectCase.name << " has no recorded output at " << rate << " Hz";
                EXPECT_EQ (hash, found->second) << effectCase.name << " at " << rate << " Hz on "
                                                << (silent ? "silence" : "noise") << " plays differently";
            }
        }
    }
}

// The hash is only a proof if the walk is repeatable: two runs of one effect agree.
TEST (EffectOutputHashes, TheWalkIsRepeatable)
{
    const auto& cases = registeredEffectCases();
    ASSERT_FALSE (cases.empty());
    for (const auto& effectCase : cases)
        EXPECT_EQ (outputHash (effectCase, 48000.0, false), outputHash (effectCase, 48000.0, false)) << effectCase.name;
}
} // namespace
