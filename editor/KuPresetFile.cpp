#include "KuPresetFile.h"

#include "KuSmallTextFile.h"
#include "Kutresk_freeAudioProcessor.h"

bool KuPresetFile::hasPresetExtension (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (extension);
}

juce::File KuPresetFile::withPresetExtension (const juce::File& file)
{
    return hasPresetExtension (file) ? file : juce::File (file.getFullPathName() + extension);
}

std::unique_ptr<juce::XmlElement> KuPresetFile::read (const juce::File& file)
{
    const auto text = KuSmallTextFile::read (file);
    if (! text.has_value())
        return nullptr;

    return Kutresk_freeAudioProcessor::parseStateDocument (*text);
}

bool KuPresetFile::load (Kutresk_freeAudioProcessor& processor, const juce::String& path)
{
    const bool exists = juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    const auto element = exists ? read (juce::File (path)) : nullptr;
    const bool accepted = element != nullptr && element->getTagName().equalsIgnoreCase ("KUTRESKFREE");

    // The effect slot panels must not load effect defaults while the preset's values arrive.
    if (accepted)
        processor.isLoadingPreset = true;

    processor.setStateFromXml (element.get());

    // A file that did not load must not become current: the next "Save" would overwrite it.
    if (accepted)
        processor.currentPresetFile = path;
    else if (! exists)
        processor.currentPresetFile.clear();

    return accepted;
}

bool KuPresetFile::write (Kutresk_freeAudioProcessor& processor, const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();

    auto state = processor.createStateXml();
    state.setAttribute ("presetName", name);

    if (file.isDirectory())
        return false;

    // A failed save leaves the disk as it was: the folders made for it go again.
    const auto folder = file.getParentDirectory();
    juce::File outermostNewFolder;
    for (auto f = folder; ! f.exists() && f != f.getParentDirectory(); f = f.getParentDirectory())
        outermostNewFolder = f;

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    if (! folder.createDirectory().wasOk() || ! KuSmallTextFile::write (file, state.toString (format)))
    {
        // Removing a folder fails once it holds anything, so nothing but the new empty ones goes.
        if (outermostNewFolder != juce::File())
        {
            for (auto f = folder; f.deleteFile() && f != outermostNewFolder;)
                f = f.getParentDirectory();
        }
        return false;
    }

    // Other threads read the name under the state lock while they save the host's state.
    const juce::ScopedLock lock (processor.stateLock);
    processor.presetName = name;
    return true;
}

KuPresetFile::SaveResult KuPresetFile::save (Kutresk_freeAudioProcessor& processor)
{
    const auto& path = processor.currentPresetFile;
    if (path.isEmpty())
        return SaveResult::needsSaveAs;
    if (! juce::File::isAbsolutePath (path))
        return SaveResult::failed;
    return write (processor, juce::File (path)) ? SaveResult::saved : SaveResult::failed;
}

juce::File KuPresetFile::saveAsStartLocation (Kutresk_freeAudioProcessor& processor)
{
    // A chooser given a folder that does not exist opens in its parent and proposes the folder's
    // name as the file name, so the preset would land outside the folder the menu lists.
    const auto& lastFolder = processor.saveAsFolder;
    if (juce::File::isAbsolutePath (lastFolder) && juce::File (lastFolder).isDirectory())
        return juce::File (lastFolder);

    const auto presetFolder = processor.presetLocation.toString();
    if (! juce::File::isAbsolutePath (presetFolder))
        return {};
    const juce::File folder (presetFolder);
    return folder.createDirectory().wasOk() ? folder : juce::File();
}

juce::File KuPresetFile::saveAsStartFile (Kutresk_freeAudioProcessor& processor)
{
    const auto folder = saveAsStartLocation (processor);

    // The name comes from loaded files: no separators, so it names a file in the folder and
    // nothing outside it.
    const auto name = juce::File::createLegalFileName (processor.presetName.toString());
    if (folder == juce::File() || name.isEmpty())
        return folder;
    return withPresetExtension (folder.getChildFile (name));
}

KuPresetFile::SaveAsTarget KuPresetFile::checkSaveAsTarget (const juce::File& chosen)
{
    SaveAsTarget target;
    target.file = withPresetExtension (chosen);
    target.askBeforeOverwriting = target.file != chosen && target.file.exists();
    return target;
}

bool KuPresetFile::saveAs (Kutresk_freeAudioProcessor& processor, const juce::File& target)
{
    if (target == juce::File() || ! write (processor, target))
        return false;

    processor.currentPresetFile = target.getFullPathName();
    processor.saveAsFolder = target.getParentDirectory().getFullPathName();
    return true;
}
