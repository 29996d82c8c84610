#include "Kutresk_freeAudioProcessorEditor.h"

#include "Kutresk_freeAudioProcessor.h"

Kutresk_freeAudioProcessorEditor::Kutresk_freeAudioProcessorEditor (Kutresk_freeAudioProcessor& p)
    : juce::AudioProcessorEditor (p), pluginProcessor (p), genericEditor (p)
{
    addAndMakeVisible (genericEditor);
    setResizable (true, true);
    setSize (pluginProcessor.windowWidth, pluginProcessor.windowHeight);
}

Kutresk_freeAudioProcessorEditor::~Kutresk_freeAudioProcessorEditor() = default;

void Kutresk_freeAudioProcessorEditor::resized()
{
    genericEditor.setBounds (getLocalBounds());

    if (getWidth() != pluginProcessor.windowWidth)
    {
        pluginProcessor.windowWidth = getWidth();
        pluginProcessor.windowHeight = getHeight();
        pluginProcessor.saveSettings();
    }
}
