#include "Kutresk_freeAudioProcessor.h"

Kutresk_freeAudioProcessor::Kutresk_freeAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

Kutresk_freeAudioProcessor::~Kutresk_freeAudioProcessor() = default;

void Kutresk_freeAudioProcessor::prepareToPlay (double, int) {}
void Kutresk_freeAudioProcessor::releaseResources() {}

bool Kutresk_freeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void Kutresk_freeAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
}

juce::AudioProcessorEditor* Kutresk_freeAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool Kutresk_freeAudioProcessor::hasEditor() const { return true; }
const juce::String Kutresk_freeAudioProcessor::getName() const { return "KU-TRESK_free"; }
bool Kutresk_freeAudioProcessor::acceptsMidi() const { return true; }
bool Kutresk_freeAudioProcessor::producesMidi() const { return false; }
bool Kutresk_freeAudioProcessor::isMidiEffect() const { return false; }
double Kutresk_freeAudioProcessor::getTailLengthSeconds() const { return 0.0; }
int Kutresk_freeAudioProcessor::getNumPrograms() { return 1; }
int Kutresk_freeAudioProcessor::getCurrentProgram() { return 0; }
void Kutresk_freeAudioProcessor::setCurrentProgram (int) {}
const juce::String Kutresk_freeAudioProcessor::getProgramName (int) { return {}; }
void Kutresk_freeAudioProcessor::changeProgramName (int, const juce::String&) {}

void Kutresk_freeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml ("KUTRESKFREE");
    copyXmlToBinary (xml, destData);
}

void Kutresk_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (getXmlFromBinary (data, sizeInBytes));
}
