#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>

// How parameter values reach the audio thread.
//
// Any thread (message thread, host threads, the audio thread itself) calls push(id, value); the
// audio thread calls drain() at the start of each block and applies what it gets. Nothing
// blocks and nothing allocates: every ID owns a fixed entry holding its latest value and a
// pending flag; an ID is queued (in a fixed ring of entry indices) only when it becomes pending,
// so the ring can never hold more than one index per entry and never overflows. Per ID, values
// arrive in the order they were pushed and a drain always applies the newest one; values pushed
// for one ID between two drains are coalesced into the last. A value is a single atomic float,
// so an update is never seen half-written. IDs are copied into the entry (at most 31 bytes);
// the first push of an ID claims its entry, later pushes only store.
class ParameterHandOver
{
public:
    static constexpr int capacity = 128;   // distinct IDs; the plug-in has 65
    static constexpr int maxIdLength = 31;

    ParameterHandOver()
    {
        for (size_t i = 0; i < (size_t) capacity; ++i)
            ring[i].sequence.store (i, std::memory_order_relaxed);
    }

    // Returns false only for an empty or too long ID, or when more than `capacity` distinct IDs
    // have been seen; such a value is dropped.
    bool push (std::string_view id, float value) noexcept
    {
        const int index = findOrClaim (id);
        if (index < 0)
            return false;

        auto& entry = entries[(size_t) index];
        entry.value.store (value, std::memory_order_release);

        if (! entry.pending.exchange (true, std::memory_order_acq_rel))
            enqueue ((std::uint32_t) index);

        return true;
    }

    bool push (const juce::String& id, float value) noexcept
    {
        return push (std::string_view (id.toRawUTF8(), id.getNumBytesAsUTF8()), value);
    }

    // Audio thread only. Calls apply (std::string_view id, float value) for every pending ID, in
    // the order the IDs became pending. Returns the number applied.
    template <typename Apply>
    int drain (Apply&& apply) noexcept
    {
        int applied = 0;
        std::uint32_t index;

        while (dequeue (index))
        {
            auto& entry = entries[index];
            // One read-modify-write reads the latest flag: a push whose exchange came before it
            // has its value seen by the load below (its release pairs with this acquire), and a
            // push after it finds the flag clear and queues the entry again. A plain store and
            // then the load could miss such a push on a weakly ordered processor.
            entry.pending.exchange (false, std::memory_order_acq_rel);
            const float value = entry.value.load (std::memory_order_acquire);
            apply (std::string_view (entry.key.data(), entry.keyLength), value);
            ++applied;
        }

        return applied;
    }

private:
    enum : std::uint32_t { empty = 0, claiming = 1, ready = 2 };

    struct Entry
    {
        std::atomic<std::uint32_t> state { empty };
        std::array<char, maxIdLength + 1> key {};
        size_t keyLength = 0;
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
    };

    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        std::uint32_t index = 0;
    };

    static std::uint32_t hash (std::string_view id) noexcept
    {
        std::uint32_t h = 2166136261u;
        for (char c : id)
            h = (h ^ (std::uint8_t) c) * 16777619u;
        return h;
    }

    int findOrClaim (std::string_view id) noexcept
    {
        if (id.empty() || id.size() > (size_t) maxIdLength)
            return -1;

        const std::uint32_t start = hash (id) & (capacity - 1);

        for (std::uint32_t probe = 0; probe < (std::uint32_t) capacity; ++probe)
        {
            const std::uint32_t index = (start + probe) & (capacity - 1);
            auto& entry = entries[index];
            auto state = entry.state.load (std::memory_order_acquire);

            if (state == empty)
            {
                std::uint32_t expected = empty;
                if (entry.state.compare_exchange_strong (expected, claiming, std::memory_order_acq_rel))
                {
                    std::memcpy (entry.key.data(), id.data(), id.size());
                    entry.keyLength = id.size();
                    entry.state.store (ready, std::memory_order_release);
                    return (int) index;
                }
                state = expected;
            }

            // Another thread is writing this entry's key: only ever for the first push of an ID.
            while (state == claiming)
            {
                std::this_thread::yield();
                state = entry.state.load (std::memory_order_acquire);
            }

            if (std::string_view (entry.key.data(), entry.keyLength) == id)
                return (int) index;
        }

        return -1;
    }

    // Bounded multi-producer ring of entry indices (sequence-numbered cells).
    void enqueue (std::uint32_t index) noexcept
    {
        size_t pos = enqueuePosition.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = ring[pos & (capacity - 1)];
            const size_t seq = cell.sequence.load (std::memory_order_acquire);
            const auto diff = (std::intptr_t) seq - (std::intptr_t) pos;

            if (diff == 0)
            {
                if (enqueuePosition.compare_exchange_weak (pos, pos + 1, std::memory_order_relaxed))
                {
                    cell.index = index;
                    cell.sequence.store (pos + 1, std::memory_order_release);
                    return;
                }
            }
            else
            {
                // Cannot be full (one slot per entry), so the cell is only being handed on.
                pos = enqueuePosition.load (std::memory_order_relaxed);
            }
        }
    }

    bool dequeue (std::uint32_t& index) noexcept
    {
        auto& cell = ring[dequeuePosition & (capacity - 1)];
        const size_t seq = cell.sequence.load (std::memory_order_acquire);

        if ((std::intptr_t) seq - (std::intptr_t) (dequeuePosition + 1) < 0)
            return false; // empty, or a producer is between claiming and filling this cell

        index = cell.index;
        cell.sequence.store (dequeuePosition + capacity, std::memory_order_release);
        ++dequeuePosition;
        return true;
    }

    std::array<Entry, capacity> entries;
    std::array<Cell, capacity> ring;
    std::atomic<size_t> enqueuePosition { 0 };
    size_t dequeuePosition = 0;
};
