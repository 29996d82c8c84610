#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Common base of every look-and-feel of the editor: the dark version-4 colour scheme, the
// embedded fonts looked up by key, and the slider value bubble with its font.
//
// JUCE resolves every typeface through the default look-and-feel and caches the result
// process-wide, so the font lookup below only takes effect for a look-and-feel installed as the
// default (the editor's main one), and only for names the cache does not hold yet.
class KuCLAF_Base : public juce::LookAndFeel_V4
{
public:
    KuCLAF_Base();
    ~KuCLAF_Base() override;

    // The embedded typeface whose key equals the font's typeface name exactly (case-sensitive,
    // first match in table order), else the default face. Style flags never pick another file.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    juce::Font getSliderPopupFont (juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuCLAF_Base)
};
