#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Common base of every processing unit below the plug-in processor. No host ever sees one:
// owners drive it directly through initialise / prepareToPlay / setParameter / process.
class KuFxProcessorBase : public juce::AudioProcessor
{
public:
    KuFxProcessorBase();
    ~KuFxProcessorBase() override;

    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Control convention of the effects: index 0-4 knobs 1-5, 5-8 buttons 1-4, -1 none.
    virtual void setParameter (int index, float value);

    virtual void initialise() = 0;
    virtual void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) = 0;
    virtual void setTempo (float bpm);
    virtual void parameterChanged (const juce::String& parameterID, float value);

    // The host tempo from the play head, if one is set and reports a tempo above 0.
    bool readHostTempo (float& bpm);

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    int blockSize = 512;
    bool playHeadPassed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuFxProcessorBase)
};
