/*
 * Pins the text shown for each effect knob value. KuFxKnobValueTexts::getTextFromValue is called
 * with an effect type, a zero-based knob index, the tempo-sync flag and a 0..1 value, and its
 * individual formatters are also called directly. The local Type enum supplies the numeric effect
 * types, and expectTexts runs tables of cases through the dispatcher with a message naming any
 * failing case. Tests cover worked mid-range values, top ends, clamping, synced note names, pan
 * wording, single-precision rounding and empty text for unused knobs and unknown types. They also
 * check agreement with the slot panel's knob labels and the popup knob component that reads its
 * fxType and tempoSync fields when asked for text.
 */
#include "KuFxKnobValueTexts.h"
#include "KuTRESK_EffectTypeTables.h"
#include "KuTRESK_FxKnobValuePopupDisp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace V = KuFxKnobValueTexts;
namespace T = KuTRESK_EffectTypeTables;

// None is 0 and MTapDelay 23, in the same order as the effect classes in the slot tests' factory
// table.
enum Type
{
    None = 0, Delay, EnvDelay, PingPong, Reverb, Chorus, Flanger, Phaser, Comb, TremoloPan,
    RandomPan, RingMod, Formant, FreqShifter, PitchShifter, Clipper, Lofi, OverDrive, Compressor,
    EnvShaper, Gate, HPLP, ReverseDelay, MTapDelay
};

struct KnobCase
{
    int type;
    int knob; // 1..5
    bool sync;
    double v;
    const char* expected;
};

// Converts each table row's one-based knob number to the zero-based index the dispatcher takes.
void expectTexts (std::initializer_list<KnobCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (V::getTextFromValue (c.type, c.knob - 1, c.sync, c.v), juce::String (c.expected))
            << "type " << c.type << " knob " << c.knob << " sync " << c.sync << " v " << c.v;
}

// 0.3f widened is 0.30000001192, so the left share 100 × (1 − v) is 69.9999988. It shows as 69
// with 31 on the right, while the exact 0.3 gives 70 : 30.
const double storedPointThree = (double) 0.3f; // a knob parameter holding 0.3 in single precision

TEST (FxKnobValueTexts, WorkedValues)
{
    // Exponential knobs give the geometric mean at 0.5: delay time sqrt (30 × 1000) ≈ 173 ms,
    // ring-mod rate sqrt (20 × 1000) ≈ 141.421 Hz, and ping-pong frequency sqrt (300 × 5000) ≈
    // 1224.74 Hz. Linear ones include chorus gain 12 × 0.3 = +3.60 dB, compressor threshold −60 +
    // 66 × 0.5 = −27 dB, and pan (0.5 − 0.49) × 200 = Left 2.
    expectTexts ({
        { Delay, 1, false, 0.5, "173 ms" },
        { RingMod, 1, false, 0.5, "141.421 Hz" },
        { PingPong, 4, false, 0.5, "1224.74 Hz" },
        { Chorus, 4, false, 0.3, "+3.60 dB" },
        { Chorus, 5, false, 0.25, "75 : 25" },
        { Compressor, 1, false, 0.5, "-27 dB" },
        { Delay, 4, false, 0.49, "Left 2" },
        { Chorus, 5, false, storedPointThree, "69 : 31" },
        { Chorus, 5, false, 0.3, "70 : 30" },
        // An exact tie of the two-decimal text rounds up.
        { Chorus, 4, false, 0.09375, "+1.13 dB" },
    });

    // The formatters called directly must give the same strings as the dispatcher rows above.
    EXPECT_EQ (V::formatExpHertz (0.5, 20.0001, 1000.0001), "141.421 Hz");
    EXPECT_EQ (V::formatGainDb (0.3), "+3.60 dB");
    EXPECT_EQ (V::formatRatio (0.25), "75 : 25");
    EXPECT_EQ (V::formatThresholdDb (0.5), "-27 dB");
    EXPECT_EQ (V::formatPan (0.49), "Left 2");
}

// At 1.0 each knob shows the top of its range, including the 501, 101 and 1001 ms ends.
TEST (FxKnobValueTexts, TopEndsOfTheBoundsAsWritten)
{
    expectTexts ({
        { Flanger, 1, false, 1.0, "10 Hz" },
        { Phaser, 1, false, 1.0, "20 Hz" },
        { TremoloPan, 1, false, 1.0, "12 Hz" },
        { Formant, 1, false, 1.0, "8 Hz" },
        { FreqShifter, 1, false, 1.0, "200 Hz" },
        { RingMod, 1, false, 1.0, "1000 Hz" },
        { Comb, 3, false, 1.0, "30 ms" },
        { Gate, 3, false, 1.0, "1500 ms" },
        { Gate, 2, false, 1.0, "501 ms" },
        { Compressor, 3, false, 1.0, "101 ms" },
        { Compressor, 4, false, 1.0, "1001 ms" },
        { Delay, 1, false, 1.0, "1000 ms" },
        { Chorus, 1, false, 1.0, "0.75 Hz" },
    });
}

TEST (FxKnobValueTexts, MillisecondsStayWithin3And1500HertzHaveNoLimits)
{
    // Results clamp into 3..1500 ms whatever the bounds in seconds. Both ends of 0.001..0.002 s
    // show 3 ms, and 2..3 s shows 1500 ms. At 0.5 between 0.01 and 1 s the result is sqrt (0.01 ×
    // 1) = 0.1 s, which is 100 ms.
    EXPECT_EQ (V::formatExpMilliseconds (0.0, 0.001, 0.002), "3 ms");
    EXPECT_EQ (V::formatExpMilliseconds (1.0, 0.001, 0.002), "3 ms");
    EXPECT_EQ (V::formatExpMilliseconds (0.0, 2.0, 3.0), "1500 ms");
    EXPECT_EQ (V::formatExpMilliseconds (0.5, 0.01, 1.0), "100 ms");

    // Hertz has no such clamp: 0.0001 Hz shows as 0 Hz, and the top reaches 50000 Hz.
    EXPECT_EQ (V::formatExpHertz (0.0, 0.0001, 1.0), "0 Hz");
    EXPECT_EQ (V::formatExpHertz (1.0, 1.0, 50000.0001), "50000 Hz");
}

TEST (FxKnobValueTexts, SyncedTimeOfEveryDelayType)
{
    // When synced, the time knob of each of the five delay types walks note values from 1/32 at 0,
    // through 1/8 at the middle, to 1/2 at 1.
    for (int type : { Delay, EnvDelay, PingPong, ReverseDelay, MTapDelay })
    {
        expectTexts ({
            { type, 1, true, 0.0, "1/32" },
            { type, 1, true, 1.0, "1/2" },
            { type, 1, true, 0.5, "1/8" },
            // exp (ln 0.03) is just below 0.03 s, and the text floors.
            { type, 1, false, 0.0, "29 ms" },
        });

        // Every position names a note, "1Bar" never.
        for (int i = 0; i <= 1000; ++i)
        {
            const auto text = V::getTextFromValue (type, 0, true, i / 1000.0);
            EXPECT_TRUE (text.isNotEmpty() && text != "1Bar") << type << " " << i;
        }
    }

    // formatSyncNote accepts a position somewhat past 1, such as 1.1, for 1Bar, and returns empty
    // text at 1.2 and below 0.
    EXPECT_EQ (V::formatSyncNote (1.1), "1Bar");
    EXPECT_EQ (V::formatSyncNote (1.2), "");
    EXPECT_EQ (V::formatSyncNote (-0.1), "");
}

TEST (FxKnobValueTexts, FirstKnobOfOtherTypesIgnoresSync)
{
    // Types 4 (Reverb) to 21 (HPLP) are every type that is neither None nor a delay; their first
    // knob's text must not change with the sync flag.
    for (int type = Reverb; type <= HPLP; ++type)
        for (double v : { 0.0, 0.37, 1.0 })
            EXPECT_EQ (V::getTextFromValue (type, 0, true, v), V::getTextFromValue (type, 0, false, v))
                << type << " " << v;

    EXPECT_EQ (V::getTextFromValue (Delay, 1, true, 0.5), "50 %"); // only knob 1 is the time knob
}

TEST (FxKnobValueTexts, PanPositions)
{
    // The doubles adjacent to 0.5 show that any step off centre reads as 1, not 0.
    const double justBelow = std::nextafter (0.5, 0.0), justAbove = std::nextafter (0.5, 1.0);
    expectTexts ({
        { Delay, 4, false, 0.5, "Center" },
        { Delay, 4, false, justBelow, "Left 1" },
        { Delay, 4, false, justAbove, "Right 1" },
        { Delay, 4, false, 0.0, "Left 100" },
        { Delay, 4, false, 1.0, "Right 100" },
        { EnvDelay, 4, false, 0.75, "Right 50" },
    });
}

TEST (FxKnobValueTexts, KnobTextsOfSingleTypes)
{
    expectTexts ({
        { Reverb, 1, false, 0.0, "1 ms" },
        { Reverb, 1, false, 1.0, "500 ms" },
        { Reverb, 1, false, 0.5, "22.38 ms" },
        { Reverb, 2, false, 0.555, "55" },
        { PingPong, 4, false, 0.0, "300 Hz" },
        { PingPong, 4, false, 1.0, "5000 Hz" },
        { RandomPan, 2, false, 0.0, "10 %" },
        { RandomPan, 2, false, 1.0, "100 %" },
        { RandomPan, 2, false, 0.5, "55 %" },
        { Formant, 3, false, 0.0, "i i i" },
        { Formant, 3, false, 0.25, "e e e" },
        { Formant, 3, false, 0.5, "a a a" },
        { Formant, 3, false, 0.999, "o o o" },
        { Formant, 3, false, 1.0, "u u u" },
        { Clipper, 1, false, 0.0, "-20 dB" },
        { Clipper, 1, false, 1.0, "0 dB" },
        { Compressor, 2, false, 0.0, "1 : 1" },
        { Compressor, 2, false, 0.5, "1 : 10" },
        { Compressor, 2, false, 1.0, "1 : 100" },
        { Compressor, 1, false, 0.0, "-60 dB" },
        { Compressor, 1, false, 1.0, "6 dB" },
        { Compressor, 5, false, 1.0, "+12.00 dB" },
        { OverDrive, 1, false, 1.0, "100 %" },
        { OverDrive, 5, false, 0.999, "99" },
        { TremoloPan, 3, false, 1.0, "0 : 100" },
        { Chorus, 5, false, 0.0, "100 : 0" },
        { HPLP, 3, false, 0.0, "+0.00 dB" },
    });

    // Twelve tap patterns split the knob range into equal twelfths. Each is probed at the middle
    // of its twelfth, and 1.0 stays on the last pattern rather than running past it.
    const char* modes[] = { "o x x x", "x o x x", "x x o x", "x x x o", "o o x x", "x o o x",
                            "x x o o", "o x o x", "x o x o", "o o o x", "x o o o", "o o o o" };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (V::getTextFromValue (MTapDelay, 1, false, (i + 0.5) / 12), modes[i]) << i;
    EXPECT_EQ (V::getTextFromValue (MTapDelay, 1, false, 1.0), "o o o o");
}

// The threshold and clipper steps keep their results in single precision; these values show
// where that differs from computing in double, and from computing in float arithmetic.
TEST (FxKnobValueTexts, SinglePrecisionStepsKeepTheirFloatResults)
{
    EXPECT_EQ (V::formatThresholdDb ((double) 0.005f), "-59.67 dB"); // all-double: -59.68
    EXPECT_EQ (V::formatThresholdDb ((double) 0.01f), "-59.35 dB");  // float arithmetic: -59.34
    EXPECT_EQ (V::formatClipperThreshold ((double) 0.28449f), "-8.98 dB"); // both others: -8.97
    EXPECT_EQ (V::formatThresholdDb ((double) 0.3f), "-40.21 dB");  // all-double: -40.2
}

TEST (FxKnobValueTexts, UnusedKnobsAndNoEffectValuesAreEmpty)
{
    // The fifth knob (index 4) of these types is unused, so its text is empty at any value.
    for (int type : { Reverb, RingMod, PitchShifter, EnvShaper, HPLP })
        for (double v : { 0.0, 0.5, 1.0 })
            EXPECT_EQ (V::getTextFromValue (type, 4, false, v), "") << type;

    // Type 0, types 24 to 29 and −1 give empty text for every knob and either sync setting. Knob
    // indices −1 and 5 give empty text even for a real type.
    for (int type : { (int) None, 24, 25, 26, 27, 28, -1, 29 })
        for (int knob = 0; knob < T::numKnobs; ++knob)
            for (bool sync : { false, true })
                EXPECT_EQ (V::getTextFromValue (type, knob, sync, 0.5), "") << type << " " << knob;

    EXPECT_EQ (V::getTextFromValue (Delay, -1, false, 0.5), "");
    EXPECT_EQ (V::getTextFromValue (Delay, 5, false, 0.5), "");
}

// A knob has a text exactly when the slot panel labels it with a name.
TEST (FxKnobValueTexts, EveryLabelledKnobHasATextAcrossItsRange)
{
    for (int type = 1; type < T::numEffectTypes; ++type)
        for (int knob = 0; knob < T::numKnobs; ++knob)
        {
            // A label of "---" marks a knob the panel leaves unnamed. Text is required at all 101
            // positions and both sync settings exactly when the label is anything else.
            const bool labelled = juce::String (T::effectTypeRow (type).knobLabels[knob]) != "---";
            for (int i = 0; i <= 100; ++i)
                for (bool sync : { false, true })
                    EXPECT_EQ (V::getTextFromValue (type, knob, sync, i / 100.0).isNotEmpty(), labelled)
                        << type << " " << knob << " " << i;
        }
}

TEST (FxKnobValueTexts, KnobReadsItsFieldsWhenAskedForItsText)
{
    // The second constructor argument sets knobIndex. fxType starts at a value that gives empty
    // text, and each later field change shows up in the next getTextFromValue with no further
    // call.
    KuTRESK_FxKnobValuePopupDisp knob ("Band Knobs", 0);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5, juce::dontSendNotification);

    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "");

    knob.fxType = Delay;
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "173 ms");

    knob.tempoSync = true;
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1/8");

    knob.fxType = Chorus;
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "0.335 Hz");

    KuTRESK_FxKnobValuePopupDisp gainKnob ("Band Knobs", 3);
    gainKnob.fxType = Chorus;
    EXPECT_EQ (gainKnob.knobIndex, 3);
    EXPECT_EQ (gainKnob.getTextFromValue (0.3), "+3.60 dB");
    // The text value suffix goes between the number and its unit, giving +3.60x dB.
    gainKnob.setTextValueSuffix ("x");
    EXPECT_EQ (gainKnob.getTextFromValue (0.3), "+3.60x dB");
}
} // namespace
