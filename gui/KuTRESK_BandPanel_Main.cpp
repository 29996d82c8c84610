/*
 * Builds and draws one band's strip: four rotary knobs, three toggles that also report to a
 * listener, a limit toggle and a level meter turned on its side. Each control is bound to a
 * parameter whose ID is the band prefix plus a fixed suffix. The knob class turns a normalised
 * value into text chosen by its suffix and snaps values near the middle to exactly 0.5. The toggle
 * class marks the span of a user's own click, so listeners can tell it from a flip made by the
 * attachment. parameterIds is filled before any control is made, because the attachments and
 * component IDs index it: 0..3 are the knobs, 4..6 the toggles and 7 the limiter.
 */
#include "KuTRESK_BandPanel_Main.h"
#include "KuPanelColours.h"
#include "KuValueTextFormat.h"

#include <cmath>

//==============================================================================
juce::String KuTRESK_BandPanel_Main::CustomSliderInOut::valueText (double value, const juce::String& suffix)
{
    if (suffix == "dB")
    {
        // The normalised 0..1 range maps linearly to -12..+12 dB. For example, 0.75 gives 24 *
        // 0.75 - 12 = 6, shown as "+6" with two decimals and "dB"; exactly 0.5 gives 0, which gets
        // no sign because the test is strict.
        const double d = 24.0 * value - 12.0;
        return (d > 0.0 ? "+" : "") + KuValueTextFormat::twoDecimals (d) + suffix;
    }

    // The width is 0..1 scaled to 0..200 and floored: 0.5 gives "100%" and 0.333 gives floor(66.6)
    // = "66%".
    if (suffix == "%")
        return KuValueTextFormat::general (std::floor (0.0 + 200.0 * value)) + suffix;

    // Only an exact 0.5 reads "Center"; centreSnap produces that exact value.
    if (value == 0.5)
        return "Center";

    // The left side counts down to 1 as the value nears the middle: 0 gives "Left 100", 0.25 gives
    // floor(50.5) = "Left 50" and 0.499 gives "Left 1".
    if (value < 0.5)
        return "Left " + KuValueTextFormat::general (std::floor (100.0 - 198.0 * value));

    // The right side mirrors the left: 1.0 gives floor(100) = "Right 100" and 0.75 gives
    // floor(50.5) = "Right 50".
    return "Right " + KuValueTextFormat::general (std::floor (198.0 * (value - 0.5) + 1.0));
}

bool KuTRESK_BandPanel_Main::CustomSliderInOut::isInCentreWindow (double value)
{
    return value > (double) 0.47f && value < (double) 0.53f;
}

double KuTRESK_BandPanel_Main::CustomSliderInOut::centreSnap (double attemptedValue)
{
    return isInCentreWindow (attemptedValue) ? 0.5 : attemptedValue;
}

juce::String KuTRESK_BandPanel_Main::CustomSliderInOut::getTextFromValue (double value)
{
    // The suffix set at construction selects the dB, % or pan wording.
    return valueText (value, getTextValueSuffix());
}

double KuTRESK_BandPanel_Main::CustomSliderInOut::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    // A wheel step (JUCE passes notDragging) that starts inside the window is not snapped: one
    // notch is smaller than the window, so the knob could never leave the centre.
    if (dragMode == notDragging && isInCentreWindow (getValue()))
        return attemptedValue;

    // Drags, and wheel steps that start outside the window, land on exactly 0.5 once they enter
    // the window.
    return centreSnap (attemptedValue);
}

//==============================================================================
template <typename Handler>
void KuTRESK_BandPanel_Main::BandToggleButton::asUsersClick (Handler&& handler)
{
    // The click's listeners may take the button down with them.
    juce::Component::SafePointer<BandToggleButton> self (this);
    handlingUsersClick = true;
    handler();
    // handlingUsersClick is cleared only while the button still exists; the SafePointer reads null
    // if a listener deleted it.
    if (self != nullptr)
        handlingUsersClick = false;
}

void KuTRESK_BandPanel_Main::BandToggleButton::mouseUp (const juce::MouseEvent& event)
{
    // TextButton::mouseUp fires the click and its listeners, so they run while the flag is set.
    asUsersClick ([&] { juce::TextButton::mouseUp (event); });
}

void KuTRESK_BandPanel_Main::BandToggleButton::handleCommandMessage (int commandId)
{
    // Click messages from the keyboard or an accessibility client arrive here and are marked as
    // the user's own in the same way.
    asUsersClick ([&] { juce::TextButton::handleCommandMessage (commandId); });
}

//==============================================================================
namespace
{
// These are indexed by bandIndex. The order of parameterSuffixes fixes the layout of parameterIds:
// the four knobs first, then mute, solo and bypass, then the limiter.
const char* const bandPrefixes[] = { "lowband", "midband", "highband" };
const char* const knobNames[] = { "Input", "Width", "Pan", "Output" };
const char* const knobSuffixes[] = { "dB", "%", "", "dB" };
const char* const toggleTexts[] = { "M", "S", "B" };
const char* const parameterSuffixes[] = { "_input", "_width", "_pan", "_output", "_mute", "_solo", "_bypass", "_limit" };
} // namespace

juce::String KuTRESK_BandPanel_Main::titleFor (int band)
{
    switch (band)
    {
        case 0: return "LOW BAND";
        case 1: return "MID BAND";
        case 2: return "HIGH BAND";
        default: return {};
    }
}

KuTRESK_BandPanel_Main::KuTRESK_BandPanel_Main (juce::AudioProcessorValueTreeState& state,
                                                juce::Button::Listener* buttonListener, int bandIndexToUse)
    : bandIndex (bandIndexToUse)
{
    // An index outside 0..2 fills all eight IDs with empty strings, so parameterIds still has
    // eight entries and the indexing below stays in range.
    const bool knownBand = bandIndex >= 0 && bandIndex < 3;
    for (auto* suffix : parameterSuffixes)
        parameterIds.add (knownBand ? juce::String (bandPrefixes[bandIndex]) + suffix : juce::String());

    for (int i = 0; i < 4; ++i)
    {
        // Knobs are appended in the same order as knobNames and knobSuffixes; resized places them
        // by that index.
        auto* knob = sliders.add (new CustomSliderInOut ("Band Knobs"));
        setupRotaryKnob (*knob, bipolarKnobLaf, knobRotaryStart, knobRotaryEnd, true);
        KuPanelColours::setKnobColours (*knob);
        knob->setName (knobNames[i]);
        knob->setTextValueSuffix (knobSuffixes[i]);
        addAndMakeVisible (knob);
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterIds[i], *knob));
    }

    for (int i = 0; i < 3; ++i)
    {
        auto* button = buttons.add (new BandToggleButton ("MSB Buttons"));
        button->setButtonText (toggleTexts[i]);
        // The component ID is the parameter ID, which lets the shared listener tell the three
        // toggles apart.
        button->setComponentID (parameterIds[4 + i]);
        if (buttonListener != nullptr)
            button->addListener (buttonListener);
        button->setLookAndFeel (&flatOutlinedButtonLaf);
        button->setClickingTogglesState (true);
        KuPanelColours::setToggleColours (*button);
        addAndMakeVisible (button);
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, parameterIds[4 + i], *button));
    }

    // The limiter is buttons[3]. It is a plain TextButton with no listener, and resized positions
    // it by that index.
    auto* limit = buttons.add (new juce::TextButton ("Limit Buttons"));
    limit->setButtonText ("Limit");
    limit->setLookAndFeel (&flatOutlinedButtonLaf);
    limit->setClickingTogglesState (true);
    KuPanelColours::setToggleColours (*limit);
    addAndMakeVisible (limit);
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, parameterIds[7], *limit));

    addAndMakeVisible (meter);
    setOpaque (true);
}

KuTRESK_BandPanel_Main::~KuTRESK_BandPanel_Main()
{
    // The attachments are destroyed before the controls they are bound to.
    sliderAttachments.clear();
    buttonAttachments.clear();
    sliders.clear();
    buttons.clear();
}

void KuTRESK_BandPanel_Main::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (palette[5]);

    // The title band is the top quarter, the part not covered by 75% of the height. With h = 200,
    // that is 200 - 150 = 50 pixels.
    const int titleHeight = h - juce::jmin (proportionOfHeight (0.75f), h);
    g.setColour (palette[6]);
    g.fillRect (0, 0, w, titleHeight);

    g.setColour (palette[7]);
    // The font height is 60% of the title height, truncated: a 50-pixel band gives a 30-point
    // font.
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.6f * (float) titleHeight), juce::Font::bold));
    // The title is fitted into the left 40% of the width, left of the limiter and the toggles.
    g.drawFittedText (titleFor (bandIndex), 0, 0, w - juce::jmin (proportionOfWidth (0.6f), w), titleHeight,
                      juce::Justification::centred, 1, 0.5f);
}

void KuTRESK_BandPanel_Main::resized()
{
    // The knobs are 22% of the width, spaced by 24%. With w = 400, the size is 88 and the step is
    // 96, giving x positions 9, 105, 201 and 297.
    const int knobSize = proportionOfWidth (0.22f);
    const int knobStep = knobSize + proportionOfWidth (0.02f);
    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setBounds (proportionOfWidth (0.023f) + i * knobStep, proportionOfHeight (0.29f), knobSize, knobSize);

    const int toggleSize = proportionOfWidth (0.07f);
    const int toggleStep = toggleSize + proportionOfWidth (0.023f);
    // Only buttons[0..2] are the mute, solo and bypass toggles; they sit in a row from 71.8% of
    // the width.
    for (int i = 0; i < 3; ++i)
        buttons[i]->setBounds (proportionOfWidth (0.718f) + i * toggleStep, proportionOfHeight (0.05f), toggleSize, toggleSize);

    buttons[3]->setBounds (proportionOfWidth (0.49f), proportionOfHeight (0.05f), proportionOfWidth (0.18f), toggleSize);

    // The upright meter turned a quarter clockwise about the origin and moved back into the strip:
    // a horizontal bar whose bottom end lies at the left.
    const int meterThickness = proportionOfWidth (0.083f);
    const int meterLength = proportionOfHeight (1.4f);
    meter.setBounds (proportionOfWidth (0.1f), proportionOfHeight (0.067f), meterThickness, meterLength);
    // A quarter-turn rotation maps (x, y) to (-y, x), so the translation moves the turned bar back
    // into positive coordinates inside the strip.
    meter.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated ((float) (proportionOfWidth (0.79f) + meterThickness),
                                         (float) (meterLength - proportionOfHeight (0.815f))));
}
