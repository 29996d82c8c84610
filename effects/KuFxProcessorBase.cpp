/*
 * Gives each effect a stereo juce::AudioProcessor whose host-facing callbacks do nothing: no
 * programs, no saved state, no editor created, no tail. Subclasses supply initialise and process,
 * and may override setParameter, setTempo and parameterChanged.
 */
#include "KuFxProcessorBase.h"

KuFxProcessorBase::KuFxProcessorBase()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
{
}

KuFxProcessorBase::~KuFxProcessorBase() = default;

const juce::String KuFxProcessorBase::getName() const { return "KU-TRESK_free"; }
void KuFxProcessorBase::prepareToPlay (double, int) {}
void KuFxProcessorBase::releaseResources() {}
// Audio is processed only through process, never through this callback.
void KuFxProcessorBase::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double KuFxProcessorBase::getTailLengthSeconds() const { return 0.0; }
bool KuFxProcessorBase::acceptsMidi() const { return true; }
bool KuFxProcessorBase::producesMidi() const { return false; }
juce::AudioProcessorEditor* KuFxProcessorBase::createEditor() { return nullptr; }
bool KuFxProcessorBase::hasEditor() const { return true; }
int KuFxProcessorBase::getNumPrograms() { return 1; }
int KuFxProcessorBase::getCurrentProgram() { return 0; }
void KuFxProcessorBase::setCurrentProgram (int) {}
const juce::String KuFxProcessorBase::getProgramName (int) { return {}; }
void KuFxProcessorBase::changeProgramName (int, const juce::String&) {}
void KuFxProcessorBase::getStateInformation (juce::MemoryBlock&) {}
void KuFxProcessorBase::setStateInformation (const void*, int) {}
void KuFxProcessorBase::setParameter (int, float) {}
void KuFxProcessorBase::setTempo (float bpm) { tempo = bpm; }
void KuFxProcessorBase::parameterChanged (const juce::String&, float) {}

// Returns false and leaves bpm unchanged when there is no play head, no position or no usable
// tempo.
bool KuFxProcessorBase::readHostTempo (float& bpm)
{
    auto* head = getPlayHead();
    if (head == nullptr)
        return false;

    const auto position = head->getPosition();
    if (! position.hasValue())
        return false;

    const auto hostBpm = position->getBpm();
    // Rejects a tempo of 0, a negative one and NaN.
    if (! hostBpm.hasValue() || ! (*hostBpm > 0.0))
        return false;

    bpm = (float) *hostBpm;
    return true;
}
