#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <string_view>

// Parameter IDs travel as string views on the audio thread, so comparing them allocates nothing.
namespace KuParameterId
{
inline std::string_view view (const juce::String& id) noexcept
{
    return std::string_view (id.toRawUTF8(), id.getNumBytesAsUTF8());
}

// An empty ID names no parameter, so it never matches, not even an empty one.
inline bool matches (std::string_view own, std::string_view incoming) noexcept
{
    return ! own.empty() && own == incoming;
}

inline bool startsWith (std::string_view id, std::string_view prefix) noexcept
{
    return id.size() >= prefix.size() && id.compare (0, prefix.size(), prefix) == 0;
}
} // namespace KuParameterId
