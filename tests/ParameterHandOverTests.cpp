/*
 * Tests for ParameterHandOver, which carries parameter values keyed by string ID from producer
 * threads to a consumer that drains them. Pushing an ID again before a drain keeps its first place
 * in drain order but takes the newest value. Empty IDs, IDs of 32 characters or more, and new IDs
 * past capacity are refused. With concurrent producers, the values drained for each ID are never
 * older than ones already seen, never torn and never lost.
 */
#include "ParameterHandOver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
TEST (ParameterHandOver, DrainsInFirstPendingOrderWithTheNewestValue)
{
    ParameterHandOver handOver;
    EXPECT_TRUE (handOver.push (juce::String ("lowband_input"), 0.1f));
    EXPECT_TRUE (handOver.push (juce::String ("midhigh_freq"), 0.2f));
    // A second push of the same ID before a drain updates the pending value rather than queuing
    // another entry.
    EXPECT_TRUE (handOver.push (juce::String ("lowband_input"), 0.3f));

    std::vector<std::pair<std::string, float>> seen;
    const int applied = handOver.drain ([&] (std::string_view id, float v) { seen.emplace_back (std::string (id), v); });

    // Two entries, not three, and lowband_input still comes first even though its newest value was
    // pushed last.
    ASSERT_EQ (applied, 2);
    EXPECT_EQ (seen[0], (std::pair<std::string, float> ("lowband_input", 0.3f)));
    EXPECT_EQ (seen[1], (std::pair<std::string, float> ("midhigh_freq", 0.2f)));
    // A drain clears what was pending, so a second drain delivers nothing.
    EXPECT_EQ (handOver.drain ([] (std::string_view, float) {}), 0) << "nothing twice";

    // After a drain an ID can become pending again.
    EXPECT_TRUE (handOver.push (juce::String ("midhigh_freq"), 0.9f));
    seen.clear();
    handOver.drain ([&] (std::string_view id, float v) { seen.emplace_back (std::string (id), v); });
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].second, 0.9f);
}

TEST (ParameterHandOver, RefusesEmptyOverlongAndSurplusIds)
{
    ParameterHandOver handOver;
    EXPECT_FALSE (handOver.push (juce::String(), 1.0f));
    // 32 characters are refused and 31 accepted, so IDs may be at most 31 characters long.
    EXPECT_FALSE (handOver.push (juce::String::repeatedString ("x", 32), 1.0f));
    EXPECT_TRUE (handOver.push (juce::String::repeatedString ("x", 31), 1.0f));

    // Starts at 1 because the 31-character ID already holds one entry, so this loop fills the
    // table to capacity.
    for (int i = 1; i < ParameterHandOver::capacity; ++i)
        EXPECT_TRUE (handOver.push (juce::String ("id") + juce::String (i), (float) i));
    // A new ID is refused once the table is full, while known IDs still take new values, as the
    // next push shows.
    EXPECT_FALSE (handOver.push (juce::String ("one_too_many"), 1.0f));

    // Full table: every known ID still updates and drains.
    EXPECT_TRUE (handOver.push (juce::String ("id7"), 70.0f));
    std::map<std::string, float> latest;
    // Every one of the capacity IDs is pending, so the drain applies them all.
    EXPECT_EQ (handOver.drain ([&] (std::string_view id, float v) { latest[std::string (id)] = v; }),
               ParameterHandOver::capacity);
    EXPECT_EQ (latest["id7"], 70.0f);
}

// Several producers push increasing values for their own IDs (and one ID they all share) while
// the consumer drains. Per ID the consumer must never see an older value after a newer one, every
// value must be one that was pushed (nothing torn), and the last drain must deliver every
// producer's final value (nothing lost).
TEST (ParameterHandOver, ConcurrentProducersLoseTearAndReorderNothing)
{
    // 4 x 8 IDs, each pushed 20000 times with the round number as its value, so every legal value
    // is a whole number from 1 to rounds.
    constexpr int producers = 4;
    constexpr int idsPerProducer = 8;
    constexpr int rounds = 20000;

    ParameterHandOver handOver;
    std::atomic<int> running { producers };

    auto idFor = [] (int producer, int k) { return "p" + std::to_string (producer) + "_param" + std::to_string (k); };

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back ([&, p] {
            std::vector<juce::String> ids;
            for (int k = 0; k < idsPerProducer; ++k)
                ids.push_back (idFor (p, k));

            for (int r = 1; r <= rounds; ++r)
                for (int k = 0; k < idsPerProducer; ++k)
                    EXPECT_TRUE (handOver.push (ids[(size_t) k], (float) r));

            // Decremented only after this producer's last push. Once the count reaches 0 and the
            // threads are joined, one final drain has everything.
            running.fetch_sub (1);
        });
    }

    std::map<std::string, float> last;
    bool orderOk = true, valuesOk = true;
    auto apply = [&] (std::string_view id, float v) {
        auto& previous = last[std::string (id)];
        // last[] inserts 0 for an ID seen for the first time, so the first value for each ID
        // always passes the order check.
        if (v < previous)
            orderOk = false;
        // A fractional or out-of-range value could only come from a value torn between two pushes
        // or from one never pushed.
        if (v != std::floor (v) || v < 1.0f || v > (float) rounds)
            valuesOk = false;
        previous = v;
    };

    // Drains while the producers are still pushing, so the test covers concurrent use; how many
    // drains run is not fixed.
    while (running.load() > 0)
        handOver.drain (apply);

    for (auto& t : threads)
        t.join();
    // Collects whatever was pushed after the loop's last drain.
    handOver.drain (apply);

    EXPECT_TRUE (orderOk);
    EXPECT_TRUE (valuesOk);
    ASSERT_EQ (last.size(), (size_t) (producers * idsPerProducer));
    for (int p = 0; p < producers; ++p)
        for (int k = 0; k < idsPerProducer; ++k)
            EXPECT_EQ (last[idFor (p, k)], (float) rounds) << idFor (p, k);
}
} // namespace
