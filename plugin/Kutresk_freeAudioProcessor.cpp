#include "Kutresk_freeAudioProcessor.h"

#include "KuTRESK_BandSignalProcessor.h"
#include "KuTRESK_EngineMain.h"
#include "Limiter2.h"
#include "Kutresk_freeAudioProcessorEditor.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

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
// Locale-independent general notation with 20 significant digits: a float reads back exactly.
juce::String realToText (double value)
{
    char text[48];
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (result.ptr - text));
}

bool isSlotOrderPermutation (int code)
{
    if (code < 12345 || code > 54321)
        return false;
    int seen = 0;
    for (int i = 0; i < 5; ++i, code /= 10)
    {
        const int digit = code % 10;
        if (digit < 1 || digit > 5 || (seen & (1 << digit)) != 0)
            return false;
        seen |= 1 << digit;
    }
    return true;
}

const char* const slotOrderAttributes[3] = { "lowband_slotorder", "midband_slotorder", "highband_slotorder" };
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
    undoRestartPending = false;
    playHeadPassed = false;

    setLatencySamples (computeLatencySamples());
    messageThreadWatcher.startTimer (10);
}

Kutresk_freeAudioProcessor::~Kutresk_freeAudioProcessor()
{
    messageThreadWatcher.stopTimer();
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
    engine->processBlockChain (buffer, midi, buffer.getNumSamples());
}

void Kutresk_freeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedLock lock (engineLock);
    engine->processBypassedBlock (buffer, buffer.getNumSamples());
}

// Delays with their feedback up ring on for as long as they like, and the host is not told when
// an effect type changes: an infinite tail is the only one that never cuts a ring off.
double Kutresk_freeAudioProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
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
// Hosts list the one program by its name; a nameless one shows as a blank entry.
const juce::String Kutresk_freeAudioProcessor::getProgramName (int) { return "Default"; }
void Kutresk_freeAudioProcessor::changeProgramName (int, const juce::String&) {}

void Kutresk_freeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("KUTRESKFREE");
    writeStateToXml (state);

    // JUCE's binary XML form, with the element on one line and no XML declaration.
    const auto text = state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto length = text.getNumBytesAsUTF8();
    destData.setSize (length + 9);
    auto* bytes = static_cast<char*> (destData.getData());
    const auto magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
    const auto size = juce::ByteOrder::swapIfBigEndian ((juce::uint32) length);
    std::memcpy (bytes, &magic, 4);
    std::memcpy (bytes + 4, &size, 4);
    text.copyToUTF8 (bytes + 8, length + 1);
}

void Kutresk_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    // JUCE's binary XML form. The length word is unsigned: a word beyond the data (also one of
    // 2^31 or more) means the text that is there.
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != 0x21324356u)
        return;
    const auto length = juce::jmin ((juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint64) sizeInBytes - 8);
    if (length == 0)
        return;

    if (auto state = parseStateDocument (juce::String::fromUTF8 (bytes + 8, (int) length)))
        setStateFromXml (state.get());
}

std::unique_ptr<juce::XmlElement> Kutresk_freeAudioProcessor::parseStateDocument (const juce::String& text)
{
    // JUCE's parser returns what it has read, without an error, when the text stops inside the
    // element's start tag or inside a closing tag: a cut-off document would load as a state with
    // every missing parameter at 0. A whole document ends with the '>' that closes its element.
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return nullptr;
    return element;
}

void Kutresk_freeAudioProcessor::writeStateToXml (juce::XmlElement& state)
{
    const juce::ScopedLock lock (stateLock);

    // A save inside the 300 ms after a load must not end the load's busy period.
    const bool wasBusy = isStateBusy.exchange (true);

    // A load on another thread whose values the message thread has not taken over yet is what
    // the state now is.
    const auto& loaded = sharedValuesFromLoad;

    state.setAttribute ("pluginVersion", versionString.removeCharacters (".").getIntValue());
    state.setAttribute ("presetName", loaded.loaded ? loaded.presetName : presetName.toString());

    for (int i = 0; i < paramIDs.size(); ++i)
        state.setAttribute (paramIDs[i], realToText ((double) getNormalisedValue (i)));

    for (int band = 0; band < 3; ++band)
        state.setAttribute (slotOrderAttributes[band], loaded.loaded ? loaded.slotOrders[band]
                                                                     : slotOrderValues[band].toString().getIntValue());

    state.setAttribute ("snapshot_index", loaded.loaded ? loaded.snapshotIndex : snapshotIndex.toString().getIntValue());

    if (snapshots.isValid())
    {
        auto tree = std::make_unique<juce::XmlElement> (snapshots.getType());
        for (const auto& child : snapshots)
        {
            auto* childXml = tree->createNewChildElement (child.getType().toString());
            for (int p = 0; p < child.getNumProperties(); ++p)
            {
                const auto name = child.getPropertyName (p);
                const auto& value = child[name];
                childXml->setAttribute (name, value.isDouble() ? realToText ((double) value) : value.toString());
            }
        }
        state.addChildElement (tree.release());
    }

    isStateBusy = wasBusy;
}

juce::XmlElement Kutresk_freeAudioProcessor::createStateXml()
{
    juce::XmlElement state ("KUTRESKFREE");
    writeStateToXml (state);
    return state;
}

void Kutresk_freeAudioProcessor::setStateFromXml (const juce::XmlElement* state)
{
    const juce::ScopedLock lock (stateLock);
    isStateBusy = true;

    SharedValuesFromLoad shared;

    if (state == nullptr || ! state->hasTagName ("KUTRESKFREE"))
    {
        // A rejected document ends the preset load the editor started.
        shared.presetLoadEnded = true;
        publishSharedValues (shared);
        startTimer (2, 300);
        return;
    }

    shared.loaded = true;
    shared.presetName = state->getStringAttribute ("presetName");

    const auto versionText = state->getStringAttribute ("pluginVersion");
    int version = versionText.getIntValue();
    if (version >= 1 && version <= 999 && versionText.trimStart().startsWithChar ('1'))
        do
            version *= 10;
        while (version < 1000);

    shared.snapshotIndex = state->getStringAttribute ("snapshot_index").getIntValue() != 0 ? 1 : 0;

    // Only a complete snapshot tree is taken; anything else is rebuilt from the loaded values.
    bool snapshotTreeTaken = false;
    if (auto* first = state->getFirstChildElement())
    {
        if (first->hasTagName ("snapshot") && first->getChildByName ("snap_a") != nullptr
            && first->getChildByName ("snap_b") != nullptr)
        {
            snapshots = juce::ValueTree::fromXml (*first);
            snapshotTreeTaken = snapshots.isValid();
        }
    }

    for (int i = 0; i < paramIDs.size(); ++i)
    {
        const auto& id = paramIDs[i];
        if (! state->hasAttribute (id))
        {
            setParameterByIndex (*valueTreeState, paramIDs, i, 0.0f);
            continue;
        }

        // No number at all reads 0; a number that is not finite (nan, inf, 1e400) is refused.
        const auto text = state->getStringAttribute (id);
        if (const auto value = readNumber (text))
            setParameterByIndex (*valueTreeState, paramIDs, i, (float) juce::jlimit (0.0, 1.0, *value));
        else if (! holdsNumber (text) && ! text.containsIgnoreCase ("nan") && ! text.containsIgnoreCase ("inf"))
            setParameterByIndex (*valueTreeState, paramIDs, i, 0.0f);
    }

    // States before 1051 stored the overdrive's output knob at 0 meaning full level.
    if (version <= 1050)
    {
        for (int typeIndex : { 8, 27, 46 })
        {
            const int knob5 = typeIndex + 6;
            const float type = getNormalisedValue (typeIndex);
            if (getNormalisedValue (knob5) == 0.0f && type > 0.6071f && type < 0.6072f)
                setParameterByIndex (*valueTreeState, paramIDs, knob5, 1.0f);
        }
    }

    // A loaded session sounds as stored from its first block: nothing glides in.
    engine->requestSnapToTargets();

    if (! snapshotTreeTaken)
    {
        buildSnapshotTree();
        storeLiveValues ("snap_a");
        storeLiveValues ("snap_b");
    }

    for (int band = 0; band < 3; ++band)
    {
        const int code = state->hasAttribute (slotOrderAttributes[band])
                             ? sanitiseSlotOrder (state->getStringAttribute (slotOrderAttributes[band]).getIntValue())
                             : 12345;
        shared.slotOrders[band] = code;
        engine->setBandSlotOrder (band, code);
    }

    publishSharedValues (shared);
    startTimer (0, 80);
    startTimer (2, 300);
}

int Kutresk_freeAudioProcessor::sanitiseSlotOrder (int code)
{
    return isSlotOrderPermutation (code) ? code : 12345;
}

bool Kutresk_freeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == 2 && layouts.getMainOutputChannels() == 2;
}

void Kutresk_freeAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    engine->parameterChanged (parameterID, newValue);

    if (juce::MessageManager::existsAndIsCurrentThread())
        restartUndoGrouping();
    else
        undoRestartPending.store (true, std::memory_order_relaxed);

    if (parameterID == "master_limit")
    {
        const bool on = newValue > 0.0f;
        if (masterLimitOn.exchange (on) != on)
        {
            // Latency changes are reported from the message thread only; the audio thread (host
            // automation) only raises a flag for the watcher.
            if (juce::MessageManager::existsAndIsCurrentThread())
                updateLatency();
            else
                latencyUpdatePending.store (true, std::memory_order_release);
        }
    }
}

void Kutresk_freeAudioProcessor::applySlotOrder (int band)
{
    if (band < 0 || band > 2)
        return;
    engine->setBandSlotOrder (band, sanitiseSlotOrder (slotOrderValues[band].toString().getIntValue()));
}

void Kutresk_freeAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case 0:
            stopTimer (0);
            resendSlotParameters();
            isLoadingPreset = false;
            break;
        case 1:
            // The parameter state writes its tree on its own timer; flush it first so the burst
            // lands in the transaction it belongs to.
            valueTreeState->copyState();
            undoManager->beginNewTransaction();
            stopTimer (1);
            break;
        case 2:
        {
            // Under the lock a save holds while it keeps the flag, so the period ends for good.
            const juce::ScopedLock lock (stateLock);
            isStateBusy = false;
            stopTimer (2);
            break;
        }
        default:
            break;
    }
}

// Message thread. Every change restarts the count, so a burst becomes one undo step; a step that
// is full closes here instead, so that changes which never pause still leave steps behind that the
// undo manager's limits can drop.
void Kutresk_freeAudioProcessor::restartUndoGrouping()
{
    if (undoManager->getNumActionsInCurrentTransaction() >= maxActionsPerUndoStep)
        undoManager->beginNewTransaction();
    startTimer (1, 50);
}

void Kutresk_freeAudioProcessor::resendSlotParameters()
{
    for (int typeIndex : { 8, 27, 46 })
    {
        if (getNormalisedValue (typeIndex) == 0.0f)
            continue;

        auto send = [this] (int i) { parameterChanged (paramIDs[i], getNormalisedValue (i)); };

        for (int k = 0; k <= 4; ++k)
        {
            send (typeIndex + 1 + k);
            send (typeIndex + 2 + k);
            if (k <= 3)
                send (typeIndex + 7 + k);
        }
    }
}

void Kutresk_freeAudioProcessor::MessageThreadWatcher::timerCallback()
{
    if (owner.undoRestartPending.exchange (false, std::memory_order_relaxed))
        owner.restartUndoGrouping();

    if (owner.latencyUpdatePending.exchange (false, std::memory_order_acquire))
        owner.updateLatency();

    if (owner.sharedValuesPending.exchange (false, std::memory_order_acquire))
    {
        const juce::ScopedLock lock (owner.stateLock);
        owner.takeOverSharedValues();
    }
}

// Under stateLock. On the message thread the values are written at once (after what an earlier
// load on another thread left); elsewhere they wait for the watcher.
void Kutresk_freeAudioProcessor::publishSharedValues (const SharedValuesFromLoad& values)
{
    auto& pending = sharedValuesFromLoad;
    if (values.loaded)
    {
        pending.loaded = true;
        pending.presetName = values.presetName;
        pending.snapshotIndex = values.snapshotIndex;
        std::copy (std::begin (values.slotOrders), std::end (values.slotOrders), std::begin (pending.slotOrders));
    }
    pending.presetLoadEnded = pending.presetLoadEnded || values.presetLoadEnded;

    if (juce::MessageManager::existsAndIsCurrentThread())
        takeOverSharedValues();
    else
        sharedValuesPending.store (true, std::memory_order_release);
}

// Message thread, under stateLock.
void Kutresk_freeAudioProcessor::takeOverSharedValues()
{
    auto& pending = sharedValuesFromLoad;
    if (pending.loaded)
    {
        presetName = pending.presetName;
        snapshotIndex = pending.snapshotIndex;
        for (int band = 0; band < 3; ++band)
            slotOrderValues[band] = pending.slotOrders[band];
    }
    if (pending.presetLoadEnded)
        isLoadingPreset = false;
    pending = {};
}

int Kutresk_freeAudioProcessor::computeLatencySamples() const
{
    // Both limiters keep the look-ahead they were built with, whatever the rate.
    int latency = engine->bands[0]->limiter->lookaheadSamples;
    if (masterLimitOn.load())
        latency += engine->masterLimiter->lookaheadSamples;
    return latency;
}

void Kutresk_freeAudioProcessor::updateLatency()
{
    const int latency = computeLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

