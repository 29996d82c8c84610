/*
 * Pins down the two text formats of KuValueTextFormat. twoDecimals rounds halves up on the
 * magnitude and matches juce::String's two-decimal form for 1e30 and infinity. general gives at
 * most six significant digits without trailing zeros.
 */
#include "KuValueTextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct NumberCase
{
    double x;
    const char* expected;
};

TEST (ValueTextFormat, TwoDecimalsRoundHalfUpOnTheMagnitude)
{
    // The sign survives a result that rounds to zero (-0.004 gives -0.00), but negative zero
    // prints as 0.00; 9.999 carries into 10.00.
    const NumberCase cases[] = {
        { 3.6, "3.60" },       { 0.0, "0.00" },       { 12.0, "12.00" },    { -12.0, "-12.00" },
        { 6.0, "6.00" },       { 1.125, "1.13" },     { -1.125, "-1.13" },  { 0.125, "0.13" },
        { 2.375, "2.38" },     { 0.05, "0.05" },      { 0.994, "0.99" },    { 9.999, "10.00" },
        { 123.456, "123.46" }, { -0.004, "-0.00" },   { -0.0, "0.00" },
        // x100 is taken in double first: 0.995 is just below in binary, but 0.995 x 100 is 99.5.
        { 0.995, "1.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KuValueTextFormat::twoDecimals (c.x), juce::String (c.expected)) << c.x;
}

TEST (ValueTextFormat, TwoDecimalsDiffersFromJuceOnExactTies)
{
    // The reason for our own rounding: JUCE 7 prints the binary value and rounds ties to even.
    EXPECT_EQ (juce::String (1.125, 2), "1.12");
    EXPECT_EQ (KuValueTextFormat::twoDecimals (1.125), "1.13");
}

TEST (ValueTextFormat, TwoDecimalsOfValuesBeyondAnInt64UseTheStreamForm)
{
    EXPECT_EQ (KuValueTextFormat::twoDecimals (1.0e30), juce::String (1.0e30, 2));
    EXPECT_EQ (KuValueTextFormat::twoDecimals (std::numeric_limits<double>::infinity()),
               juce::String (std::numeric_limits<double>::infinity(), 2));
    EXPECT_FALSE (KuValueTextFormat::twoDecimals (std::nan ("")).isEmpty());
}

TEST (ValueTextFormat, GeneralIsTheShortestFormWithSixSignificantDigits)
{
    // -26.99f widens to -26.9899997… as a double, and six significant digits round it back to
    // -26.99.
    const NumberCase cases[] = {
        { 100.0, "100" }, { 12.5, "12.5" },       { 1224.7449, "1224.74" }, { -27.0, "-27" },
        { 0.0, "0" },     { 141.421, "141.421" }, { 1500.0, "1500" },       { -26.99f, "-26.99" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KuValueTextFormat::general (c.x), juce::String (c.expected)) << c.x;
}
} // namespace
