#include "ZerodeRettingState.h"

#include "KuSmallTextFile.h"

namespace
{
// Reads the leading integer of a text as C's atoi does: blanks, a sign, then digits.
int leadingInt (const juce::String& text) { return text.getIntValue(); }
} // namespace

ZerodeRettingState::ZerodeRettingState (juce::File root) : userDataRoot (std::move (root)) {}

ZerodeRettingState::~ZerodeRettingState() = default;

juce::File ZerodeRettingState::getSettingsFolder() const
{
    const auto base = userDataRoot == juce::File() ? juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                                   : userDataRoot;
    return base.getChildFile ("Application Support").getChildFile ("KU-Zeroder");
}

juce::File ZerodeRettingState::getSettingsFile() const
{
    return getSettingsFolder().getChildFile ("KU-TRESK_free.settings");
}

juce::File ZerodeRettingState::getDefaultPresetFolder() const
{
#if JUCE_LINUX || JUCE_BSD
    // The shared application-data folder maps to /opt here, which a user cannot write.
    const auto base = userDataRoot == juce::File() ? juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                                   : userDataRoot;
#else
    const auto base = userDataRoot == juce::File() ? juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                                                   : userDataRoot;
#endif
    return base.getChildFile ("Audio/Presets/KU-Zeroder/KU-TRESK_free");
}

std::unique_ptr<juce::XmlElement> ZerodeRettingState::readSettingsRoot() const
{
    // A file far larger than any settings file is not read and counts as spoilt. The parser
    // accepts a cut-off document; a settings file with any parse error counts as spoilt too, and
    // one with another root element is not ours.
    const auto text = KuSmallTextFile::read (getSettingsFile());
    if (! text.has_value())
        return nullptr;

    juce::XmlDocument document (*text);
    auto root = document.getDocumentElement();
    if (! document.getLastParseError().isEmpty() || root == nullptr || ! root->hasTagName ("KUTRESKFREE"))
        return nullptr;
    return root;
}

void ZerodeRettingState::writeSettings (juce::XmlElement& root) const
{
    // A write that does not land whole leaves the old file (or none) in place.
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    KuSmallTextFile::write (getSettingsFile(), root.toString (format));
}

void ZerodeRettingState::writeNewSettingsFile (const juce::String& location, int width, int height)
{
    juce::XmlElement root ("KUTRESKFREE");
    root.setAttribute ("presetLocation", location);
    root.setAttribute ("window_width", width);
    root.setAttribute ("window_height", height);
    writeSettings (root);
}

void ZerodeRettingState::loadSettings()
{
    const auto folder = getSettingsFolder();
    if (! folder.isDirectory())
        folder.createDirectory();

    auto root = readSettingsRoot();

    // A missing, empty, malformed or foreign file is replaced by one holding the defaults.
    if (root == nullptr)
    {
        const auto defaultFolder = getDefaultPresetFolder().getFullPathName();
        writeNewSettingsFile (defaultFolder, defaultWindowWidth, defaultWindowHeight);
        presetLocation = defaultFolder;
        return;
    }

    // Only an absolute folder is used: a relative one would depend on the host's working folder.
    const auto storedLocation = root->getStringAttribute ("presetLocation");
    if (storedLocation.isEmpty() || juce::File::isAbsolutePath (storedLocation))
        presetLocation = storedLocation;
    else
        presetLocation = getDefaultPresetFolder().getFullPathName();

    int width, height;
    if (root->hasAttribute ("window_width") && root->getStringAttribute ("window_width").getDoubleValue() > 0.0)
    {
        width = leadingInt (root->getStringAttribute ("window_width"));
        height = leadingInt (root->getStringAttribute ("window_height"));
    }
    else
    {
        width = defaultWindowWidth;
        height = defaultWindowHeight;
        root->setAttribute ("window_width", width);
        root->setAttribute ("window_height", height);
        writeSettings (*root);
    }

    width = juce::jlimit (minWindowWidth, maxWindowWidth, width);
    height = juce::jlimit (minWindowHeight, maxWindowHeight, height);

    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
        saveSettings (windowSizeValue);
    }
}

void ZerodeRettingState::saveSettings (int valuesToWrite)
{
    const auto folder = getSettingsFolder();
    if (! folder.isDirectory())
        folder.createDirectory();

    auto root = readSettingsRoot();

    // A file deleted or spoilt while the plug-in runs gets the current values, not the defaults.
    if (root == nullptr)
    {
        writeNewSettingsFile (presetLocation.toString(), windowWidth, windowHeight);
        return;
    }

    if ((valuesToWrite & presetLocationValue) != 0)
        root->setAttribute ("presetLocation", presetLocation.toString());
    if ((valuesToWrite & windowSizeValue) != 0)
    {
        root->setAttribute ("window_width", windowWidth);
        root->setAttribute ("window_height", windowHeight);
    }
    writeSettings (*root);
}
