#pragma once

// Helpers for headless editor tests: snapshots, pixel checks, bounds tables, the default
// look-and-feel with JUCE's typeface cache, and the few tests that need a real display (test
// suites named "...DisplayTest", run by CTest under a private Xvfb). The message loop is pumped
// with pumpMessages / pumpUntil of MessagePump.h; prefer calling a timer's or updater's callback
// directly, and pump only where JUCE itself posts the notification.

#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace GuiTest
{
//==============================================================================
// Images

// Paints the component with its children into an image of its own size at scale 1, without a
// window: the same paint calls the screen would get.
juce::Image snapshot (juce::Component& component);

// Runs a drawing function on a fresh ARGB image filled with the background colour; for
// look-and-feel operations that draw without a component of their own.
juce::Image render (int width, int height, juce::Colour background,
                    const std::function<void (juce::Graphics&)>& paint);

// The pixel's colour, unpremultiplied; transparent black outside the image.
juce::Colour colourAt (const juce::Image& image, int x, int y);

// True when alpha, red, green and blue each differ by at most tolerance (0..255). Edges of
// anti-aliased shapes need a tolerance; pixels well inside a filled area need none.
bool coloursClose (juce::Colour actual, juce::Colour expected, int tolerance = 0);

// EXPECT_TRUE (pixelIs (image, x, y, colour)) reports the colour found on failure.
::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                    int tolerance = 0);

// Number of pixels in the region (clipped to the image) whose colour is close to the given one.
int countPixels (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour,
                 int tolerance = 0);

// Number of pixels that differ between two images of one size (every pixel when the sizes
// differ); for comparing a drawing with a reference drawn from the expected values.
int differingPixels (const juce::Image& a, const juce::Image& b);

//==============================================================================
// Bounds tables

// A descendant of a panel: by component ID or, failing that, by component name (searched
// depth-first), or given directly.
struct ChildRef
{
    ChildRef (const char* idOrName);
    ChildRef (const juce::String& idOrName);
    ChildRef (const juce::String& label, juce::Component& component);

    juce::Component* find (juce::Component& root) const;

    juce::String label;
    juce::Component* component = nullptr;
};

juce::Component* findDescendant (juce::Component& root, const juce::String& idOrName);

// One row: the root's size, a child, and the child's bounds within its own parent.
struct BoundsRow
{
    int width;
    int height;
    ChildRef child;
    juce::Rectangle<int> expected;
};

// Walks the rows in order; sets the root's size whenever it differs from the row's (so group
// rows by size), and reports every row whose child is missing or has other bounds.
void expectBounds (juce::Component& root, const std::vector<BoundsRow>& rows);

//==============================================================================
// Look-and-feel

// Installs a look-and-feel as JUCE's default for the scope and restores the previous default
// after it. JUCE 7 resolves every typeface only through the default look-and-feel and keeps the
// result in a process-wide cache (with the default face), so the cache is cleared on both ends.
// Keep the look-and-feel alive longer than this object.
class ScopedDefaultLookAndFeel
{
public:
    explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel);
    ~ScopedDefaultLookAndFeel();

private:
    juce::WeakReference<juce::LookAndFeel> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLookAndFeel)
};

//==============================================================================
// Mouse

// Held while a press and its drag are sent.
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

// A mouse event on a component, without a window; the press was at the component's centre.
juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                               bool dragged, juce::Time when = juce::Time::getCurrentTime());

// Press at the centre, move by `step` pixels (down is positive y) `steps` times, release;
// afterEachMove runs after every move. The extra modifiers are held with the left button: the
// command key swaps a knob into velocity drag.
void dragInSteps (juce::Component& component, juce::Point<float> step, int steps,
                  juce::ModifierKeys extraModifiers = {}, const std::function<void()>& afterEachMove = {});

// Press at the centre, drag by dy pixels (down is positive), release.
void dragVertically (juce::Component& component, float dy);

// A click of the left button at the centre: press and release, as the component gets them from
// the mouse (a button flips and reports exactly as for the user's own click).
void clickAtCentre (juce::Component& component);

// One notch of the wheel as JUCE's Linux peer sends a button 4 (up) or 5 (down) press.
void scrollOneNotch (juce::Component& component, bool up);

// What one such notch moves a rotary knob: 0.15 of the wheel's delta, as a proportion of its range.
inline constexpr double notch = 0.15 * 50.0 / 256.0;

//==============================================================================
// Display

// True inside the Xvfb wrapper, which sets KUTRESK_XVFB and DISPLAY. Tests of suites named
// "...DisplayTest" start with KUTRESK_REQUIRE_DISPLAY(): they are skipped when run outside the
// wrapper (so they never open a window on a person's screen) and fail if the wrapper's display
// cannot be opened.
bool runningUnderTestDisplay();

#define KUTRESK_REQUIRE_DISPLAY()                                                              \
    do                                                                                         \
    {                                                                                          \
        if (! GuiTest::runningUnderTestDisplay())                                              \
            GTEST_SKIP() << "needs the test display: run through CTest or tests/display/with-xvfb.sh"; \
        ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)    \
            << "the test display could not be opened";                                         \
    } while (false)
} // namespace GuiTest
