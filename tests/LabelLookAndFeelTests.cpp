/*
 * Tests two label look-and-feels by their results. Crossover-label cases check a static mapping
 * from a knob's value text to frequency text. They also render a label whose text follows a
 * slider's value, then compare the found light ink with the ink and advance of the expected line
 * in the expected font, placed by justification. The preset-name case checks that the name is
 * centred inside the label's border with nothing else drawn, and that a long name is squeezed into
 * that room.
 */
#include "GuiTestSupport.h"
#include "KuCLAF_CrossFreqLabel.h"
#include "KuCLAF_PresetNameLabel.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// One row of the mapping table: the label's name, its text as the knob's value writes it, and the
// expected text, where an empty expected string means the name has no map.
struct FrequencyCase
{
    const char* labelName;
    const char* textValue;
    const char* expected;
};

// Names are compared exactly, so case or a trailing space gives no map. Text that is not a number
// maps as 0, so low/mid "abc" gives the same "50Hz" as "0".
const FrequencyCase frequencyCases[] = {
    { "low/mid",  "0",    "50Hz" },
    { "low/mid",  "0.25", "112.9Hz" },
    { "low/mid",  "0.5",  "254.9Hz" },
    { "low/mid",  "1",    "1300Hz" },
    // Single precision gives 1399.99988 at 0, cut down (not rounded) to a tenth.
    { "mid/high", "0",    "1399.9Hz" },
    { "mid/high", "0.25", "2489.5Hz" },
    { "mid/high", "0.5",  "4427.1Hz" },
    { "mid/high", "1",    "14000Hz" },
    // As a knob's value Value writes its number.
    { "low/mid",  "1.0",  "1300Hz" },
    { "mid/high", "0.5000000000000001", "4427.1Hz" },
    // Not a number: read as 0.
    { "low/mid",  "abc",  "50Hz" },
    { "mid/high", "",     "1399.9Hz" },
    { "mid/high", "-",    "1399.9Hz" },
    // Only the two crossover names have a map.
    { "Low/Mid",  "0.5",  "" },
    { "low/mid ", "0.5",  "" },
    { "",         "0.5",  "" },
};

// The crossover panel's label set-up: not editable, centred, its text the knob's value.
struct CrossoverLabel
{
    // Builds the label the way the panel does, with a 0 to 1 slider whose value drives the text.
    // The look-and-feel is passed by reference and is not owned.
    CrossoverLabel (KuCLAF_CrossFreqLabel& lookAndFeel, const juce::String& name, int w, int h)
        : label (name)
    {
        slider.setRange (0.0, 1.0);
        label.setLookAndFeel (&lookAndFeel);
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false, false, false);
        // Sharing the slider's Value makes the label's text the slider's number, so setting the
        // slider is enough to choose what is drawn.
        label.getTextValue().referTo (slider.getValueObject());
        label.setColour (juce::Label::textColourId, juce::Colour (0xff989898));
        label.setSize (w, h);
    }

    // Removes the look-and-feel pointer before the label goes, so the label holds no reference to
    // an object it does not own.
    ~CrossoverLabel() { label.setLookAndFeel (nullptr); }

    juce::Slider slider;
    juce::Label label;
};

// The rounded body's colour. The ink search treats it as background, so only the lighter text
// counts as ink.
const juce::Colour crossLabelBody (0xff333333);

using LabelLookAndFeelTest = TextInk::EmbeddedFontsTest;
} // namespace

// Each row is checked on its own, and the message names the label and text of any failing row.
TEST (CrossFreqLabelText, KnobValueToFrequencyText)
{
    for (const auto& c : frequencyCases)
        EXPECT_EQ (KuCLAF_CrossFreqLabel::frequencyText (c.labelName, c.textValue), juce::String (c.expected))
            << "label \"" << c.labelName << "\", text \"" << c.textValue << "\"";
}

// The label shows its knob's value as the frequency, in the italic face at 0.93 of its height,
// placed by its own justification, on the rounded body.
TEST_F (LabelLookAndFeelTest, CrossFreqLabelDrawsItsKnobsFrequency)
{
    struct Case
    {
        const char* name;
        double knobValue;
        juce::Justification justification;
        const char* shown;
    };
    const Case cases[] = {
        { "low/mid",  0.5, juce::Justification::centred,      "254.9Hz" },
        { "low/mid",  1.0, juce::Justification::centred,      "1300Hz" },
        { "mid/high", 0.0, juce::Justification::centredLeft,  "1399.9Hz" },
        { "mid/high", 0.5, juce::Justification::centredRight, "4427.1Hz" },
    };
    const int w = 106, h = 20; // the panel's label at the editor's reference size

    KuCLAF_CrossFreqLabel lookAndFeel;
    for (const auto& c : cases)
    {
        CrossoverLabel crossover (lookAndFeel, c.name, w, h);
        crossover.label.setJustificationType (c.justification);
        crossover.slider.setValue (c.knobValue, juce::dontSendNotification);
        // Before drawing, confirms that a value set without notification has still reached the
        // label's text through the shared Value.
        ASSERT_EQ (crossover.label.getText().getDoubleValue(), c.knobValue);

        const auto image = GuiTest::snapshot (crossover.label);
        EXPECT_TRUE (GuiTest::pixelIs (image, 1, h / 2, crossLabelBody)) << c.name;
        EXPECT_TRUE (GuiTest::pixelIs (image, w - 2, h / 2, crossLabelBody)) << c.name;
        // The corner pixel is mostly transparent because the body is rounded and does not fill the
        // bounds.
        EXPECT_LT (GuiTest::colourAt (image, 0, 0).getAlpha(), 0x80) << "rounded corner, " << c.name;

        // The expected face at 0.93 of the height, which is 18.6 for the 20-pixel label.
        const auto font = juce::Font ("Robot Bold Italic", 0.93f * (float) h, juce::Font::italic);
        const auto expected = TextInk::lineInk (font, c.shown);
        // The pen starts at 0 for left justification, at half the spare width when centred, and at
        // the full spare width for right. For example, an advance of 60 in 106 gives 23 when
        // centred and 46 for right.
        float penX = 0.0f;
        if (c.justification.testFlags (juce::Justification::horizontallyCentred))
            penX = 0.5f * ((float) w - expected.advance);
        else if (c.justification.testFlags (juce::Justification::right))
            penX = (float) w - expected.advance;

        const auto ink = TextInk::lightInkBounds (image, image.getBounds(), crossLabelBody);
        EXPECT_NEAR ((float) ink.getX(), penX + expected.outline.getX(), 1.5f) << c.shown;
        EXPECT_NEAR ((float) ink.getRight(), penX + expected.outline.getRight(), 1.5f) << c.shown;
        EXPECT_LE (ink.getBottom(), h) << c.shown;
    }
}

TEST_F (LabelLookAndFeelTest, CrossFreqLabelWithAnotherNameShowsOnlyItsBody)
{
    KuCLAF_CrossFreqLabel lookAndFeel;
    // "crossover" has no map, so no text is drawn, and the 98 by 12 interior from (4,4) must be
    // all body colour.
    CrossoverLabel other (lookAndFeel, "crossover", 106, 20);
    other.slider.setValue (0.5, juce::dontSendNotification);

    const auto image = GuiTest::snapshot (other.label);
    EXPECT_TRUE (TextInk::lightInkBounds (image, image.getBounds(), crossLabelBody).isEmpty());
    EXPECT_EQ (GuiTest::countPixels (image, { 4, 4, 98, 12 }, crossLabelBody), 98 * 12);
}

// The preset name: centred inside the border whatever the label's justification, 0.9 of the
// height in "Robot Bold", nothing else drawn; the label's own font serves the editor.
TEST_F (LabelLookAndFeelTest, PresetNameLabelCentresTheNameInsideItsBorder)
{
    KuCLAF_PresetNameLabel lookAndFeel;
    const int w = 200, h = 20;
    // The border's top, left, bottom and right are 2, 10, 3 and 30. On 200 by 20 this leaves a
    // room at x 10, y 2, 160 wide and 15 high.
    const juce::BorderSize<int> border (2, 10, 3, 30);
    const auto inner = border.subtractedFrom (juce::Rectangle<int> (w, h));

    juce::Label label ("Preset Name", "Warm Tape Echo");
    label.setLookAndFeel (&lookAndFeel);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setBorderSize (border);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
    label.setFont (juce::Font (13.0f));
    label.setSize (w, h);

    // The look-and-feel hands back the label's own 13-point font, which the editor uses, while
    // painting uses a different face.
    EXPECT_EQ (lookAndFeel.getLabelFont (label), label.getFont());

    const auto font = juce::Font ("Robot Bold", 0.9f * (float) h, juce::Font::bold);
    const auto transparent = juce::Colours::transparentBlack;

    {
        const auto image = GuiTest::snapshot (label);
        const auto expected = TextInk::lineInk (font, label.getText());
        ASSERT_LT (expected.advance, (float) inner.getWidth());
        // The name is centred in the room even though the label is set to centred-left: pen = 10 +
        // (160 − advance) / 2.
        const float penX = (float) inner.getX() + 0.5f * ((float) inner.getWidth() - expected.advance);

        const auto ink = TextInk::lightInkBounds (image, image.getBounds(), transparent);
        EXPECT_NEAR ((float) ink.getX(), penX + expected.outline.getX(), 1.5f);
        EXPECT_NEAR ((float) ink.getRight(), penX + expected.outline.getRight(), 1.5f);

        // No background and no outline: every pixel outside the text stays clear.
        const int clearOutsideInk = GuiTest::countPixels (image, image.getBounds(), transparent)
                                  - GuiTest::countPixels (image, ink, transparent);
        // Transparent pixels outside the ink box must equal all pixels outside it, so neither a
        // background nor an outline was drawn.
        EXPECT_EQ (clearOutsideInk, w * h - ink.getWidth() * ink.getHeight());
    }

    // A name up to twice as wide as the room is squeezed into it.
    label.setText ("A Very Long Preset Name For A Small Label", juce::dontSendNotification);
    const auto natural = font.getStringWidthFloat (label.getText());
    ASSERT_GT (natural, (float) inner.getWidth());
    // The natural width lies between 160 and 320, which is the range in which squeezing is
    // expected.
    ASSERT_LT (natural * 0.5f, (float) inner.getWidth());
    const auto image = GuiTest::snapshot (label);
    const auto ink = TextInk::lightInkBounds (image, image.getBounds(), transparent);
    EXPECT_GE (ink.getX(), inner.getX() - 1);
    EXPECT_LE (ink.getRight(), inner.getRight() + 1);
    // The ink stays within the room, give or take 1 pixel, yet fills at least 155 of its 160
    // columns, so the name is compressed rather than cut short.
    EXPECT_GT (ink.getWidth(), inner.getWidth() - 6);
}
