#include "KuMainMenuCommands.h"

#include "Kutresk_freeAudioProcessor.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <cerrno>
 #include <fcntl.h>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <vector>

extern char** environ;
#endif

namespace
{
#if JUCE_MAC
constexpr const char* folderOpener = "open";
#else
constexpr const char* folderOpener = "xdg-open";
#endif

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
// The program's full path: as given when it names a path, else the first executable along PATH.
juce::String findExecutable (const juce::String& program)
{
    auto isExecutableFile = [] (const juce::String& path) {
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile()
               && access (path.toRawUTF8(), X_OK) == 0;
    };

    if (program.containsChar ('/'))
        return isExecutableFile (program) ? program : juce::String();

    const char* searchPath = std::getenv ("PATH");
    for (const auto& folder : juce::StringArray::fromTokens (searchPath != nullptr ? searchPath : "/usr/bin:/bin", ":", {}))
    {
        const auto candidate = folder.trimCharactersAtEnd ("/") + "/" + program;
        if (isExecutableFile (candidate))
            return candidate;
    }
    return {};
}
#endif
} // namespace

void KuMainMenuCommands::initialize (Kutresk_freeAudioProcessor& processor, const std::function<void()>& applySlotOrdersToPanels)
{
    // The host and the attached controls hear of every value, inside a gesture when the user
    // started it on the message thread.
    const bool gesture = juce::MessageManager::existsAndIsCurrentThread();
    auto setToDefault = [&] (const juce::String& id) {
        if (auto* parameter = processor.valueTreeState->getParameter (id))
            processor.setNormalisedValue (id, parameter->getDefaultValue(), gesture);
    };

    // The effect types first, so that no band runs its old effect with reset controls.
    for (const char* id : { "lowband_fxslot1", "midband_fxslot1", "highband_fxslot1" })
        setToDefault (id);
    for (const auto& id : processor.paramIDs)
        setToDefault (id);

    // Saves of the host's state read the shared values under the state lock.
    {
        const juce::ScopedLock lock (processor.stateLock);
        for (auto& order : processor.slotOrderValues)
            order = 12345;
        processor.presetName = "init*";
    }
    processor.resetSnapshots();
    {
        const juce::ScopedLock lock (processor.stateLock);
        processor.snapshotIndex = 0;
    }

    if (applySlotOrdersToPanels)
        applySlotOrdersToPanels();

    for (int band = 0; band < 3; ++band)
        processor.applySlotOrder (band);

    processor.currentPresetFile.clear();
}

juce::File KuMainMenuCommands::presetFolderChooserStart (Kutresk_freeAudioProcessor& processor)
{
    const auto current = processor.presetLocation.toString();
    return juce::File::isAbsolutePath (current) ? juce::File (current).getParentDirectory() : juce::File();
}

void KuMainMenuCommands::setPresetFolderLocation (Kutresk_freeAudioProcessor& processor, const juce::File& chosenFolder)
{
    processor.presetLocation = chosenFolder.getFullPathName();
    processor.saveSettings (ZerodeRettingState::presetLocationValue);
}

bool KuMainMenuCommands::launchDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return false;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    const auto program = findExecutable (arguments[0]);
    if (program.isEmpty())
        return false;

    // Everything the child needs is prepared here: between fork and exec a process of a
    // multi-threaded host may only make async-signal-safe calls.
    const std::string programPath = program.toStdString();
    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    // The intermediate child starts the program and exits at once, so the program belongs to
    // init and the host reaps only the intermediate child.
    const pid_t child = fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            setsid();
            const int devNull = open ("/dev/null", O_RDWR);
            if (devNull >= 0)
            {
                dup2 (devNull, STDIN_FILENO);
                dup2 (devNull, STDOUT_FILENO);
                dup2 (devNull, STDERR_FILENO);
                if (devNull > STDERR_FILENO)
                    close (devNull);
            }
            execve (programPath.c_str(), argv.data(), environ);
            _exit (127);
        }
        _exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
#else
    juce::ChildProcess process;
    return process.start (arguments, 0);
#endif
}

bool KuMainMenuCommands::openPresetFolder (const juce::String& presetLocation, const Launcher& launcher)
{
    // Only a folder is opened: a document opener runs an executable file, and the path goes as
    // one argument, never through a shell, whatever characters it holds. A full path starts
    // with a separator, so it never reads as an option either.
    if (launcher == nullptr || ! juce::File::isAbsolutePath (presetLocation))
        return false;
    const juce::File folder (presetLocation);
    if (! folder.isDirectory())
        return false;

    return launcher (juce::StringArray { folderOpener, folder.getFullPathName() });
}

juce::String KuMainMenuCommands::aboutText()
{
    return "KU-TRESK_free 1.1.5.6 by KU-Zeroder, 2024\n"
           " \n"
           "VST is a trademark of Steinberg Media Technologies GmbH, registered in Europe and other countries.\n"
           "Audio Units is a trademark of Apple Inc., registered in the U.S. and other countries.";
}
