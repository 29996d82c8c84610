#pragma once

#include "KuCLAF_PopupMenu.h"
#include "KuMainMenuCommands.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's preset side and its menus: lists the preset folder as a popup menu, finds the
// previous or next preset, builds the main menu, and owns the look-and-feel of both menus and the
// three hidden web links. The editor derives from it; everything here runs on the message thread.
class KuMainMenuHandler
{
public:
    // Main-menu commands. Preset ids run from 1 upward in the same id space.
    enum CommandId
    {
        saveCommand = 100000001,
        saveAsCommand = 100000002,
        initializeCommand = 100000003,
        setPresetFolderCommand = 100000006,
        openPresetFolderCommand = 100000007,
        visitWebsiteCommand = 100000008,
        manualPageCommand = 100000009,
        bugReportCommand = 100000010,
        aboutCommand = 100000013,
        resetWindowSizeCommand = 100000014
    };

    KuMainMenuHandler();
    virtual ~KuMainMenuHandler();

    // The preset menu of a folder: one sub-menu per sub-folder at any depth (flattened, sorted by
    // full path), then the folder's own presets. Leaves the file behind id k in presetPaths[k - 1].
    juce::PopupMenu createPresetMenu (const juce::String& presetFolder);

    // The 1-based id of the preset before or after the current file, wrapping at both ends; 0
    // when there is no current file, no folder or no preset. While the current file is what the
    // last preset load left, the step starts from the file that load asked for instead, so a
    // preset that does not load can be stepped past. Rebuilds presetPaths.
    int getAdjacentPresetId (bool forward, const juce::String& currentPresetFile, const juce::String& presetFolder);

    // A preset load asked for the path and left the current file as given.
    void presetLoadLanded (const juce::String& path, const juce::String& currentPresetFileAfter);

    // The main menu, drawn with popupLookAndFeel.
    juce::PopupMenu createMainMenu();

    // How the two menus open, for an editor of the given size.
    static juce::PopupMenu::Options mainMenuOptions (juce::Component& menuButton, int editorWidth, int editorHeight);
    static juce::PopupMenu::Options presetMenuOptions (juce::Component& presetButton, int editorWidth, int editorHeight);

    static bool isMainMenuCommand (int id);

    // The hidden link behind a web-link command, or nullptr for any other id.
    juce::HyperlinkButton* linkForCommand (int commandId);

    juce::StringArray presetPaths;
    int currentPresetId = -1;
    int presetMenuResult = 0;
    juce::HyperlinkButton websiteLink;
    juce::HyperlinkButton manualLink;
    juce::HyperlinkButton contactLink;
    KuCLAF_PopupMenu popupLookAndFeel;

    // What "Open Preset Folder" starts the system's folder opener with; tests put a recorder here.
    KuMainMenuCommands::Launcher folderLauncher { KuMainMenuCommands::launchDetached };

private:
    juce::String landedPresetPath;
    juce::String currentPresetFileAfterLanding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuMainMenuHandler)
};
