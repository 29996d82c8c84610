#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Kutresk_freeAudioProcessor;

// The main-menu commands that act on the processor alone. The editor shows the choosers and the
// About box and does what needs its panels; these do the rest. Message thread only.
struct KuMainMenuCommands
{
    // "Initialize": every parameter to its default (the effect types first), slot orders 12345,
    // the name "init*", both snapshots at the defaults with A active, the engine's slot orders,
    // and no current preset file. applySlotOrdersToPanels runs after the shared values are reset
    // and before the engine takes the orders: the editor puts the band containers' step there.
    static void initialize (Kutresk_freeAudioProcessor& processor, const std::function<void()>& applySlotOrdersToPanels);

    // The "Set Preset Folder Location" chooser: its title and flags, opened where
    // presetFolderChooserStart says.
    static constexpr const char* presetFolderChooserTitle = "Select Preset Folder of KU-TRESK_free";
    static constexpr int presetFolderChooserFlags = juce::FileBrowserComponent::openMode
                                                    | juce::FileBrowserComponent::canSelectDirectories;
    // One level above the current preset folder.
    static juce::File presetFolderChooserStart (Kutresk_freeAudioProcessor& processor);
    // After a choice: the new folder (empty when the chooser gave none) into the settings file.
    static void setPresetFolderLocation (Kutresk_freeAudioProcessor& processor, const juce::File& chosenFolder);

    // Starts a program with the given arguments, each handed over as it is; true when it started.
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;

    // Starts the program (looked up along PATH unless given with a path) with its arguments
    // verbatim, no shell between, in a session of its own with its standard streams on
    // /dev/null; it is not left behind as a zombie of the host. True when it was started.
    static bool launchDetached (const juce::StringArray& arguments);

    // "Open Preset Folder": hands an existing folder at an absolute path, as one argument, to the
    // system's folder opener. Anything else (empty, relative, missing, a file) starts nothing.
    static bool openPresetFolder (const juce::String& presetLocation, const Launcher& launcher);

    // The About box's text.
    static juce::String aboutText();
};
