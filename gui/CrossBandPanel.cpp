#include "CrossBandPanel.h"

#include "KuPanelColours.h"

CrossBandPanel::CrossBandPanel (juce::AudioProcessorValueTreeState& state)
{
    addCrossover (lowMidKnob, lowMidLabel, state, "lowmid_freq");
    addCrossover (midHighKnob, midHighLabel, state, "midhigh_freq");
    setOpaque (true);
}

CrossBandPanel::~CrossBandPanel()
{
    // The attachments live in the base and would outlast the knobs they are bound to.
    sliderAttachments.clear();
    lowMidKnob.onValueChange = nullptr;
    midHighKnob.onValueChange = nullptr;
}

void CrossBandPanel::addCrossover (juce::Slider& knob, juce::Label& label,
                                   juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterId)
{
    setupRotaryKnob (knob, crossFreqKnobLaf, rotaryStart, rotaryEnd, false);
    KuPanelColours::setKnobColours (knob);
    addAndMakeVisible (knob);
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterId, knob));

    label.setLookAndFeel (&crossFreqLabelLaf);
    addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setWantsKeyboardFocus (false);
    // The label's text is the knob's value itself, so it is never behind the knob. A Value only
    // tells its listeners asynchronously, though, so the label is repainted on the knob's own
    // change callback, which runs synchronously for drags and for the attachment.
    label.getTextValue().referTo (knob.getValueObject());
    knob.onValueChange = [&label] { label.repaint(); };
    label.setColour (juce::Label::textColourId, juce::Colour (0xff989898));
}

void CrossBandPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (palette[8]);

    // One X per crossover, breaking a horizontal line at one and two thirds of the width.
    const auto thickness = (float) juce::jmax (1, proportionOfWidth (0.0025f));
    const int a = proportionOfWidth (0.04f);
    const int t1 = proportionOfWidth (0.333333f);
    const int t2 = proportionOfWidth (0.666667f);
    const int yA = proportionOfHeight (0.2f);
    const auto line = [&g, thickness] (int x1, int y1, int x2, int y2)
    {
        g.drawLine ((float) x1, (float) y1, (float) x2, (float) y2, thickness);
    };

    g.setColour (palette[9]);
    line (0, yA, t1 - a, yA);
    line (t1 - a, yA, t1 + a, h);
    line (t1 - a, h, t1 + a, yA);
    line (t1 + a, yA, t2 - a, yA);
    line (t2 - a, yA, t2 + a, h);
    line (t2 - a, h, t2 + a, yA);
    line (t2 + a, yA, w, yA);

    const int boxY = juce::jmin (proportionOfHeight (0.4f), h);
    const int boxHeight = (h - boxY) - juce::jmin (proportionOfHeight (0.21f), h - boxY);
    const int boxWidth = proportionOfWidth (0.12f);
    const int firstX = proportionOfWidth (0.373f);
    const int secondX = firstX + boxWidth + proportionOfWidth (0.013f);
    const juce::Font font ("Robot Bold", (float) (int) (0.93f * (float) boxHeight), juce::Font::bold);

    for (const auto& [x, text] : { std::pair { firstX, "LOW / MID" }, std::pair { secondX, "MID / HIGH" } })
    {
        g.setColour (juce::Colour (0xff383838));
        g.fillRect (x, boxY, boxWidth, boxHeight);
        g.setColour (juce::Colour (0xff989898));
        g.setFont (font);
        g.drawFittedText (text, x, boxY, boxWidth, boxHeight, juce::Justification::centred, 1, 0.5f);
    }
}

void CrossBandPanel::resized()
{
    // The knobs are squares taller than the panel, centred on its lower edge: only their upper
    // half shows.
    const int knobSize = proportionOfHeight (1.3f);
    const int knobY = proportionOfHeight (0.35f);
    lowMidKnob.setBounds (proportionOfWidth (0.18f), knobY, knobSize, knobSize);
    midHighKnob.setBounds (proportionOfWidth (0.738f), knobY, knobSize, knobSize);

    const int labelY = proportionOfHeight (0.38f);
    const int labelWidth = (int) (0.13f * (float) getWidth());
    const int labelHeight = (int) (0.45f * (float) getHeight());
    lowMidLabel.setBounds (proportionOfWidth (0.03f), labelY, labelWidth, labelHeight);
    midHighLabel.setBounds (proportionOfWidth (0.833f), labelY, labelWidth, labelHeight);
}
