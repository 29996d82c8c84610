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

bool KuSmallTextFile::write (const juce::File& file, const juce::String& text)
{
    // Replacing would take away an empty folder of that name.
    if (file.isDirectory())
        return false;

    const juce::TemporaryFile temporary (file);
    const auto numBytes = text.getNumBytesAsUTF8();

    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (text.toRawUTF8(), numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // JUCE's stream counts a write that fitted only in part (a nearly full disk) as done, so the
    // size is what tells whether the whole text landed.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
