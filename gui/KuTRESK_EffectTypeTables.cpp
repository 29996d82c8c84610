/*
 * Holds one constant row per effect-type parameter value 0..28 and answers every lookup from it:
 * effectTypeRow sends any value outside that range to the None row, the type predicates read the
 * row's knob count, and effectLookColours derives the panel colours from the row colour. The three
 * make functions copy the rows into the arrays the slot panel keeps, sized by the header's table
 * constants, so the panel can index them by type without going back to the rows.
 */
#include "KuTRESK_EffectTypeTables.h"

namespace KuTRESK_EffectTypeTables
{
namespace
{
// clang-format off
const EffectTypeRow rows[numMenuValues] =
{
    // effect menu, slot menu, colour, knob labels 1..5, knobs shown, button 1 caption,
    // buttons 1..4 under knob, button 4 text, defaults knob 1..5 | button 1..4
    { "None",        "None",          0xff323232, { "---", "---", "---", "---", "---" },             0, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 0,                  0, 0, 0, 0 } },
    { "Delay",       "Delay",         0xff72c076, { "Time", "FB", "HiDamp", "Pan", "Lev" },          5, "Sync",   { 1, 0, 0, 0 }, "",         { 0.5f, 0.5f, 0, 0.5f, 0.5f,      0, 0, 0, 0 } },
    { "EnvDelay",    "EnvDelay",      0xffbadcad, { "Time", "Env", "FB", "Pan", "Lev" },             5, "Sync",   { 1, 2, 0, 0 }, "",         { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,   0, 0, 0, 0 } },
    { "PingPong",    "PingPong",      0xff808000, { "Time", "Offset", "FB", "BP", "Lev" },           5, "Sync",   { 1, 0, 0, 4 }, "pingpong", { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,   0, 0, 0, 0 } },
    { "Reverb",      "Reverb",        0xffb3ffff, { "Pre", "Decay", "HiDamp", "Mix", "---" },        4, "---",    { 0, 0, 0, 0 }, "",         { 0.3f, 0.5f, 0.5f, 0.5f, 0,      0, 0, 0, 0 } },
    { "Chorus",      "Chorus",        0xff2196f3, { "Rate", "Mod", "FB", "Gain", "D/W" },            5, "Width",  { 2, 0, 0, 0 }, "",         { 0.3f, 0.5f, 0, 0, 0.5f,         1, 0, 0, 0 } },
    { "Flanger",     "Flanger",       0xffadcc29, { "Rate", "Mod", "FB", "Gain", "D/W" },            5, "Width",  { 2, 0, 0, 0 }, "",         { 0.35f, 0.6f, 0.5f, 0, 0.5f,     0, 0, 0, 0 } },
    { "Phaser",      "Phaser",        0xffff9447, { "Rate", "Mod", "FB", "Gain", "D/W" },            5, "Width",  { 2, 0, 0, 0 }, "",         { 0.35f, 0.5f, 0.5f, 0, 0.5f,     0, 0, 0, 0 } },
    { "Comb",        "Comb Filter",   0xff28cecd, { "Rate", "Mod", "Delay", "FB", "D/W" },           5, "Width",  { 2, 0, 0, 0 }, "",         { 0.35f, 0.5f, 0.5f, 0.5f, 0.5f,  0, 0, 0, 0 } },
    { "Tremolo/Pan", "Tremolo/Pan",   0xff96514d, { "Rate", "Mod", "Sin/Squ", "Gain", "D/W" },       5, "Width",  { 2, 0, 0, 0 }, "",         { 0.4f, 1, 0, 0, 1,               0, 0, 0, 0 } },
    { "Random Pan",  "Random Pan",    0xffc0a2c7, { "Rate", "Range", "Smooth", "Gain", "D/W" },      5, "---",    { 0, 0, 0, 0 }, "",         { 0.5f, 0.5f, 0, 0, 1,            0, 0, 0, 0 } },
    { "Ring Mod",    "RingMod",       0xffe56afb, { "Rate", "Sin/Squ", "Gain", "D/W", "---" },       4, "Width",  { 2, 0, 0, 0 }, "",         { 0.3f, 0, 0, 0.5f, 0,            0, 0, 0, 0 } },
    { "Formant",     "Formant",       0xff8da0b6, { "Rate", "Mod", "Vowel", "Gain", "D/W" },         5, "Width",  { 2, 0, 0, 0 }, "",         { 0.3f, 0, 0, 0, 1,               0, 0, 0, 0 } },
    { "Freq Shift",  "Freq Shifter",  0xfff2dea8, { "Shift", "Offset", "FB", "Gain", "D/W" },        5, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 1,                  0, 0, 0, 0 } },
    { "Pitch Shift", "Pitch Shifter", 0xfff09199, { "Shift", "Offset", "Gain", "D/W", "---" },       4, "Detune", { 2, 1, 0, 0 }, "",         { 0, 0, 0, 1, 0,                  0, 0, 0, 0 } },
    { "Clipper",     "Clipper",       0xffffd700, { "Thresh", "Bias", "HiDamp", "Gain", "D/W" },     5, "Fold",   { 1, 2, 0, 0 }, "",         { 1, 0, 0, 0, 1,                  0, 0, 0, 0 } },
    { "Lofi",        "Lofi",          0xffc0c0c0, { "Rate", "Mod", "Lofi", "HiDamp", "D/W" },        5, "Width",  { 1, 0, 0, 0 }, "",         { 0.3f, 0, 0, 0, 1,               0, 0, 0, 0 } },
    { "OverDrive",   "OverDrive",     0xff547858, { "Rect", "Drive", "HiDamp", "D/W", "Vol" },       5, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 1, 1,                  0, 0, 0, 0 } },
    { "Compressor",  "Compressor",    0xffff5148, { "Thresh", "Ratio", "Atk", "Rel", "Gain" },       5, "---",    { 0, 0, 0, 0 }, "",         { 1, 0, 0.3f, 0.5f, 0,            0, 0, 0, 0 } },
    { "EnvShaper",   "EnvShaper",     0xffd2a446, { "Attack", "Sustain", "Gain", "D/W", "---" },     4, "---",    { 0, 1, 2, 0 }, "",         { 0, 0, 0, 1, 0,                  0, 0, 0, 0 } },
    { "Gate",        "Gate",          0xffe8d3d1, { "Thresh", "Atk", "Rel", "Gain", "D/W" },         5, "---",    { 0, 0, 0, 0 }, "",         { 0.5f, 0.3f, 0.5f, 0, 1,         0, 0, 0, 0 } },
    { "HPLP",        "HPLP",          0xffd8e698, { "LoDamp", "HiDamp", "Gain", "Vol", "---" },      4, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 1, 0,                  0, 0, 0, 0 } },
    { "RvrsDelay",   "Reverse Delay", 0xffddbb99, { "Time", "FB", "HiDamp", "Offset", "Lev" },       5, "Sync",   { 1, 0, 0, 0 }, "",         { 0.5f, 0.5f, 0, 0, 0.5f,         0, 0, 0, 0 } },
    { "M-Tap",       "M-Tap Delay",   0xffa5c9c1, { "Time", "Mode", "FB", "HiDamp", "Lev" },         5, "Sync",   { 1, 0, 0, 2 }, "mtap",     { 0.5f, 0, 0.5f, 0, 0.5f,         0, 0, 0, 0 } },
    { "--------",    "",              0xff323232, { "", "", "", "", "" },                            0, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 0,                  0, 0, 0, 0 } },
    { "--------",    "",              0xff323232, { "", "", "", "", "" },                            0, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 0,                  0, 0, 0, 0 } },
    { "--------",    "",              0xff323232, { "", "", "", "", "" },                            0, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 0,                  0, 0, 0, 0 } },
    { "--------",    "",              0xff323232, { "", "", "", "", "" },                            0, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 0,                  0, 0, 0, 0 } },
    { "--------",    "",              0xff323232, { "", "", "", "", "" },                            0, "---",    { 0, 0, 0, 0 }, "",         { 0, 0, 0, 0, 0,                  0, 0, 0, 0 } },
};
// clang-format on

bool isMenuValue (int type) noexcept { return type >= 0 && type < numMenuValues; }

// The on-colour the on/off and effect buttons take when the type is None or outside 0..28.
constexpr juce::uint32 greyOn = 0xff797979;
} // namespace

const EffectTypeRow& effectTypeRow (int type) noexcept
{
    // A value outside 0..28 falls back to row 0, so a menu with no selected item (ID 0, type -1)
    // or a stray value such as 29 reads the None row instead of memory past the table.
    return rows[isMenuValue (type) ? type : 0];
}

bool isNoEffect (int type) noexcept
{
    // Decided by the knob count alone, so this is true for 0, for the filler values 24..28 and,
    // through the fallback in effectTypeRow, for any value outside 0..28.
    return effectTypeRow (type).knobsShown == 0;
}

bool isFiveKnobType (int type) noexcept
{
    // Both knob-count tests read the same knobsShown field, so at most one of them is true, and
    // both are false wherever isNoEffect is true.
    return effectTypeRow (type).knobsShown == 5;
}

bool isFourKnobType (int type) noexcept
{
    return effectTypeRow (type).knobsShown == 4;
}

juce::Colour effectColour (int type) noexcept
{
    return juce::Colour (effectTypeRow (type).colour);
}

EffectLookColours effectLookColours (int type) noexcept
{
    // An out-of-range type takes row 0's colour here through effectTypeRow, so its derived shades
    // match None's.
    const auto c = effectColour (type);
    // none and grey differ on the fillers: none is true only for 0 and out-of-range values, grey
    // also for 24..28. For type 26 the on/off, effect-button and slot-number colours therefore
    // come from the row colour, while the menu background and arrow body take the fixed grey
    // values.
    const bool none = ! isMenuValue (type) || type == 0;
    const bool grey = isNoEffect (type);

    EffectLookColours look;
    look.panelBackground = c;
    look.headerStrip = c.darker (0.5f);
    look.knobThumb = c.brighter (0.4f);
    look.onOffButtonOn = none ? juce::Colour (greyOn) : c;
    look.effectButtonOn = none ? juce::Colour (greyOn) : c.brighter (0.4f);
    look.plusMinusButtonOn = juce::Colour (0xffcccccc);
    look.effectMenuBackground = grey ? juce::Colour (0xff757575) : c;
    look.arrowButtonBody = grey ? juce::Colour (0xff808080) : c;
    look.slotNumberBox = none ? juce::Colour (0xff787878) : c;
    return look;
}

juce::Array<juce::Colour> makeFxColours()
{
    juce::Array<juce::Colour> colours;
    // Sizes the table to 100 entries of juce::Colour(), transparent black, so a lookup by any
    // index up to 99 stays inside it; the loop overwrites 0..28 and entries 29..99 keep that
    // value.
    colours.insertMultiple (0, juce::Colour(), colourTableSize);

    for (int t = 0; t < numMenuValues; ++t)
        colours.set (t, effectColour (t));

    return colours;
}

std::array<juce::Array<float>, defaultsTableSize> makeFxDefaults()
{
    // The std::array starts with 100 empty lists; only the first 29 are filled below, and 29..99
    // stay empty.
    std::array<juce::Array<float>, defaultsTableSize> defaults;

    for (int t = 0; t < numMenuValues; ++t)
    {
        // No-effect types get 30 zeros rather than their row's nine, so list lengths differ: 9 for
        // 1..23, 30 for 0 and 24..28.
        if (isNoEffect (t))
            defaults[(size_t) t].insertMultiple (0, 0.0f, noEffectDefaultsLength);
        else
            defaults[(size_t) t].addArray (effectTypeRow (t).defaults, numDefaults);
    }

    return defaults;
}

std::array<juce::StringArray, numMenuValues> makeKnobLabelTable()
{
    std::array<juce::StringArray, numMenuValues> labels;

    // Copies the row's five labels in knob order 1..5, so every list holds exactly five strings:
    // None gets its five "---" placeholders and the fillers 24..28 five empty strings.
    for (int t = 0; t < numMenuValues; ++t)
        for (auto* label : effectTypeRow (t).knobLabels)
            labels[(size_t) t].add (label);

    return labels;
}
} // namespace KuTRESK_EffectTypeTables
