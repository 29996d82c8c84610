/*
 * Draws the popup menus from a Style: the background, each row (separator, highlight, dimming,
 * sub-menu arrow, bold text), the scroll arrows and the row size. drawItem sends separators to
 * drawSeparator and lays out every other row with layoutRow. layoutRow's rectangles are relative
 * to the row, so the row's origin is added before painting. Colours come from the passed
 * look-and-feel's PopupMenu colour ids, which lets every menu look-and-feel share these functions.
 * getIdealItemSize only changes the row height before handing over to V2's sizing.
 */
#include "KuPopupMenuDrawing.h"

namespace KuPopupMenuDrawing
{
namespace
{
// The line spans the row less 5 pixels at each end. A row narrower than 10 gives a width of 0, so
// nothing is drawn.
void drawSeparator (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Rectangle<int>& area,
                    const Style& style)
{
    const int x = area.getX() + 5;
    const int y = area.getY();
    const int w = juce::jmax (0, area.getWidth() - 10);
    const int h = area.getHeight();

    if (style.separator == Separator::textLine)
    {
        // Half-way rows go to the even neighbour: 4 at height 10, 6 at height 12.
        const int top = juce::jmin (juce::roundToInt (0.5f * (float) h - 0.5f), h);
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4C));
        // The height min (1, h - top) drops the line to zero height once top reaches the bottom of
        // the row.
        g.fillRect (x, y + top, w, juce::jmin (1, h - top));
        return;
    }

    // Two stacked 1-pixel lines start one row above the middle: at height 10 they fill rows 4 and
    // 5 of the area.
    const int top = juce::jmin (h / 2 - 1, h);
    g.setColour (juce::Colour (0x33000000));
    g.fillRect (x, y + top, w, juce::jmin (1, h - top));
    g.setColour (juce::Colour (0x44000000));
    g.fillRect (x, y + top + 1, w, juce::jmin (1, h - top - 1));
}
} // namespace

// Everything is measured inside a 1-pixel border. Example: mainStyle, a 200 x 30 row with a
// sub-menu and arrowSize 9 gives rw 198 and rh 28. The inset is (int) 1.98 = 1, so the highlight
// is at x 2 with width 196. iconWidth is 35 and arrowWidth is 9, leaving textWidth 154. top is
// (int) 2.8 = 2, and the text box is x 36, y 2, width 154 - 10 = 144, height 26.
RowLayout layoutRow (int width, int height, bool hasSubMenu, float arrowSize, const Style& style)
{
    const int rw = juce::jmax (0, width - 2);
    const int rh = juce::jmax (0, height - 2);
    // The inset is 1 % of rw, truncated, so a row under 100 pixels wide gets no narrower
    // highlight.
    const int inset = style.narrowHighlight ? (int) (0.01f * (float) rw) : 0;

    RowLayout layout;
    layout.inner = { 1, 1, rw, rh };
    layout.highlight = { 1 + inset, 1, juce::jmax (0, rw - 2 * inset), rh };
    // These clamps keep iconWidth, arrowWidth and the text width at 0 or above whatever the row
    // size, because the arrow can only take what the icon column leaves.
    layout.iconWidth = juce::jmin (rh * 5 / 4, rw);
    layout.arrowWidth = hasSubMenu ? juce::jmin ((int) arrowSize, rw - layout.iconWidth) : 0;

    const int textWidth = rw - layout.iconWidth - layout.arrowWidth;
    const int top = (int) (0.1f * (float) rh);
    // The text box loses a right margin of 5 % of the whole row width, but never more than the
    // text width, so its width never goes below 0.
    layout.textBox = { 1 + layout.iconWidth, top,
                       textWidth - juce::jmin ((int) (0.05f * (float) width), textWidth), rh - top };
    return layout;
}

// The colour is read from the passed look-and-feel's table, not from the menu component, so each
// menu look-and-feel's own colours decide it.
void drawBackground (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, int width, int height,
                     const Style& style)
{
    g.setColour (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));

    if (style.roundedBackground)
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
    else
        g.fillRect (0, 0, width, height);
}

void drawItem (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Rectangle<int>& area,
               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
               const juce::String& text, const Style& style)
{
    if (isSeparator)
    {
        drawSeparator (lookAndFeel, g, area, style);
        return;
    }

    // The arrow size follows the popup-menu font's ascent, not the row font set below, so
    // rowFontScale does not change the arrow.
    const auto arrowSize = 0.6f * lookAndFeel.getPopupMenuFont().getAscent();
    const auto origin = area.getPosition();
    const auto layout = layoutRow (area.getWidth(), area.getHeight(), hasSubMenu, arrowSize, style);

    // The highlight fills only layout.highlight. This leaves the 1-pixel border, and under
    // narrowHighlight the inset strips, in the background colour.
    if (isHighlighted)
    {
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (layout.highlight + origin);
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::textColourId));
    }

    // Set after the highlight fill, which keeps its full strength. A ticked row shows no tick
    // mark; being ticked only keeps it from being dimmed.
    if (! isActive && ! isTicked)
        g.setOpacity (style.inactiveOpacity);

    if (hasSubMenu)
    {
        // The arrow's flat side sits at the left edge of the arrow column and its point 0.6 x
        // arrowSize to the right. With arrowSize 9 that point is 5.4 pixels in, inside the 9-pixel
        // column.
        const auto x = (float) (origin.x + layout.inner.getRight() - layout.arrowWidth);
        // Integer halving of the inner height: an inner height of 28 puts the centre at origin.y +
        // 15.
        const auto centreY = (float) (origin.y + 1 + layout.inner.getHeight() / 2);

        juce::Path arrow;
        arrow.addTriangle (x, centreY - 0.5f * arrowSize,
                           x, centreY + 0.5f * arrowSize,
                           x + 0.6f * arrowSize, centreY);
        g.fillPath (arrow);
    }

    // The font height follows the whole area height: a 30-pixel row with rowFontScale 0.63 gets
    // 18.9.
    g.setFont (juce::Font (style.rowFontName, style.rowFontScale * (float) area.getHeight(), juce::Font::bold));
    // A single line with a minimum horizontal scale of 0.01 lets long text be squeezed almost
    // without limit.
    g.drawFittedText (text, layout.textBox + origin, juce::Justification::centredLeft, 1, 0.01f);
}

// The background fades from solid at mid-height to transparent toward the menu content. That is
// toward the bottom edge for the up arrow and toward the top edge for the down arrow.
void drawUpDownArrow (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, int width, int height,
                      bool isScrollUpArrow)
{
    const auto background = lookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
    const auto w = (float) width;
    const auto h = (float) height;

    g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.5f * h,
                                             background.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f,
                                             false));
    g.fillRect (1, 1, width - 2, height - 2);

    // The triangle is 0.6 x h wide and 0.3 x h tall about the centre. y1 is its base and y2 its
    // tip, so the up arrow's tip is at 0.3 h and the down arrow's at 0.6 h.
    const auto y1 = (isScrollUpArrow ? 0.6f : 0.3f) * h;
    const auto y2 = (isScrollUpArrow ? 0.3f : 0.6f) * h;

    juce::Path arrow;
    arrow.addTriangle (0.5f * w - 0.3f * h, y1, 0.5f * w + 0.3f * h, y1, 0.5f * w, y2);
    g.setColour (lookAndFeel.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x7F));
    g.fillPath (arrow);
}

void getIdealItemSize (juce::LookAndFeel_V2& lookAndFeel, const juce::String& text, bool isSeparator,
                       int standardItemHeight, int& idealWidth, int& idealHeight, const Style& style)
{
    // Separators keep half the standard height even where the rows are one and a half.
    const int rowHeight = style.rowsOneAndAHalfHigh && ! isSeparator ? (int) (1.5f * (float) standardItemHeight)
                                                                      : standardItemHeight;
    // The qualified call skips virtual dispatch, so a look-and-feel override that calls this
    // helper does not recurse. With rowsOneAndAHalfHigh, a standard height of 20 is asked for as
    // 30, and 0 stays 0.
    lookAndFeel.LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, rowHeight, idealWidth, idealHeight);
}
} // namespace KuPopupMenuDrawing
