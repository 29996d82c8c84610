#include "KuValueTextFormat.h"

#include <cmath>

namespace KuValueTextFormat
{
juce::String general (double x)
{
    return juce::String (x, 0);
}

juce::String twoDecimals (double x)
{
    // Beyond this the hundredths no longer fit an int64 (and NaN never does): stream form.
    if (! (std::abs (x) < 1.0e15))
        return juce::String (x, 2);

    const auto hundredths = (juce::int64) (100.0 * std::abs (x) + 0.5);
    const auto cents = (int) (hundredths % 100);

    return juce::String (x < 0 ? "-" : "") + juce::String (hundredths / 100) + "."
           + juce::String (cents / 10) + juce::String (cents % 10);
}
} // namespace KuValueTextFormat
