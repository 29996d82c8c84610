#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 65 host parameters: ID, display name, range and default per index. The index is the
// parameter's index everywhere (processor parameter list, paramIDs, snapshot order).
class ParameterTable
{
public:
    static constexpr int numParameters = 65;
    static constexpr int bandRows = 19;
    static constexpr int fxTypeOffset = 8; // within a band: effect type, then on/off, knobs, buttons

    void initialise();

    juce::StringArray ids;
    juce::StringArray names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaults;
};
