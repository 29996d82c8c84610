/*
 * Holds one instance of every effect type for a band's slot, owned by effects and reached by type
 * number through effectByType. Parameter changes update the stored control values, the selected
 * type or the on/off flag. At the start of each block, process resets the effect that ran before a
 * type change and replays the stored controls into the new one, then runs the selected effect in
 * place. initialise must run before createEffects so the band prefix and IDs exist.
 */
#include "KuTRESK_FxSlotProcessor.h"

#include "KuParameterId.h"

#include <cmath>

namespace
{
const char* bandPrefixFor (int bandIndex)
{
    switch (bandIndex)
    {
        case 0: return "lowband_";
        case 1: return "midband_";
        case 2: return "highband_";
        default: return "";
    }
}

bool isEffectType (int type) noexcept { return type >= 0 && type < KuEffectFactory::numEffectTypes; }

// The type parameter is continuous (0..28); its value is truncated toward zero. Values that no
// float-to-int conversion can hold are pinned first, so a corrupt value selects no effect
// instead of being undefined.
int typeFromValue (float value) noexcept
{
    // NaN is the only value unequal to itself; it selects type 0.
    if (! (value == value))
        return 0;

    // Clamping before the cast keeps huge values defined: 3.7 gives 3, -0.5 gives 0, and 1e9 gives
    // 1000, which isEffectType rejects.
    return (int) juce::jlimit (-1000.0f, 1000.0f, value);
}
} // namespace

KuTRESK_FxSlotProcessor::KuTRESK_FxSlotProcessor (int band)
{
    bandIndex = band;
    slotIndex = 0;
    initialise();
    createEffects();
}

KuTRESK_FxSlotProcessor::~KuTRESK_FxSlotProcessor()
{
    // The borrowed pointers are cleared before their owners are deleted, so no entry points at a
    // freed effect.
    effectByType.fill (nullptr);

    while (! effects.isEmpty())
        effects.removeLast();
}

void KuTRESK_FxSlotProcessor::initialise()
{
    sampleRate = getSampleRate() > 0.0 ? (float) getSampleRate() : 44100.0f;
    switchedOff = false;
    setPlayConfigDetails (2, 2, 44100.0, 2048);

    controlIds.clear();
    for (int i = 0; i < numControlIds; ++i)
        controlIds.add ({});

    // For band 1 and slot 0 this builds midband_fxslot1, midband_slotonoff1,
    // midband_fx1knob1..knob5 at indices 0..4 and midband_fx1button1..button4 at 5..8; entries
    // from 9 on keep their blank values.
    bandPrefix = bandPrefixFor (bandIndex);
    const juce::String n (slotIndex + 1);
    typeParameterId = bandPrefix + "fxslot" + n;
    onOffParameterId = bandPrefix + "slotonoff" + n;

    for (int k = 0; k < 5; ++k)
        controlIds.set (k, bandPrefix + "fx" + n + "knob" + juce::String (k + 1));
    for (int k = 0; k < 4; ++k)
        controlIds.set (5 + k, bandPrefix + "fx" + n + "button" + juce::String (k + 1));

    currentType = previousType = 0;
}

void KuTRESK_FxSlotProcessor::createEffects()
{
    for (int type = 0; type < KuEffectFactory::numEffectTypes; ++type)
    {
        // Ownership passes to effects through release, and effectByType borrows the same pointer,
        // so its index equals the type number.
        auto effect = KuEffectFactory::create (type);
        effect->initialise();
        effectByType[(size_t) type] = effect.get();
        effects.add (effect.release());
    }
}

void KuTRESK_FxSlotProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    if ((float) newSampleRate != sampleRate)
        sampleRate = (float) newSampleRate;

    setPlayConfigDetails (2, 2, sampleRate, newBlockSize);

    for (auto* effect : effects)
        effect->prepareToPlay (newSampleRate, newBlockSize);
}

void KuTRESK_FxSlotProcessor::releaseResources() {}

KuFxProcessorBase* KuTRESK_FxSlotProcessor::effectToRun (int type) const noexcept
{
    // An out-of-range type falls back to entry 0, so it never indexes outside the array.
    return effectByType[(size_t) (isEffectType (type) ? type : 0)];
}

void KuTRESK_FxSlotProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    if (numSamples != blockSize)
        blockSize = numSamples;

    if (! playHeadPassed)
    {
        playHeadPassed = true;

        // The delays read the host tempo from the play head.
        for (int type : { 1, 2, 3, 22, 23 })
            effectByType[(size_t) type]->setPlayHead (getPlayHead());
    }

    const int type = currentType;

    // The new effect receives every control value seen so far, so it starts from what the knobs
    // show. This happens even while the slot is switched off.
    if (typeChanged)
    {
        typeChanged = false;
        effectByType[(size_t) previousType]->reset();

        if (isEffectType (type))
            for (int i = 0; i < numControls; ++i)
                if (controlReceived[(size_t) i])
                    effectByType[(size_t) type]->setParameter (i, controlValues[(size_t) i]);
    }

    if (switchedOff)
        return;

    effectToRun (type)->process (buffer, midi, numSamples);
}

void KuTRESK_FxSlotProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    applyParameter (KuParameterId::view (parameterID), value);
}

void KuTRESK_FxSlotProcessor::applyParameter (std::string_view id, float value) noexcept
{
    // Every slot ID carries the band prefix; most IDs the engine forwards belong elsewhere.
    if (! KuParameterId::startsWith (id, KuParameterId::view (bandPrefix)))
        return;

    for (int i = 0; i < numControlIds; ++i)
    {
        if (KuParameterId::matches (KuParameterId::view (controlIds.getReference (i)), id))
        {
            // Only knob and button entries (indices 0..8) are kept for replay on the next type
            // change. The value also goes straight to the running effect.
            if (i < numControls)
            {
                controlValues[(size_t) i] = value;
                controlReceived[(size_t) i] = true;
            }

            if (isEffectType (currentType))
                effectByType[(size_t) currentType]->setParameter (i, value);

            return;
        }
    }

    if (KuParameterId::matches (KuParameterId::view (typeParameterId), id))
    {
        // Several changes before the next block still reset the effect that ran last.
        if (! typeChanged)
            previousType = isEffectType (currentType) ? currentType : 0;

        currentType = typeFromValue (value);
        typeChanged = true;
        return;
    }

    // Any value not above zero, NaN included, switches the slot off.
    if (KuParameterId::matches (KuParameterId::view (onOffParameterId), id))
        switchedOff = ! (value > 0.0f);
}
