/*
 * Draws the preset name as one line of bold text inside the label's border, in the label's text
 * colour, with no background.
 */
#include "KuCLAF_PresetNameLabel.h"

KuCLAF_PresetNameLabel::~KuCLAF_PresetNameLabel() = default;

void KuCLAF_PresetNameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth();
    const int h = label.getHeight();
    // The border shrinks the text area but not the font: a 30-high label with 2-pixel top and
    // bottom borders fits 27-pixel text into 26 rows.
    const auto border = label.getBorderSize();

    g.setFont (juce::Font ("Robot Bold", 0.9f * (float) h, juce::Font::bold));
    g.setColour (label.findColour (juce::Label::textColourId));

    // Centred whatever the label's own justification; a long name is squeezed, then cut.
    g.drawFittedText (label.getText(), border.getLeft(), border.getTop(),
                      w - border.getLeft() - border.getRight(), h - border.getTop() - border.getBottom(),
                      juce::Justification::centred, 1, 0.5f);
}
