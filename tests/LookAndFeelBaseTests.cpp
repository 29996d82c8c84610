#include "GuiTestSupport.h"
#include "KuCLAF_Base.h"

#include <gtest/gtest.h>

namespace
{
struct FaceCase
{
    const char* key;
    const char* family; // from the font file's own naming table
    const char* style;
};

// Every key with the face its file names itself; the stand-ins are listed in the README.
const FaceCase keyedFaces[] = {
    { "Robot Bold",                "Roboto",             "Bold" },
    { "Robot Medium",              "Roboto",             "Medium" },
    { "Robot Medium Italic",       "Roboto",             "Medium Italic" },
    { "Robot Regular",             "Roboto",             "Regular" },
    { "Robot Bold Italic",         "Roboto",             "Bold Italic" },
    { "DSEG7ClassicMini Regular",  "DSEG7 Classic",      "Bold" },
    { "DSEG14ClassicMini Regular", "DSEG14 Classic Mini", "Regular" },
    { "Arrows",                    "DejaVu Sans",        "Book" },
    { "Nevis",                     "League Spartan",     "Bold" },
    { "Kanit Regular",             "Kanit",              "Regular" },
    { "Kanit Medium",              "Kanit",              "Medium" },
    { "Kanit Bold",                "Kanit",              "Bold" },
    { "Kanit SemiBold",            "Kanit",              "SemiBold" },
    { "Kanit Black",               "Kanit",              "Black" },
    { "Refusetr",                  "Ferrite Core DX",    "Regular" },
    { "Claire Hand Regular",       "Comic Neue",         "Regular" },
    { "Claire Hand Bold",          "Comic Neue",         "Bold" },
    { "Norican",                   "Kaushan Script",     "Regular" },
    { "Gloria",                    "Gloria Hallelujah",  "Regular" },
};

constexpr const char* defaultFamily = "Quicksand";
constexpr const char* defaultStyle = "Regular";

juce::String faceOf (const juce::Typeface::Ptr& typeface)
{
    return typeface == nullptr ? juce::String ("(none)") : typeface->getName() + " / " + typeface->getStyle();
}

juce::String faceOf (const char* family, const char* style)
{
    return juce::String (family) + " / " + style;
}
} // namespace

// The key alone picks the file: asking for bold, italic or both never switches to another face.
TEST (LookAndFeelBaseFonts, EveryKeyResolvesToItsFileWhateverTheStyleFlags)
{
    KuCLAF_Base lookAndFeel;
    const int styleFlags[] = { juce::Font::plain, juce::Font::bold, juce::Font::italic,
                               juce::Font::bold | juce::Font::italic };

    for (const auto& face : keyedFaces)
        for (auto flags : styleFlags)
        {
            auto typeface = lookAndFeel.getTypefaceForFont (juce::Font (face.key, 12.0f, flags));
            EXPECT_EQ (faceOf (typeface), faceOf (face.family, face.style))
                << "key \"" << face.key << "\", style flags " << flags;
        }
}

// Each file is parsed whole: its outlines are there, not only a naming table.
TEST (LookAndFeelBaseFonts, EveryEmbeddedFaceHasGlyphOutlines)
{
    KuCLAF_Base lookAndFeel;
    std::vector<const char*> keys;
    for (const auto& face : keyedFaces)
        keys.push_back (face.key);
    keys.push_back ("any other name");

    for (auto* key : keys)
    {
        auto typeface = lookAndFeel.getTypefaceForFont (juce::Font (key, 20.0f, juce::Font::plain));
        ASSERT_NE (typeface, nullptr) << key;
        // DSEG faces draw digits only; every face here has an outline for "8".
        juce::Path outline;
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), "8", 0.0f, 20.0f);
        glyphs.createPath (outline);
        EXPECT_GT (outline.getBounds().getHeight(), 5.0f) << key;
    }
}

TEST (LookAndFeelBaseFonts, NamesThatAreNotExactlyAKeyGetTheDefaultFace)
{
    KuCLAF_Base lookAndFeel;
    const juce::String names[] = { "robot medium", "Robot Medium ", " Robot Medium", "Robot", "Roboto",
                                   "ROBOT BOLD", "Gloria Hallelujah", "Kanit", "",
                                   juce::Font::getDefaultSansSerifFontName(),
                                   juce::Font::getDefaultSerifFontName(),
                                   juce::Font::getDefaultMonospacedFontName() };

    for (const auto& name : names)
    {
        auto typeface = lookAndFeel.getTypefaceForFont (juce::Font (name, juce::Font::getDefaultStyle(), 12.0f));
        EXPECT_EQ (faceOf (typeface), faceOf (defaultFamily, defaultStyle)) << "name \"" << name << "\"";
    }
}

// Fonts made without a name, and fonts asked by key, resolve through JUCE's cache and the
// default look-and-feel exactly as when the look-and-feel is asked directly.
TEST (LookAndFeelBaseFonts, AsDefaultLookAndFeelItResolvesEveryFontOfTheProcess)
{
    // Resolved under JUCE's own default first, so JUCE's cache holds other faces for these names.
    juce::Font().getTypefacePtr();
    juce::Font ("Robot Medium", 15.0f, juce::Font::bold).getTypefacePtr();

    KuCLAF_Base lookAndFeel;
    {
        GuiTest::ScopedDefaultLookAndFeel asDefault (lookAndFeel);

        EXPECT_EQ (faceOf (juce::Font().getTypefacePtr()), faceOf (defaultFamily, defaultStyle));
        EXPECT_EQ (faceOf (juce::Font (15.0f).getTypefacePtr()), faceOf (defaultFamily, defaultStyle));
        EXPECT_EQ (faceOf (juce::Font (15.0f, juce::Font::bold).getTypefacePtr()), faceOf (defaultFamily, defaultStyle));
        EXPECT_EQ (faceOf (juce::Font ("Robot Medium", 15.0f, juce::Font::bold).getTypefacePtr()),
                   faceOf ("Roboto", "Medium"));
        EXPECT_EQ (faceOf (juce::Font ("Robot Medium", 15.0f, juce::Font::plain).getTypefacePtr()),
                   faceOf ("Roboto", "Medium"));
        EXPECT_EQ (faceOf (juce::Font ("Gloria", 15.0f, juce::Font::bold).getTypefacePtr()),
                   faceOf ("Gloria Hallelujah", "Regular"));
    }

    // Leaving the scope restores JUCE's own default and empties the cache again.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &lookAndFeel);
    EXPECT_NE (faceOf (juce::Font ("Robot Medium", 15.0f, juce::Font::plain).getTypefacePtr()),
               faceOf ("Roboto", "Medium"));
    EXPECT_NE (faceOf (juce::Font().getTypefacePtr()), faceOf (defaultFamily, defaultStyle));
}

TEST (LookAndFeelBaseFonts, SliderPopupFontIsRobotMediumBoldAtTwentyEightHundredthsOfTheHeight)
{
    KuCLAF_Base lookAndFeel;
    struct Case { int height; float fontHeight; };
    const Case cases[] = { { 40, 11.2f }, { 25, 7.0f }, { 101, 28.28f } };

    for (const auto& c : cases)
    {
        juce::Slider slider;
        slider.setSize (60, c.height);
        const auto font = lookAndFeel.getSliderPopupFont (slider);
        EXPECT_EQ (font.getTypefaceName(), "Robot Medium") << c.height;
        EXPECT_TRUE (font.isBold()) << c.height;
        EXPECT_FALSE (font.isItalic()) << c.height;
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight) << c.height;
    }

    // Drawn with the Medium file even though it is asked bold.
    GuiTest::ScopedDefaultLookAndFeel asDefault (lookAndFeel);
    juce::Slider slider;
    slider.setSize (60, 40);
    EXPECT_EQ (faceOf (lookAndFeel.getSliderPopupFont (slider).getTypefacePtr()), faceOf ("Roboto", "Medium"));
}

TEST (LookAndFeelBaseColours, DarkVersionFourSchemeAndTheColourTableFilledFromIt)
{
    KuCLAF_Base lookAndFeel;
    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    const std::pair<UI, juce::uint32> scheme[] = {
        { UI::windowBackground, 0xff323e44 }, { UI::widgetBackground, 0xff263238 },
        { UI::menuBackground, 0xff323e44 },   { UI::outline, 0xff8e989b },
        { UI::defaultText, 0xffffffff },      { UI::defaultFill, 0xff42a2c8 },
        { UI::highlightedText, 0xffffffff },  { UI::highlightedFill, 0xff181f22 },
        { UI::menuText, 0xffffffff },
    };
    for (const auto& [colour, argb] : scheme)
        EXPECT_EQ (lookAndFeel.getCurrentColourScheme().getUIColour (colour).getARGB(), argb) << (int) colour;

    const std::pair<int, juce::uint32> table[] = {
        { juce::ResizableWindow::backgroundColourId, 0xff323e44 },
        { juce::PopupMenu::backgroundColourId, 0xff323e44 },
        { juce::TextButton::buttonColourId, 0xff263238 },
        { juce::Slider::thumbColourId, 0xff42a2c8 },
        { juce::Label::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff181f22 },
    };
    for (const auto& [id, argb] : table)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << std::hex << id;
}

namespace
{
// A bubble with loud colours of its own: the look-and-feel must not use them.
struct RedBubble : juce::BubbleComponent
{
    RedBubble()
    {
        setColour (backgroundColourId, juce::Colours::red);
        setColour (outlineColourId, juce::Colours::red);
    }
    void getContentSize (int& w, int& h) override { w = h = 10; }
    void paintContent (juce::Graphics&, int, int) override {}
};

const juce::Colour background (0xff808080);
const juce::Colour bodyFill (0xff000000);
const juce::Colour outline (0xffdddddd);
} // namespace

// Body (20, 10, 100, 40) with the tip 30 px below its middle: the path runs half a pixel inside
// the body, so the 1 px outline covers exactly the body's outermost rows and columns.
TEST (LookAndFeelBaseBubble, BlackBodyLightOutlineRoundedCornersAndArrowToTheTip)
{
    KuCLAF_Base lookAndFeel;
    RedBubble bubble;
    const auto image = GuiTest::render (140, 100, background, [&] (juce::Graphics& g) {
        lookAndFeel.drawBubble (g, bubble, { 70.0f, 80.0f }, { 20.0f, 10.0f, 100.0f, 40.0f });
    });

    struct Probe { int x, y; juce::Colour colour; int tolerance; const char* where; };
    const Probe probes[] = {
        { 70, 30, bodyFill, 0, "middle of the body" },
        { 24, 14, bodyFill, 0, "just inside the rounded top-left corner" },
        { 70, 10, outline, 2, "top edge" },
        { 20, 30, outline, 2, "left edge" },
        { 119, 30, outline, 2, "right edge" },
        { 40, 49, outline, 2, "bottom edge beside the arrow" },
        { 70, 49, bodyFill, 0, "where the arrow leaves the body" },
        { 70, 62, bodyFill, 0, "inside the arrow" },
        { 20, 10, background, 2, "outside the rounded top-left corner (corner size 5)" },
        { 119, 49, background, 2, "outside the rounded bottom-right corner" },
        { 70, 9, background, 0, "above the body" },
        { 121, 30, background, 0, "right of the body" },
        { 60, 62, background, 0, "beside the arrow" },
        { 70, 84, background, 0, "below the tip" },
    };
    for (const auto& p : probes)
        EXPECT_TRUE (GuiTest::pixelIs (image, p.x, p.y, p.colour, p.tolerance)) << p.where;

    // The arrow reaches the tip: the pixel just above it is drawn.
    EXPECT_FALSE (GuiTest::coloursClose (GuiTest::colourAt (image, 70, 78), background, 40));
    // Arrow base width min (15, 0.2 w, 0.2 h) = 8: the arrow's sides leave the body 8 px either
    // side of the tip, so just below the body the outline lies in columns 62 and 77.
    EXPECT_TRUE (GuiTest::pixelIs (image, 61, 51, background, 0));
    EXPECT_TRUE (GuiTest::pixelIs (image, 62, 51, outline, 40));
    EXPECT_TRUE (GuiTest::pixelIs (image, 64, 51, bodyFill, 0));
    EXPECT_TRUE (GuiTest::pixelIs (image, 75, 51, bodyFill, 0));
    EXPECT_TRUE (GuiTest::pixelIs (image, 77, 51, outline, 40));
    EXPECT_TRUE (GuiTest::pixelIs (image, 78, 51, background, 0));

    EXPECT_EQ (GuiTest::countPixels (image, image.getBounds(), juce::Colours::red, 60), 0);
}

// Empty bodies leave only the tip as the maximum area and an arrow base of zero: the drawing
// stays on the body's line and the tip, and nothing crashes.
TEST (LookAndFeelBaseBubble, EmptyBodiesDrawNothingBeyondTheBodyAndTip)
{
    KuCLAF_Base lookAndFeel;
    RedBubble bubble;
    struct Case { juce::Rectangle<float> body; juce::Point<float> tip; juce::Rectangle<int> mayDraw; };
    const Case cases[] = {
        { { 50.0f, 10.0f, 0.0f, 40.0f }, { 50.0f, 70.0f }, { 48, 9, 5, 64 } },
        { { 20.0f, 30.0f, 60.0f, 0.0f }, { 50.0f, 70.0f }, { 19, 28, 63, 44 } },
        { { 50.0f, 30.0f, 0.0f, 0.0f }, { 50.0f, 70.0f }, { 48, 28, 5, 44 } },
        { { 50.0f, 30.0f, 0.0f, 0.0f }, { 50.0f, 30.0f }, { 48, 28, 5, 5 } },
    };

    for (const auto& c : cases)
    {
        const auto image = GuiTest::render (100, 100, background, [&] (juce::Graphics& g) {
            lookAndFeel.drawBubble (g, bubble, c.tip, c.body);
        });
        const auto drawnOutside = 100 * 100 - GuiTest::countPixels (image, image.getBounds(), background)
                                - (c.mayDraw.getWidth() * c.mayDraw.getHeight()
                                   - GuiTest::countPixels (image, c.mayDraw, background));
        EXPECT_EQ (drawnOutside, 0) << c.body.toString() << " tip " << c.tip.toString();
    }
}
