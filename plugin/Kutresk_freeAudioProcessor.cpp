#include "Kutresk_freeAudioProcessor.h"

#include "KuTRESK_EngineMain.h"
#include "Kutresk_freeAudioProcessorEditor.h"

namespace
{
std::unique_ptr<juce::AudioProcessorValueTreeState::Parameter> makeParameter (const ParameterTable& table, int i)
{
    using Attributes = juce::AudioProcessorValueTreeStateParameterAttributes;
    return std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
        juce::ParameterID { table.ids[i], 1 },
        table.names[i],
        table.ranges[i],
        table.defaults[i],
        Attributes().withLabel (table.names[i])
                    .withMeta (false)
                    .withAutomatable (true)
                    .withDiscrete (false)
                    .withCategory (juce::AudioProcessorParameter::genericParameter));
}
} // namespace

Kutresk_freeAudioProcessor::Kutresk_freeAudioProcessor() : Kutresk_freeAudioProcessor (juce::File()) {}

Kutresk_freeAudioProcessor::Kutresk_freeAudioProcessor (juce::File settingsRoot)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      KuTRESK_AudioProcessorStates (std::move (settingsRoot))
{
    engine = std::make_unique<KuTRESK_EngineMain>();

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        layout.add (makeParameter (*parameterTable, i));

    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, undoManager.get(),
                                                                           juce::Identifier ("KU-TRESK"),
                                                                           std::move (layout));

    // Every default reaches the engine, in table order, before the first block.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterTable->ids[i];
        valueTreeState->addParameterListener (id, this);
        paramIDs.add (id);
        parameterChanged (id, parameterTable->defaults[i]);
    }

    buildSnapshotTree();
    loadSettings();

    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
    playHeadPassed = false;

    setLatencySamples (computeLatencySamples());
}

Kutresk_freeAudioProcessor::~Kutresk_freeAudioProcessor()
{
    cancelPendingUpdate();
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);

    for (const auto& id : paramIDs)
        valueTreeState->removeParameterListener (id, this);

    engine.reset();
    valueTreeState.reset();
}

const juce::String Kutresk_freeAudioProcessor::getName() const { return "KU-TRESK_free"; }

void Kutresk_freeAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine->prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    updateLatency();
}

void Kutresk_freeAudioProcessor::releaseResources() {}

void Kutresk_freeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (! playHeadPassed)
    {
        playHeadPassed = true;
        engine->setPlayHead (getPlayHead());
    }

    const juce::ScopedLock lock (engineLock);
    engine->processBlockChain (buffer, midi);
}

double Kutresk_freeAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool Kutresk_freeAudioProcessor::acceptsMidi() const { return true; }
bool Kutresk_freeAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* Kutresk_freeAudioProcessor::createEditor()
{
    return new Kutresk_freeAudioProcessorEditor (*this);
}

bool Kutresk_freeAudioProcessor::hasEditor() const { return true; }
int Kutresk_freeAudioProcessor::getNumPrograms() { return 1; }
int Kutresk_freeAudioProcessor::getCurrentProgram() { return 0; }
void Kutresk_freeAudioProcessor::setCurrentProgram (int) {}
const juce::String Kutresk_freeAudioProcessor::getProgramName (int) { return {}; }
void Kutresk_freeAudioProcessor::changeProgramName (int, const juce::String&) {}

void Kutresk_freeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ignoreUnused (destData);
}

void Kutresk_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (data, sizeInBytes);
}

bool Kutresk_freeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == 2 && layouts.getMainOutputChannels() == 2;
}

void Kutresk_freeAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    engine->parameterChanged (parameterID, newValue);
    parameterChangeStamp.fetch_add (1, std::memory_order_relaxed);

    if (parameterID == "master_limit")
    {
        const bool on = newValue > 0.0f;
        if (masterLimitOn.exchange (on) != on)
        {
            // Latency changes are reported from the message thread only.
            if (juce::MessageManager::existsAndIsCurrentThread())
                updateLatency();
            else
                triggerAsyncUpdate();
        }
    }
}

void Kutresk_freeAudioProcessor::applySlotOrder (int band)
{
    if (band < 0 || band > 2)
        return;
    engine->setBandSlotOrder (band, slotOrderValues[band].toString().getIntValue());
}

int Kutresk_freeAudioProcessor::computeLatencySamples() const
{
    return engine->getLatencySamples (masterLimitOn.load());
}

void Kutresk_freeAudioProcessor::updateLatency()
{
    const int latency = computeLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void Kutresk_freeAudioProcessor::handleAsyncUpdate() { updateLatency(); }
