#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Control colours that several panels share.
namespace KuPanelColours
{
// The grey knob of the band strip, input/output and crossover panels: track, cap, pointer and
// the name and end labels.
inline void setKnobColours (juce::Slider& knob)
{
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff999999));
    knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xff808080));
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffeeeeee));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
}

// The flat outlined toggles of the band strip and the input/output panel: white when on.
inline void setToggleColours (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff404040));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
}
} // namespace KuPanelColours
