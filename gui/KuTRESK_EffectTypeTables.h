#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's vocabulary for every value of a band's effect-type parameter: the 24 effect types
// 0..23 and the five filler values 24..28 of the parameter's range. Menu texts, colour, knob
// labels, which knobs and effect buttons the slot panel shows and where, the caption of effect
// button 1 and the defaults a type change loads. Knob k is 1..5, effect button k is 1..4.
namespace KuTRESK_EffectTypeTables
{
constexpr int numEffectTypes = 24; // None .. M-Tap, what the slot menu lists
constexpr int numMenuValues = 29;  // the effect menu's items, one per parameter value 0..28
constexpr int numKnobs = 5;
constexpr int numEffectButtons = 4;
constexpr int numDefaults = numKnobs + numEffectButtons;

// Sizes of the slot panel's own tables; entries past the 29 menu values stay empty.
constexpr int colourTableSize = 100;
constexpr int defaultsTableSize = 100;
constexpr int noEffectDefaultsLength = 30;

struct EffectTypeRow
{
    const char* effectMenuText;
    const char* slotMenuText; // empty for 24..28, which the slot menu does not list
    juce::uint32 colour;
    const char* knobLabels[numKnobs];
    int knobsShown; // 0, 4 (knobs 1..4) or 5
    const char* effectButton1Caption;
    int effectButtonUnderKnob[numEffectButtons]; // knob the button sits under, 0 when hidden
    const char* effectButton4Text;               // "pingpong", "mtap" or empty
    float defaults[numDefaults];                 // knob 1..5, then button 1..4 (above 0 is on)
};

// The row of a menu value 0..28; any other value gets the row of None, so a menu without a
// selection (ID 0, type -1) never indexes outside the table.
const EffectTypeRow& effectTypeRow (int type) noexcept;

// None and the five "--------" values: no controls, grey look, all-zero defaults.
bool isNoEffect (int type) noexcept;
bool isFiveKnobType (int type) noexcept;
bool isFourKnobType (int type) noexcept;

juce::Colour effectColour (int type) noexcept;

// The colours the slot panel derives from the effect colour c of its current type.
struct EffectLookColours
{
    juce::Colour panelBackground;      // c
    juce::Colour headerStrip;          // darker (0.5) of c
    juce::Colour knobThumb;            // brighter (0.4) of c, knobs 1..5
    juce::Colour onOffButtonOn;        // c; grey for None
    juce::Colour effectButtonOn;       // brighter (0.4) of c, effect buttons 1 and 4; grey for None
    juce::Colour plusMinusButtonOn;    // effect buttons 2 and 3, every type
    juce::Colour effectMenuBackground; // c; grey for the no-effect values
    juce::Colour arrowButtonBody;      // c; grey for the no-effect values
    juce::Colour slotNumberBox;        // c; grey for None
};

EffectLookColours effectLookColours (int type) noexcept;

// The slot panel's tables, shaped as it holds them: 100 colours (entries 0..28 set, the rest
// transparent black); 100 default lists (1..23 hold their nine defaults, 0 and 24..28 thirty
// zeros, the rest empty); 29 lists of five knob labels (24..28 empty strings).
juce::Array<juce::Colour> makeFxColours();
std::array<juce::Array<float>, defaultsTableSize> makeFxDefaults();
std::array<juce::StringArray, numMenuValues> makeKnobLabelTable();
} // namespace KuTRESK_EffectTypeTables
