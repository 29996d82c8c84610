#include "KuSmallTextFile.h"

std::optional<juce::String> KuSmallTextFile::read (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    // Bounded again while reading: the file may have grown since its size was asked.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) (maxBytes + 1));
    if ((juce::int64) data.getSize() > maxBytes)
        return std::nullopt;

    return juce::String::createStringFromData (data.getData(), (int) data.getSize());
}
