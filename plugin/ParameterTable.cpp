#include "ParameterTable.h"

#include <cmath>

namespace
{
struct BandNames
{
    const char* prefix;
    const char* longName;
    const char* shortName;
};

constexpr BandNames bands[] = { { "lowband", "LowBand", "Low" },
                                { "midband", "MidBand", "Mid" },
                                { "highband", "HighBand", "High" } };

struct Row
{
    const char* id;
    const char* name;
    float end;
    float defaultValue;
};

// Band pattern: suffix of the ID, suffix of the long name; knobs and buttons are added in a loop.
constexpr Row bandPattern[] = { { "_input", " Input", 1.0f, 0.5f },   { "_width", " Width", 1.0f, 0.5f },
                                { "_pan", " Pan", 1.0f, 0.5f },       { "_output", " Output", 1.0f, 0.5f },
                                { "_limit", " Limit", 1.0f, 0.0f },   { "_mute", " Mute", 1.0f, 0.0f },
                                { "_solo", " Solo", 1.0f, 0.0f },     { "_bypass", " Bypass", 1.0f, 0.0f } };

constexpr Row masterRows[] = { { "master_input", "Master Input", 1.0f, 0.5f },
                               { "master_output", "Master Output", 1.0f, 0.5f },
                               { "master_width", "dummy", 1.0f, 0.5f },
                               { "master_pan", "Master Pan", 1.0f, 0.5f },
                               { "master_limit", "Master Limiter", 1.0f, 0.0f },
                               { "master_bypass", "Master Bypass", 1.0f, 0.0f },
                               { "lowmid_freq", "Low/Mid Freq", 1.0f, 0.5f },
                               { "midhigh_freq", "Mid/High Freq", 1.0f, 0.5f } };

// Linear from 0 to end, as JUCE's plain range. JUCE's clamps let NaN through (every comparison with
// it is false), and a host, a modulation path or a plug-in fed NaN audio can send one; every value
// JUCE turns into the parameter's own units passes this snap, so a NaN lands on the default before
// a listener, knob or ramp sees it. Any other value is snapped exactly as the plain range does.
juce::NormalisableRange<float> rangeOf (float end, float defaultValue)
{
    return { 0.0f, end, {}, {}, [defaultValue] (float start, float rangeEnd, float v) {
                if (std::isnan (v))
                    return defaultValue;
                return (v <= start || rangeEnd <= start) ? start : (v >= rangeEnd ? rangeEnd : v);
            } };
}
} // namespace

void ParameterTable::initialise()
{
    ids.clear();
    names.clear();
    ranges.clear();
    defaults.clear();

    auto add = [this] (const juce::String& id, const juce::String& name, float end, float defaultValue) {
        ids.add (id);
        names.add (name);
        ranges.add (rangeOf (end, defaultValue));
        defaults.add (defaultValue);
    };

    for (const auto& band : bands)
    {
        const juce::String prefix (band.prefix), longName (band.longName), shortName (band.shortName);

        for (const auto& row : bandPattern)
            add (prefix + row.id, longName + row.name, row.end, row.defaultValue);

        add (prefix + "_fxslot1", shortName + " FX Type1", 28.0f, 0.0f);
        add (prefix + "_slotonoff1", shortName + " Slot OnOff1", 1.0f, 1.0f);

        for (int k = 1; k <= 5; ++k)
            add (prefix + "_fx1knob" + juce::String (k), shortName + " FX1 Knob" + juce::String (k), 1.0f, 0.0f);

        for (int k = 1; k <= 4; ++k)
            add (prefix + "_fx1button" + juce::String (k), shortName + " FX1 Button" + juce::String (k), 1.0f, 0.0f);
    }

    for (const auto& row : masterRows)
        add (row.id, row.name, row.end, row.defaultValue);

    jassert (ids.size() == numParameters);
}
