#pragma once

#include "Kutresk_freeAudioProcessor.h"
#include "MessagePump.h"

#include <juce_events/juce_events.h>

#include <memory>

// A processor whose settings file lives in a fresh temporary folder.
struct TestProcessor
{
    juce::TemporaryFile settingsFolder;
    std::unique_ptr<Kutresk_freeAudioProcessor> processor;

    TestProcessor()
    {
        settingsFolder.getFile().createDirectory();
        processor = std::make_unique<Kutresk_freeAudioProcessor> (settingsFolder.getFile());
    }

    ~TestProcessor()
    {
        processor.reset();
        settingsFolder.getFile().deleteRecursively();
    }

    Kutresk_freeAudioProcessor& operator*() { return *processor; }
    Kutresk_freeAudioProcessor* operator->() { return processor.get(); }

    juce::RangedAudioParameter& param (const juce::String& id) { return *processor->valueTreeState->getParameter (id); }
    float value (const juce::String& id) { return param (id).getValue(); }
    void set (const juce::String& id, float normalised) { param (id).setValueNotifyingHost (normalised); }
};
