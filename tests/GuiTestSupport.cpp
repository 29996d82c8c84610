/*
 * Implements the editor-test helpers. It renders components or drawing functions into images and
 * compares pixels channel by channel within a tolerance. It finds children for bounds tables by ID
 * or name and swaps JUCE's default look-and-feel for a scope. It builds mouse and wheel events and
 * calls the component's handlers directly, with no window, and it detects the Xvfb test display
 * from the environment. colourAt and coloursClose feed pixelIs and countPixels. ChildRef::find
 * falls back to findDescendant, which expectBounds uses row by row. The drag and click helpers all
 * build on mouseEventOn, and scrollOneNotch keeps one static counter shared by every call in the
 * process.
 */
#include "GuiTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace GuiTest
{
juce::Image snapshot (juce::Component& component)
{
    // The true argument includes the children in the snapshot, and the scale of 1.0 keeps one
    // image pixel per component pixel.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

juce::Image render (int width, int height, juce::Colour background,
                    const std::function<void (juce::Graphics&)>& paint)
{
    // The image starts cleared and is then filled with the background, so transparent backgrounds
    // stay transparent.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

juce::Colour colourAt (const juce::Image& image, int x, int y)
{
    // Out-of-range coordinates return transparent black instead of reading outside the image.
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return juce::Colours::transparentBlack;
    return image.getPixelAt (x, y);
}

bool coloursClose (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Each channel is compared separately. For example, 0x20C043 against 0x20C040 differs by 3 in
    // blue, so it fails at tolerance 2 and passes at 3.
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                    int tolerance)
{
    // The bounds are checked before comparing, so a pixel outside the image fails even at
    // tolerance 255. It never matches the transparent black that colourAt returns there.
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") lies outside the "
                                             << image.getWidth() << " x " << image.getHeight() << " image";

    const auto actual = colourAt (image, x, y);
    if (coloursClose (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                         << actual.toDisplayString (true).toStdString() << ", expected 0x"
                                         << expected.toDisplayString (true).toStdString()
                                         << " (tolerance " << tolerance << ")";
}

int countPixels (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour, int tolerance)
{
    // The region is clipped first: {50, 30, 100, 100} on a 60 × 40 image scans only the 10 × 10
    // corner.
    const auto area = region.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursClose (pixels.getPixelColour (x, y), colour, tolerance))
                ++count;
    return count;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes count as differing in every pixel of the larger one: 60 × 40
    // against 30 × 40 gives 2400.
    if (a.getBounds() != b.getBounds())
        return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());

    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;
    return count;
}

//==============================================================================
ChildRef::ChildRef (const char* idOrName) : label (idOrName) {}

ChildRef::ChildRef (const juce::String& idOrName) : label (idOrName) {}

ChildRef::ChildRef (const juce::String& l, juce::Component& c) : label (l), component (&c) {}

juce::Component* ChildRef::find (juce::Component& root) const
{
    // A component given directly takes precedence over the label, which is then used only in
    // messages.
    return component != nullptr ? component : findDescendant (root, label);
}

namespace
{
// The search is depth-first and pre-order in child order, and it returns the first match or
// nullptr.
juce::Component* findDescendantWhere (juce::Component& root, const std::function<bool (juce::Component&)>& matches)
{
    for (auto* child : root.getChildren())
    {
        if (matches (*child))
            return child;
        if (auto* found = findDescendantWhere (*child, matches))
            return found;
    }
    return nullptr;
}
} // namespace

juce::Component* findDescendant (juce::Component& root, const juce::String& idOrName)
{
    // The ID search covers the whole tree before any name is tried, so an ID deep down wins over a
    // name nearer the root.
    if (auto* byId = findDescendantWhere (root, [&] (juce::Component& c) { return c.getComponentID() == idOrName; }))
        return byId;
    return findDescendantWhere (root, [&] (juce::Component& c) { return c.getName() == idOrName; });
}

void expectBounds (juce::Component& root, const std::vector<BoundsRow>& rows)
{
    for (const auto& row : rows)
    {
        // The root is resized only when the row's size differs, so consecutive rows of one size
        // are checked against the same layout.
        if (root.getWidth() != row.width || root.getHeight() != row.height)
            root.setSize (row.width, row.height);

        const auto where = juce::String (row.width) + " x " + juce::String (row.height) + ", \""
                         + row.child.label + "\"";
        auto* child = row.child.find (root);
        if (child == nullptr)
        {
            // A missing child is a non-fatal failure, and the remaining rows are still checked.
            ADD_FAILURE() << where << ": no such child";
            continue;
        }
        EXPECT_EQ (child->getBounds(), row.expected)
            << where << ": bounds " << child->getBounds().toString() << ", expected " << row.expected.toString();
    }
}

//==============================================================================
ScopedDefaultLookAndFeel::ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel)
    : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Cached typefaces were resolved through the old default, so they are dropped when the default
    // changes.
    juce::Typeface::clearTypefaceCache();
}

ScopedDefaultLookAndFeel::~ScopedDefaultLookAndFeel()
{
    // A previous default that is gone by now falls back to JUCE's own.
    juce::LookAndFeel::setDefaultLookAndFeel (previous.get());
    // The cache is cleared again so that typefaces resolved through the scoped look-and-feel do
    // not outlive it.
    juce::Typeface::clearTypefaceCache();
}

//==============================================================================
juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                               bool dragged, juce::Time when)
{
    const auto start = component.getLocalBounds().getCentre().toFloat();
    // The press position is the component's centre. The component is both the event and the
    // originating component, the press time equals the event time, and the click count is one.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, when, start, when, 1, dragged);
}

void dragInSteps (juce::Component& component, juce::Point<float> step, int steps, juce::ModifierKeys extraModifiers,
                  const std::function<void()>& afterEachMove)
{
    // The left button is added to the caller's modifiers for the press and every drag.
    const auto held = extraModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    auto at = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (mouseEventOn (component, at, held, false));
    for (int i = 0; i < steps; ++i)
    {
        // Steps accumulate, so the last drag is at the centre plus steps × step.
        at += step;
        component.mouseDrag (mouseEventOn (component, at, held, true));
        if (afterEachMove)
            afterEachMove();
    }
    // The release carries only the extra modifiers, because the button is no longer held.
    component.mouseUp (mouseEventOn (component, at, extraModifiers, true));
}

void dragVertically (juce::Component& component, float dy)
{
    dragInSteps (component, { 0.0f, dy }, 1);
}

void clickAtCentre (juce::Component& component)
{
    const auto at = component.getLocalBounds().getCentre().toFloat();
    // The press carries the left button and the release carries no buttons. Neither event is
    // marked as dragged.
    component.mouseDown (mouseEventOn (component, at, leftButton, false));
    component.mouseUp (mouseEventOn (component, at, {}, false));
}

void scrollOneNotch (juce::Component& component, bool up)
{
    // A slider ignores a wheel event stamped with the same time as the one before, so each
    // notch gets its own.
    static juce::int64 notchesSent = 0;
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    // ±50/256, about ±0.195, is the wheel delta of one notch.
    wheel.deltaY = (up ? 50.0f : -50.0f) / 256.0f;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;

    // Adding a call counter to the current time keeps two notches sent within the same millisecond
    // from sharing a timestamp.
    const juce::Time when (juce::Time::currentTimeMillis() + ++notchesSent);
    component.mouseWheelMove (mouseEventOn (component, component.getLocalBounds().getCentre().toFloat(), {}, false, when),
                              wheel);
}

//==============================================================================
bool runningUnderTestDisplay()
{
    const char* flag = std::getenv ("KUTRESK_XVFB");
    const char* display = std::getenv ("DISPLAY");
    // The display counts only when KUTRESK_XVFB is exactly "1" and DISPLAY is set and non-empty.
    return flag != nullptr && std::strcmp (flag, "1") == 0 && display != nullptr && *display != 0;
}
} // namespace GuiTest
