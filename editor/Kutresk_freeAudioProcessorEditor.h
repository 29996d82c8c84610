#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Kutresk_freeAudioProcessor;

// The plug-in's editor window. For now it shows the framework's generic parameter view.
class Kutresk_freeAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit Kutresk_freeAudioProcessorEditor (Kutresk_freeAudioProcessor& processor);
    ~Kutresk_freeAudioProcessorEditor() override;

    void resized() override;

private:
    Kutresk_freeAudioProcessor& pluginProcessor;
    juce::GenericAudioProcessorEditor genericEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kutresk_freeAudioProcessorEditor)
};
