/*
 * Drives the processor's A/B snapshots, band solo and mute, and slot copy and paste through a
 * TestProcessor. Results are read from parameter values and from the "snap_a" and "snap_b"
 * children of the snapshot tree. Switching stores the live values into one snapshot and loads the
 * other, while copying and resetting change only the stored trees. Two tests check what the host
 * sees: one listens on a parameter, and the other saves state from inside the change notification
 * to show that no lock is held then. The solo table builds a fresh processor for each row, so no
 * row inherits another's mutes.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Reads a stored value through its text form, so a property stored as a number and one stored as
// text compare alike.
float snapValue (Kutresk_freeAudioProcessor& p, const char* child, const char* id)
{
    return (float) p.snapshots.getChildWithName (child)[id].toString().getDoubleValue();
}

TEST (Snapshots, SwitchStoresTheLiveValuesAndLoadsTheOther)
{
    TestProcessor p;
    p.set ("lowband_input", 0.8f);
    p.set ("midband_fxslot1", 17.0f / 28.0f);

    p->switchSnapshot (1); // to B: B holds the defaults
    EXPECT_EQ ((int) p->snapshotIndex.getValue(), 1);
    EXPECT_FLOAT_EQ (p.value ("lowband_input"), 0.5f);
    EXPECT_FLOAT_EQ (p.value ("midband_fxslot1"), 0.0f);
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_a", "lowband_input"), 0.8f);
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_a", "midband_fxslot1"), 17.0f / 28.0f);

    p.set ("highband_pan", 0.1f);
    p->switchSnapshot (0); // back to A
    EXPECT_FLOAT_EQ (p.value ("lowband_input"), 0.8f);
    EXPECT_FLOAT_EQ (p.value ("highband_pan"), 0.5f);
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_b", "highband_pan"), 0.1f);

    // Switching to the active snapshot stores the live values into the other and reloads it.
    p.set ("lowband_input", 0.3f);
    p->switchSnapshot (0);
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_b", "lowband_input"), 0.3f);
    EXPECT_FLOAT_EQ (p.value ("lowband_input"), 0.8f);
}

TEST (Snapshots, SwitchMovesTheHostAndAttachedControlsToo)
{
    TestProcessor p;
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        int changes = 0, gestures = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    } recorder;

    auto& input = p.param ("lowband_input");
    input.addListener (&recorder);
    p.set ("lowband_input", 0.8f);
    // p.set has already notified the recorder, so the counts are cleared to measure the switch
    // alone.
    recorder.changes = recorder.gestures = 0;

    p->switchSnapshot (1);
    EXPECT_EQ (recorder.changes, 1) << "listeners of the parameter (host, attachments) hear the switch";
    EXPECT_EQ (recorder.gestures, 1) << "inside a gesture on the message thread";
    input.removeListener (&recorder);
}

// The host hears of every value a switch sets while no state lock is held: a host that handles
// the notification while its own thread waits in getStateInformation must not deadlock.
TEST (Snapshots, SwitchNotifiesTheHostWithoutHoldingTheStateLock)
{
    TestProcessor p;
    p.set ("lowband_input", 0.8f);

    struct HostSavingMeanwhile : juce::AudioProcessorListener
    {
        explicit HostSavingMeanwhile (Kutresk_freeAudioProcessor& p) : processor (p) {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            // Only the first notification starts a saver; later ones return at once, so a joinable
            // thread is never overwritten.
            if (saver.joinable())
                return;
            saver = std::thread ([this] {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                saved = true;
            });
            // Waits up to about two seconds in 1 ms sleeps. If the switch held a lock that
            // getStateInformation needs, the saver could not finish until this callback returned,
            // and the flag would stay false.
            for (int waited = 0; waited < 2000 && ! saved.load(); ++waited)
                juce::Thread::sleep (1);
            savedDuringNotification = saved.load();
        }

        Kutresk_freeAudioProcessor& processor;
        std::thread saver;
        std::atomic<bool> saved { false };
        bool savedDuringNotification = false;
    } host (*p);

    p->addListener (&host);
    p->switchSnapshot (1);
    p->removeListener (&host);
    // A joinable saver proves the switch did notify the listener. Joining it before the value
    // check keeps the thread from outliving the test.
    ASSERT_TRUE (host.saver.joinable());
    host.saver.join();
    EXPECT_TRUE (host.savedDuringNotification);
    EXPECT_FLOAT_EQ (p.value ("lowband_input"), 0.5f);
}

TEST (Snapshots, CopyMakesBothEqualAndResetRestoresDefaults)
{
    TestProcessor p;
    p.set ("master_output", 0.25f);
    p->copySnapshot();
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_a", "master_output"), 0.25f);
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_b", "master_output"), 0.25f);

    p->switchSnapshot (1);
    EXPECT_FLOAT_EQ (p.value ("master_output"), 0.25f) << "a switch after a copy changes nothing";

    // resetSnapshots writes defaults into both stored children, as the 0.5 output and the slot
    // switch at 1 show. It leaves the live values and the index where the switch put them.
    p->resetSnapshots();
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_a", "master_output"), 0.5f);
    EXPECT_FLOAT_EQ (snapValue (*p, "snap_b", "lowband_slotonoff1"), 1.0f);
    EXPECT_FLOAT_EQ (p.value ("master_output"), 0.25f) << "live values untouched";
    EXPECT_EQ ((int) p->snapshotIndex.getValue(), 1) << "index untouched";
}

TEST (Snapshots, PropertiesThatAreNotNumbersKeepTheLiveValue)
{
    TestProcessor p;
    p.set ("lowband_input", 0.7f);
    p.set ("lowband_pan", 0.2f);
    // Snapshot B is edited directly to hold plain text, a missing property, "nan" and numeric
    // text, all of which are read when switching to B.
    auto b = p->snapshots.getChildWithName ("snap_b");
    b.setProperty ("lowband_input", "abc", nullptr);
    b.removeProperty ("lowband_pan", nullptr);
    b.setProperty ("lowband_width", "nan", nullptr);
    b.setProperty ("lowband_output", "0.125", nullptr);

    p->switchSnapshot (1);
    // Unreadable text and a missing property keep the live value. "nan" keeps it too, and here
    // that value is the default 0.5 because width was never set.
    EXPECT_FLOAT_EQ (p.value ("lowband_input"), 0.7f);
    EXPECT_FLOAT_EQ (p.value ("lowband_pan"), 0.2f);
    EXPECT_FLOAT_EQ (p.value ("lowband_width"), 0.5f);
    EXPECT_FLOAT_EQ (p.value ("lowband_output"), 0.125f) << "text properties read as numbers";
}

// Solo and mute: each row starts from fresh parameters.
TEST (BandSolo, SoloAndMuteTable)
{
    struct Row
    {
        const char* what;
        std::function<void (Kutresk_freeAudioProcessor&)> act;
        float lowMute, midMute, highMute, lowSolo, midSolo, highSolo;
    };

    // Soloing a band shows up as mutes on the other two, with every solo parameter back at 0. A
    // second solo replaces the first, turning the solo off unmutes all bands, and indexes outside
    // 0 to 2 change nothing.
    const Row rows[] = {
        { "solo low", [] (auto& p) { p.setBandSolo (0, true); }, 0, 1, 1, 0, 0, 0 },
        { "solo mid", [] (auto& p) { p.setBandSolo (1, true); }, 1, 0, 1, 0, 0, 0 },
        { "solo low then high", [] (auto& p) { p.setBandSolo (0, true); p.setBandSolo (2, true); }, 1, 1, 0, 0, 0, 0 },
        { "solo low then off", [] (auto& p) { p.setBandSolo (0, true); p.setBandSolo (0, false); }, 0, 0, 0, 0, 0, 0 },
        { "band 3", [] (auto& p) { p.setBandSolo (3, true); }, 0, 0, 0, 0, 0, 0 },
        { "band -1", [] (auto& p) { p.setBandSolo (-1, true); p.clearSoloOnMute (-1, true); }, 0, 0, 0, 0, 0, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TestProcessor p;
        row.act (*p);
        EXPECT_EQ (p.value ("lowband_mute"), row.lowMute);
        EXPECT_EQ (p.value ("midband_mute"), row.midMute);
        EXPECT_EQ (p.value ("highband_mute"), row.highMute);
        EXPECT_EQ (p.value ("lowband_solo"), row.lowSolo);
        EXPECT_EQ (p.value ("midband_solo"), row.midSolo);
        EXPECT_EQ (p.value ("highband_solo"), row.highSolo);
    }

    // clearSoloOnMute clears the band's solo only when its second argument is true.
    TestProcessor p;
    p.set ("highband_solo", 1.0f);
    p->clearSoloOnMute (2, false);
    EXPECT_EQ (p.value ("highband_solo"), 1.0f);
    p->clearSoloOnMute (2, true);
    EXPECT_EQ (p.value ("highband_solo"), 0.0f);
}

TEST (SlotPaste, CopiesAllElevenValuesAndLeavesTheSourceAlone)
{
    TestProcessor p;
    juce::Random random (4);
    const juce::String source = "lowband", target = "highband";
    juce::StringArray suffixes { "_fxslot1", "_slotonoff1", "_fx1knob1", "_fx1knob2", "_fx1knob3", "_fx1knob4",
                                 "_fx1knob5", "_fx1button1", "_fx1button2", "_fx1button3", "_fx1button4" };
    // Keeps the value each parameter actually holds after set, not the raw random number, since a
    // parameter may round it to its own steps; the paste must reproduce these held values exactly.
    std::map<juce::String, float> written;
    for (const auto& s : suffixes)
    {
        const float v = random.nextFloat();
        p.set (source + s, v);
        written[s] = p.value (source + s);
    }

    p->pasteSlotSettings();
    EXPECT_FLOAT_EQ (p.value ("highband_fx1knob1"), 0.0f) << "nothing copied yet";

    // Slot names join a band prefix with "slot1"; the eleven suffixed parameters of the source
    // band are copied onto the target band's.
    p->copySourceSlot = "lowband_slot1";
    p->pasteTargetSlot = "highband_slot1";
    p->pasteSlotSettings();

    for (const auto& s : suffixes)
    {
        EXPECT_EQ (p.value (target + s), written[s]) << s;
        EXPECT_EQ (p.value (source + s), written[s]) << s;
    }
    EXPECT_FLOAT_EQ (p.value ("midband_fx1knob1"), 0.0f);
    // A paste consumes the target name but keeps the source, so each later paste needs a new
    // target.
    EXPECT_TRUE (p->pasteTargetSlot.isEmpty());
    EXPECT_EQ (p->copySourceSlot, juce::String ("lowband_slot1"));

    // A second paste without a new target does nothing; a foreign slot name matches nothing.
    p.set ("lowband_fx1knob1", 0.01f);
    p->pasteSlotSettings();
    EXPECT_EQ (p.value ("highband_fx1knob1"), written["_fx1knob1"]);
    p->copySourceSlot = "nonsense";
    p->pasteTargetSlot = "highband_slot1";
    p->pasteSlotSettings();
    EXPECT_EQ (p.value ("highband_fx1knob1"), written["_fx1knob1"]);
}
} // namespace
