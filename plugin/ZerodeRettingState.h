#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Plug-in-wide values that are not host parameters. The preset folder and the editor size persist
// in a small XML settings file in the user's application-data folder.
class ZerodeRettingState
{
public:
    // userDataRoot replaces the per-user application-data folder (tests); empty means the real one.
    explicit ZerodeRettingState (juce::File userDataRoot = {});
    virtual ~ZerodeRettingState();

    void loadSettings();

    // What a write stores. Other instances of the plug-in share the file, so a write stores only
    // what this instance changed and leaves the rest as the file holds it.
    enum SettingsValues
    {
        presetLocationValue = 1,
        windowSizeValue = 2
    };
    void saveSettings (int valuesToWrite);

    juce::File getSettingsFolder() const;
    juce::File getSettingsFile() const;
    juce::File getDefaultPresetFolder() const;

    // The editor's size limits; a stored size is brought within them.
    static constexpr int minWindowWidth = 471, maxWindowWidth = 9432;
    static constexpr int minWindowHeight = 136, maxWindowHeight = 2720;

    juce::String currentPresetFile;
    juce::String saveAsFolder;
    juce::Value presetName { juce::var ("Preset") };
    juce::Value presetLocation { juce::var (juce::String()) };
    juce::String versionString { "1.1.5.6" };
    int windowWidth = 943;
    int windowHeight = 272;
    int defaultWindowWidth = 943;
    int defaultWindowHeight = 272;

private:
    juce::File userDataRoot;

    std::unique_ptr<juce::XmlElement> readSettingsRoot() const;
    void writeSettings (juce::XmlElement& root) const;
    void writeNewSettingsFile (const juce::String& location, int width, int height);
};

// The processor's settings part.
class KuTRESK_AudioProcessorStates : public ZerodeRettingState
{
public:
    using ZerodeRettingState::ZerodeRettingState;
};
