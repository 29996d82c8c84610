#pragma once

#include <juce_core/juce_core.h>

// Number forms shared by every knob value text (effect knobs, band strip, input/output panel).
namespace KuValueTextFormat
{
// Shortest general form, at most six significant digits: 100 -> "100", 12.5 -> "12.5",
// 1224.7449 -> "1224.74", -27 -> "-27".
juce::String general (double x);

// Exactly two decimals, rounded half up on the magnitude (x100, +0.5, truncate), "-" before
// negative values: 1.125 -> "1.13", -1.125 -> "-1.13", 3.6 -> "3.60". juce::String (x, 2) is not
// used because JUCE 7 prints the exact binary value, rounding ties to even ("1.12" for 1.125).
juce::String twoDecimals (double x);
} // namespace KuValueTextFormat
