/*
 * Builds the master section: three rotary knobs and two toggle buttons, each added to an owned
 * array and bound to its parameter by an attachment, plus the level meter. paint fills the body, a
 * title strip whose height is the part of the panel above 0.8533 of its height, and a meter
 * background with equal side margins. resized places the knobs symmetrically, puts the buttons in
 * the right half of the strip and turns the meter onto its side over that background.
 */
#include "KuTRESK_InOutPanel.h"

#include "KuPanelColours.h"

KuTRESK_InOutPanel::KuTRESK_InOutPanel (juce::AudioProcessorValueTreeState& state)
{
    const char* const knobNames[] = { "Input", "Pan", "Output" };
    const char* const knobSuffixes[] = { "dB", "", "dB" };

    // knobNames and knobSuffixes are indexed by the same i, so they must keep three entries in the
    // order of knobParameterIds.
    for (int i = 0; i < knobParameterIds.size(); ++i)
    {
        auto* knob = sliders.add (new CustomSliderInOut ("InOut Knobs"));
        setupRotaryKnob (*knob, bipolarKnobLaf, knobRotaryStart, knobRotaryEnd, true);
        KuPanelColours::setKnobColours (*knob);
        // The name is drawn under the knob and picks its end labels; the suffix picks its text.
        knob->setName (knobNames[i]);
        knob->setTextValueSuffix (knobSuffixes[i]);
        addAndMakeVisible (knob);
        // The attachment takes the knob's value from the parameter and writes user changes back.
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (
            state, knobParameterIds[i], *knob));
    }

    const char* const buttonNames[] = { "Limit Buttons", "Bypass Buttons" };
    const char* const buttonTexts[] = { "Limit", "Bypass" };
    // Parallel to buttonNames and buttonTexts by index: the first button is Limit, the second
    // Bypass.
    const char* const buttonParameterIds[] = { "master_limit", "master_bypass" };

    for (int i = 0; i < 2; ++i)
    {
        auto* button = buttons.add (new juce::TextButton (buttonNames[i]));
        button->setButtonText (buttonTexts[i]);
        button->setLookAndFeel (&flatOutlinedButtonLaf);
        button->setClickingTogglesState (true);
        KuPanelColours::setToggleColours (*button);
        addAndMakeVisible (button);
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (
            state, buttonParameterIds[i], *button));
    }

    addAndMakeVisible (meter);
    setOpaque (true);
}

KuTRESK_InOutPanel::~KuTRESK_InOutPanel() = default;

void KuTRESK_InOutPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (palette[5]);

    // For a height of 400: proportionOfHeight (0.8533f) = 341, so the strip is 59 high; the jmin
    // keeps it from going negative.
    const int stripHeight = h - juce::jmin (proportionOfHeight (0.8533f), h);
    g.setColour (palette[6]);
    g.fillRect (0, 0, w, stripHeight);

    // The title fills the left half of the strip; the buttons sit in its right half.
    const int titleRight = w - proportionOfWidth (0.48f);
    // For a width of 400: titleRight = 400 - 192 = 208 and titleX = 14; the font is (int) 34.22 =
    // 34 high.
    const int titleX = juce::jmin (proportionOfWidth (0.035f), titleRight);
    g.setColour (palette[7]);
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.58f * (float) stripHeight), juce::Font::bold));
    g.drawFittedText ("INPUT / OUTPUT", titleX, 0, titleRight - titleX, stripHeight,
                      juce::Justification::centred, 1, 0.5f);

    const int meterX = juce::jmin (proportionOfWidth (0.068f), w);
    const int meterY = juce::jmin (proportionOfHeight (0.745f), h);
    g.setColour (palette[6]);
    // For 400 x 400 the background is x 27 with width 373 - 27 = 346, and y 298 to 400, leaving a
    // 27-pixel margin on each side.
    g.fillRect (meterX, meterY, (w - meterX) - juce::jmin (proportionOfWidth (0.068f), w - meterX), h - meterY);
}

// For 400 x 400: knobSize = 96, the side knobs at (20, 150) and (284, 150) mirror each other, and
// Pan sits at (152, 80), centred. The buttons are 72 x 34 at x 232 and 316.
void KuTRESK_InOutPanel::resized()
{
    const int w = getWidth();
    const int knobSize = proportionOfWidth (0.24f);
    const int sideX = proportionOfWidth (0.05f);
    const int sideY = proportionOfHeight (0.375f);

    sliders[0]->setBounds (sideX, sideY, knobSize, knobSize);
    sliders[1]->setBounds (proportionOfWidth (0.5f) - knobSize / 2, proportionOfHeight (0.2f), knobSize, knobSize);
    sliders[2]->setBounds (w - (sideX + knobSize), sideY, knobSize, knobSize);

    const int buttonX = proportionOfWidth (0.58f);
    const int buttonY = proportionOfHeight (0.032f);
    const int buttonWidth = proportionOfWidth (0.179f);
    const int buttonHeight = proportionOfHeight (0.084f);
    buttons[0]->setBounds (buttonX, buttonY, buttonWidth, buttonHeight);
    buttons[1]->setBounds (buttonX + buttonWidth + proportionOfWidth (0.03f), buttonY, buttonWidth, buttonHeight);

    // The upright meter turned a quarter clockwise about the origin and moved into the meter
    // background under the knobs: a horizontal bar, its bottom end at the left and the left
    // channel above the right.
    const int meterWidth = proportionOfWidth (0.1f);
    const int meterLength = proportionOfHeight (1.05f);
    meter.setBounds (proportionOfWidth (0.1f), proportionOfHeight (0.106f), meterWidth, meterLength);
    // A quarter turn about the parent's origin sends a point (x, y) to (-y, x), so the long side
    // becomes horizontal and the bar lands at negative x. The translation then moves it right by
    // proportionOfWidth (0.88f) plus the bar's width, and down by its length less
    // proportionOfHeight (0.381f).
    meter.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated ((float) (proportionOfWidth (0.88f) + meterWidth),
                                         (float) (meterLength - proportionOfHeight (0.381f))));
}
