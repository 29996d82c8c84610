#include "KuCLAF_CrossFreqLabel.h"

#include <cmath>

KuCLAF_CrossFreqLabel::~KuCLAF_CrossFreqLabel() = default;

juce::String KuCLAF_CrossFreqLabel::frequencyText (const juce::String& labelName, const juce::String& textValue)
{
    // Single precision throughout, as the filter computes it: at 0 the mid/high map gives
    // 1399.99988 Hz, shown cut down as 1399.9Hz.
    float offset = 0.0f, slope = 0.0f;
    if (labelName == "low/mid")
    {
        offset = 3.912023f;   // 50 Hz ... 1300 Hz
        slope = 3.2580967f;
    }
    else if (labelName == "mid/high")
    {
        offset = 7.2442274f;  // 1400 Hz ... 14000 Hz
        slope = 2.3025856f;
    }
    else
    {
        return {};
    }

    const float v = textValue.getFloatValue();
    const float exponent = v * slope + offset;
    const float hertz = std::exp (exponent);
    const float tenths = std::floor (hertz * 10.0f);
    const float shown = tenths * 0.1f;

    // Six significant digits without trailing zeros (the stream's general form, never the C
    // locale's decimal comma).
    return juce::String ((double) shown, 0) + "Hz";
}

void KuCLAF_CrossFreqLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth();
    const int h = label.getHeight();

    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);

    g.setFont (juce::Font ("Robot Bold Italic", 0.93f * (float) h, juce::Font::italic));
    g.setColour (label.findColour (juce::Label::textColourId));

    // The bottom 3 % stays free.
    const int freeRows = (int) (0.03f * (float) h);
    g.drawFittedText (frequencyText (label.getName(), label.getText()), 0, 0, w, h - freeRows,
                      label.getJustificationType(), 1, 0.5f);
}
