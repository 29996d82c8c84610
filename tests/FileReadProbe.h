#pragma once

// What a piece of work reads from files and how far it raises the process's peak memory, and a
// file far larger than anything the plug-in reads that costs no disk space.

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/resource.h>
#include <unistd.h>

struct FileReadProbe
{
    // Bytes the process has read through read calls (Linux's rchar); nothing where the kernel
    // keeps no such count.
    static std::optional<juce::int64> bytesReadSoFar()
    {
        const juce::File io ("/proc/self/io");
        if (! io.existsAsFile())
            return std::nullopt;
        for (const auto& line : juce::StringArray::fromLines (io.loadFileAsString()))
            if (line.startsWith ("rchar:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return std::nullopt;
    }

    static juce::int64 peakBytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (juce::int64) usage.ru_maxrss * 1024;
    }

    FileReadProbe() : readBefore (bytesReadSoFar()), peakBefore (peakBytes()) {}

    std::optional<juce::int64> bytesRead() const
    {
        const auto now = bytesReadSoFar();
        if (! readBefore.has_value() || ! now.has_value())
            return std::nullopt;
        return *now - *readBefore;
    }

    juce::int64 peakGrowth() const { return peakBytes() - peakBefore; }

    std::optional<juce::int64> readBefore;
    juce::int64 peakBefore;
};

// The file holds `text` and then a hole up to `size` bytes: it reads as that text followed by
// zero bytes, but takes no disk space.
inline bool makeSparseFile (const juce::File& file, const juce::String& text, juce::int64 size)
{
    return file.replaceWithText (text, false, false, "\n")
           && ::truncate (file.getFullPathName().toRawUTF8(), (off_t) size) == 0;
}
