#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Preset and settings files are read and written whole on the message thread. One the plug-in
// writes is about 5 KB, so a file far larger is not one of them, and reading it would stall the
// host and could exhaust its memory.
namespace KuSmallTextFile
{
inline constexpr juce::int64 maxBytes = 1024 * 1024;

// The file's text, decoded as JUCE decodes a whole file; nothing when the file is missing,
// unreadable or larger than maxBytes. Never reads more than maxBytes + 1 bytes.
std::optional<juce::String> read (const juce::File& file);

// Writes the text as UTF-8 to a temporary file beside the target, which replaces the target only
// once it holds every byte. True when the file now holds the text; otherwise the target is as it
// was and no temporary file is left.
bool write (const juce::File& file, const juce::String& text);
} // namespace KuSmallTextFile
