/*
 * Tests the per-band effect slot, which builds its parameter IDs from a band index, owns one
 * instance of every effect type in factory order, and routes type, on/off and control changes to
 * the selected effect. SlotFixture installs ProbeEffect instances through installProbes, one per
 * type index. Each probe logs resets, processed blocks and set calls with their control index and
 * value. Type changes are acted on by the next process call, which is why most tests run a block
 * between sending values and reading the probes.
 */
#include "EffectHarness.h"
#include "KuBlankProcessor.h"
#include "KuChorusProcessor.h"
#include "KuCombProcessor.h"
#include "KuCompressorProcessor.h"
#include "KuEffectFactory.h"
#include "KuEnvDelayProcessor.h"
#include "KuEnvShaperProcessor.h"
#include "KuFlangerProcessor.h"
#include "KuFoldBackerProcessor.h"
#include "KuFreqShifterProcessor.h"
#include "KuGateProcessor.h"
#include "KuLofiProcessor.h"
#include "KuMTapDelayProcessor.h"
#include "KuOverDriveProcessor.h"
#include "KuPhaserProcessor.h"
#include "KuPingPongDelayProcessor.h"
#include "KuPitchShifterProcessor.h"
#include "KuReverbProcessor.h"
#include "KuReverseDelayProcessor.h"
#include "KuRingModProcessor.h"
#include "KuRndPannerProcessor.h"
#include "KuSimpleDelayProcessor.h"
#include "KuTremoloPanProcessor.h"
#include "KuVowelProcessor.h"
#include "OnePoleFilterProcessor.h"
#include "KuTRESK_FxSlotProcessor.h"
#include "ProbeEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <typeindex>
#include <typeinfo>

namespace
{
// Prefixes for bands 0, 1 and 2; any other band index builds IDs with no prefix.
const char* const bandPrefixes[] = { "lowband_", "midband_", "highband_" };

struct SlotFixture
{
    explicit SlotFixture (int band = 0) : slot (band)
    {
        probes = installProbes (slot);
        slot.prepareToPlay (44100.0, 64);
    }

    // Processes one silent stereo block of n samples; the probes record the call, which is all
    // most tests need.
    void runBlock (int n = 16)
    {
        juce::AudioBuffer<float> buffer (2, n);
        buffer.clear();
        slot.process (buffer, midi, n);
    }

    // Reset counts in type order, one entry per probe, for comparison with an expected vector.
    std::vector<int> resetsByType() const
    {
        std::vector<int> r;
        for (auto* p : probes)
            r.push_back (p->resets);
        return r;
    }

    // Clears each probe's log and counters, so later checks see only calls made after this point.
    void clearCalls()
    {
        for (auto* p : probes)
        {
            p->calls.clear();
            p->resets = 0;
            p->blocks = 0;
        }
    }

    KuTRESK_FxSlotProcessor slot;
    std::vector<ProbeEffect*> probes;
    juce::MidiBuffer midi;
};

TEST (FxSlot, BuildsItsIdsFromTheBandIndex)
{
    for (int band = 0; band < 3; ++band)
    {
        KuTRESK_FxSlotProcessor slot (band);
        const juce::String p (bandPrefixes[band]);
        EXPECT_EQ (slot.typeParameterId, p + "fxslot1");
        EXPECT_EQ (slot.onOffParameterId, p + "slotonoff1");
        // Twenty control slots: entries 0..4 are knobs 1..5, 5..8 are buttons 1..4, and 9..19 stay
        // empty.
        ASSERT_EQ (slot.controlIds.size(), 20);
        EXPECT_EQ (slot.controlIds[0], p + "fx1knob1");
        EXPECT_EQ (slot.controlIds[4], p + "fx1knob5");
        EXPECT_EQ (slot.controlIds[5], p + "fx1button1");
        EXPECT_EQ (slot.controlIds[8], p + "fx1button4");
        for (int i = 9; i < 20; ++i)
            EXPECT_TRUE (slot.controlIds[i].isEmpty());
    }

    // Band 7 has no prefix, so its type ID is the bare fxslot1.
    KuTRESK_FxSlotProcessor outside (7);
    EXPECT_EQ (outside.typeParameterId, juce::String ("fxslot1"));
}

// The effect types in the order of the type parameter and the effect menu.
TEST (FxSlot, FactoryFillsEveryTypeOnceInTypeOrderAndSlotsShareNothing)
{
    const std::type_index typeOrder[] = {
        typeid (KuBlankProcessor),         typeid (KuSimpleDelayProcessor),  typeid (KuEnvDelayProcessor),
        typeid (KuPingPongDelayProcessor), typeid (KuReverbProcessor),       typeid (KuChorusProcessor),
        typeid (KuFlangerProcessor),       typeid (KuPhaserProcessor),       typeid (KuCombProcessor),
        typeid (KuTremoloPanProcessor),    typeid (KuRndPannerProcessor),    typeid (KuRingModProcessor),
        typeid (KuVowelProcessor),         typeid (KuFreqShifterProcessor),  typeid (KuPitchShifterProcessor),
        typeid (KuFoldBackerProcessor),    typeid (KuLofiProcessor),         typeid (KuOverDriveProcessor),
        typeid (KuCompressorProcessor),    typeid (KuEnvShaperProcessor),    typeid (KuGateProcessor),
        typeid (OnePoleFilterProcessor),   typeid (KuReverseDelayProcessor), typeid (KuMTapDelayProcessor),
    };

    // Two slots are built to show that each owns its own effect instances; effectByType holds the
    // same pointers as effects.
    KuTRESK_FxSlotProcessor low (0), mid (1);
    ASSERT_EQ (low.effects.size(), 24);
    ASSERT_EQ (KuEffectFactory::numEffectTypes, 24);

    for (int t = 0; t < 24; ++t)
    {
        EXPECT_EQ (std::type_index (typeid (*low.effects[t])), typeOrder[t]) << "type " << t;
        EXPECT_EQ (std::type_index (typeid (*mid.effects[t])), typeOrder[t]) << "type " << t;
        EXPECT_EQ (low.effectByType[(size_t) t], low.effects[t]);
        EXPECT_NE (low.effects[t], mid.effects[t]);

        // The factory on its own must agree with the slot's table. It returns null for −1 and 24,
        // just outside the 24 types.
        auto created = KuEffectFactory::create (t);
        ASSERT_NE (created, nullptr);
        EXPECT_EQ (std::type_index (typeid (*created)), typeOrder[t]) << "type " << t;
    }

    EXPECT_EQ (KuEffectFactory::create (-1), nullptr);
    EXPECT_EQ (KuEffectFactory::create (24), nullptr);
}

// Every knob and button ID of a band reaches the selected effect of that band, by control
// index; the same IDs of the other bands and every other kind of ID reach nothing.
TEST (FxSlot, RoutesTheBandsControlIdsByIndexAndNothingElse)
{
    for (int band = 0; band < 3; ++band)
    {
        SlotFixture f (band);
        // Selecting type 7 and running a block makes it the running effect. The log is then
        // cleared so that only control deliveries remain.
        f.slot.applyParameter (f.slot.typeParameterId.toStdString(), 7.0f);
        f.runBlock();
        f.clearCalls();

        for (int other = 0; other < 3; ++other)
        {
            const std::string p = bandPrefixes[other];
            // Knob k is expected at control index k − 1 with value 0.1k, and button k at index 4 +
            // k with 0.05k. For example, button3 of the slot's own band arrives as index 7 with
            // 0.15.
            for (int k = 1; k <= 5; ++k)
                f.slot.parameterChanged (p + "fx1knob" + std::to_string (k), 0.1f * (float) k);
            for (int k = 1; k <= 4; ++k)
                f.slot.parameterChanged (p + "fx1button" + std::to_string (k), 0.05f * (float) k);
            // Other words under a band prefix, a sixth knob and a bare fx1knob must all be
            // ignored.
            for (const char* word : { "input", "width", "pan", "output", "limit", "mute", "solo", "bypass", "fx1knob6", "fx1knob" })
                f.slot.parameterChanged (p + word, 0.9f);
        }
        // Unprefixed IDs, including fx1knob1, must not reach a slot that has a band prefix.
        for (const char* id : { "", "master_input", "lowmid_freq", "fx1knob1" })
            f.slot.parameterChanged (id, 0.9f);

        const auto calls = f.probes[7]->setCalls();
        // Exactly nine calls means only the slot's own band got through, with each control
        // delivered once.
        ASSERT_EQ (calls.size(), 9u) << "band " << band;
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ (calls[(size_t) i].index, i);
            EXPECT_FLOAT_EQ (calls[(size_t) i].value, i < 5 ? 0.1f * (float) (i + 1) : 0.05f * (float) (i - 4));
        }

        for (int t = 0; t < 24; ++t)
        {
            if (t != 7)
            {
                EXPECT_TRUE (f.probes[(size_t) t]->calls.empty()) << "type " << t;
            }
        }
    }
}

TEST (FxSlot, EmptyControlIdsMatchNothingEvenOutsideTheThreeBands)
{
    SlotFixture f (9); // no band prefix
    // With no prefix, controlIds 9..19 are empty strings. Even so, an empty ID or an empty
    // string_view must match none of them and reach no effect.
    f.slot.applyParameter ("", 0.7f);
    f.slot.applyParameter (std::string_view(), 0.7f);
    for (auto* p : f.probes)
        EXPECT_TRUE (p->calls.empty());
}

TEST (FxSlot, TypeValuesSelectTheEffectThatRuns)
{
    // Type values are cut to whole numbers: 5.9 runs 5, 23.99 runs 23, and −0.5 and NaN land on 0,
    // still taking controls. Values of 24 and above, −1 and 1e9 run type 0 but deliver no
    // controls.
    const struct { float value; int runs; bool takesControls; } cases[] = {
        { 0.0f, 0, true }, { 1.0f, 1, true }, { 5.9f, 5, true }, { 21.0f, 21, true }, { 23.0f, 23, true },
        { 23.99f, 23, true }, { 24.0f, 0, false }, { 28.0f, 0, false }, { -1.0f, 0, false },
        { -0.5f, 0, true }, { 1.0e9f, 0, false }, { std::numeric_limits<float>::quiet_NaN(), 0, true },
    };

    for (const auto& c : cases)
    {
        SlotFixture f;
        f.slot.parameterChanged ("lowband_fxslot1", c.value);
        f.runBlock();
        for (int t = 0; t < 24; ++t)
            EXPECT_EQ (f.probes[(size_t) t]->blocks, t == c.runs ? 1 : 0) << "value " << c.value << " type " << t;

        // A type outside 0..23 sends control values nowhere.
        f.clearCalls();
        f.slot.parameterChanged ("lowband_fx1knob2", 0.4f);
        // For out-of-range types the knob change goes nowhere, even though the effect at index 0
        // is the one that ran.
        const bool delivered = ! f.probes[(size_t) c.runs]->setCalls().empty();
        EXPECT_EQ (delivered, c.takesControls) << "value " << c.value;
    }
}

// Sequences of type values sent between two blocks, and which effect the next block resets.
TEST (FxSlot, ATypeChangeResetsExactlyTheEffectTheSlotLeaves)
{
    // Exactly one effect is reset across the two blocks after the changes, and it is the one that
    // ran in the block before, whatever intermediate values were sent. A type of 25, or no type at
    // all, leaves effect 0 running, so 0 is reset.
    const struct { std::vector<float> before; std::vector<float> between; int resetType; } cases[] = {
        { { 7 }, { 5 }, 7 },
        { { 22 }, { 5 }, 22 },
        { { 25 }, { 5 }, 0 },         // type 25 ran the blank effect
        { { 7 }, { 7 }, 7 },          // reselecting resets the running effect
        { { 7 }, { 5, 3 }, 7 },       // the effect that ran is the one left behind
        { { 7 }, { 24, 3 }, 7 },
        { {}, { 9 }, 0 },
    };

    for (const auto& c : cases)
    {
        SlotFixture f;
        for (float v : c.before)
            f.slot.parameterChanged ("lowband_fxslot1", v);
        f.runBlock();
        f.clearCalls();

        for (float v : c.between)
            f.slot.parameterChanged ("lowband_fxslot1", v);
        // A second block checks that the reset is not repeated.
        f.runBlock();
        f.runBlock();

        std::vector<int> expected (24, 0);
        expected[(size_t) c.resetType] = 1;
        EXPECT_EQ (f.resetsByType(), expected) << "reset expected on type " << c.resetType;
    }
}

TEST (FxSlot, NewlySelectedEffectReceivesTheBandsCurrentControlsAfterTheReset)
{
    SlotFixture f;
    // Controls sent while type 7 is selected are remembered per index; knob1's later 0.25 replaces
    // 0.2.
    f.slot.parameterChanged ("lowband_fxslot1", 7.0f);
    f.slot.parameterChanged ("lowband_fx1knob1", 0.2f);
    f.slot.parameterChanged ("lowband_fx1knob5", 0.6f);
    f.slot.parameterChanged ("lowband_fx1button3", 1.0f);
    f.slot.parameterChanged ("lowband_fx1knob1", 0.25f);
    f.runBlock();
    f.clearCalls();

    // Leaving 7 for 5, then reselecting 5, which resets it before its values arrive again.
    for (bool reselect : { false, true })
    {
        f.slot.parameterChanged ("lowband_fxslot1", 5.0f);
        f.runBlock();
        std::vector<std::string> order;
        for (const auto& call : f.probes[5]->calls)
            order.push_back (call.what + (call.what == "set" ? std::to_string (call.index) + "=" + std::to_string (call.value) : ""));

        std::vector<std::string> expected;
        if (reselect)
            expected.push_back ("reset");
        // After any reset, the newly selected effect receives only the controls that have been
        // set, in index order and with their latest values, before its first process call.
        for (const char* s : { "set0=0.250000", "set4=0.600000", "set7=1.000000", "process" })
            expected.push_back (s);
        EXPECT_EQ (order, expected) << (reselect ? "reselected" : "switched from 7");
        f.clearCalls();
    }
}

TEST (FxSlot, SwitchedOffLeavesTheBufferBitForBitButStillResets)
{
    SlotFixture f;
    f.slot.parameterChanged ("lowband_fxslot1", 4.0f);
    f.runBlock();
    // The slot is switched off, then the type changes from 4 to 6 while it is off.
    f.slot.parameterChanged ("lowband_slotonoff1", 0.0f);
    f.slot.parameterChanged ("lowband_fxslot1", 6.0f);
    f.clearCalls();

    juce::AudioBuffer<float> buffer (2, 100);
    juce::Random random (3);
    fillNoise (buffer, random, 100);
    juce::AudioBuffer<float> original (buffer);
    // With the slot off the buffer is unchanged bit for bit. Yet the pending type change still
    // resets effect 4, and effect 6 processes nothing.
    f.slot.process (buffer, f.midi, 100);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch), 100 * sizeof (float)));
    EXPECT_EQ (f.probes[4]->resets, 1);
    EXPECT_EQ (f.probes[6]->blocks, 0);

    // A small nonzero value such as 0.01 already switches the slot back on.
    f.slot.parameterChanged ("lowband_slotonoff1", 0.01f);
    f.slot.process (buffer, f.midi, 100);
    EXPECT_EQ (f.probes[6]->blocks, 1);
    // The probe halves its input, which shows that effect 6 processed this buffer.
    EXPECT_FLOAT_EQ (buffer.getSample (1, 50), 0.5f * original.getSample (1, 50));
}

TEST (FxSlot, HandsThePlayHeadToTheDelaysOnce)
{
    struct Head : juce::AudioPlayHead
    {
        // Returns no position; only which effects hold this play head pointer matters here.
        juce::Optional<PositionInfo> getPosition() const override { return {}; }
    } head;

    SlotFixture f;
    f.slot.setPlayHead (&head);
    f.runBlock();
    for (int t = 0; t < 24; ++t)
    {
        // Types 1, 2, 3, 22 and 23 are the five delays in factory order, and only they receive the
        // play head.
        const bool isDelay = t == 1 || t == 2 || t == 3 || t == 22 || t == 23;
        EXPECT_EQ (f.probes[(size_t) t]->getPlayHead(), isDelay ? &head : nullptr) << "type " << t;
    }

    // Clearing the play head on one probe and running another block shows the slot does not hand
    // it over again on each block.
    f.probes[1]->setPlayHead (nullptr);
    f.runBlock();
    EXPECT_EQ (f.probes[1]->getPlayHead(), nullptr);
}
} // namespace
