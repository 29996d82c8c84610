/*
 * Checks the effect-type table against expectations written out by hand, one row per menu value
 * from 0 to numMenuValues - 1. The first two tests compare every field of effectTypeRow with two
 * expectation arrays: one for identity (menu texts, colour, knob labels) and one for controls
 * (knobs shown, button places, button 4 text, defaults). Later tests restate the slot panel's
 * layout rules as sets of type numbers and check them against the predicates and the data. Further
 * tests cover the derived look colours and the shapes of the tables built by makeFxColours,
 * makeFxDefaults and makeKnobLabelTable. The last test checks that values outside the menu read as
 * row 0.
 */
#include "KuTRESK_EffectTypeTables.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
namespace T = KuTRESK_EffectTypeTables;

// Copies the row's knobLabels into a StringArray so tests can compare them as one "|"-joined
// string; for Delay (1) that gives "Time|FB|HiDamp|Pan|Lev".
juce::StringArray labelsOf (int type)
{
    juce::StringArray labels;
    for (auto* l : T::effectTypeRow (type).knobLabels)
        labels.add (l);
    return labels;
}

// Identity and labels, one row per menu value, written out independently of the product table.
struct IdentityRow
{
    const char* effectMenu;
    // Text in the slot menu, which may differ from the effect menu text, as "Comb" against "Comb
    // Filter".
    const char* slotMenu;
    // Expected colour as 0xAARRGGBB, compared with both the raw field and effectColour's getARGB.
    juce::uint32 colour;
    const char* labels; // knob 1..5 joined by "|"
};

// Indexed by menu value: 0 is None, then the effect types, then five filler rows with "--------",
// an empty slot text and five empty labels (joined, four bars).
const IdentityRow expectedIdentity[] = {
    { "None", "None", 0xff323232, "---|---|---|---|---" },
    { "Delay", "Delay", 0xff72c076, "Time|FB|HiDamp|Pan|Lev" },
    { "EnvDelay", "EnvDelay", 0xffbadcad, "Time|Env|FB|Pan|Lev" },
    { "PingPong", "PingPong", 0xff808000, "Time|Offset|FB|BP|Lev" },
    { "Reverb", "Reverb", 0xffb3ffff, "Pre|Decay|HiDamp|Mix|---" },
    { "Chorus", "Chorus", 0xff2196f3, "Rate|Mod|FB|Gain|D/W" },
    { "Flanger", "Flanger", 0xffadcc29, "Rate|Mod|FB|Gain|D/W" },
    { "Phaser", "Phaser", 0xffff9447, "Rate|Mod|FB|Gain|D/W" },
    { "Comb", "Comb Filter", 0xff28cecd, "Rate|Mod|Delay|FB|D/W" },
    { "Tremolo/Pan", "Tremolo/Pan", 0xff96514d, "Rate|Mod|Sin/Squ|Gain|D/W" },
    { "Random Pan", "Random Pan", 0xffc0a2c7, "Rate|Range|Smooth|Gain|D/W" },
    { "Ring Mod", "RingMod", 0xffe56afb, "Rate|Sin/Squ|Gain|D/W|---" },
    { "Formant", "Formant", 0xff8da0b6, "Rate|Mod|Vowel|Gain|D/W" },
    { "Freq Shift", "Freq Shifter", 0xfff2dea8, "Shift|Offset|FB|Gain|D/W" },
    { "Pitch Shift", "Pitch Shifter", 0xfff09199, "Shift|Offset|Gain|D/W|---" },
    { "Clipper", "Clipper", 0xffffd700, "Thresh|Bias|HiDamp|Gain|D/W" },
    { "Lofi", "Lofi", 0xffc0c0c0, "Rate|Mod|Lofi|HiDamp|D/W" },
    { "OverDrive", "OverDrive", 0xff547858, "Rect|Drive|HiDamp|D/W|Vol" },
    { "Compressor", "Compressor", 0xffff5148, "Thresh|Ratio|Atk|Rel|Gain" },
    { "EnvShaper", "EnvShaper", 0xffd2a446, "Attack|Sustain|Gain|D/W|---" },
    { "Gate", "Gate", 0xffe8d3d1, "Thresh|Atk|Rel|Gain|D/W" },
    { "HPLP", "HPLP", 0xffd8e698, "LoDamp|HiDamp|Gain|Vol|---" },
    { "RvrsDelay", "Reverse Delay", 0xffddbb99, "Time|FB|HiDamp|Offset|Lev" },
    { "M-Tap", "M-Tap Delay", 0xffa5c9c1, "Time|Mode|FB|HiDamp|Lev" },
    { "--------", "", 0xff323232, "||||" },
    { "--------", "", 0xff323232, "||||" },
    { "--------", "", 0xff323232, "||||" },
    { "--------", "", 0xff323232, "||||" },
    { "--------", "", 0xff323232, "||||" },
};

// Shown controls and defaults: knobs shown, the knob each effect button sits under (0 hidden),
// button 4's text, defaults "knob 1..5 | button 1..4".
struct ControlRow
{
    int knobs;
    // Knob number (1..5) that effect button b + 1 sits under; 0 means the button is hidden.
    int under[4];
    const char* button4Text;
    // Nine numbers, five knobs then four buttons; only row 5 (Chorus) turns a button on.
    const char* defaults;
};

const ControlRow expectedControls[] = {
    { 0, { 0, 0, 0, 0 }, "", "0 0 0 0 0 | 0 0 0 0" },
    { 5, { 1, 0, 0, 0 }, "", "0.5 0.5 0 0.5 0.5 | 0 0 0 0" },
    { 5, { 1, 2, 0, 0 }, "", "0.5 0.5 0.5 0.5 0.5 | 0 0 0 0" },
    { 5, { 1, 0, 0, 4 }, "pingpong", "0.5 0.5 0.5 0.5 0.5 | 0 0 0 0" },
    { 4, { 0, 0, 0, 0 }, "", "0.3 0.5 0.5 0.5 0 | 0 0 0 0" },
    { 5, { 2, 0, 0, 0 }, "", "0.3 0.5 0 0 0.5 | 1 0 0 0" },
    { 5, { 2, 0, 0, 0 }, "", "0.35 0.6 0.5 0 0.5 | 0 0 0 0" },
    { 5, { 2, 0, 0, 0 }, "", "0.35 0.5 0.5 0 0.5 | 0 0 0 0" },
    { 5, { 2, 0, 0, 0 }, "", "0.35 0.5 0.5 0.5 0.5 | 0 0 0 0" },
    { 5, { 2, 0, 0, 0 }, "", "0.4 1 0 0 1 | 0 0 0 0" },
    { 5, { 0, 0, 0, 0 }, "", "0.5 0.5 0 0 1 | 0 0 0 0" },
    { 4, { 2, 0, 0, 0 }, "", "0.3 0 0 0.5 0 | 0 0 0 0" },
    { 5, { 2, 0, 0, 0 }, "", "0.3 0 0 0 1 | 0 0 0 0" },
    { 5, { 0, 0, 0, 0 }, "", "0 0 0 0 1 | 0 0 0 0" },
    { 4, { 2, 1, 0, 0 }, "", "0 0 0 1 0 | 0 0 0 0" },
    { 5, { 1, 2, 0, 0 }, "", "1 0 0 0 1 | 0 0 0 0" },
    { 5, { 1, 0, 0, 0 }, "", "0.3 0 0 0 1 | 0 0 0 0" },
    { 5, { 0, 0, 0, 0 }, "", "0 0 0 1 1 | 0 0 0 0" },
    { 5, { 0, 0, 0, 0 }, "", "1 0 0.3 0.5 0 | 0 0 0 0" },
    { 4, { 0, 1, 2, 0 }, "", "0 0 0 1 0 | 0 0 0 0" },
    { 5, { 0, 0, 0, 0 }, "", "0.5 0.3 0.5 0 1 | 0 0 0 0" },
    { 4, { 0, 0, 0, 0 }, "", "0 0 0 1 0 | 0 0 0 0" },
    { 5, { 1, 0, 0, 0 }, "", "0.5 0.5 0 0 0.5 | 0 0 0 0" },
    { 5, { 1, 0, 0, 2 }, "mtap", "0.5 0 0.5 0 0.5 | 0 0 0 0" },
    { 0, { 0, 0, 0, 0 }, "", "0 0 0 0 0 | 0 0 0 0" },
    { 0, { 0, 0, 0, 0 }, "", "0 0 0 0 0 | 0 0 0 0" },
    { 0, { 0, 0, 0, 0 }, "", "0 0 0 0 0 | 0 0 0 0" },
    { 0, { 0, 0, 0, 0 }, "", "0 0 0 0 0 | 0 0 0 0" },
    { 0, { 0, 0, 0, 0 }, "", "0 0 0 0 0 | 0 0 0 0" },
};

// A menu value added without an expectation row fails to compile instead of indexing past the
// array.
static_assert (std::size (expectedIdentity) == T::numMenuValues);
static_assert (std::size (expectedControls) == T::numMenuValues);

TEST (EffectTypeTables, IdentityColoursAndKnobLabelsOfEveryMenuValue)
{
    for (int t = 0; t < T::numMenuValues; ++t)
    {
        // Tags every failure inside the loop with the menu value that caused it.
        SCOPED_TRACE (t);
        const auto& row = T::effectTypeRow (t);
        const auto& e = expectedIdentity[t];
        EXPECT_EQ (juce::String (row.effectMenuText), e.effectMenu);
        EXPECT_EQ (juce::String (row.slotMenuText), e.slotMenu);
        EXPECT_EQ (row.colour, e.colour);
        // The colour accessor must return exactly the row's stored ARGB.
        EXPECT_EQ (T::effectColour (t).getARGB(), e.colour);
        EXPECT_EQ (labelsOf (t).joinIntoString ("|"), e.labels);
    }
}

TEST (EffectTypeTables, ShownControlsAndDefaultsOfEveryMenuValue)
{
    for (int t = 0; t < T::numMenuValues; ++t)
    {
        SCOPED_TRACE (t);
        const auto& row = T::effectTypeRow (t);
        const auto& e = expectedControls[t];
        EXPECT_EQ (row.knobsShown, e.knobs);
        for (int b = 0; b < T::numEffectButtons; ++b)
            EXPECT_EQ (row.effectButtonUnderKnob[b], e.under[b]) << "button " << b + 1;
        EXPECT_EQ (juce::String (row.effectButton4Text), e.button4Text);

        // Swaps "|" for a space and splits on spaces; the resulting run of spaces leaves empty
        // tokens, which the next line drops, so "0.5 0.5 0 0.5 0.5 | 0 0 0 0" gives nine values.
        auto values = juce::StringArray::fromTokens (juce::String (e.defaults).replace ("|", " "), " ", "");
        values.removeEmptyStrings();
        ASSERT_EQ (values.size(), T::numDefaults);
        for (int i = 0; i < T::numDefaults; ++i)
            EXPECT_EQ (row.defaults[i], values[i].getFloatValue()) << "default " << i;
    }
}

// The rules the slot panel's layout states in words, checked against the table's data.
TEST (EffectTypeTables, KnobSetsCaptionsAndButtonPlacesFollowTheLayoutRules)
{
    const std::set<int> fiveKnob { 1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 17, 18, 20, 22, 23 };
    const std::set<int> fourKnob { 4, 11, 14, 19, 21 };
    // Button 1 captions by type: Sync for the delays, Width for the modulation types and a few
    // others.
    const std::set<int> sync { 1, 2, 3, 22, 23 }, width { 5, 6, 7, 8, 9, 11, 12, 16 };
    // Types whose button 1 sits under knob 2 instead of knob 1.
    const std::set<int> underKnob2 { 5, 6, 7, 8, 9, 11, 12, 14 };
    const std::set<int> noButton1FiveKnob { 4, 10, 13, 17, 18, 20 };
    const std::set<int> noButton1FourKnob { 4, 13, 17, 18, 19, 21 };

    for (int t = 0; t < T::numMenuValues; ++t)
    {
        SCOPED_TRACE (t);
        const auto& row = T::effectTypeRow (t);
        // The two knob sets do not overlap, so at most one flag is true; neither means no effect.
        const bool five = fiveKnob.count (t) > 0, four = fourKnob.count (t) > 0;

        EXPECT_EQ (T::isFiveKnobType (t), five);
        EXPECT_EQ (T::isFourKnobType (t), four);
        EXPECT_EQ (T::isNoEffect (t), ! five && ! four);
        // No effect covers exactly None and the filler values at and past numEffectTypes.
        EXPECT_EQ (T::isNoEffect (t), t == 0 || t >= T::numEffectTypes);

        const juce::String caption (row.effectButton1Caption);
        const juce::String expectedCaption = sync.count (t)    ? "Sync"
                                             : width.count (t) ? "Width"
                                             : t == 14         ? "Detune"
                                             : t == 15         ? "Fold"
                                                               : "---";
        EXPECT_EQ (caption, expectedCaption);

        // Example: t = 14 is four-knob and not in noButton1FourKnob, so button 1 is shown, under
        // knob 2 because 14 is in underKnob2. t = 10 is five-knob but listed as having no button
        // 1, so its place is 0 and its caption is "---".
        const bool button1Shown = (five && noButton1FiveKnob.count (t) == 0)
                                  || (four && noButton1FourKnob.count (t) == 0);
        const int button1Knob = underKnob2.count (t) ? 2 : 1;
        EXPECT_EQ (row.effectButtonUnderKnob[0], button1Shown ? button1Knob : 0);

        // A button that is never shown keeps the placeholder caption, a shown one never does.
        EXPECT_EQ (caption == "---", ! button1Shown);

        // Button 2 sits under knob 2 for EnvDelay (2) and Clipper (15), and under knob 1 for 14
        // and 19.
        const int button2 = (five && (t == 2 || t == 15)) ? 2 : (four && (t == 19 || t == 14)) ? 1 : 0;
        EXPECT_EQ (row.effectButtonUnderKnob[1], button2);
        EXPECT_EQ (row.effectButtonUnderKnob[2], (four && t == 19) ? 2 : 0);
        // Button 4 exists only for M-Tap (under knob 2) and PingPong (under knob 4), the two rows
        // with button4Text.
        EXPECT_EQ (row.effectButtonUnderKnob[3], t == 23 ? 2 : t == 3 ? 4 : 0);

        // A hidden button (0) passes trivially; a shown one may not sit under a knob past
        // knobsShown.
        for (int b = 0; b < T::numEffectButtons; ++b)
            EXPECT_LE (row.effectButtonUnderKnob[b], row.knobsShown) << "button under a hidden knob";
    }
}

TEST (EffectTypeTables, KnobLabelsMatchTheKnobsShown)
{
    for (int t = 0; t < T::numMenuValues; ++t)
    {
        SCOPED_TRACE (t);
        const auto labels = labelsOf (t);
        // ASSERT ends the whole test on a wrong count, before labels[k] below could read past the
        // array.
        ASSERT_EQ (labels.size(), T::numKnobs);

        if (t == 0)
            EXPECT_EQ (labels.joinIntoString ("|"), "---|---|---|---|---");
        else if (t >= T::numEffectTypes)
            EXPECT_EQ (labels.joinIntoString ("|"), "||||");
        else
            for (int k = 0; k < T::numKnobs; ++k)
                EXPECT_EQ (labels[k] == "---", k >= T::effectTypeRow (t).knobsShown) << "knob " << k + 1;
    }
}

TEST (EffectTypeTables, SixTypesAreSpelledDifferentlyInTheSlotMenu)
{
    // Comb, Ring Mod, Freq Shift, Pitch Shift, RvrsDelay and M-Tap. The loop stops at
    // numEffectTypes, so the filler rows, whose texts also differ, are not checked.
    const std::set<int> differ { 8, 11, 13, 14, 22, 23 };
    for (int t = 0; t < T::numEffectTypes; ++t)
        EXPECT_EQ (juce::String (T::effectTypeRow (t).effectMenuText) != T::effectTypeRow (t).slotMenuText,
                   differ.count (t) > 0)
            << t;
}

TEST (EffectTypeTables, DefaultsOnlyChorusTurnsAButtonOnAndNoEffectLoadsZeros)
{
    for (int t = 0; t < T::numMenuValues; ++t)
    {
        SCOPED_TRACE (t);
        const auto& d = T::effectTypeRow (t).defaults;
        for (int i = 0; i < T::numDefaults; ++i)
        {
            EXPECT_GE (d[i], 0.0f);
            EXPECT_LE (d[i], 1.0f);
            // No-effect rows load all zeros, on top of the 0..1 range every default must keep.
            if (T::isNoEffect (t))
            {
                EXPECT_EQ (d[i], 0.0f);
            }
        }

        bool anyButtonOn = false;
        for (int b = 0; b < T::numEffectButtons; ++b)
            anyButtonOn = anyButtonOn || d[T::numKnobs + b] > 0;
        EXPECT_EQ (anyButtonOn, t == 5);
    }
}

TEST (EffectTypeTables, SlotPanelTablesHaveTheirShapes)
{
    const auto colours = T::makeFxColours();
    // The colour table may be longer than the menu; entries past it must be 0 in ARGB.
    ASSERT_EQ (colours.size(), T::colourTableSize);
    for (int t = 0; t < T::colourTableSize; ++t)
        EXPECT_EQ (colours[t].getARGB(), t < T::numMenuValues ? expectedIdentity[t].colour : 0u) << t;

    const auto defaults = T::makeFxDefaults();
    ASSERT_EQ ((int) defaults.size(), T::defaultsTableSize);
    for (int t = 0; t < T::defaultsTableSize; ++t)
    {
        SCOPED_TRACE (t);
        const auto& list = defaults[(size_t) t];
        // Defaults lists past the menu are empty.
        if (t >= T::numMenuValues)
        {
            EXPECT_TRUE (list.isEmpty());
            continue;
        }

        // Every menu value holds at least the nine values a type change reads.
        EXPECT_EQ (list.size(), T::isNoEffect (t) ? 30 : T::numDefaults);
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ (list[i], i < T::numDefaults ? T::effectTypeRow (t).defaults[i] : 0.0f);
    }

    const auto labels = T::makeKnobLabelTable();
    // The knob label table has one entry per menu value, with no extra entries.
    ASSERT_EQ ((int) labels.size(), T::numMenuValues);
    for (int t = 0; t < T::numMenuValues; ++t)
        EXPECT_EQ (labels[(size_t) t].joinIntoString ("|"), expectedIdentity[t].labels) << t;
}

TEST (EffectTypeTables, DerivedLookColours)
{
    struct Case
    {
        int type;
        juce::uint32 background, header, thumb, onOff, effectButton, menu, arrows, numberBox;
    };

    // Expected colours are given as literal ARGB values. The filler case shares None's background,
    // header, thumb, menu and arrows, but its on/off button, effect button and number box keep
    // 0xff323232 or the thumb grey.
    const Case cases[] = {
        // Chorus: brighter (0.4) 0xff60b4f6, darker (0.5) 0xff1664a2.
        { 5, 0xff2196f3, 0xff1664a2, 0xff60b4f6, 0xff2196f3, 0xff60b4f6, 0xff2196f3, 0xff2196f3, 0xff2196f3 },
        // None: grey everywhere the rules name it.
        { 0, 0xff323232, 0xff212121, 0xff6c6c6c, 0xff797979, 0xff797979, 0xff757575, 0xff808080, 0xff787878 },
        // A filler value: the grey menu and arrows, but the type-0 exceptions do not apply.
        { 26, 0xff323232, 0xff212121, 0xff6c6c6c, 0xff323232, 0xff6c6c6c, 0xff757575, 0xff808080, 0xff323232 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        const auto look = T::effectLookColours (c.type);
        EXPECT_EQ (look.panelBackground.getARGB(), c.background);
        EXPECT_EQ (look.headerStrip.getARGB(), c.header);
        EXPECT_EQ (look.knobThumb.getARGB(), c.thumb);
        EXPECT_EQ (look.onOffButtonOn.getARGB(), c.onOff);
        EXPECT_EQ (look.effectButtonOn.getARGB(), c.effectButton);
        // The plus/minus on colour is the same grey for every type, so it is not part of Case.
        EXPECT_EQ (look.plusMinusButtonOn.getARGB(), 0xffccccccu);
        EXPECT_EQ (look.effectMenuBackground.getARGB(), c.menu);
        EXPECT_EQ (look.arrowButtonBody.getARGB(), c.arrows);
        EXPECT_EQ (look.slotNumberBox.getARGB(), c.numberBox);
    }
}

TEST (EffectTypeTables, ValuesOutsideTheMenuReadAsNone)
{
    // Covers a negative value, the first value past the menu, and two far values.
    for (int t : { -1, T::numMenuValues, 99, 1000 })
    {
        SCOPED_TRACE (t);
        // Compares addresses: an out-of-range value must return row 0 itself, not an equal copy.
        EXPECT_EQ (&T::effectTypeRow (t), &T::effectTypeRow (0));
        EXPECT_TRUE (T::isNoEffect (t));
        // Out-of-range values get None's on/off grey, not the filler rows' 0xff323232.
        EXPECT_EQ (T::effectLookColours (t).onOffButtonOn.getARGB(), 0xff797979u);
    }
}
} // namespace
