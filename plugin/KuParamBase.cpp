/*
 * Implements the parameter side's bulk operations. Reads go through getNormalisedValue by table
 * index, and writes go through setNormalisedValue by ID, which rejects non-finite values, clamps,
 * and notifies the host. A/B snapshots are double properties in the two children of the snapshot
 * tree; a switch saves the live values into the child being left before loading the other. Band
 * solo uses fixed table indices, and slot paste builds IDs from slot names. valueTreeState is
 * created by the subclass: until then reads give 0 and writes do nothing.
 */
#include "KuParamBase.h"

#include <array>
#include <cmath>

namespace
{
// Table indices of the low, mid and high bands' mute and solo parameters. The bands' blocks are 19
// entries apart.
constexpr int muteIndex[3] = { 5, 24, 43 };
constexpr int soloIndex[3] = { 6, 25, 44 };
} // namespace

KuParamBase::KuParamBase()
{
    // Keeps up to 30000 units of undo, but never fewer than 30 transactions.
    undoManager = std::make_unique<juce::UndoManager> (30000, 30);
    parameterTable = std::make_unique<ParameterTable>();
    parameterTable->initialise();

    // 12345 is also the order the processor falls back to for an invalid slot order code.
    for (auto& order : slotOrderValues)
        order = 12345;

    slotNames.addArray ({ "lowband_slot1", "midband_slot1", "highband_slot1" });
    slotParamIndex["lowband_slot1"] = 8;
    slotParamIndex["midband_slot1"] = 27;
    slotParamIndex["highband_slot1"] = 46;
}

KuParamBase::~KuParamBase()
{
    // Timers stop first so that no callback runs while the members below are released.
    // valueTreeState goes before undoManager because it was built with a pointer to it.
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
    valueTreeState.reset();
    undoManager.reset();
    parameterTable.reset();
}

void KuParamBase::timerCallback (int) {}

bool KuParamBase::holdsNumber (const juce::String& text)
{
    const auto t = text.trimStart();
    auto p = t.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    // "-.5" passes: the sign is skipped and the '.' is followed by a digit. ".", "+x" and "inf"
    // fail, so readNumber never turns such texts into values.
    return juce::CharacterFunctions::isDigit (*p) || (*p == '.' && juce::CharacterFunctions::isDigit (p[1]));
}

std::optional<double> KuParamBase::readNumber (const juce::String& text)
{
    if (! holdsNumber (text))
        return std::nullopt;

    // getDoubleValue reads the leading number and ignores the rest, so "0.5abc" gives 0.5.
    const double value = text.trimStart().getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

bool KuParamBase::isUserOperation() const
{
    // Only message-thread calls count as user operations; host-thread calls set values without a
    // change gesture.
    return juce::MessageManager::existsAndIsCurrentThread();
}

float KuParamBase::getNormalisedValue (int index) const
{
    // An index outside paramIDs, or a state not yet built, gives 0, so callers can index without
    // checks.
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, paramIDs.size()))
        return 0.0f;
    if (auto* p = valueTreeState->getParameter (paramIDs[index]))
        return p->getValue();
    return 0.0f;
}

void KuParamBase::setNormalisedValue (const juce::String& id, float value, bool asGesture)
{
    if (valueTreeState == nullptr)
        return;
    auto* p = valueTreeState->getParameter (id);
    if (p == nullptr || ! std::isfinite (value))
        return;

    // NaN and infinities were rejected above, and finite values are clamped: 1.3 becomes 1.
    value = juce::jlimit (0.0f, 1.0f, value);
    if (asGesture)
        p->beginChangeGesture();
    p->setValueNotifyingHost (value);
    if (asGesture)
        p->endChangeGesture();
}

// Sets by the ID at index in ids; an index outside ids is ignored.
void KuParamBase::setParameterByIndex (juce::AudioProcessorValueTreeState&, const juce::StringArray& ids, int index, float value)
{
    if (juce::isPositiveAndBelow (index, ids.size()))
        setNormalisedValue (ids[index], value, isUserOperation());
}

void KuParamBase::buildSnapshotTree()
{
    juce::ValueTree tree ("snapshot");

    for (const char* name : { "snap_a", "snap_b" })
    {
        juce::ValueTree child (name);
        // Each child holds every table parameter as a double at its default, so a fresh A and B
        // are equal.
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            child.setProperty (parameterTable->ids[i], (double) parameterTable->defaults[i], nullptr);
        tree.appendChild (child, nullptr);
    }

    snapshots = tree;
}

void KuParamBase::storeLiveValues (const juce::String& childName)
{
    auto child = snapshots.getChildWithName (childName);
    // Without that child, nothing is stored.
    if (! child.isValid())
        return;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        child.setProperty (parameterTable->ids[i], (double) getNormalisedValue (i), nullptr);
}

void KuParamBase::switchSnapshot (int index)
{
    std::array<std::optional<double>, ParameterTable::numParameters> loaded;

    {
        const juce::ScopedLock lock (stateLock);
        snapshotIndex = index;

        // Any nonzero index picks B, so 1 and 2 both load snap_b.
        const juce::String target = index != 0 ? "snap_b" : "snap_a";
        const juce::String other = index != 0 ? "snap_a" : "snap_b";

        // The snapshot being left is saved before the target is read, so switching back restores
        // what was live.
        storeLiveValues (other);

        // A value the snapshot does not hold as a number keeps the live value.
        const auto targetChild = snapshots.getChildWithName (target);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto& id = parameterTable->ids[i];
            if (targetChild.hasProperty (id))
                loaded[(size_t) i] = readNumber (targetChild[id].toString());
        }
    }

    // The host hears of each value without the lock held: it may handle that while one of its
    // own threads waits for the lock in getStateInformation.
    const bool gesture = isUserOperation();
    // Values are applied in table order, each with its own notification. Out-of-range snapshot
    // values are clamped to 0..1.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (const auto& value = loaded[(size_t) i])
            setNormalisedValue (paramIDs[i], (float) *value, gesture);
}

void KuParamBase::copySnapshot()
{
    const juce::ScopedLock lock (stateLock);
    // Reading through the text works whether the Value holds a number or a string; any nonzero
    // value means B is active.
    const bool bActive = snapshotIndex.toString().getIntValue() != 0;
    const juce::String active = bActive ? "snap_b" : "snap_a";
    const juce::String other = bActive ? "snap_a" : "snap_b";

    // Refreshing the active child first makes the copy carry the live values, not the ones stored
    // when it was last left.
    storeLiveValues (active);

    const auto activeChild = snapshots.getChildWithName (active);
    auto otherChild = snapshots.getChildWithName (other);
    if (! activeChild.isValid() || ! otherChild.isValid())
        return;

    for (int k = 0; k < ParameterTable::numParameters; ++k)
    {
        const auto& id = parameterTable->ids[k];
        // A property without a finite number copies as 0. The float cast rounds each value to
        // float precision.
        const auto value = readNumber (activeChild[id].toString()).value_or (0.0);
        otherChild.setProperty (id, (double) (float) value, nullptr);
    }
}

// Both snapshots return to the table defaults, while the live parameters keep their values.
void KuParamBase::resetSnapshots()
{
    const juce::ScopedLock lock (stateLock);
    auto a = snapshots.getChildWithName ("snap_a");
    auto b = snapshots.getChildWithName ("snap_b");

    for (int k = 0; k < ParameterTable::numParameters; ++k)
    {
        const auto& id = parameterTable->ids[k];
        const auto value = (double) parameterTable->defaults[k];
        if (a.isValid())
            a.setProperty (id, value, nullptr);
        if (b.isValid())
            b.setProperty (id, value, nullptr);
    }
}

// Muting a band clears that band's solo. Unmuting, or a band outside 0..2, changes nothing.
void KuParamBase::clearSoloOnMute (int band, bool muted)
{
    if (muted && juce::isPositiveAndBelow (band, 3))
        setNormalisedValue (paramIDs[soloIndex[band]], 0.0f, isUserOperation());
}

void KuParamBase::setBandSolo (int band, bool solo)
{
    if (! juce::isPositiveAndBelow (band, 3))
        return;

    // For band 1, others becomes {0, 2}.
    int others[2], n = 0;
    for (int b = 0; b < 3; ++b)
        if (b != band)
            others[n++] = b;

    const bool gesture = isUserOperation();
    if (solo)
    {
        // Solo works through mutes. For band 0, mute 5 is set to 0, solos 25 and 44 are cleared,
        // and mutes 24 and 43 are set to 1.
        setNormalisedValue (paramIDs[muteIndex[band]], 0.0f, gesture);
        setNormalisedValue (paramIDs[soloIndex[others[0]]], 0.0f, gesture);
        setNormalisedValue (paramIDs[soloIndex[others[1]]], 0.0f, gesture);
        setNormalisedValue (paramIDs[muteIndex[others[0]]], 1.0f, gesture);
        setNormalisedValue (paramIDs[muteIndex[others[1]]], 1.0f, gesture);
    }
    else
    {
        // Unsolo unmutes both other bands, including one muted by hand before the solo, and leaves
        // the solo parameters alone.
        setNormalisedValue (paramIDs[muteIndex[others[0]]], 0.0f, gesture);
        setNormalisedValue (paramIDs[muteIndex[others[1]]], 0.0f, gesture);
    }
}

void KuParamBase::pasteSlotSettings()
{
    // Nothing happens until both a source slot and a target slot are named.
    if (copySourceSlot.isEmpty() || pasteTargetSlot.isEmpty())
        return;

    struct SlotName
    {
        juce::String band;
        int number = 0;
    };

    auto split = [] (const juce::String& name) {
        juce::StringArray tokens;
        tokens.addTokens (name, "_", "\"");
        SlotName slot;
        slot.band = tokens.size() > 0 ? tokens[0] : juce::String();
        const auto second = tokens.size() > 1 ? tokens[1] : juce::String();
        // "lowband_slot1" splits into "lowband" and "slot1", and the last character gives 1. A
        // one-character token such as "3" is read whole; "slot12" gives 2.
        slot.number = (second.length() < 2 ? second : second.getLastCharacters (1)).getIntValue();
        return slot;
    };

    const auto source = split (copySourceSlot);
    const auto target = split (pasteTargetSlot);

    // Eleven suffixes: slot type, on/off, five knobs and four buttons. %n takes the slot number.
    juce::StringArray suffixes;
    suffixes.add ("_fxslot%n");
    suffixes.add ("_slotonoff%n");
    for (int k = 1; k <= 5; ++k)
        suffixes.add ("_fx%nknob" + juce::String (k));
    for (int k = 1; k <= 4; ++k)
        suffixes.add ("_fx%nbutton" + juce::String (k));

    const bool gesture = isUserOperation();
    for (const auto& suffix : suffixes)
    {
        // For band "lowband" and slot 1, "_fx%nknob3" becomes "lowband_fx1knob3".
        const auto from = source.band + suffix.replace ("%n", juce::String (source.number));
        const auto to = target.band + suffix.replace ("%n", juce::String (target.number));
        const int fromIndex = paramIDs.indexOf (from);
        const int toIndex = paramIDs.indexOf (to);
        // A name with no matching parameter on either side skips only that suffix.
        if (fromIndex < 0 || toIndex < 0)
            continue;
        setNormalisedValue (paramIDs[toIndex], getNormalisedValue (fromIndex), gesture);
    }

    // Only the target is cleared, so the same source can be pasted into another slot next.
    pasteTargetSlot.clear();
}
