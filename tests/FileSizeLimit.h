#pragma once

// A disk with little room left, without root: while the guard lives, no file this process writes
// grows past `bytes`. A write that crosses the limit writes what fits and reports success, the
// next one fails, as on a nearly full disk. SIGXFSZ, which would end the process, is ignored
// meanwhile. The limit covers every thread and every file (a log that stdout goes to included),
// so hold it around the one write under test and assert after it.

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/resource.h>

class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (juce::int64 bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset (&ignore.sa_mask);
        signalIgnored = sigaction (SIGXFSZ, &ignore, &previousAction) == 0;

        if (signalIgnored && getrlimit (RLIMIT_FSIZE, &previousLimit) == 0)
        {
            auto limited = previousLimit;
            limited.rlim_cur = (rlim_t) bytes;
            limitSet = setrlimit (RLIMIT_FSIZE, &limited) == 0;
        }
    }

    ~ScopedFileSizeLimit()
    {
        if (limitSet)
            setrlimit (RLIMIT_FSIZE, &previousLimit);
        if (signalIgnored)
            sigaction (SIGXFSZ, &previousAction, nullptr);
    }

    // False when the system refused the limit: the write under test then ran without one.
    bool isActive() const noexcept { return limitSet; }

private:
    struct sigaction previousAction {};
    rlimit previousLimit {};
    bool signalIgnored = false;
    bool limitSet = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileSizeLimit)
};

// What a folder holds, hidden entries included, as sorted names joined by ", ": a test sees any
// file a failed write left behind.
inline juce::String namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (child.getFileName());
    names.sort (false);
    return names.joinIntoString (", ");
}
