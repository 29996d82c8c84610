/*
 * Installs one look-and-feel as JUCE's process-wide default while this object lives, with tooltip,
 * alert, button and popup-menu colours set on it. At destruction it withdraws that default only if
 * it is still the one installed. The typeface cache is cleared at each switch, so fonts are found
 * again through whichever default is current.
 */
#include "KuSharedMainLookAndFeel.h"

KuSharedMainLookAndFeel::KuSharedMainLookAndFeel()
{
    // The tooltip colours are set before the look-and-feel becomes the default; the rest follow
    // once it is installed.
    lookAndFeel.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff000000));
    lookAndFeel.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xffaaaaaa));
    lookAndFeel.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffdddddd));

    // From here on, any component without a look-and-feel of its own draws with this one.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Typefaces resolved through the previous default are cached process-wide.
    juce::Typeface::clearTypefaceCache();

    lookAndFeel.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff222222));
    lookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colour (0xcccccccc));
    lookAndFeel.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff707070));
    lookAndFeel.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    lookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff303030));
    lookAndFeel.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    lookAndFeel.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff9f9f9f));
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xd0000000));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));
}

KuSharedMainLookAndFeel::~KuSharedMainLookAndFeel()
{
    // Someone else may have installed a default of their own meanwhile: that one stays.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
    {
        // Back to JUCE's own default; the cache is cleared again so no typeface found through this
        // object outlives it.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}
