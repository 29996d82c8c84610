#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Kutresk_freeAudioProcessor;

// Preset files: the processor's state XML as UTF-8 text with the extension ".kupreset". Reading
// into the processor, writing its state, and the rules of "Save" and "Save as...". The editor
// shows the choosers and alerts; these do the rest. Message thread only.
struct KuPresetFile
{
    static constexpr const char* extension = ".kupreset";
    static constexpr const char* filePattern = "*.kupreset";

    // The "Save as..." chooser: its title and flags, opened where saveAsStartLocation says.
    static constexpr const char* saveAsChooserTitle = "save preset as...";
    static constexpr int saveAsChooserFlags = juce::FileBrowserComponent::saveMode
                                              | juce::FileBrowserComponent::canSelectFiles
                                              | juce::FileBrowserComponent::warnAboutOverwriting;

    // The extension, compared ignoring case.
    static bool hasPresetExtension (const juce::File& file);
    // The file with ".kupreset" appended unless it already ends so: Bass -> Bass.kupreset,
    // Bass.txt -> Bass.txt.kupreset, Bass.KUPRESET unchanged.
    static juce::File withPresetExtension (const juce::File& file);

    // The top-level element of a preset file; nullptr when the file is missing, unreadable, far
    // larger than any preset (it is not read then), not well-formed XML or cut off before its
    // element is closed.
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file);

    // Loads a preset file into the processor; true when its state was applied. The file becomes
    // the current preset file only then; a file that has gone empties the current file, and one
    // that does not load leaves state and current file as they were.
    static bool load (Kutresk_freeAudioProcessor& processor, const juce::String& path);

    // Writes the processor's state, named after the file, in the preset format, creating missing
    // parent folders. Only when the write succeeded does the preset name change; false otherwise.
    static bool write (Kutresk_freeAudioProcessor& processor, const juce::File& file);

    // "Save": writes over the current preset file.
    enum class SaveResult
    {
        saved,
        failed,       // nothing changed; the editor tells the user
        needsSaveAs   // no current file: the editor runs "Save as..." instead
    };
    static SaveResult save (Kutresk_freeAudioProcessor& processor);

    // Where the "Save as..." chooser opens: the folder of the last "Save as..." while it exists,
    // else the preset folder, created when missing. Nothing (the chooser's own default) when
    // neither can be had.
    static juce::File saveAsStartLocation (Kutresk_freeAudioProcessor& processor);

    // What the "Save as..." chooser is given: the current preset's name as a preset file in that
    // folder (the folder alone when there is no name or no folder). Linux's zenity chooser
    // proposes the start's own name, so the folder alone would have it propose the folder's name.
    static juce::File saveAsStartFile (Kutresk_freeAudioProcessor& processor);

    // The file a "Save as..." choice writes, and whether the user must confirm overwriting it
    // first: the chooser asked only about the name as chosen, not about the one with the
    // extension added.
    struct SaveAsTarget
    {
        juce::File file;
        bool askBeforeOverwriting = false;
    };
    static SaveAsTarget checkSaveAsTarget (const juce::File& chosen);

    // "Save as..." once the target is settled (and confirmed where asked): writes it, and on
    // success makes it the current file and its folder where the next "Save as..." opens.
    // A failed write changes nothing.
    static bool saveAs (Kutresk_freeAudioProcessor& processor, const juce::File& target);
};
