/*
 * Checks ParameterTable against an independently written table of 65 rows, each with ID, display
 * name, range and default, in order. Three bands contribute 19 rows each, followed by eight master
 * and crossover rows. Every range starts at 0 with no interval, unit skew and no symmetric skew,
 * and ends at 1 except the three effect-type rows, which end at 28.
 */
#include "ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
// One expected row: the ID, the display name, the range end and the default value.
struct ExpectedRow
{
    juce::String id, name;
    float end, defaultValue;
};

// The whole table written out row by row, independently of how ParameterTable builds it.
std::vector<ExpectedRow> expectedRows()
{
    std::vector<ExpectedRow> rows;
    const char* prefixes[] = { "lowband", "midband", "highband" };
    const char* longNames[] = { "LowBand", "MidBand", "HighBand" };
    const char* shortNames[] = { "Low", "Mid", "High" };

    // Band rows differ only in prefix: band controls use the long name, and effect-slot rows use
    // the short one.
    for (int b = 0; b < 3; ++b)
    {
        const juce::String p (prefixes[b]), l (longNames[b]), s (shortNames[b]);
        rows.push_back ({ p + "_input", l + " Input", 1, 0.5f });
        rows.push_back ({ p + "_width", l + " Width", 1, 0.5f });
        rows.push_back ({ p + "_pan", l + " Pan", 1, 0.5f });
        rows.push_back ({ p + "_output", l + " Output", 1, 0.5f });
        rows.push_back ({ p + "_limit", l + " Limit", 1, 0 });
        rows.push_back ({ p + "_mute", l + " Mute", 1, 0 });
        rows.push_back ({ p + "_solo", l + " Solo", 1, 0 });
        rows.push_back ({ p + "_bypass", l + " Bypass", 1, 0 });
        rows.push_back ({ p + "_fxslot1", s + " FX Type1", 28, 0 });
        // Slot on/off is the only band row with a default of 1; the knobs and buttons default to
        // 0.
        rows.push_back ({ p + "_slotonoff1", s + " Slot OnOff1", 1, 1 });
        rows.push_back ({ p + "_fx1knob1", s + " FX1 Knob1", 1, 0 });
        rows.push_back ({ p + "_fx1knob2", s + " FX1 Knob2", 1, 0 });
        rows.push_back ({ p + "_fx1knob3", s + " FX1 Knob3", 1, 0 });
        rows.push_back ({ p + "_fx1knob4", s + " FX1 Knob4", 1, 0 });
        rows.push_back ({ p + "_fx1knob5", s + " FX1 Knob5", 1, 0 });
        rows.push_back ({ p + "_fx1button1", s + " FX1 Button1", 1, 0 });
        rows.push_back ({ p + "_fx1button2", s + " FX1 Button2", 1, 0 });
        rows.push_back ({ p + "_fx1button3", s + " FX1 Button3", 1, 0 });
        rows.push_back ({ p + "_fx1button4", s + " FX1 Button4", 1, 0 });
    }

    rows.push_back ({ "master_input", "Master Input", 1, 0.5f });
    rows.push_back ({ "master_output", "Master Output", 1, 0.5f });
    rows.push_back ({ "master_width", "dummy", 1, 0.5f });
    rows.push_back ({ "master_pan", "Master Pan", 1, 0.5f });
    rows.push_back ({ "master_limit", "Master Limiter", 1, 0 });
    rows.push_back ({ "master_bypass", "Master Bypass", 1, 0 });
    rows.push_back ({ "lowmid_freq", "Low/Mid Freq", 1, 0.5f });
    rows.push_back ({ "midhigh_freq", "Mid/High Freq", 1, 0.5f });
    return rows;
}

TEST (ParameterTable, AllRowsInOrder)
{
    ParameterTable table;
    table.initialise();
    const auto rows = expectedRows();

    // Checks the expected list itself first, then requires each of the table's four parallel
    // arrays to have that length.
    ASSERT_EQ (rows.size(), 65u);
    ASSERT_EQ (table.ids.size(), 65);
    ASSERT_EQ (table.names.size(), 65);
    ASSERT_EQ (table.ranges.size(), 65);
    ASSERT_EQ (table.defaults.size(), 65);

    for (int i = 0; i < 65; ++i)
    {
        // Labels any failure with the row index.
        SCOPED_TRACE (i);
        EXPECT_EQ (table.ids[i], rows[(size_t) i].id);
        EXPECT_EQ (table.names[i], rows[(size_t) i].name);
        EXPECT_EQ (table.ranges[i].start, 0.0f);
        EXPECT_EQ (table.ranges[i].end, rows[(size_t) i].end);
        EXPECT_EQ (table.ranges[i].interval, 0.0f);
        EXPECT_EQ (table.ranges[i].skew, 1.0f);
        EXPECT_FALSE (table.ranges[i].symmetricSkew);
        EXPECT_EQ (table.defaults[i], rows[(size_t) i].defaultValue);
    }

    // The slot parameters sit at the effect-type index plus 1 to 10.
    for (int typeIndex : { 8, 27, 46 })
    {
        EXPECT_TRUE (table.ids[typeIndex].endsWith ("_fxslot1"));
        EXPECT_TRUE (table.ids[typeIndex + 1].endsWith ("_slotonoff1"));
        EXPECT_TRUE (table.ids[typeIndex + 10].endsWith ("_fx1button4"));
    }

    // Filling twice gives the same 65 rows.
    table.initialise();
    EXPECT_EQ (table.ids.size(), 65);
}
} // namespace
