/*
 * Gives the editor's default look: flat text buttons, V2's alert windows with a light band and
 * fixed font sizes, popup menus through KuPopupMenuDrawing with mainStyle, and square tooltips.
 * All three alert fonts scale from getAlertWindowButtonHeight, so changing that one value resizes
 * the title, message and button text together. drawTooltip fills the window and then draws text
 * laid out by layoutTooltipText.
 */
#include "KuTRESK_CLAF_Main.h"

#include "KuPopupMenuDrawing.h"

KuTRESK_CLAF_Main::~KuTRESK_CLAF_Main() = default;

//==============================================================================
void KuTRESK_CLAF_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool, bool)
{
    // Flat: hover, press, focus, enablement and connected edges change nothing.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    g.fillRect (0, 0, button.getWidth(), button.getHeight());
}

void KuTRESK_CLAF_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    // The height is rounded to whole pixels before the font is made: a 23-pixel button gets 18.
    const juce::Font font ("Robot Medium", (float) juce::roundToInt (0.8f * (float) h), juce::Font::bold);

    g.setFont (font);
    // From this look-and-feel's own table: colours set on the button are not used, and a
    // disabled button's text is not faded.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    // The vertical inset is 30 % of the height, capped at 4: a 23-pixel button gets 4 and an
    // 8-pixel one gets 2.
    const int yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) h));
    const int cornerSize = juce::jmin (w, h) / 2;
    const int fontHeight = juce::roundToInt (0.6f * font.getHeight());
    // Each side indent is the smaller of 0.6 x the font height and 2 plus half of cornerSize (a
    // quarter where that side joins another button). For 100 x 23: the font is 18, fontHeight is
    // 11 and cornerSize is 11. An unconnected side then gets min (11, 7) = 7, and a connected one
    // 4.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = w - leftIndent - rightIndent;

    // When the indents leave no width, the text is skipped rather than drawn into a non-positive
    // box.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, h - 2 * yIndent,
                          juce::Justification::centred, 1);
}

//==============================================================================
juce::AlertWindow* KuTRESK_CLAF_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                         const juce::String& button1, const juce::String& button2,
                                                         const juce::String& button3,
                                                         juce::MessageBoxIconType iconType, int numButtons,
                                                         juce::Component* associatedComponent)
{
    // V2's: the window as laid out, where V4's enlarges it and moves its buttons.
    return LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                              associatedComponent);
}

void KuTRESK_CLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                      const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // V2's square box with its icon (the character in the nameless default face), not V4's.
    LookAndFeel_V2::drawAlertBox (g, alert, textArea, textLayout);

    const int width = alert.getWidth();
    const int height = alert.getHeight();

    // A faint light band across the left part, over everything.
    juce::Path band;
    // The band runs along the top to 55 % of the width and along the bottom to 10 %, truncated to
    // whole pixels. A 400 x 200 alert gets x 220 at the top and x 40 at the bottom.
    band.startNewSubPath (0.0f, 0.0f);
    band.lineTo ((float) (int) (0.55f * (float) width), 0.0f);
    band.lineTo ((float) (int) (0.1f * (float) width), (float) height);
    band.lineTo (0.0f, (float) height);
    band.closeSubPath();
    g.setColour (juce::Colour (0x11ffffff));
    g.fillPath (band);
}

int KuTRESK_CLAF_Main::getAlertWindowButtonHeight()
{
    return 28; // V4's is 40
}

juce::Font KuTRESK_CLAF_Main::getAlertWindowTitleFont()
{
    // With a button height of 28, the title is 11.2, smaller than the message at 19.6 and the
    // button font at 14.
    return juce::Font ("Robot Medium", 0.4f * (float) getAlertWindowButtonHeight(), juce::Font::bold);
}

juce::Font KuTRESK_CLAF_Main::getAlertWindowMessageFont()
{
    return juce::Font ("Robot Medium", 0.7f * (float) getAlertWindowButtonHeight(), juce::Font::bold);
}

juce::Font KuTRESK_CLAF_Main::getAlertWindowFont()
{
    return juce::Font ("Robot Medium", 0.5f * (float) getAlertWindowButtonHeight(), juce::Font::bold);
}

//==============================================================================
void KuTRESK_CLAF_Main::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    KuPopupMenuDrawing::drawBackground (*this, g, width, height, KuPopupMenuDrawing::mainStyle);
}

void KuTRESK_CLAF_Main::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const juce::String& text, const juce::String&,
                                           const juce::Drawable*, const juce::Colour*)
{
    // Shortcut text, icon and text colour are not passed on, so rows show none of them and always
    // use the table's text colours.
    KuPopupMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                  text, KuPopupMenuDrawing::mainStyle);
}

void KuTRESK_CLAF_Main::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    KuPopupMenuDrawing::drawUpDownArrow (*this, g, width, height, isScrollUpArrow);
}

void KuTRESK_CLAF_Main::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // *this is passed as LookAndFeel_V2 so the helper can call V2's sizing directly rather than
    // this override.
    KuPopupMenuDrawing::getIdealItemSize (*this, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight,
                                          KuPopupMenuDrawing::mainStyle);
}

//==============================================================================
void KuTRESK_CLAF_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Square and without the outline that V2's and V4's tips draw.
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRect (0, 0, width, height);

    // The text is laid out afresh on each paint in the table's tooltip text colour, centred over
    // the whole window.
    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<int> (0, 0, width, height).toFloat());
}

juce::TextLayout KuTRESK_CLAF_Main::layoutTooltipText (const juce::String& text, juce::Colour colour) const
{
    // The layout V2's tooltip bounds are measured with (JUCE keeps its own private). A nameless
    // bold font: the default embedded face.
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    // The 13-point size and the 400-pixel balancing width are fixed rather than taken from the
    // window, so the layout is the same whatever size the window was given.
    string.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    return layout;
}
