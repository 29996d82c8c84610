#include "KuMainMenuHandler.h"

#include "KuPresetFile.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace
{
// Full paths compared as JUCE's compareIgnoreCase does; names that differ only in case keep a
// fixed order too.
void sortByFullPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto& pa = a.getFullPathName();
        const auto& pb = b.getFullPathName();
        const int order = pa.compareIgnoreCase (pb);
        return order != 0 ? order < 0 : pa.compare (pb) < 0;
    });
}

std::string canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? std::string() : path.string();
}

// Every sub-folder at any depth; hidden ones are neither listed nor entered. Each folder on disk
// is listed once: the real folders are walked first, then the links that lead to a folder not
// seen yet, so a link cycle ends and a link never hides the folder it points to.
juce::Array<juce::File> findSubFolders (const juce::File& root)
{
    std::set<std::string> seen { canonicalPath (root) };
    juce::Array<juce::File> folders, toWalk { root }, links;
    int nextLink = 0;

    for (;;)
    {
        if (toWalk.isEmpty())
        {
            if (nextLink >= links.size())
                break;
            const auto link = links[nextLink++];
            const auto target = canonicalPath (link);
            if (target.empty() || ! seen.insert (target).second)
                continue;
            folders.add (link);
            toWalk.add (link);
            continue;
        }

        const auto folder = toWalk.removeAndReturn (toWalk.size() - 1);
        for (const auto& child : folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*"))
        {
            if (child.isSymbolicLink())
            {
                links.add (child);
                continue;
            }
            const auto path = canonicalPath (child);
            if (path.empty() || ! seen.insert (path).second)
                continue;
            folders.add (child);
            toWalk.add (child);
        }
    }

    sortByFullPath (folders);
    return folders;
}

// Preset files directly inside a folder. Every file is listed and the extension compared
// ignoring case: JUCE's wildcards match case-sensitively on some systems.
juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool includeHidden)
{
    const int what = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);
    juce::Array<juce::File> presets;
    for (const auto& file : folder.findChildFiles (what, false, "*"))
        if (KuPresetFile::hasPresetExtension (file))
            presets.add (file);
    sortByFullPath (presets);
    return presets;
}
} // namespace

// Placeholder pages of the project. The addresses are given at construction: JUCE's setURL
// copies the URL's empty post data with a null-pointer memcpy.
KuMainMenuHandler::KuMainMenuHandler()
    : websiteLink ({}, juce::URL ("https://example.org/ku-tresk-free/")),
      manualLink ({}, juce::URL ("https://example.org/ku-tresk-free/manual/")),
      contactLink ({}, juce::URL ("https://example.org/ku-tresk-free/contact/"))
{
    popupLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xd0000000));
    popupLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
    popupLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));
    popupLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
}

KuMainMenuHandler::~KuMainMenuHandler() = default;

juce::PopupMenu KuMainMenuHandler::createPresetMenu (const juce::String& presetFolder)
{
    presetPaths.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLookAndFeel);

    if (! juce::File::isAbsolutePath (presetFolder))
        return menu;
    const juce::File root (presetFolder);

    auto addPresets = [this] (juce::PopupMenu& target, const juce::Array<juce::File>& presets) {
        for (const auto& preset : presets)
        {
            target.addItem (presetPaths.size() + 1, preset.getFileNameWithoutExtension(), true, false);
            presetPaths.add (preset.getFullPathName());
        }
    };

    for (const auto& folder : findSubFolders (root))
    {
        juce::PopupMenu subMenu;
        addPresets (subMenu, findPresetFiles (folder, true));
        // JUCE shows a sub-menu without items disabled.
        menu.addSubMenu (folder.getFileName(), subMenu);
    }

    addPresets (menu, findPresetFiles (root, false));
    return menu;
}

int KuMainMenuHandler::getAdjacentPresetId (bool forward, const juce::String& currentPresetFile,
                                            const juce::String& presetFolder)
{
    if (currentPresetFile.isEmpty() || presetFolder.isEmpty())
        return 0;

    createPresetMenu (presetFolder);
    const int n = presetPaths.size();
    if (n == 0)
        return 0;

    // A preset that does not load leaves the current file as it was; stepping from that file
    // would ask for the same broken preset again. Anything else that changed the current file
    // since (a good load, "Save as...", "Initialize") wins.
    const bool fromLanding = landedPresetPath.isNotEmpty() && currentPresetFile == currentPresetFileAfterLanding;
    const auto& from = fromLanding ? landedPresetPath : currentPresetFile;

    // A file that is not listed steps from before the first preset, whatever an earlier step
    // left: next gives the first preset and previous the last, never a skip or a repeat.
    const int p = presetPaths.indexOf (from);
    const int index = forward ? (p < n - 1 ? p + 1 : 0) : (p > 0 ? p - 1 : n - 1);

    currentPresetId = index + 1;
    return currentPresetId;
}

void KuMainMenuHandler::presetLoadLanded (const juce::String& path, const juce::String& currentPresetFileAfter)
{
    landedPresetPath = path;
    currentPresetFileAfterLanding = currentPresetFileAfter;
}

juce::PopupMenu KuMainMenuHandler::createMainMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLookAndFeel);

    menu.addItem (saveCommand, "Save");
    menu.addItem (saveAsCommand, "Save as...");
    menu.addSeparator();
    menu.addItem (initializeCommand, "Initialize");
    menu.addSeparator();
    menu.addItem (setPresetFolderCommand, "Set Preset Folder Location");
    menu.addItem (openPresetFolderCommand, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSizeCommand, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitWebsiteCommand, "Visit KU-Zeroder");
    menu.addItem (manualPageCommand, "Go to Manual Page");
    menu.addItem (bugReportCommand, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutCommand, "About");
    return menu;
}

juce::PopupMenu::Options KuMainMenuHandler::mainMenuOptions (juce::Component& menuButton, int editorWidth, int editorHeight)
{
    // A window of its own, sized from the editor in single precision, truncated.
    return juce::PopupMenu::Options()
        .withTargetComponent (&menuButton)
        .withMinimumWidth ((int) (0.23f * (float) editorWidth))
        .withMaximumNumColumns (16)
        .withStandardItemHeight ((int) (0.08f * (float) editorHeight));
}

juce::PopupMenu::Options KuMainMenuHandler::presetMenuOptions (juce::Component& presetButton, int editorWidth, int editorHeight)
{
    // Drawn inside the plug-in's window, as a child of the button's top-level component.
    return juce::PopupMenu::Options()
        .withTargetComponent (&presetButton)
        .withParentComponent (presetButton.getTopLevelComponent())
        .withMinimumWidth ((int) (0.2f * (float) editorWidth))
        .withMaximumNumColumns (8)
        .withStandardItemHeight ((int) (0.08f * (float) editorHeight));
}

bool KuMainMenuHandler::isMainMenuCommand (int id)
{
    switch (id)
    {
        case saveCommand:
        case saveAsCommand:
        case initializeCommand:
        case setPresetFolderCommand:
        case openPresetFolderCommand:
        case visitWebsiteCommand:
        case manualPageCommand:
        case bugReportCommand:
        case aboutCommand:
        case resetWindowSizeCommand:
            return true;
        default:
            return false;
    }
}

juce::HyperlinkButton* KuMainMenuHandler::linkForCommand (int commandId)
{
    switch (commandId)
    {
        case visitWebsiteCommand: return &websiteLink;
        case manualPageCommand:   return &manualLink;
        case bugReportCommand:    return &contactLink;
        default:                  return nullptr;
    }
}
