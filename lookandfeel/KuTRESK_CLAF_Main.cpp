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
    const juce::Font font ("Robot Medium", (float) juce::roundToInt (0.8f * (float) h), juce::Font::bold);

    g.setFont (font);
    // From this look-and-feel's own table: colours set on the button are not used, and a
    // disabled button's text is not faded.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    const int yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) h));
    const int cornerSize = juce::jmin (w, h) / 2;
    const int fontHeight = juce::roundToInt (0.6f * font.getHeight());
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = w - leftIndent - rightIndent;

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
    auto window = std::make_unique<juce::AlertWindow> (title, message, iconType, associatedComponent);

    if (numButtons == 1)
    {
        window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey),
                           juce::KeyPress (juce::KeyPress::returnKey));
    }
    else if (numButtons == 2 || numButtons == 3)
    {
        const juce::KeyPress key1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        juce::KeyPress key2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

        // Two buttons starting with the same letter: only the first answers to it.
        if (key2 == key1)
            key2 = juce::KeyPress();

        if (numButtons == 2)
        {
            window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), key1);
            window->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), key2);
        }
        else
        {
            window->addButton (button1, 1, key1);
            window->addButton (button2, 2, key2);
            window->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
        }
    }

    return window.release();
}

void KuTRESK_CLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                      const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const int width = alert.getWidth();
    const int height = alert.getHeight();

    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    int iconSize = juce::jmin (130, height + 20);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    const juce::Rectangle<int> iconArea (iconSize / -10, iconSize / -10, iconSize, iconSize);
    int iconSpace = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        juce::juce_wchar character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55ff5555;
            character = '!';
            const auto r = iconArea.toFloat();
            icon.addTriangle (r.getX() + 0.5f * r.getWidth(), r.getY(), r.getRight(), r.getBottom(),
                              r.getX(), r.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            const bool isInfo = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = isInfo ? 0x605555ff : 0x40b69900;
            character = isInfo ? 'i' : '?';
            icon.addEllipse (iconArea.toFloat());
        }

        // A nameless font: the default embedded face. Even-odd filling cuts the character out.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font (0.9f * (float) iconArea.getHeight(), juce::Font::bold),
                              juce::String::charToString (character),
                              (float) iconArea.getX(), (float) iconArea.getY(),
                              (float) iconArea.getWidth(), (float) iconArea.getHeight(),
                              juce::Justification::centred, false);
        glyphs.createPath (icon);

        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpace, textArea.getY(),
                                              textArea.getWidth() - iconSpace, textArea.getHeight())
                            .toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, width, height);

    // A faint light band across the left part, over everything.
    juce::Path band;
    band.startNewSubPath (0.0f, 0.0f);
    band.lineTo ((float) (int) (0.55f * (float) width), 0.0f);
    band.lineTo ((float) (int) (0.1f * (float) width), (float) height);
    band.lineTo (0.0f, (float) height);
    band.closeSubPath();
    g.setColour (juce::Colour (0x11ffffff));
    g.fillPath (band);
}

int KuTRESK_CLAF_Main::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int KuTRESK_CLAF_Main::getAlertWindowButtonHeight()
{
    return 28;
}

juce::Font KuTRESK_CLAF_Main::getAlertWindowTitleFont()
{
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
    KuPopupMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                  text, KuPopupMenuDrawing::mainStyle);
}

juce::Font KuTRESK_CLAF_Main::getPopupMenuFont()
{
    return KuPopupMenuDrawing::popupMenuFont();
}

void KuTRESK_CLAF_Main::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    KuPopupMenuDrawing::drawUpDownArrow (*this, g, width, height, isScrollUpArrow);
}

void KuTRESK_CLAF_Main::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    KuPopupMenuDrawing::getIdealItemSize (*this, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight,
                                          KuPopupMenuDrawing::mainStyle);
}

//==============================================================================
juce::Rectangle<int> KuTRESK_CLAF_Main::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText, findColour (juce::TooltipWindow::textColourId));
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);

    // Away from the parent's centre, so the tip opens toward the larger free space.
    const int centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const int centreY = parentArea.getY() + parentArea.getHeight() / 2;
    const int x = screenPos.x > centreX ? screenPos.x - (w + 12) : screenPos.x + 24;
    const int y = screenPos.y > centreY ? screenPos.y - (h + 6) : screenPos.y + 6;

    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void KuTRESK_CLAF_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRect (0, 0, width, height);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<int> (0, 0, width, height).toFloat());
}

juce::TextLayout KuTRESK_CLAF_Main::layoutTooltipText (const juce::String& text, juce::Colour colour) const
{
    // A nameless bold font: the default embedded face.
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    return layout;
}
