/*
 * Turns a normalised knob value into display text. getTextFromValue checks the effect type and
 * knob index, looks up in knobTexts which unit that knob shows, and dispatches to one formatter.
 * Most formatters map v through a linear or exponential curve, truncate to a fixed number of
 * decimals and, for some, clamp to the reachable range. The list formatters truncate v to an index
 * into a name array and return empty outside it.
 */
#include "KuFxKnobValueTexts.h"

#include "KuTRESK_EffectTypeTables.h"
#include "KuValueTextFormat.h"

#include <cmath>

namespace KuFxKnobValueTexts
{
namespace
{
using KuValueTextFormat::general;

// The steps that keep their result as a 32-bit float: computed in double, stored in single
// precision. A parameter value stored as float can therefore show one unit lower than its
// decimal suggests (0.3f gives "69 : 31").
double single (double x) noexcept
{
    return (double) (float) x;
}

double expBetween (double v, double lo, double hi) noexcept
{
    // Interpolates on a log scale: v = 0 gives lo, 1 gives hi, and 0.5 gives their geometric mean,
    // so both bounds must be above zero.
    return std::exp (std::log (lo) + v * (std::log (hi) - std::log (lo)));
}

// index is already truncated; only an index inside the list reaches the int conversion.
template <size_t numNames>
juce::String nameAt (const char* const (&names)[numNames], double index)
{
    // Written as a negated range test so that NaN also returns empty.
    if (! (index >= 0.0 && index < (double) numNames))
        return {};

    return names[(size_t) index];
}

const char* const syncNoteNames[] = { "1Bar", "1/2", "1/4T", "4/3",  "1/4", "1/8T", "2/3",
                                      "1/8",  "1/16T", "1/3", "1/16", "1/32T", "1/6", "1/32" };

const char* const vowelNames[] = { "i i i", "e e e", "a a a", "o o o", "u u u" };

const char* const multiTapModeNames[] = { "o x x x", "x o x x", "x x o x", "x x x o",
                                          "o o x x", "x o o x", "x x o o", "o x o x",
                                          "x o x o", "o o o x", "x o o o", "o o o o" };

// One value per formatter; getTextFromValue maps each to its call.
enum class Text
{
    none,
    wholeNumber,
    time,
    percent,
    pan,
    expHertz,
    expMilliseconds,
    gainDb,
    ratio,
    thresholdDb,
    bandPassFrequency,
    preDelay,
    randomPanRange,
    vowel,
    clipperThreshold,
    compressorRatio,
    multiTapMode
};

struct KnobText
{
    Text text;
    double lo = 0, hi = 0; // bounds of the exponential hertz and millisecond texts
};

constexpr KnobText whole { Text::wholeNumber }, time { Text::time }, percent { Text::percent },
    pan { Text::pan }, gain { Text::gainDb }, ratio { Text::ratio }, none { Text::none };

constexpr KnobText hz (double lo, double hi) { return { Text::expHertz, lo, hi }; }
constexpr KnobText ms (double lo, double hi) { return { Text::expMilliseconds, lo, hi }; }

// The bounds are used as written: the extra 0.0001 makes the top ends show whole numbers.
const KnobText knobTexts[KuTRESK_EffectTypeTables::numEffectTypes][KuTRESK_EffectTypeTables::numKnobs] =
{
    { none, none, none, none, none },                                           // None
    { time, percent, percent, pan, whole },                                     // Delay
    { time, percent, percent, pan, whole },                                     // EnvDelay
    { time, percent, percent, { Text::bandPassFrequency }, whole },             // PingPong
    { { Text::preDelay }, whole, percent, percent, none },                      // Reverb
    { hz (0.15, 0.75), percent, percent, gain, ratio },                         // Chorus
    { hz (0.05, 10.0001), percent, percent, gain, ratio },                      // Flanger
    { hz (0.05, 20.0001), percent, percent, gain, ratio },                      // Phaser
    { hz (0.05, 20.0001), percent, ms (0.003, 0.0301), percent, ratio },        // Comb Filter
    { hz (0.1, 12.0001), percent, ratio, gain, ratio },                         // Tremolo/Pan
    { hz (0.1, 20.0001), { Text::randomPanRange }, percent, gain, ratio },      // Random Pan
    { hz (20.0001, 1000.0001), ratio, gain, ratio, none },                      // RingMod
    { hz (0.05, 8.0001), percent, { Text::vowel }, gain, ratio },               // Formant
    { hz (10, 200.0001), percent, percent, gain, ratio },                       // Freq Shifter
    { hz (10, 200.0001), percent, gain, ratio, none },                          // Pitch Shifter
    { { Text::clipperThreshold }, percent, percent, gain, ratio },              // Clipper
    { hz (0.05, 10.0001), percent, percent, percent, ratio },                   // Lofi
    { percent, whole, percent, ratio, whole },                                  // OverDrive
    { { Text::thresholdDb }, { Text::compressorRatio }, ms (0.003, 0.101), ms (0.005, 1.001), gain }, // Compressor
    { percent, percent, gain, ratio, none },                                    // EnvShaper
    { { Text::thresholdDb }, ms (0.005, 0.501), ms (0.01, 1.501), gain, ratio }, // Gate
    { whole, whole, gain, whole, none },                                        // HPLP
    { time, percent, percent, percent, whole },                                 // Reverse Delay
    { time, { Text::multiTapMode }, percent, percent, whole },                  // M-Tap Delay
};
} // namespace

juce::String formatExpMilliseconds (double v, double lo, double hi)
{
    const double seconds = expBetween (v, lo, hi);
    // The time knob spans 0.03 to 1.0 s: v = 0.5 gives about 0.1732 s, shown as 173 ms.
    return general (juce::jlimit (3.0, 1500.0, std::floor (1000 * seconds))) + " ms";
}

// v = 0.5 gives trunc(7) = 7, which is 1/8; v a little above 1 reaches 1Bar.
juce::String formatSyncNote (double v)
{
    // Index 13 at v = 0 down to 1 at v = 1: "1Bar" only exists to keep the list's numbering.
    return nameAt (syncNoteNames, std::trunc (13 - 12 * v));
}

juce::String formatPercent (double v)
{
    // Truncates, so 0.999 shows 99 % and only v = 1 reaches 100 %.
    return general (juce::jlimit (0.0, 100.0, std::floor (100 * v))) + " %";
}

juce::String formatPan (double v)
{
    // Only exactly 0.5 is Center. v = 0.25 gives floor(50.5), Left 50; values just either side of
    // 0.5 give Left 1 and Right 1, so both sides run 1..100.
    if (v == 0.5)
        return "Center";

    if (v < 0.5)
        return "Left " + general (std::floor (2 * (-99 * v) + 100));

    return "Right " + general (std::floor (2 * ((v - 0.5) * 99) + 1));
}

juce::String formatExpHertz (double v, double lo, double hi)
{
    // Truncated to three decimals: the Flanger rate at v = 0.5 is sqrt(0.05 x 10.0001), about
    // 0.7071, shown as 0.707 Hz.
    return general (std::floor (1000 * expBetween (v, lo, hi)) / 1000) + " Hz";
}

juce::String formatGainDb (double v, const juce::String& suffix)
{
    // The plus sign is fixed; 12 x v is not negative for v in 0..1. suffix sits between the number
    // and dB.
    return "+" + KuValueTextFormat::twoDecimals (12 * v) + suffix + " dB";
}

juce::String formatRatio (double v)
{
    // v = 0.25 gives 75 : 25; the second part is 100 minus the whole-number first part, so the two
    // add up to 100.
    const double a = single (std::floor (100 * (1 - v)));
    const double b = single (std::floor (100 - a));
    return general (a) + " : " + general (b);
}

juce::String formatThresholdDb (double v)
{
    // Maps 0..1 to -60..6 dB; flooring to hundredths moves negative values down, so -27.123 shows
    // -27.13.
    const double x = single (66 * v - 60);
    const double y = single (std::floor (100 * x) / 100);
    return general (y) + " dB";
}

juce::String formatWholeNumber (double v)
{
    return general (juce::jlimit (0.0, 100.0, std::floor (100 * v)));
}

juce::String formatTime (double v, bool tempoSync)
{
    return tempoSync ? formatSyncNote (v) : formatExpMilliseconds (v, 0.03, 1.0);
}

juce::String formatBandPassFrequency (double v)
{
    // ln 300 and ln 5000 - ln 300
    const double hz = std::exp (5.703782474656201 + 2.8134107167600373 * v);
    // 300 x (5000/300)^v truncated to two decimals, so v = 0 is 300 Hz and v = 1 is 5000 Hz, held
    // there by the clamp.
    return general (juce::jlimit (300.0, 5000.0, std::floor (100 * hz) / 100)) + " Hz";
}

juce::String formatPreDelay (double v)
{
    // 0.001 s x 501^v: ln 0.001 and ln 501
    const double seconds = std::exp (-6.907755278982137 + 6.2166061010848646 * v);
    // Seconds become milliseconds with two decimals; v = 1 computes 501 ms, which the clamp turns
    // into 500.
    return general (juce::jlimit (1.0, 500.0, std::floor (100000 * seconds) / 100)) + " ms";
}

juce::String formatRandomPanRange (double v)
{
    // Three decimals of 90v + 10: v = 0.5 shows 55 %.
    return general (std::floor (1000 * (90 * v + 10)) / 1000) + " %";
}

juce::String formatVowel (double v)
{
    // v = 0.99 gives index 3, o o o; only v = 1 reaches u u u, and v at or above 1.25 is empty.
    return nameAt (vowelNames, std::trunc (4 * v));
}

juce::String formatClipperThreshold (double v)
{
    const double x = single (0.9 * v + 0.1);
    // The linear gain 0.1..1 expressed in decibels: v = 0.5 gives 0.55, about -5.193 dB, floored
    // to -5.2.
    const double l = single (20 * std::log10 (x));
    const double y = single (std::floor (100 * l) / 100);
    return general (y) + " dB";
}

// Floored to hundredths, so a result a hair under a round value can show one hundredth lower.
juce::String formatCompressorRatio (double v)
{
    // 100^v: ln 100
    return "1 : " + general (std::floor (100 * std::exp (4.605170185988092 * v)) / 100);
}

juce::String formatMultiTapMode (double v)
{
    // The clamp keeps v = 1 (index 12) on the last pattern, o o o o; negative v gives index 0.
    return nameAt (multiTapModeNames, juce::jlimit (0.0, 11.0, std::trunc (12 * v)));
}

juce::String getTextFromValue (int fxType, int knobIndex, bool tempoSync, double v,
                               const juce::String& suffix)
{
    // Type 0 and types past the table return empty before the lookup, so row 0 is never read here.
    if (fxType < 1 || fxType >= KuTRESK_EffectTypeTables::numEffectTypes || knobIndex < 0
        || knobIndex >= KuTRESK_EffectTypeTables::numKnobs)
        return {};

    const auto& knob = knobTexts[fxType][knobIndex];

    switch (knob.text)
    {
        case Text::none:              return {};
        case Text::wholeNumber:       return formatWholeNumber (v);
        case Text::time:              return formatTime (v, tempoSync);
        case Text::percent:           return formatPercent (v);
        case Text::pan:               return formatPan (v);
        case Text::expHertz:          return formatExpHertz (v, knob.lo, knob.hi);
        case Text::expMilliseconds:   return formatExpMilliseconds (v, knob.lo, knob.hi);
        case Text::gainDb:            return formatGainDb (v, suffix);
        case Text::ratio:             return formatRatio (v);
        case Text::thresholdDb:       return formatThresholdDb (v);
        case Text::bandPassFrequency: return formatBandPassFrequency (v);
        case Text::preDelay:          return formatPreDelay (v);
        case Text::randomPanRange:    return formatRandomPanRange (v);
        case Text::vowel:             return formatVowel (v);
        case Text::clipperThreshold:  return formatClipperThreshold (v);
        case Text::compressorRatio:   return formatCompressorRatio (v);
        case Text::multiTapMode:      return formatMultiTapMode (v);
    }

    // Reached only by a Text value outside the enumerators.
    return {};
}
} // namespace KuFxKnobValueTexts
