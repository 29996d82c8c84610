/*
 * Checks how the processor saves and loads its state: exact round trips through XML and the binary
 * chunk, the chunk's byte layout and number text, and a fix-up for documents from older versions.
 * It also checks that malformed, cut or fuzzed input never leaves a parameter non-finite, outside
 * 0 to 1, or half loaded. Further tests cover the busy and loading periods that timers 0 and 2 end
 * after a load, and rendering from the first block after a load. The last tests run threads that
 * load, save and switch snapshots at once. Most tests save one TestProcessor, load the result into
 * another, and compare the two through expectSameState or StateRecord.
 */
#include "EffectHarness.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{
// Fills every parameter, the preset name, slot orders and snapshots with random valid values.
void randomise (TestProcessor& p, juce::Random& random)
{
    for (const auto& id : p->paramIDs)
        p.set (id, random.nextFloat());
    // The name carries XML's special characters, so the round trip also proves escaping in both
    // directions.
    p->presetName = "Rnd <\"&'> " + juce::String (random.nextInt (1000));
    const int orders[] = { 12345, 54321, 31524, 24153 };
    for (auto& order : p->slotOrderValues)
        order = orders[random.nextInt (4)];
    // Switching to B stores the first random set in snap_a, and the second set becomes the live
    // values, so the live state and both snapshots all differ.
    p->switchSnapshot (1);
    for (const auto& id : p->paramIDs)
        p.set (id, random.nextFloat());
}

void expectSameState (TestProcessor& a, TestProcessor& b)
{
    for (const auto& id : a->paramIDs)
        EXPECT_EQ (a.value (id), b.value (id)) << id;
    EXPECT_EQ (a->presetName.toString(), b->presetName.toString());
    for (int band = 0; band < 3; ++band)
        EXPECT_EQ ((int) a->slotOrderValues[band].getValue(), (int) b->slotOrderValues[band].getValue());
    EXPECT_EQ ((int) a->snapshotIndex.getValue(), (int) b->snapshotIndex.getValue());

    // Snapshot properties are compared by value, b's through its text, so a number stored as text
    // on one side still matches.
    for (const char* child : { "snap_a", "snap_b" })
        for (const auto& id : a->paramIDs)
            EXPECT_EQ ((float) a->snapshots.getChildWithName (child)[id], (float) b->snapshots.getChildWithName (child)[id].toString().getDoubleValue())
                << child << " " << id;
}

TEST (State, RandomStatesRoundTripExactlyThroughXmlAndChunk)
{
    juce::Random random (2024);
    for (int round = 0; round < 5; ++round)
    {
        TestProcessor source;
        randomise (source, random);

        TestProcessor viaXml;
        const auto xml = source->createStateXml();
        viaXml->setStateFromXml (&xml);
        expectSameState (source, viaXml);

        TestProcessor viaChunk;
        juce::MemoryBlock chunk;
        source->getStateInformation (chunk);
        viaChunk->setStateInformation (chunk.getData(), (int) chunk.getSize());
        expectSameState (source, viaChunk);

        // Both forms carry the same element, and a reloaded state writes the same chunk.
        EXPECT_TRUE (source->getXmlFromBinary (chunk.getData(), (int) chunk.getSize())->isEquivalentTo (&xml, false));
        // A chunk saved from the loaded copy must match the source's byte for byte, so loading
        // neither loses nor adds anything.
        juce::MemoryBlock again;
        viaChunk->getStateInformation (again);
        EXPECT_EQ (chunk, again);
    }
}

TEST (State, ChunkLayoutAndNumberForms)
{
    TestProcessor p;
    p.set ("lowband_input", 0.3f);
    p.set ("midband_fxslot1", 17.0f / 28.0f);
    juce::MemoryBlock chunk;
    p->getStateInformation (chunk);

    // The chunk is a magic word, a little-endian length, that many bytes of UTF-8 text and one
    // zero byte, hence length + 9 bytes in all.
    const auto* bytes = static_cast<const char*> (chunk.getData());
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ ((size_t) length + 9, chunk.getSize());
    EXPECT_EQ (bytes[8 + length], 0);

    const juce::String text (juce::CharPointer_UTF8 (bytes + 8), length);
    // Floats are written with 20 significant digits, the exact decimal value of the stored float,
    // as 0.3f's 0.30000001192092895508 shows, so reading back yields the same bits. Whole values
    // such as 0.5, 0 and 1 are written short, and the text is one line with no XML declaration.
    EXPECT_TRUE (text.startsWith ("<KUTRESKFREE pluginVersion=\"1156\" presetName=\"Preset\" lowband_input=\"0.30000001192092895508\""));
    EXPECT_TRUE (text.contains ("midband_fxslot1=\"0.60714286565780639648\""));
    EXPECT_TRUE (text.contains ("lowband_width=\"0.5\" "));
    EXPECT_TRUE (text.contains ("lowband_limit=\"0\" "));
    EXPECT_TRUE (text.contains ("lowband_slotonoff1=\"1\" "));
    EXPECT_TRUE (text.contains ("lowband_slotorder=\"12345\" midband_slotorder=\"12345\" highband_slotorder=\"12345\" snapshot_index=\"0\"><snapshot><snap_a "));
    EXPECT_FALSE (text.contains ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
}

TEST (State, OldVersionsGetTheOverdriveFixUp)
{
    struct Row { const char* version; bool fixed; };
    // The fix-up is not a plain numeric threshold: "105" and "2" get it while "11", "1051" and
    // "1156" do not, and a document without the attribute gets it too.
    const Row rows[] = { { "1156", false }, { "105", true }, { "1051", false }, { "11", false }, { "2", true }, { "", true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.version);
        TestProcessor p;
        juce::XmlElement state ("KUTRESKFREE");
        if (*row.version != 0)
            state.setAttribute ("pluginVersion", row.version);
        for (const auto& id : p->paramIDs)
            state.setAttribute (id, p->valueTreeState->getParameter (id)->getDefaultValue());
        // Only the overdrive slot whose knob 5 is 0 changes, to 1; a set knob 5 and another effect
        // are left alone.
        state.setAttribute ("lowband_fxslot1", 17.0 / 28.0);    // overdrive, knob 5 at 0
        state.setAttribute ("midband_fxslot1", 17.0 / 28.0);
        state.setAttribute ("midband_fx1knob5", 0.3);           // overdrive, knob 5 set
        state.setAttribute ("highband_fxslot1", 16.0 / 28.0);   // another effect

        p->setStateFromXml (&state);
        EXPECT_FLOAT_EQ (p.value ("lowband_fx1knob5"), row.fixed ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (p.value ("midband_fx1knob5"), 0.3f);
        EXPECT_FLOAT_EQ (p.value ("highband_fx1knob5"), 0.0f);
    }
}

// Chunks and documents from outside: nothing crashes, no parameter becomes NaN or leaves its range,
// and a rejected load leaves the state as it was.
TEST (State, RobustnessTable)
{
    // Builds a chunk in the saved layout with any length word, so rows can misstate the text's
    // size; chunkOf uses the true UTF-8 size plus an adjustment.
    auto chunkWithLength = [] (const juce::String& xml, juce::uint32 lengthWord) {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) lengthWord);
        out << xml;
        out.writeByte (0);
        return block;
    };
    auto chunkOf = [&] (const juce::String& xml, int lengthAdjust = 0) {
        return chunkWithLength (xml, (juce::uint32) ((int) xml.getNumBytesAsUTF8() + lengthAdjust));
    };

    const juce::String good = R"(<KUTRESKFREE pluginVersion="1156" lowband_input="0.25"/>)";

    struct Row
    {
        const char* what;
        juce::MemoryBlock chunk;
        bool applied;       // lowband_input becomes 0.25
        float widthAfter;   // lowband_width afterwards (set to 0.75 before)
    };

    juce::MemoryBlock wrongMagic = chunkOf (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    // A length word past the available bytes still loads the text that is there. The good document
    // lacks lowband_width, so an applied load sets it to 0. Non-finite values keep the earlier
    // 0.75, including 1e400, which overflows a double to infinity. Finite values clamp to 0 or 1,
    // and text reads as 0.
    const Row rows[] = {
        { "too short", juce::MemoryBlock ("VC2!", 4), false, 0.75f },
        { "exactly 8 bytes", juce::MemoryBlock (chunkOf (good).getData(), 8), false, 0.75f },
        { "wrong magic", wrongMagic, false, 0.75f },
        { "length 0", chunkOf (good, -(int) good.getNumBytesAsUTF8()), false, 0.75f },
        { "length beyond the data", chunkOf (good, 1000), true, 0.0f },
        { "length 2^31", chunkWithLength (good, 0x80000000u), true, 0.0f },
        { "length 2^32 - 1", chunkWithLength (good, 0xffffffffu), true, 0.0f },
        { "truncated xml", chunkOf (good.substring (0, 20)), false, 0.75f },
        { "tag in other case", chunkOf (R"(<kutreskfree lowband_input="0.25" lowband_width="0.5"/>)"), true, 0.5f },
        { "other tag", chunkOf (R"(<SOMETHING lowband_input="0.25"/>)"), false, 0.75f },
        { "nan", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="nan"/>)"), true, 0.75f },
        { "inf", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="inf"/>)"), true, 0.75f },
        { "-inf", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="-inf"/>)"), true, 0.75f },
        { "1e400", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="1e400"/>)"), true, 0.75f },
        { "-1e400", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="-1e400"/>)"), true, 0.75f },
        { "-1e300", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="-1e300"/>)"), true, 0.0f },
        { "1e300", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="1e300"/>)"), true, 1.0f },
        { "7", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="7"/>)"), true, 1.0f },
        { "text", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="wide"/>)"), true, 0.0f },
        { "other child", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="0.5"><junk/></KUTRESKFREE>)"), true, 0.5f },
        { "orders 0 and 99999", chunkOf (R"(<KUTRESKFREE lowband_input="0.25" lowband_width="0.5" lowband_slotorder="0" midband_slotorder="99999" highband_slotorder="11111"/>)"), true, 0.5f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TestProcessor p;
        p.set ("lowband_width", 0.75f);
        p->isLoadingPreset = true;
        p->setStateInformation (row.chunk.getData(), (int) row.chunk.getSize());

        // Whether a row applied is judged by lowband_input alone, the value every accepted
        // document sets to 0.25.
        EXPECT_EQ (p.value ("lowband_input") == 0.25f, row.applied);
        EXPECT_EQ (p.value ("lowband_width"), row.widthAfter);
        for (const auto& id : p->paramIDs)
        {
            const float v = p.value (id);
            ASSERT_TRUE (std::isfinite (v)) << id;
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << id;
        }
        // No row leaves a slot order other than 12345; the values 0, 99999 and 11111 are all
        // refused.
        for (auto& order : p->slotOrderValues)
            EXPECT_EQ ((int) order.getValue(), 12345);

        // A snapshot tree that is not a complete "snapshot" is rebuilt from the loaded values,
        // so a later switch never zeroes everything.
        if (row.applied)
        {
            EXPECT_EQ (p->snapshots.getType(), juce::Identifier ("snapshot"));
            p->switchSnapshot (1);
            EXPECT_EQ (p.value ("lowband_input"), 0.25f);
            EXPECT_EQ (p.value ("lowband_slotonoff1"), 0.0f) << "a missing attribute reads 0";
        }
    }
}

// A host project cut short: the length word still counts the whole text, the bytes stop early.
// JUCE's parser returns the element read so far without an error when the text stops inside its
// start tag or a closing tag; none of it may load, not even the attributes that arrived whole.
TEST (State, AChunkCutBeforeItsElementClosesChangesNothing)
{
    juce::Random random (31);
    TestProcessor source;
    randomise (source, random);
    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);
    const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (chunk.getData()) + 8),
                             juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4));

    // after gives the index just past a piece of text, or -1 when it is absent; afterValueOf gives
    // the index just past the closing quote of an attribute's value.
    const auto after = [&] (const juce::String& part) {
        const int at = text.indexOf (part);
        return at < 0 ? -1 : at + part.length();
    };
    const auto afterValueOf = [&] (const juce::String& attribute) {
        const int value = after (" " + attribute + "=\"");
        return value < 0 ? -1 : text.indexOfChar (value, '"') + 1;
    };
    struct Row { const char* where; int textLength; };
    const Row rows[] = {
        { "after the tag name", after ("<KUTRESKFREE") },
        { "after the preset name", afterValueOf ("presetName") },
        { "after the first parameter", afterValueOf ("lowband_input") },
        { "inside a value", afterValueOf ("midband_width") - 2 },
        { "after the last attribute", afterValueOf ("snapshot_index") },
        { "after the start tag", afterValueOf ("snapshot_index") + 1 },
        { "inside the snapshot child", after ("<snap_b ") + 40 },
        { "inside the snapshot's closing tag", after ("</snap") },
        { "after the snapshot child", after ("</snapshot>") },
        { "before the closing tag", text.lastIndexOf ("</KUTRESKFREE>") },
        { "inside the closing tag", text.length() - 1 },
        { "no text", 0 },
    };

    TestProcessor p;
    randomise (p, random);
    const StateRecord before (p);
    // The two random states must differ in preset name, or a load that leaked through could look
    // like no change.
    ASSERT_NE (before.presetName, source->presetName.toString());
    juce::MemoryBlock own;
    p->getStateInformation (own);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.where);
        ASSERT_TRUE (row.textLength >= 0 && row.textLength < text.length());
        // Each row first reloads p's own saved state, so every cut starts from the same point.
        p->setStateInformation (own.getData(), (int) own.getSize());
        // The length word still counts the whole text while the size passed stops after the
        // prefix; the prefix is measured in UTF-8 bytes so the cut lands after the intended
        // character.
        p->setStateInformation (chunk.getData(), 8 + (int) text.substring (0, row.textLength).getNumBytesAsUTF8());
        StateRecord (p).expectEqual (before);
    }

    // The whole chunk does load, so the rows above were refused, not missed.
    p->setStateInformation (chunk.getData(), (int) chunk.getSize());
    StateRecord (p).expectEqual (StateRecord (source));
}

TEST (State, BusyAndLoadingFlags)
{
    TestProcessor p;
    const auto xml = p->createStateXml();
    EXPECT_FALSE (p->isStateBusy.load());

    // A load made while isLoadingPreset is set marks the state busy and starts both timer 0 and
    // timer 2.
    p->isLoadingPreset = true;
    p->setStateFromXml (&xml);
    EXPECT_TRUE (p->isStateBusy.load());
    EXPECT_TRUE (p->isTimerRunning (0));
    EXPECT_TRUE (p->isTimerRunning (2));

    // The host saving in the meantime must not end the load's busy period.
    juce::MemoryBlock saved;
    p->getStateInformation (saved);
    EXPECT_TRUE (p->isStateBusy.load());

    const auto loaded = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (pumpUntil ([&] { return ! (bool) p->isLoadingPreset.getValue(); })) << "timer 0 ends the preset load";
    if (juce::Time::getMillisecondCounterHiRes() - loaded < 280.0) // unless the machine stalled
    {
        EXPECT_TRUE (p->isStateBusy.load());
    }
    // The busy period outlasts the loading period and must still end on its own.
    EXPECT_TRUE (pumpUntil ([&] { return ! p->isStateBusy.load(); }));

    // A document that did not parse ends the preset load at once, and starts only timer 2.
    p->isLoadingPreset = true;
    p->setStateFromXml (nullptr);
    EXPECT_FALSE ((bool) p->isLoadingPreset.getValue());
    EXPECT_FALSE (p->isTimerRunning (0));
    EXPECT_TRUE (p->isTimerRunning (2));
}

// Saves going on over and over while the busy period after a load ends: the period still ends.
TEST (State, SavesOverlappingTheEndOfTheBusyPeriodLeaveItEnded)
{
    TestProcessor p;
    const auto xml = p->createStateXml();
    p->setStateFromXml (&xml);
    ASSERT_TRUE (p->isStateBusy.load());

    std::atomic<bool> stop { false };
    // A host thread builds state XML without pause while the message loop runs until timer 2 stops
    // and then 50 more rounds; the saves must not keep the busy period alive.
    std::thread host ([&] {
        while (! stop.load())
            p->createStateXml();
    });
    pumpUntil ([&] { return ! p->isTimerRunning (2); });
    pumpMessages (50);
    stop = true;
    host.join();

    EXPECT_FALSE (p->isStateBusy.load());
}

// Random, truncated and bit-flipped chunks and mutated valid documents: bounded, for CI.
TEST (State, FuzzedChunksNeverBreakTheParameters)
{
    TestProcessor source;
    juce::Random random (77);
    randomise (source, random);
    juce::MemoryBlock valid;
    source->getStateInformation (valid);
    const auto validXml = source->createStateXml().toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    TestProcessor p;
    const auto started = juce::Time::getMillisecondCounter();

    // At most 600 cases, and the loop stops after 20 seconds of wall time so slow machines stay
    // bounded.
    for (int i = 0; i < 600 && juce::Time::getMillisecondCounter() - started < 20000; ++i)
    {
        juce::MemoryBlock chunk;
        switch (i % 4)
        {
            case 0: // truncated
                // Cut anywhere from 0 bytes up to one byte short of the whole chunk.
                chunk = juce::MemoryBlock (valid.getData(), (size_t) random.nextInt ((int) valid.getSize()));
                break;
            case 1: // bit flips
                chunk = valid;
                for (int f = 0; f < 1 + random.nextInt (8); ++f)
                    static_cast<char*> (chunk.getData())[random.nextInt ((int) chunk.getSize())] ^= (char) (1 << random.nextInt (8));
                break;
            case 2: // random bytes behind a valid header
            {
                const int n = random.nextInt (400);
                chunk.setSize ((size_t) n + 8);
                juce::ByteOrder::littleEndianInt (chunk.getData());
                auto* d = static_cast<char*> (chunk.getData());
                // The length word is random up to 999 and bears no relation to the n bytes behind
                // it.
                const juce::uint32 magic = 0x21324356, length = (juce::uint32) random.nextInt (1000);
                std::memcpy (d, &magic, 4);
                std::memcpy (d + 4, &length, 4);
                for (int k = 0; k < n; ++k)
                    d[8 + k] = (char) random.nextInt (256);
                break;
            }
            default: // mutated document: numbers and names garbled
            {
                auto text = validXml;
                // Five splices each drop up to three characters at a random place and insert a
                // token that breaks a number, quote, tag or name, or insert nothing.
                for (int m = 0; m < 5; ++m)
                {
                    const int at = random.nextInt (text.length());
                    const char* junk[] = { "nan", "-1e39", "\"", "<", "inf", "99999", "snapshot", "" };
                    text = text.substring (0, at) + junk[random.nextInt (8)] + text.substring (at + random.nextInt (4));
                }
                source->copyXmlToBinary (*juce::parseXML ("<a/>"), chunk);
                juce::MemoryOutputStream out (chunk, false);
                out.writeInt (0x21324356);
                out.writeInt ((int) text.getNumBytesAsUTF8());
                out << text;
                out.writeByte (0);
                break;
            }
        }

        // Every case loads on top of whatever the previous one left, so the range check after each
        // load catches damage before it can build up.
        p->setStateInformation (chunk.getData(), (int) chunk.getSize());

        for (const auto& id : p->paramIDs)
        {
            const float v = p.value (id);
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << id << " after case " << i;
        }
        // Every 50th case switches snapshots, so the stored snapshots left by bad loads are also
        // loaded into the parameters and checked.
        if (i % 50 == 0)
            p->switchSnapshot (i % 100 == 0 ? 1 : 0);
    }

    for (const auto& id : p->paramIDs)
        ASSERT_TRUE (std::isfinite (p.value (id)));
}

// A session renders the same right after it was loaded as once it has settled: the crossovers,
// band strips and master stage take the loaded values at once, whether the host loads the state
// before or after preparing, at any rate.
TEST (State, ALoadedSessionRendersSettledFromItsFirstBlock)
{
    TestProcessor source;
    // The values sit away from their defaults for the crossovers, band controls and master
    // controls, so any stage that ramped toward loaded values would render differently at first.
    for (auto [id, value] : { std::pair { "lowmid_freq", 0.1f }, { "midhigh_freq", 0.9f }, { "highband_output", 0.8f },
                              { "lowband_width", 0.2f }, { "midband_pan", 0.3f }, { "midband_limit", 1.0f },
                              { "master_output", 0.6f }, { "master_pan", 0.4f }, { "master_limit", 1.0f } })
        source.set (id, value);
    juce::MemoryBlock session;
    source->getStateInformation (session);

    for (auto [rate, loadFirst] : { std::pair { 44100.0, true }, { 48000.0, true }, { 96000.0, true }, { 48000.0, false } })
        {
            SCOPED_TRACE (juce::String (rate) + (loadFirst ? " loaded, then prepared" : " prepared, then loaded"));
            // Three sines at 150, 1500 and 6000 Hz, two of them phase-shifted per channel, so
            // every band carries signal and the channels differ.
            const auto music = [rate] (int ch, int frame) {
                const double t = frame / rate;
                return (float) (0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 150.0 * t + ch)
                                + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 1500.0 * t)
                                + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 6000.0 * t + 2 * ch));
            };

            TestProcessor p;
            if (loadFirst)
                p->setStateInformation (session.getData(), (int) session.getSize());
            p->prepareToPlay (rate, 512);
            if (! loadFirst)
                p->setStateInformation (session.getData(), (int) session.getSize());

            // Renders 0.3 s of music right after the load, then 1.2 s of silence to let any
            // smoothing finish, then the same music again. The two renders must match within 1e-3,
            // and the settled one must exceed 0.1 so the match is not between silences.
            const int length = (int) (rate * 0.3);
            const auto first = render (*p, length, 512, music);
            render (*p, (int) (rate * 1.2), 512, [] (int, int) { return 0.0f; });
            const auto settled = render (*p, length, 512, music);

            EXPECT_GT (settled.getMagnitude (0, length), 0.1f);
            EXPECT_LT (largestDifference (first, settled), 1.0e-3f);
        }
}

// The audio thread processes (and automates "master_limit"), a host thread restores, rejects and
// saves state, and the message thread switches and copies snapshots and runs the timers, all at
// once. Afterwards the state machinery is intact: the timers ended the busy and loading periods,
// the snapshots are whole, and a last load gives back exactly the state that was saved.
TEST (State, AudioHostAndMessageThreadsTogether)
{
    TestProcessor source;
    juce::Random random (9);
    randomise (source, random);
    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);
    juce::MemoryBlock foreign;
    source->copyXmlToBinary (juce::XmlElement ("SOMETHING"), foreign);

    TestProcessor p;
    p->prepareToPlay (48000.0, 256);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, loads { 0 };

    // The audio thread toggles master_limit every 50 blocks, as automation would, and fails on the
    // first bad sample.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random noise (1);
        while (! stop.load())
        {
            fillNoise (buffer, noise, 256);
            if (blocks % 50 == 0)
                p.set ("master_limit", (blocks / 50) % 2 == 0 ? 1.0f : 0.0f);
            p->processBlock (buffer, midi);
            ASSERT_EQ (firstBadSample (buffer, 256), -1);
            ++blocks;
        }
    });

    // Each round loads the saved chunk, checks that a fresh save parses, and then offers a chunk
    // whose root has another tag, which the robustness table shows is refused.
    std::thread host ([&] {
        juce::MemoryBlock out;
        while (! stop.load())
        {
            p->setStateInformation (chunk.getData(), (int) chunk.getSize());
            p->getStateInformation (out);
            ASSERT_NE (p->getXmlFromBinary (out.getData(), (int) out.getSize()), nullptr);
            p->setStateInformation (foreign.getData(), (int) foreign.getSize());
            ++loads;
        }
    });

    // The message thread switches and copies snapshots, reads the shared values and pumps one
    // message round, 200 times.
    for (int i = 0; i < 200; ++i)
    {
        p->switchSnapshot (i % 2);
        p->copySnapshot();
        juce::ignoreUnused (p->presetName.toString(), (bool) p->isLoadingPreset.getValue(), p->snapshotIndex.toString());
        pumpMessages (1);
    }
    stop = true;
    audio.join();
    host.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (loads.load(), 0);

    EXPECT_TRUE (pumpUntil ([&] { return ! p->isStateBusy.load() && ! (bool) p->isLoadingPreset.getValue(); }));
    for (const auto& id : p->paramIDs)
    {
        const float v = p.value (id);
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << id;
    }
    // A whole snapshot is a child where each parameter's property exists and reads as a number.
    for (const char* child : { "snap_a", "snap_b" })
    {
        const auto snapshot = p->snapshots.getChildWithName (child);
        ASSERT_TRUE (snapshot.isValid()) << child;
        for (const auto& id : p->paramIDs)
            ASSERT_TRUE (KuParamBase::readNumber (snapshot[id].toString()).has_value()) << child << " " << id;
    }

    p->setStateInformation (chunk.getData(), (int) chunk.getSize());
    juce::MemoryBlock again;
    p->getStateInformation (again);
    EXPECT_EQ (chunk, again);
    expectSameState (source, p);
}

// The values the editor binds to are written on the message thread only, also when a host
// thread loads (or fails to load) state; a save right after such a load still holds the loaded
// values.
TEST (State, SharedValuesAreWrittenOnTheMessageThreadOnly)
{
    // A Value source that counts each write made off the message thread, then stores the value and
    // posts the change asynchronously.
    struct WriteRecorder : juce::Value::ValueSource
    {
        explicit WriteRecorder (const juce::var& initial) : value (initial) {}
        juce::var getValue() const override { return value; }
        void setValue (const juce::var& newValue) override
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++writesOffTheMessageThread;
            value = newValue;
            sendChangeMessage (false);
        }
        juce::var value;
        std::atomic<int> writesOffTheMessageThread { 0 };
    };

    TestProcessor source;
    source->presetName = "Loaded";
    source->slotOrderValues[1] = 54321;
    source->switchSnapshot (1);
    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);

    TestProcessor p;
    std::vector<WriteRecorder*> recorders;
    // Each shared Value is redirected to a recorder seeded with its current value; the Value holds
    // the source by reference count, so the vector keeps plain pointers only to read the counts
    // later.
    for (auto* value : { &p->isLoadingPreset, &p->presetName, &p->snapshotIndex, &p->slotOrderValues[0],
                         &p->slotOrderValues[1], &p->slotOrderValues[2], &p->slotCommand, &p->presetLocation })
    {
        recorders.push_back (new WriteRecorder (value->getValue()));
        value->referTo (juce::Value (recorders.back()));
    }

    // This write happens on the message thread, so it is not counted.
    p->isLoadingPreset = true;
    juce::MemoryBlock savedRightAfter;
    // The save runs before the message thread has applied anything, so it must read the loaded
    // state from somewhere other than these Values to equal the chunk.
    std::thread host ([&] {
        p->setStateFromXml (nullptr);
        p->setStateInformation (chunk.getData(), (int) chunk.getSize());
        p->getStateInformation (savedRightAfter);
    });
    host.join();

    for (auto* recorder : recorders)
        EXPECT_EQ (recorder->writesOffTheMessageThread.load(), 0);
    EXPECT_EQ (savedRightAfter, chunk);

    // Pumping messages applies the deferred writes, after which the loaded name, slot order and
    // snapshot index show on the Values.
    EXPECT_TRUE (pumpUntil ([&] { return ! (bool) p->isLoadingPreset.getValue(); }));
    EXPECT_EQ (p->presetName.toString(), juce::String ("Loaded"));
    EXPECT_EQ ((int) p->slotOrderValues[1].getValue(), 54321);
    EXPECT_EQ ((int) p->snapshotIndex.getValue(), 1);
    EXPECT_FALSE ((bool) p->isLoadingPreset.getValue());
}
} // namespace
