#pragma once

#include <juce_core/juce_core.h>

// Value texts of the five effect-slot knobs: the normalised knob value 0..1 spoken in the unit of
// the control it drives in the current effect type. Pure functions of the value; the knob class
// only supplies its effect type, position and sync state.
namespace KuFxKnobValueTexts
{
// Formatters shared by many knobs.
juce::String formatExpMilliseconds (double v, double lo, double hi); // lo..hi s, shown 3..1500 ms
juce::String formatSyncNote (double v);                             // "1/32" at 0 .. "1/2" at 1
juce::String formatPercent (double v);
juce::String formatPan (double v);                           // "Left 100" .. "Center" .. "Right 100"
juce::String formatExpHertz (double v, double lo, double hi); // lo..hi Hz, no limits
juce::String formatGainDb (double v, const juce::String& suffix = {}); // "+0.00 dB" .. "+12.00 dB"
juce::String formatRatio (double v);                                   // "100 : 0" .. "0 : 100"
juce::String formatThresholdDb (double v);                             // "-60 dB" .. "6 dB"

// Texts particular to one or a few knobs.
juce::String formatWholeNumber (double v);
juce::String formatTime (double v, bool tempoSync); // time knob of the five delay types
juce::String formatBandPassFrequency (double v);    // 300 .. 5000 Hz
juce::String formatPreDelay (double v);             // 1 .. 500 ms
juce::String formatRandomPanRange (double v);       // 10 .. 100 %
juce::String formatVowel (double v);
juce::String formatClipperThreshold (double v); // -20 .. 0 dB
juce::String formatCompressorRatio (double v);  // "1 : 1" .. "1 : 100"
juce::String formatMultiTapMode (double v);

// The text of knob knobIndex (0..4) of effect type fxType for value v. Empty for None, for the
// filler values 24..28 and for a knob the type does not use. suffix is the slider's text suffix,
// which only the gain text carries (the effect knobs set none).
juce::String getTextFromValue (int fxType, int knobIndex, bool tempoSync, double v,
                               const juce::String& suffix = {});
} // namespace KuFxKnobValueTexts
