#include "KuCLAF_Base.h"

#include <KutreskFonts.h>

namespace
{
struct EmbeddedFont
{
    const char* key;
    const char* data;
    int size;
};

// Keys in lookup order. Several faces stand in for fonts of the same role (see the README).
const EmbeddedFont* findEmbeddedFont (const juce::String& typefaceName)
{
    using namespace KutreskFonts;

    // Built on first use: the data pointers are initialised in other translation units.
    static const EmbeddedFont keyedFonts[] = {
        { "Robot Bold",                RobotoBold_ttf,                RobotoBold_ttfSize },
        { "Robot Medium",              RobotoMedium_ttf,              RobotoMedium_ttfSize },
        { "Robot Medium Italic",       RobotoMediumItalic_ttf,        RobotoMediumItalic_ttfSize },
        { "Robot Regular",             RobotoRegular_ttf,             RobotoRegular_ttfSize },
        { "Robot Bold Italic",         RobotoBoldItalic_ttf,          RobotoBoldItalic_ttfSize },
        { "DSEG7ClassicMini Regular",  DSEG7ClassicBold_ttf,          DSEG7ClassicBold_ttfSize },
        { "DSEG14ClassicMini Regular", DSEG14ClassicMiniRegular_ttf,  DSEG14ClassicMiniRegular_ttfSize },
        { "Arrows",                    DejaVuSans_ttf,                DejaVuSans_ttfSize },
        { "Nevis",                     LeagueSpartanBold_otf,         LeagueSpartanBold_otfSize },
        { "Kanit Regular",             Kanit_400Regular_ttf,          Kanit_400Regular_ttfSize },
        { "Kanit Medium",              Kanit_500Medium_ttf,           Kanit_500Medium_ttfSize },
        { "Kanit Bold",                Kanit_700Bold_ttf,             Kanit_700Bold_ttfSize },
        { "Kanit SemiBold",            Kanit_600SemiBold_ttf,         Kanit_600SemiBold_ttfSize },
        { "Kanit Black",               Kanit_900Black_ttf,            Kanit_900Black_ttfSize },
        { "Refusetr",                  FerriteCoreDXRegular_otf,      FerriteCoreDXRegular_otfSize },
        { "Claire Hand Regular",       ComicNeueRegular_otf,          ComicNeueRegular_otfSize },
        { "Claire Hand Bold",          ComicNeueBold_otf,             ComicNeueBold_otfSize },
        { "Norican",                   KaushanScriptRegular_otf,      KaushanScriptRegular_otfSize },
        { "Gloria",                    GloriaHallelujah_400Regular_ttf, GloriaHallelujah_400Regular_ttfSize },
    };
    static const EmbeddedFont defaultFont { "", QuicksandRegular_ttf, QuicksandRegular_ttfSize };

    for (const auto& font : keyedFonts)
        if (typefaceName == font.key)
            return &font;

    return &defaultFont;
}
} // namespace

KuCLAF_Base::KuCLAF_Base() = default;

KuCLAF_Base::~KuCLAF_Base() = default;

juce::Typeface::Ptr KuCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // A new typeface per call: JUCE's typeface cache keeps it, so this runs rarely.
    const auto* embedded = findEmbeddedFont (font.getTypefaceName());
    return juce::Typeface::createSystemTypefaceFor (embedded->data, (size_t) embedded->size);
}

void KuCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // V2's bubble, in fixed colours instead of the bubble component's own. An empty body leaves
    // the 1 x 1 rectangle at the tip as the whole maximum area.
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    const auto arrowBaseWidth = juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);

    juce::Path bubble;
    bubble.addBubble (body.reduced (0.5f), body.getUnion (tipArea), tip, 5.0f, arrowBaseWidth);

    g.setColour (juce::Colour (0xff000000));
    g.fillPath (bubble);
    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (bubble, juce::PathStrokeType (1.0f));
}

juce::Font KuCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    return juce::Font ("Robot Medium", 0.28f * (float) slider.getHeight(), juce::Font::bold);
}
