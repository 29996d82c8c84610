#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace
{
// JUCE loads the X libraries itself and unloads them at shutdown; what they still hold then
// looks leaked to LeakSanitizer. Opened once more here and never unloaded, they stay reachable.
void keepXLibrariesLoaded()
{
    for (const char* name : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1",
                              "libXrender.so.1", "libXrandr.so.2" })
        dlopen (name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
} // namespace

// JUCE's message manager and timers need the GUI initialiser. Only the tests run inside the
// Xvfb wrapper (tests/display/with-xvfb.sh sets KUTRESK_XVFB) may reach a display; every other
// run points DISPLAY nowhere, so no test draws on a person's screen and all of them see the
// same headless desktop. HOME points at a fresh folder so that no test touches the user's real settings file.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Without DISPLAY, JUCE tries ":0.0", which may be a person's screen or the wrapper's Xvfb of
    // a test running beside this one (whose end then kills this process): a display number no
    // server takes makes the run headless for sure.
    if (const char* xvfb = std::getenv ("KUTRESK_XVFB"); xvfb == nullptr || std::string (xvfb) != "1")
        setenv ("DISPLAY", ":65535", 1);
    else
        keepXLibrariesLoaded();

    char home[] = "/tmp/kutresk-test-home-XXXXXX";
    if (mkdtemp (home) != nullptr)
        setenv ("HOME", home, 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
