#include "EffectHarness.h"
#include "KuDspMath.h"
#include "KuTRESK_EngineMain.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace
{
TEST (Processor, FrameworkAnswers)
{
    TestProcessor p;
    EXPECT_EQ (p->getName(), juce::String ("KU-TRESK_free"));
    EXPECT_EQ (p->getTailLengthSeconds(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getProgramName (0), juce::String ("Default"));
    EXPECT_EQ (p->getTotalNumInputChannels(), 2);
    EXPECT_EQ (p->getTotalNumOutputChannels(), 2);
}

TEST (Processor, AcceptsTwoChannelsInAndOutOnly)
{
    TestProcessor p;
    using Set = juce::AudioChannelSet;
    struct Row { Set in, out; bool accepted; };
    const Row rows[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::mono(), false },
        { Set::canonicalChannelSet (3), Set::stereo(), false },
        { Set::discreteChannels (2), Set::discreteChannels (2), true }, // only the count matters
    };

    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.in);
        layout.outputBuses.add (row.out);
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), row.accepted) << row.in.getDescription() << " -> " << row.out.getDescription();
    }

    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (p->checkBusesLayoutSupported (noInput));
}

TEST (Processor, ConstructionLeavesDefaultsAndNoTimerRunning)
{
    TestProcessor p;
    ASSERT_EQ (p->getParameters().size(), 65);
    ASSERT_EQ (p->paramIDs.size(), 65);

    for (int i = 0; i < 65; ++i)
    {
        auto* param = dynamic_cast<juce::AudioProcessorValueTreeState::Parameter*> (p->getParameters()[i]);
        ASSERT_NE (param, nullptr) << i;
        EXPECT_EQ (param->getParameterID(), p->parameterTable->ids[i]);
        EXPECT_EQ (p->paramIDs[i], p->parameterTable->ids[i]);
        EXPECT_EQ (param->getName (100), p->parameterTable->names[i]);
        EXPECT_EQ (param->getLabel(), p->parameterTable->names[i]);
        EXPECT_EQ (param->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (param)->getValue()), p->parameterTable->defaults[i]);
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_FALSE (param->isMetaParameter());
        EXPECT_FALSE (param->isDiscrete());
    }

    // The effect type is continuous 0..28: the normalised 0.5 is type 14.
    auto& type = p.param ("midband_fxslot1");
    type.setValueNotifyingHost (0.5f);
    EXPECT_FLOAT_EQ (type.convertFrom0to1 (type.getValue()), 14.0f);

    TestProcessor fresh;
    for (int id : { 0, 1, 2 })
        EXPECT_FALSE (fresh->isTimerRunning (id)) << "timer " << id;
    EXPECT_EQ (fresh->valueTreeState->state.getType(), juce::Identifier ("KU-TRESK"));
    EXPECT_FALSE (fresh->undoManager->canUndo());
    EXPECT_FALSE ((bool) fresh->isLoadingPreset.getValue());
    EXPECT_EQ (fresh->presetName.toString(), juce::String ("Preset"));
    EXPECT_EQ (fresh->versionString, juce::String ("1.1.5.6"));
    for (auto& order : fresh->slotOrderValues)
        EXPECT_EQ ((int) order.getValue(), 12345);
    EXPECT_EQ (fresh->slotNames, juce::StringArray ({ "lowband_slot1", "midband_slot1", "highband_slot1" }));
    EXPECT_EQ (fresh->slotParamIndex["highband_slot1"], 46);

    // The settings file was written on first start.
    EXPECT_TRUE (fresh->getSettingsFile().existsAsFile());
}

TEST (Processor, EveryDefaultReachesTheEngineBeforeTheFirstBlock)
{
    TestProcessor p;
    auto& engine = *p->engine;
    engine.applyPendingParameters();

    EXPECT_EQ (engine.masterInputGain.getTargetValue(), KuTRESK_EngineMain::masterGainFromKnob (0.5f));
    EXPECT_EQ (engine.masterOutputGain.getTargetValue(), KuTRESK_EngineMain::masterGainFromKnob (0.5f));
    EXPECT_EQ (engine.masterPanLeft.getTargetValue(), 1.35f * fastSqrt (0.5f));
    EXPECT_EQ (engine.masterPanRight.getTargetValue(), 1.35f * fastSqrt (0.5f));
    for (int band = 0; band < 3; ++band)
    {
        EXPECT_EQ (engine.bandMuteGains[(size_t) band].getTargetValue(), 1.0f) << band;
        EXPECT_FALSE (engine.bandBypassed[(size_t) band]);
    }
    EXPECT_FALSE (engine.masterLimitOn);
    EXPECT_FALSE (engine.masterBypassed);

    // A later change travels the same road.
    p.set ("master_bypass", 1.0f);
    engine.applyPendingParameters();
    EXPECT_TRUE (engine.masterBypassed);
}

// A host, a modulation path or a plug-in fed NaN audio can send NaN, which JUCE's clamps let
// through. On every road JUCE hands a value on (the host's set, the plain set, the state tree the
// undo manager and the attachments write) it must land on the parameter's default before any
// listener hears it; every other value lands exactly where JUCE's plain range puts it.
TEST (Processor, AValueThatIsNotANumberLandsOnTheDefault)
{
    TestProcessor p;
    const auto& table = *p->parameterTable;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Heard : juce::AudioProcessorValueTreeState::Listener
    {
        std::vector<float> values;
        void parameterChanged (const juce::String&, float v) override { values.push_back (v); }
    } heard;

    enum class Road { hostSet, plainSet, stateTree };
    const std::pair<Road, const char*> roads[] = { { Road::hostSet, "host set" },
                                                   { Road::plainSet, "plain set" },
                                                   { Road::stateTree, "state tree" } };

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = p->paramIDs[i];
        auto& param = p.param (id);
        const juce::NormalisableRange<float> plain (0.0f, table.ranges[i].end);
        const auto plainFrom0to1 = [&] (float v) { return plain.snapToLegalValue (plain.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v))); };
        const auto plainTo0to1 = [&] (float v) { return plain.convertTo0to1 (plain.snapToLegalValue (v)); };
        auto tree = p->valueTreeState->state.getChildWithProperty ("id", id);
        ASSERT_TRUE (tree.isValid()) << id;
        p->valueTreeState->addParameterListener (id, &heard);

        for (const auto& [road, roadName] : roads)
            for (const float v : { nan, -nan, inf, -inf, -0.5f, 0.0f, 0.3f, 1.0f, 1.5f })
            {
                SCOPED_TRACE (id + ", " + roadName + ", " + juce::String (v));
                // From a value that is neither the default nor the one sent, so the change is heard.
                param.setValueNotifyingHost (0.77f);
                heard.values.clear();

                float expected = 0.0f;
                switch (road)
                {
                    case Road::hostSet:
                        param.setValueNotifyingHost (v);
                        expected = plainFrom0to1 (v);
                        break;
                    case Road::plainSet:
                        param.setValue (v);
                        expected = plainFrom0to1 (v);
                        break;
                    case Road::stateTree:
                        // The tree holds the value in the parameter's own units.
                        tree.setProperty ("value", v * plain.end, nullptr);
                        expected = plainFrom0to1 (plainTo0to1 (v * plain.end));
                        break;
                }
                if (std::isnan (v))
                    expected = table.defaults[i];

                EXPECT_EQ (param.convertFrom0to1 (param.getValue()), expected);
                EXPECT_EQ (p->valueTreeState->getRawParameterValue (id)->load(), expected);
                ASSERT_FALSE (heard.values.empty());
                for (const float h : heard.values)
                    EXPECT_TRUE (std::isfinite (h)) << h;
                EXPECT_EQ (heard.values.back(), expected);
            }

        p->valueTreeState->removeParameterListener (id, &heard);
    }
}

TEST (Processor, ReportsTheLimiterLatencyAndFollowsTheMasterLimiter)
{
    TestProcessor p;
    p->prepareToPlay (44100.0, 512);
    const int bandOnly = p->getLatencySamples();
    EXPECT_GT (bandOnly, 0);

    p.set ("master_limit", 1.0f);
    const int withMaster = p->getLatencySamples();
    EXPECT_GT (withMaster, bandOnly);

    p.set ("master_limit", 0.0f);
    EXPECT_EQ (p->getLatencySamples(), bandOnly);

    // A change arriving on another thread is reported once the message thread runs.
    std::thread host ([&] { p.set ("master_limit", 1.0f); });
    host.join();
    EXPECT_TRUE (pumpUntil ([&] { return p->getLatencySamples() == withMaster; }));
}

// The host's bypass passes the input bit for bit at the reported latency, and ending it replays
// nothing from before it.
TEST (Processor, HostBypassDelaysTheInputByTheReportedLatency)
{
    for (float masterLimit : { 0.0f, 1.0f })
    {
        TestProcessor p;
        p->prepareToPlay (48000.0, 256);
        p.set ("master_limit", masterLimit);
        const int latency = p->getLatencySamples();

        juce::Random random (8);
        std::vector<float> history;
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto next = [&] (bool bypassed, float level) {
            fillNoise (buffer, random, 256);
            buffer.applyGain (level);
            buffer.copyFrom (1, 0, buffer, 0, 0, 256);
            history.insert (history.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
            if (bypassed)
                p->processBlockBypassed (buffer, midi);
            else
                p->processBlock (buffer, midi);
        };

        for (int b = 0; b < 10; ++b)
            next (false, 0.5f);
        for (int b = 0; b < 10; ++b)
        {
            next (true, b < 5 ? 0.5f : 0.0f);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (0, i), history[history.size() - 256 + (size_t) i - (size_t) latency]) << masterLimit << " block " << b;
        }

        // Only silence and then a faint signal went in for longer than the latency: nothing loud
        // may come out.
        float loudest = 0.0f;
        for (int b = 0; b < 4; ++b)
        {
            next (false, 1.0e-4f);
            loudest = juce::jmax (loudest, buffer.getMagnitude (0, 256));
        }
        EXPECT_LT (loudest, 1.0e-3f) << masterLimit;
    }
}

// A burst of changes a few milliseconds apart, with the message loop running between them, lasts
// longer than 50 ms: it stays one undo step only because every change restarts the timer.
TEST (UndoGrouping, ABurstIsOneStepAndALaterBurstAnother)
{
    // A stalled machine can leave a gap of 50 ms inside a burst, and JUCE's timer thread can fire
    // a timer early by as long as the message thread kept it waiting: either rightly ends the step
    // inside the burst. Such a run tells nothing, so a few are tried; a timer that is not restarted
    // splits every one of them.
    auto burstIsOneStep = []
    {
        TestProcessor p;
        auto& undo = *p->undoManager;

        const auto burstStart = juce::Time::getMillisecondCounterHiRes();
        for (int k = 1; juce::Time::getMillisecondCounterHiRes() - burstStart < 70.0; ++k)
        {
            p.set ("lowband_input", 0.01f * (float) k);
            if (k == 3)
                p.set ("midband_pan", 0.9f);
            pumpMessages (5);
        }

        // Until the burst's boundary has been set, however slow the machine.
        const auto waitForTheBoundary = [&p] { return pumpUntil ([&p] { return ! p->isTimerRunning (1); }); };
        if (! waitForTheBoundary())
            return false;
        p.set ("highband_output", 0.3f);
        if (! waitForTheBoundary() || ! undo.canUndo())
            return false;

        undo.undo();
        if (p.value ("highband_output") != 0.5f || p.value ("midband_pan") != 0.9f)
            return false;
        undo.undo();
        return p.value ("lowband_input") == 0.5f && p.value ("midband_pan") == 0.5f && ! undo.canUndo();
    };

    bool oneStep = false;
    for (int attempt = 0; attempt < 4 && ! oneStep; ++attempt)
        oneStep = burstIsOneStep();
    EXPECT_TRUE (oneStep);
}

TEST (UndoGrouping, ChangesFromAnotherThreadAreGroupedToo)
{
    TestProcessor p;
    std::thread automation ([&] {
        p.set ("lowband_width", 0.1f);
        p.set ("lowband_width", 0.2f);
    });
    automation.join();
    pumpMessages (200);
    EXPECT_FALSE (p->isTimerRunning (1));

    p.set ("lowband_width", 0.7f);
    pumpMessages (200);

    p->undoManager->undo();
    EXPECT_FLOAT_EQ (p.value ("lowband_width"), 0.2f);
}

// While the host plays, its changes never pause for 50 ms, so no step would ever end by time: the
// open step would take in the whole playback, and the undo manager's limits drop closed steps
// only. The host changes values the way JUCE's VST3 wrapper does: one block of 512 samples at
// 48 kHz every 10.7 ms, each value set on the host's thread, which tells the listeners there.
TEST (UndoGrouping, AHostThatNeverPausesStillClosesItsSteps)
{
    juce::StringArray lanes;
    for (const char* band : { "lowband", "midband", "highband" })
        for (const char* control : { "_input", "_width", "_pan", "_output", "_fx1knob1", "_fx1knob2", "_fx1knob3",
                                     "_fx1knob4", "_fx1knob5" })
            lanes.add (band + juce::String (control));

    // Two sessions that differ in every lane, for the host to restore in turn.
    juce::MemoryBlock sessions[2];
    {
        TestProcessor source;
        for (int s = 0; s < 2; ++s)
        {
            for (int i = 0; i < lanes.size(); ++i)
                source.set (lanes[i], 0.1f + 0.02f * (float) i + 0.3f * (float) s);
            source->getStateInformation (sessions[s]);
        }
    }

    struct Row
    {
        const char* name;
        std::function<void (TestProcessor&, juce::Random&, int)> playBlock;
    };
    const Row rows[] = {
        { "automation on the audio thread",
          [&] (TestProcessor& p, juce::Random& random, int)
          {
              for (const auto& id : lanes)
                  p.set (id, random.nextFloat());
          } },
        { "state restores on a host thread",
          [&] (TestProcessor& p, juce::Random&, int block)
          {
              const auto& session = sessions[block % 2];
              p->setStateInformation (session.getData(), (int) session.getSize());
          } },
    };

    constexpr int limit = Kutresk_freeAudioProcessor::maxActionsPerUndoStep;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TestProcessor p;
        auto& undo = *p->undoManager;

        std::atomic<bool> playing { true };
        std::thread host ([&] {
            juce::Random random (40);
            for (int block = 0; playing; ++block)
            {
                row.playBlock (p, random, block);
                std::this_thread::sleep_for (std::chrono::microseconds (10667));
            }
        });

        // Until a few steps have closed, or the open one has grown well past the limit.
        int largestOpenStep = 0;
        const bool ended = pumpUntil ([&] {
            largestOpenStep = juce::jmax (largestOpenStep, undo.getNumActionsInCurrentTransaction());
            return undo.getUndoDescriptions().size() > 3 || largestOpenStep > 2 * limit;
        }, 30000);
        playing = false;
        host.join();

        EXPECT_TRUE (ended);
        // The parameter state records at most one change per lane each time it writes its tree;
        // a few such writes may land between the step reaching the limit and its closing.
        EXPECT_LE (largestOpenStep, 2 * limit);
        EXPECT_GT (undo.getUndoDescriptions().size(), 3);
    }
}
} // namespace
