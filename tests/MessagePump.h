#pragma once

// Runs JUCE's message loop on the calling (message) thread for a bounded time, so that timers,
// async updates and window events are delivered. The build has modal loops switched off, so
// juce::MessageManager::runDispatchLoopUntil does not exist; this runs JUCE's own one-message
// step of the Linux event loop instead, as that function does.

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers messages until the condition holds or the time runs out; returns the condition.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 3000)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return condition();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Delivers messages for the given time.
inline void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

// Delivers messages for the given time. JUCE's dispatch empties the queue before it returns, so a
// message that posts itself again keeps it from ever returning: a watchdog then ends the process
// with a message instead of leaving the test hung.
inline void pumpMessagesWithWatchdog (int milliseconds, int watchdogMilliseconds = 20000)
{
    std::atomic<bool> returned { false };
    std::thread watchdog ([&returned, watchdogMilliseconds] {
        const auto end = juce::Time::getMillisecondCounterHiRes() + watchdogMilliseconds;
        while (! returned && juce::Time::getMillisecondCounterHiRes() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        if (! returned)
        {
            std::fprintf (stderr, "the message loop did not return within %d ms\n", watchdogMilliseconds);
            std::abort();
        }
    });
    pumpMessages (milliseconds);
    returned = true;
    watchdog.join();
}
