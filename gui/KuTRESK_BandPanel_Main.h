#pragma once

#include "KuTRESK_GuiCommon.h"
#include "StereoLevelMeter.h"

// The strip of one band: title, input / width / pan / output knobs, the mute, solo and bypass
// toggles (which also report to the editor), the band limiter toggle and the band's level meter
// lying on its side. Every control is bound to its parameter by an attachment.
class KuTRESK_BandPanel_Main : public KuTRESK_GuiCommon
{
public:
    // A knob whose drag bubble speaks its unit (chosen by the text suffix) and that snaps near the
    // middle to the centre: drags always, wheel steps only on their way into the window.
    class CustomSliderInOut : public juce::Slider
    {
    public:
        CustomSliderInOut() = default;
        explicit CustomSliderInOut (const juce::String& name) : juce::Slider (name) {}

        juce::String getTextFromValue (double value) override;
        double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

        // "dB": gain of -12..+12 dB with two decimals; "%": width 0..200 %; anything else: pan.
        static juce::String valueText (double value, const juce::String& suffix);

        // Strictly inside (0.47f, 0.53f), the bounds being floats widened to double.
        static bool isInCentreWindow (double value);

        // A value in the centre window gives exactly 0.5.
        static double centreSnap (double attemptedValue);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderInOut)
    };

    // The mute, solo and bypass toggles. Their attachments flip them with the same click message
    // whenever the parameter moves (a load, an A/B switch, undo, the host), so the button says
    // when the click being reported is the user's own: a mouse click, or a click message from
    // the keyboard or an accessibility client.
    class BandToggleButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;

        bool isHandlingUsersClick() const noexcept { return handlingUsersClick; }

        void mouseUp (const juce::MouseEvent& event) override;
        void handleCommandMessage (int commandId) override;

    private:
        bool handlingUsersClick = false;

        template <typename Handler>
        void asUsersClick (Handler&& handler);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandToggleButton)
    };

    // buttonListener (the editor) hears the mute, solo and bypass buttons; it may be null.
    KuTRESK_BandPanel_Main (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                            int bandIndex);
    ~KuTRESK_BandPanel_Main() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // "LOW BAND", "MID BAND", "HIGH BAND"; empty for another index.
    static juce::String titleFor (int bandIndex);

    const int bandIndex;
    juce::StringArray parameterIds;
    StereoLevelMeter meter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_BandPanel_Main)
};
