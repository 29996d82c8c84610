// Loads the built VST3 bundle through JUCE's VST3 hosting, the entry points a host uses, and
// checks what a host sees.
#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace
{
class HostLevel : public ::testing::Test
{
protected:
    static std::unique_ptr<juce::PluginDescription> findDescription()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, KUTRESK_VST3_BUNDLE);
        if (found.size() != 1)
            return nullptr;
        return std::make_unique<juce::PluginDescription> (*found[0]);
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (double rate = 44100.0, int block = 512)
    {
        auto description = findDescription();
        if (description == nullptr)
            return nullptr;

        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*description, rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    // Runs `blocks` blocks through the instance and returns the largest magnitude, or NaN when
    // any output sample was not finite.
    static float run (juce::AudioPluginInstance& instance, double rate, int block, int blocks,
                      const std::function<float (int channel, int64_t frame)>& signal)
    {
        instance.setRateAndBufferSizeDetails (rate, block);
        instance.prepareToPlay (rate, block);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        int64_t frame = 0;

        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (ch, i, signal (ch, frame + i));
            frame += block;

            instance.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                {
                    const float s = buffer.getSample (ch, i);
                    if (! std::isfinite (s))
                        return std::numeric_limits<float>::quiet_NaN();
                    peak = std::max (peak, std::abs (s));
                }
        }

        instance.releaseResources();
        return peak;
    }
};

TEST_F (HostLevel, TheBundleDescribesItselfAsTheProduct)
{
    auto description = findDescription();
    ASSERT_NE (description, nullptr) << "no plug-in found in " << KUTRESK_VST3_BUNDLE;

    EXPECT_EQ (description->name, juce::String ("KU-TRESK_free"));
    EXPECT_EQ (description->manufacturerName, juce::String ("KU-Zeroder"));
    EXPECT_EQ (description->version, juce::String ("1.1.5.6"));
    EXPECT_EQ (description->category, juce::String ("Fx"));
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
    EXPECT_EQ (description->pluginFormatName, juce::String ("VST3"));
}

// The host's view of the plug-in is its own editor, at the size of a first start.
TEST_F (HostLevel, TheViewOpensAtTheEditorsDefaultSize)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> view (instance->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getWidth(), 943);
    EXPECT_EQ (view->getHeight(), 272);
    view.reset();
}

TEST_F (HostLevel, AcceptsStereoAndRefusesMono)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), juce::String ("KU-TRESK_free"));
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    juce::AudioProcessor::BusesLayout stereo, mono, monoToStereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());

    EXPECT_TRUE (instance->checkBusesLayoutSupported (stereo));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (mono));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (monoToStereo));
}

// The parameter table as a host sees it: (string ID, name, default in the parameter's units, end).
struct HostRow
{
    juce::String id, name;
    float defaultValue, end;
};

std::vector<HostRow> hostTable()
{
    std::vector<HostRow> rows;
    const char* prefixes[] = { "lowband", "midband", "highband" };
    const char* longNames[] = { "LowBand", "MidBand", "HighBand" };
    const char* shortNames[] = { "Low", "Mid", "High" };
    for (int b = 0; b < 3; ++b)
    {
        const juce::String p (prefixes[b]), l (longNames[b]), s (shortNames[b]);
        for (auto [suffix, name, def] : { std::tuple { "_input", " Input", 0.5f }, { "_width", " Width", 0.5f },
                                          { "_pan", " Pan", 0.5f }, { "_output", " Output", 0.5f },
                                          { "_limit", " Limit", 0.0f }, { "_mute", " Mute", 0.0f },
                                          { "_solo", " Solo", 0.0f }, { "_bypass", " Bypass", 0.0f } })
            rows.push_back ({ p + suffix, l + name, def, 1.0f });
        rows.push_back ({ p + "_fxslot1", s + " FX Type1", 0.0f, 28.0f });
        rows.push_back ({ p + "_slotonoff1", s + " Slot OnOff1", 1.0f, 1.0f });
        for (int k = 1; k <= 5; ++k)
            rows.push_back ({ p + "_fx1knob" + juce::String (k), s + " FX1 Knob" + juce::String (k), 0.0f, 1.0f });
        for (int k = 1; k <= 4; ++k)
            rows.push_back ({ p + "_fx1button" + juce::String (k), s + " FX1 Button" + juce::String (k), 0.0f, 1.0f });
    }
    for (auto [id, name, def] : { std::tuple { "master_input", "Master Input", 0.5f }, { "master_output", "Master Output", 0.5f },
                                  { "master_width", "dummy", 0.5f }, { "master_pan", "Master Pan", 0.5f },
                                  { "master_limit", "Master Limiter", 0.0f }, { "master_bypass", "Master Bypass", 0.0f },
                                  { "lowmid_freq", "Low/Mid Freq", 0.5f }, { "midhigh_freq", "Mid/High Freq", 0.5f } })
        rows.push_back ({ id, name, def, 1.0f });
    return rows;
}

// The wrapper names each parameter by the hash of its string ID, kept positive.
juce::String vstParamIdFor (const juce::String& id)
{
    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto wanted = vstParamIdFor (id);
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == wanted)
                return p;
    return nullptr;
}

TEST_F (HostLevel, AllParametersAreFoundByTheirIdsWithNamesAndDefaults)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    const auto rows = hostTable();
    ASSERT_EQ (rows.size(), 65u);
    for (const auto& row : rows)
    {
        auto* p = findParameter (*instance, row.id);
        ASSERT_NE (p, nullptr) << row.id;
        EXPECT_EQ (p->getName (100), row.name) << row.id;
        EXPECT_NEAR (p->getValue(), row.defaultValue / row.end, 1e-6f) << row.id;
        EXPECT_NEAR (p->getDefaultValue(), row.defaultValue / row.end, 1e-6f) << row.id;
    }

    // Beside them the wrapper's own bypass and its MIDI-controller parameters.
    int bypass = 0;
    for (auto* p : instance->getParameters())
        if (p->getName (100) == "Bypass")
            ++bypass;
    EXPECT_EQ (bypass, 1);
    EXPECT_GT (instance->getParameters().size(), 65 + 1);
}

TEST_F (HostLevel, FiniteOutputAtEveryRateAndBlockSize)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::Random random (3);

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 64, 512, 1024 })
        {
            const int blocks = (int) (rate * 0.3) / block + 1;
            const float silent = run (*instance, rate, block, blocks, [] (int, int64_t) { return 0.0f; });
            const float sine = run (*instance, rate, block, blocks, [rate] (int, int64_t f) {
                return 0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) f / rate);
            });
            const float noise = run (*instance, rate, block, blocks, [&random] (int, int64_t) { return random.nextFloat() * 2.0f - 1.0f; });
            EXPECT_TRUE (std::isfinite (silent) && std::isfinite (sine) && std::isfinite (noise)) << rate << " Hz, " << block;
            EXPECT_GT (sine, 0.1f) << rate << " Hz, " << block;
        }
}

// Frames from an impulse going in to the first sample coming out, or -1.
int measureDelay (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const int impulseAt = 512 * 4 + 100;
    for (int b = 0; b < 8; ++b)
    {
        buffer.clear();
        const int start = b * 512;
        if (impulseAt >= start && impulseAt < start + 512)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, impulseAt - start, 0.25f);
        instance.processBlock (buffer, midi);
        if (start + 512 > impulseAt)
            for (int i = 0; i < 512; ++i)
                if (std::abs (buffer.getSample (0, i)) > 1.0e-5f)
                    return start + i - impulseAt;
    }
    return -1;
}

// The host compensates the latency the plug-in reports, so an impulse must come out exactly that
// late in every state: the host's own bypass, master bypass, bypassed bands, with the master
// limiter off and on.
TEST_F (HostLevel, AnImpulseComesOutAtTheReportedLatencyInEveryBypassState)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    auto* hostBypass = instance->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    auto* masterLimit = findParameter (*instance, "master_limit");
    ASSERT_NE (masterLimit, nullptr);

    std::vector<std::pair<juce::String, std::vector<juce::AudioProcessorParameter*>>> states {
        { "nothing bypassed", {} },
        { "host bypass", { hostBypass } },
        { "master bypass", { findParameter (*instance, "master_bypass") } },
        { "low band", { findParameter (*instance, "lowband_bypass") } },
        { "high band", { findParameter (*instance, "highband_bypass") } },
        { "all bands", { findParameter (*instance, "lowband_bypass"), findParameter (*instance, "midband_bypass"),
                         findParameter (*instance, "highband_bypass") } },
    };

    for (bool limiterOn : { false, true })
    {
        // The change reaches the plug-in with the next blocks; its latency report then reaches the
        // host through the message thread.
        masterLimit->setValueNotifyingHost (limiterOn ? 1.0f : 0.0f);
        run (*instance, 44100.0, 512, 4, [] (int, int64_t) { return 0.0f; });
        pumpMessages (200);
        instance->prepareToPlay (44100.0, 512);
        const int reported = instance->getLatencySamples();
        EXPECT_EQ (reported, limiterOn ? 661 : 220);

        for (const auto& [what, parameters] : states)
        {
            for (auto* p : parameters)
            {
                ASSERT_NE (p, nullptr) << what;
                p->setValueNotifyingHost (1.0f);
            }
            EXPECT_EQ (measureDelay (*instance), reported) << what << (limiterOn ? ", master limiter on" : ", master limiter off");
            for (auto* p : parameters)
                p->setValueNotifyingHost (0.0f);
        }
    }
}

// Hosts stop calling a plug-in once its input has been silent for the tail it reports, and end
// offline renders there: the tail must cover what every delay and the reverb still play. A
// quarter second of noise into the mid band's effect, its knobs at 0.8, then silence; the ring
// is the time until the output last sounds above -80 dBFS, looked for over ten seconds.
TEST_F (HostLevel, TheReportedTailCoversTheRingOfEveryDelayAndTheReverb)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    auto instance = load (rate, block);
    ASSERT_NE (instance, nullptr);
    instance->setRateAndBufferSizeDetails (rate, block);
    instance->prepareToPlay (rate, block);

    auto* type = findParameter (*instance, "midband_fxslot1");
    ASSERT_NE (type, nullptr);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    juce::Random random (41);

    const std::pair<const char*, int> effects[] = { { "delay", 1 },           { "envelope delay", 2 },
                                                    { "ping-pong delay", 3 }, { "reverb", 4 },
                                                    { "reverse delay", 22 },  { "multi-tap delay", 23 } };
    for (const auto& [name, effectType] : effects)
    {
        type->setValueNotifyingHost ((float) effectType / 28.0f);
        for (int k = 1; k <= 5; ++k)
            findParameter (*instance, "midband_fx1knob" + juce::String (k))->setValueNotifyingHost (0.8f);

        for (int b = 0; b < (int) (0.25 * rate) / block; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
            instance->processBlock (buffer, midi);
        }

        int lastSounding = -1;
        for (int b = 0; b < (int) (10.0 * rate) / block; ++b)
        {
            buffer.clear();
            instance->processBlock (buffer, midi);
            if (buffer.getMagnitude (0, block) > 1.0e-4f)
                lastSounding = b;
        }
        const double ring = (double) (lastSounding + 1) * block / rate;

        EXPECT_GT (ring, 1.0) << name << ": the burst should ring on";
        EXPECT_GE (instance->getTailLengthSeconds(), ring) << name;

        // The slot clears the effect it leaves.
        type->setValueNotifyingHost (0.0f);
        buffer.clear();
        instance->processBlock (buffer, midi);
    }
    instance->releaseResources();
}

// A new sample rate starts every line that holds audio for the latency from silence: the band
// limiters' and the master limiter's look-ahead and the lines of the bypass paths. A tone at one
// rate, then silence at the next: nothing of the tone comes back, in any bypass state.
TEST_F (HostLevel, ANewRateReplaysNothingFromBeforeIt)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    auto* hostBypass = instance->getBypassParameter();
    auto* masterLimit = findParameter (*instance, "master_limit");
    ASSERT_NE (hostBypass, nullptr);
    ASSERT_NE (masterLimit, nullptr);

    const std::vector<std::pair<juce::String, std::vector<juce::AudioProcessorParameter*>>> states {
        { "nothing bypassed", {} },
        { "host bypass", { hostBypass } },
        { "master bypass", { findParameter (*instance, "master_bypass") } },
        { "all bands bypassed", { findParameter (*instance, "lowband_bypass"), findParameter (*instance, "midband_bypass"),
                                  findParameter (*instance, "highband_bypass") } },
    };
    const std::pair<double, double> changes[] = { { 44100.0, 48000.0 }, { 48000.0, 96000.0 }, { 96000.0, 44100.0 } };

    for (bool limiterOn : { false, true })
        for (const auto& [what, parameters] : states)
            for (const auto& [from, to] : changes)
            {
                const auto trace = what + (limiterOn ? ", master limiter on, " : ", master limiter off, ")
                                   + juce::String (from) + " Hz to " + juce::String (to) + " Hz";
                masterLimit->setValueNotifyingHost (limiterOn ? 1.0f : 0.0f);
                for (auto* p : parameters)
                {
                    ASSERT_NE (p, nullptr) << what;
                    p->setValueNotifyingHost (1.0f);
                }

                // Low, mid and high all carry the tone.
                const float tone = run (*instance, from, 512, (int) (0.1 * from) / 512, [from] (int, int64_t f) {
                    const double t = (double) f / from;
                    return (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 150.0 * t)
                                    + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t)
                                    + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 6000.0 * t));
                });
                ASSERT_GT (tone, 0.3f) << trace;

                EXPECT_LT (run (*instance, to, 512, (int) (0.1 * to) / 512, [] (int, int64_t) { return 0.0f; }), 1.0e-5f)
                    << trace;

                for (auto* p : parameters)
                    p->setValueNotifyingHost (0.0f);
            }
}

// A host lists the plug-in's one program by its name; a program without one fails validation.
TEST_F (HostLevel, TheProgramHasAName)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    instance->getExtensions (visitor);
    auto* component = visitor.component;
    ASSERT_NE (component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units), Steinberg::kResultOk);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    ASSERT_EQ (list.programCount, 1);
    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 ((juce::CharPointer_UTF16::CharType*) name)), juce::String ("Default"));
    units->release();
}

TEST_F (HostLevel, StateRoundTripsThroughTheHostChunk)
{
    auto first = load();
    ASSERT_NE (first, nullptr);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // A random valid state: every parameter moved through the host's side.
    juce::Random random (11);
    for (const auto& row : hostTable())
        findParameter (*first, row.id)->setValueNotifyingHost (random.nextFloat());
    first->getStateInformation (state);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    // The effect types (0..28) store their real value, so their normalised form may move by an ulp.
    for (const auto& row : hostTable())
        EXPECT_NEAR (findParameter (*second, row.id)->getValue(), findParameter (*first, row.id)->getValue(),
                     row.end > 1.0f ? 1.0e-6f : 0.0f) << row.id;

    juce::MemoryBlock again;
    second->getStateInformation (again);
    EXPECT_EQ (state, again);
}

// What the hosting side saves: XML whose "IComponent" element holds the plug-in's own state in
// base64. `component` is null when the chunk is not of that form.
struct HostChunk
{
    std::unique_ptr<juce::XmlElement> host;
    juce::XmlElement* component = nullptr;
    juce::MemoryBlock componentState;

    explicit HostChunk (const juce::MemoryBlock& saved)
        : host (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()))
    {
        auto* element = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
        if (element != nullptr && componentState.fromBase64Encoding (element->getAllSubText()))
            component = element;
    }
};

// A project whose plug-in state was cut short (the wrapper hands on the bytes that are there, and
// the state's own length word still counts the whole text): the plug-in keeps every value.
TEST_F (HostLevel, AStateCutShortLeavesEveryValueAsItWas)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::Random random (19);
    const auto rows = hostTable();

    for (const auto& row : rows)
        findParameter (*instance, row.id)->setValueNotifyingHost (random.nextFloat());
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    const HostChunk chunk (saved);
    ASSERT_NE (chunk.component, nullptr);
    auto* component = chunk.component;
    const auto& host = chunk.host;
    const auto& componentState = chunk.componentState;

    for (const auto& row : rows)
        findParameter (*instance, row.id)->setValueNotifyingHost (random.nextFloat());
    std::vector<float> before;
    for (const auto& row : rows)
        before.push_back (findParameter (*instance, row.id)->getValue());

    // Where the plug-in's text is cut: after an attribute's value, or inside its closing tag.
    const std::string bytes (static_cast<const char*> (componentState.getData()), componentState.getSize());
    const auto afterValueOf = [&] (const std::string& attribute) {
        const auto value = bytes.find (" " + attribute + "=\"");
        return value == std::string::npos ? value : bytes.find ('"', value + attribute.size() + 3) + 1;
    };
    const auto closingTag = bytes.find ("</KUTRESKFREE>");
    for (const auto length : { afterValueOf ("lowband_input"), afterValueOf ("snapshot_index"), closingTag + 8 })
    {
        SCOPED_TRACE (length);
        ASSERT_TRUE (closingTag != std::string::npos && length < closingTag + 14);
        juce::MemoryBlock cut (componentState.getData(), (size_t) length);
        component->deleteAllTextElements();
        component->addTextElement (cut.toBase64Encoding());
        juce::MemoryBlock cutState;
        juce::AudioProcessor::copyXmlToBinary (*host, cutState);

        instance->setStateInformation (cutState.getData(), (int) cutState.getSize());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ (findParameter (*instance, rows[i].id)->getValue(), before[i]) << rows[i].id;
    }
}

TEST_F (HostLevel, OutputIsFiniteOnSilenceAndOnASine)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    const float silentPeak = run (*instance, 44100.0, 512, 50, [] (int, int64_t) { return 0.0f; });
    EXPECT_TRUE (std::isfinite (silentPeak));
    EXPECT_LE (silentPeak, 1.0e-3f);

    const float sinePeak = run (*instance, 48000.0, 256, 200, [] (int, int64_t frame) {
        return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) frame / 48000.0);
    });
    EXPECT_TRUE (std::isfinite (sinePeak));
    EXPECT_GT (sinePeak, 0.0f);
}

// Two instances fed the same audio through the host's side: `probe` receives a value a faulty host
// sends (NaN: the wrapper's clamps let it through), `reference` the value the probe's parameter
// must then hold, its default. (The hosting side's own parameter keeps what the host sent, so the
// plug-in's value is read from its saved state.) Each value goes both ways a host sends one: to the edit controller
// (the hosting side calls it at once on the message thread) and with the next process call. Their
// outputs must then match sample for sample.
class HostTwins : public HostLevel
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr float outputBound = 8.0f; // +18 dBFS, for an input peaking at 0.6

    std::unique_ptr<juce::AudioPluginInstance> probe, reference;
    juce::AudioBuffer<float> input { 2, blockSize }, probeOut { 2, blockSize }, referenceOut { 2, blockSize };
    juce::Random noise { 23 };
    int64_t frame = 0;

    void SetUp() override
    {
        probe = load (rate, blockSize);
        reference = load (rate, blockSize);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (reference, nullptr);
        for (auto* instance : { probe.get(), reference.get() })
        {
            instance->setRateAndBufferSizeDetails (rate, blockSize);
            instance->prepareToPlay (rate, blockSize);
        }
    }

    void TearDown() override
    {
        for (auto* instance : { probe.get(), reference.get() })
            if (instance != nullptr)
                instance->releaseResources();
    }

    juce::AudioProcessorParameter& parameterOf (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        auto* p = findParameter (instance, id);
        if (p == nullptr)
        {
            ADD_FAILURE() << "no parameter " << id;
            static juce::AudioParameterFloat none ("none", "none", 0.0f, 1.0f, 0.0f);
            return none;
        }
        return *p;
    }

    void send (const juce::String& id, float toProbe, float toReference)
    {
        parameterOf (*probe, id).setValueNotifyingHost (toProbe);
        parameterOf (*reference, id).setValueNotifyingHost (toReference);
    }

    void sendBoth (const juce::String& id, float value) { send (id, value, value); }

    float defaultOf (const juce::String& id) { return parameterOf (*reference, id).getDefaultValue(); }

    // What the comparison asks of the two outputs: the same samples, or, where the plug-in draws
    // random numbers of its own seed (the random panner), the same level within 3 dB.
    enum class Match { samples, level };

    // Runs blocks of a tone with noise (every band gets some) through both. Fails at the first
    // output sample that is not finite, beyond the bound, or not matched, and returns false then.
    bool runBoth (int blocks, const juce::String& trace, Match match = Match::samples)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const double t = (double) (frame + i) / rate;
                    input.setSample (ch, i, (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 300.0 * t)
                                                     + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 4100.0 * t + ch))
                                                + 0.1f * (noise.nextFloat() * 2.0f - 1.0f));
                }
            frame += blockSize;

            juce::MidiBuffer midi;
            probeOut.makeCopyOf (input);
            referenceOut.makeCopyOf (input);
            probe->processBlock (probeOut, midi);
            reference->processBlock (referenceOut, midi);

            double probeEnergy = 0.0, referenceEnergy = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const float y = probeOut.getSample (ch, i), r = referenceOut.getSample (ch, i);
                    if (! std::isfinite (y) || std::abs (y) > outputBound)
                    {
                        ADD_FAILURE() << trace << ": block " << b << ", channel " << ch << ", sample " << i << " is " << y;
                        return false;
                    }
                    if (match == Match::samples && y != r)
                    {
                        ADD_FAILURE() << trace << ": block " << b << ", channel " << ch << ", sample " << i << " is " << y
                                      << " where the reference gives " << r;
                        return false;
                    }
                    probeEnergy += (double) y * y;
                    referenceEnergy += (double) r * r;
                }
            if (match == Match::level && std::abs (10.0 * std::log10 ((probeEnergy + 1e-12) / (referenceEnergy + 1e-12))) > 3.0)
            {
                ADD_FAILURE() << trace << ": block " << b << " has " << probeEnergy << " of energy where the reference has "
                              << referenceEnergy;
                return false;
            }
        }
        return true;
    }

    // Neither saved state holds a value that is not a number, and both save the same.
    void expectSameFiniteStates()
    {
        juce::MemoryBlock probeState, referenceState;
        probe->getStateInformation (probeState);
        reference->getStateInformation (referenceState);
        EXPECT_EQ (probeState, referenceState);

        const HostChunk chunk (probeState);
        ASSERT_NE (chunk.component, nullptr);
        const std::string bytes (static_cast<const char*> (chunk.componentState.getData()), chunk.componentState.getSize());
        const auto start = bytes.find ("<KUTRESKFREE");
        const auto end = bytes.find ("</KUTRESKFREE>");
        ASSERT_TRUE (start != std::string::npos && end != std::string::npos && end > start);
        const auto state = juce::parseXML (juce::String::fromUTF8 (bytes.data() + start, (int) (end + 14 - start)));
        ASSERT_NE (state, nullptr);

        int numbers = 0;
        std::function<void (const juce::XmlElement&)> check = [&] (const juce::XmlElement& e) {
            for (int a = 0; a < e.getNumAttributes(); ++a)
            {
                const auto v = e.getAttributeValue (a).trim().toLowerCase();
                EXPECT_FALSE (v.contains ("nan") || v.contains ("inf")) << e.getAttributeName (a) << "=" << v;
                numbers += v.containsOnly ("0123456789.-+e") && v.isNotEmpty() ? 1 : 0;
            }
            for (auto* child : e.getChildIterator())
                check (*child);
        };
        check (*state);
        EXPECT_GE (numbers, 65) << "the state should hold every parameter's value";
    }

    static juce::String slotControl (int band, int control)
    {
        const char* prefixes[] = { "lowband", "midband", "highband" };
        return juce::String (prefixes[band]) + (control < 5 ? "_fx1knob" + juce::String (control + 1)
                                                            : "_fx1button" + juce::String (control - 4));
    }

    static float typeValue (int type) { return (float) type / 28.0f; }
};

// NaN on each of the five knobs and four buttons of every band under every effect type, and on
// all nine while the slot is empty before each type is chosen: nothing crashes, the output stays
// finite and bounded, an ordinary move afterwards is heard as it would be without the NaN, and the
// saved state holds the default.
TEST_F (HostTwins, NanOnAnEffectControlIsHeardAsTheDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char* typeIds[] = { "lowband_fxslot1", "midband_fxslot1", "highband_fxslot1" };
    constexpr int randomPanner = 10;

    for (int band = 0; band < 3; ++band)
        for (int type = 0; type < 24; ++type)
        {
            const auto where = juce::String (typeIds[band]) + " type " + juce::String (type);
            const auto match = type == randomPanner ? Match::level : Match::samples;

            sendBoth (typeIds[band], typeValue (0));
            for (int control = 0; control < 9; ++control)
            {
                sendBoth (slotControl (band, control), 0.6f);
                send (slotControl (band, control), nan, defaultOf (slotControl (band, control)));
            }
            ASSERT_TRUE (runBoth (1, where + ", NaN on every control of the empty slot"));
            sendBoth (typeIds[band], typeValue (type));
            ASSERT_TRUE (runBoth (3, where + " chosen", match));

            for (int control = 0; control < 9; ++control)
            {
                const auto id = slotControl (band, control);
                sendBoth (id, 0.6f);
                ASSERT_TRUE (runBoth (1, where + ", " + id + " at 0.6", match));
                send (id, nan, defaultOf (id));
                ASSERT_TRUE (runBoth (2, where + ", NaN on " + id, match));
                sendBoth (id, control < 5 ? 0.35f : 1.0f);
                ASSERT_TRUE (runBoth (2, where + ", " + id + " moved after the NaN", match));
            }

            // Delay lines still ring with what the random panner left in them.
            if (type == randomPanner)
            {
                sendBoth (typeIds[band], typeValue (0));
                ASSERT_TRUE (runBoth (4, where + " left", Match::level));
            }
        }

    expectSameFiniteStates();
}

// NaN on every strip, master and crossover control and on the effect type, each from a value
// away from its default: the same.
TEST_F (HostTwins, NanOnAStripMasterOrCrossoverControlIsHeardAsTheDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char* prefixes[] = { "lowband", "midband", "highband" };
    const int types[] = { 1, 5, 18 };

    for (int band = 0; band < 3; ++band)
        sendBoth (juce::String (prefixes[band]) + "_fxslot1", typeValue (types[band]));
    ASSERT_TRUE (runBoth (4, "effects chosen"));

    std::vector<juce::String> ids;
    for (const auto* prefix : prefixes)
        for (const auto* control : { "_input", "_width", "_pan", "_output", "_limit", "_mute", "_solo", "_bypass",
                                     "_slotonoff1", "_fxslot1" })
            ids.push_back (juce::String (prefix) + control);
    for (const auto* id : { "master_input", "master_output", "master_width", "master_pan", "master_limit",
                            "master_bypass", "lowmid_freq", "midhigh_freq" })
        ids.push_back (id);

    for (const auto& id : ids)
    {
        sendBoth (id, 0.8f);
        ASSERT_TRUE (runBoth (2, id + " at 0.8"));
        send (id, nan, defaultOf (id));
        ASSERT_TRUE (runBoth (3, "NaN on " + id));
        sendBoth (id, 0.3f);
        ASSERT_TRUE (runBoth (3, id + " moved after the NaN"));
    }

    expectSameFiniteStates();
}
} // namespace
