#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// JUCE's message manager and timers need the GUI initialiser; nothing here opens a display.
// HOME points at a fresh folder so that no test touches the user's real settings file.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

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
