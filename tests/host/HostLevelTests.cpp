// Loads the built VST3 bundle through JUCE's VST3 hosting, the entry points a host uses, and
// checks what a host sees.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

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

TEST_F (HostLevel, StateRoundTripsThroughTheHostChunk)
{
    auto first = load();
    ASSERT_NE (first, nullptr);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    juce::MemoryBlock again;
    second->getStateInformation (again);
    EXPECT_EQ (state, again);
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
} // namespace
