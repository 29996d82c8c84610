#include "EffectHarness.h"
#include "EngineTestSupport.h"
#include "KuFlangerProcessor.h"
#include "KuTRESK_EffectTypeTables.h"
#include "ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
static const bool registered = registerEffectCase ({ "Flanger", [] { return std::make_unique<KuFlangerProcessor>(); }, { 6, 7, 8 } });

float delayAt (FlangerChannel& channel, float depthValue, float phase)
{
    settleRamp (channel.depth, depthValue);
    auto phases = constantPhases (phase, 16);
    std::vector<float> x (16, 0.0f);
    channel.process (x.data(), phases.data(), 16);
    return readDelay (channel.reader);
}

TEST (Flanger, SweepSpansSevenMillisecondsPlacedByTheDepth)
{
    struct Row { float depthKnob, phase, expectedSamples; };
    const Row rows[] = {
        { 1.0f, 0.0f, 89.2f },   // 2 ms + 1 sample
        { 1.0f, 1.0f, 89.2f },
        { 1.0f, 0.5f, 397.9f },  // 9 ms + 1 sample
        { 1.0f, 0.25f, 89.2f + 0.25f * 308.7f }, // squared triangle
        { 0.0f, 0.0f, 442.0f },  // 10 ms + 1 sample
        { 0.0f, 0.5f, 750.7f },  // 17 ms + 1 sample
    };
    for (const auto& row : rows)
    {
        FlangerChannel channel (44100.0f);
        EXPECT_NEAR (delayAt (channel, exp20 (row.depthKnob), row.phase), row.expectedSamples, 0.02f)
            << "depth " << row.depthKnob << ", phase " << row.phase;
    }
}

TEST (Flanger, AfterARateChangeTheSweepKeepsItsMillisecondsAndTheHighPassItsCorner)
{
    KuFlangerProcessor flanger;
    flanger.initialise();
    flanger.prepareToPlay (96000.0, 64);
    auto& channel = *flanger.leftChannel;

    const float shortest = delayAt (channel, 1.0f, 0.0f);
    const float longest = delayAt (channel, 1.0f, 0.5f);
    EXPECT_NEAR (shortest, 0.002f * 96000.0f + 1.0f, 0.02f);
    EXPECT_NEAR ((longest - shortest) / 96.0f, 7.0f, 1e-3f) << "span in ms";
    EXPECT_NEAR (delayAt (channel, 0.0f, 0.5f), 0.017f * 96000.0f + 1.0f, 0.05f);

    EXPECT_EQ (channel.feedbackFilter.cutoff, 80.0f);
    EXPECT_EQ (channel.feedbackFilter.sampleRate, 96000.0f);
    EXPECT_EQ (channel.delayLine.getLineLength(), 48000);
}

TEST (Flanger, ControlMappings)
{
    KuFlangerProcessor flanger;
    flanger.initialise();
    EXPECT_NEAR (flanger.lfo.lfoIncrement * 44100.0f, 0.245f, 1e-3f);
    flanger.setParameter (0, 1.0f);
    EXPECT_NEAR (flanger.lfo.lfoIncrement * 44100.0f, 10.0f, 1e-4f);

    struct Row { float v, feedback; };
    for (const auto& row : { Row { 0.0f, 0.2f }, Row { 0.5f, 0.8292871f }, Row { 1.0f, 0.97f } })
    {
        flanger.setParameter (2, row.v);
        EXPECT_NEAR (flanger.leftChannel->feedback.getTargetValue(), row.feedback, 1e-6f) << "v = " << row.v;
        EXPECT_EQ (flanger.rightChannel->feedback.getTargetValue(), flanger.leftChannel->feedback.getTargetValue());
    }

    flanger.setParameter (3, 1.0f);
    EXPECT_NEAR (flanger.leftChannel->wetGain, 3.981072f, 1e-5f);
    EXPECT_EQ (flanger.leftChannel->depth.getStepsToTarget(), 17);
}

TEST (Flanger, ResetClearsTheLineAndRestoresTheResetControls)
{
    KuFlangerProcessor flanger;
    flanger.initialise();
    flanger.prepareToPlay (48000.0, 512);
    juce::Random random (11);
    for (int i = 0; i < 9; ++i)
        flanger.setParameter (i, random.nextFloat());
    flanger.setParameter (5, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        fillNoise (buffer, random, 512);
        flanger.process (buffer, midi, 512);
    }

    flanger.reset();
    EXPECT_FALSE (flanger.stereo);
    EXPECT_EQ (flanger.lfo.lfoRateValue, 0.3f);
    for (auto* c : { flanger.leftChannel.get(), flanger.rightChannel.get() })
    {
        EXPECT_EQ (c->mix.dryMix.getTargetValue(), 0.75f);
        EXPECT_EQ (c->mix.wetMix, 0.75f);
        EXPECT_EQ (c->wetLevel.previousWetLevel, 0.707f);
        EXPECT_NEAR (c->feedback.getTargetValue(), 0.8292871f, 1e-6f);
        EXPECT_NEAR (c->depth.getTargetValue(), 0.182744f, 1e-6f);
        EXPECT_EQ (c->wetGain, 1.0f);
    }

    // The line is empty: silence in is silence out for at least the shortest delay (2 ms).
    buffer.clear();
    flanger.process (buffer, midi, 512);
    EXPECT_LT (buffer.getMagnitude (0, 96), 1e-20f);
}

// The engine at 48 kHz with only the mid band heard, playing 0.3 at 300 Hz plus 0.2 at 1.2 kHz on
// both channels. A jump of the flanger's read position shows as a spike in the second difference
// of the output.
class SteadyToneOnTheMidBand
{
public:
    static constexpr double rate = 48000.0;

    explicit SteadyToneOnTheMidBand (int blockSize) : engine (makeEngine (rate, blockSize)), buffer (2, blockSize)
    {
        engine->parameterChanged ("lowband_mute", 1.0f);
        engine->parameterChanged ("highband_mute", 1.0f);
    }

    // The flanger picked in the mid band, its knobs and buttons at the defaults a pick loads.
    void chooseFlanger()
    {
        using namespace KuTRESK_EffectTypeTables;
        constexpr int flangerType = 6;
        const auto& defaults = effectTypeRow (flangerType).defaults;
        engine->parameterChanged ("midband_fxslot1", (float) flangerType);
        for (int k = 0; k < numKnobs; ++k)
            engine->parameterChanged ("midband_fx1knob" + juce::String (k + 1), defaults[k]);
        for (int k = 0; k < numEffectButtons; ++k)
            engine->parameterChanged ("midband_fx1button" + juce::String (k + 1), defaults[numKnobs + k]);
    }

    void setMod (float v) { engine->parameterChanged ("midband_fx1knob2", v); }

    // Plays whole blocks for the given seconds, calling beforeBlock with the seconds played so far
    // in this span; returns the largest |y[i] - 2 y[i-1] + y[i-2]| of either channel.
    float play (double seconds, const std::function<void (double)>& beforeBlock = {})
    {
        const int n = buffer.getNumSamples();
        const double w300 = juce::MathConstants<double>::twoPi * 300.0 / rate;
        float largest = 0.0f;
        for (int done = 0; done < (int) (seconds * rate); done += n)
        {
            if (beforeBlock)
                beforeBlock ((double) done / rate);

            for (int i = 0; i < n; ++i, ++time)
            {
                const double t = (double) time;
                const float x = (float) (0.3 * std::sin (w300 * t) + 0.2 * std::sin (4.0 * w300 * t));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            engine->processBlockChain (buffer, midi, n);

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float y = buffer.getSample (ch, i);
                    largest = std::max (largest, std::abs (y - 2.0f * last[ch] + beforeLast[ch]));
                    beforeLast[ch] = last[ch];
                    last[ch] = y;
                }
            }
        }
        return largest;
    }

private:
    std::unique_ptr<KuTRESK_EngineMain> engine;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    long time = 0;
    float last[2] = {}, beforeLast[2] = {};
};

// Neither picking the flanger nor turning its Mod knob may click at a block edge: while the depth
// glides the output stays as smooth as the flanger held still.
TEST (Flanger, DepthGlidesWithoutClicksAtBlockEdges)
{
    // The still flanger is measured over one whole LFO period at the default rate (0.32 Hz).
    constexpr double stillSeconds = 3.2;
    constexpr float margin = 1.5f;

    for (int blockSize : { 64, 512, 1024 })
    {
        SteadyToneOnTheMidBand tone (blockSize);
        tone.play (0.05);
        const float dry = tone.play (0.05);

        // Picked while the tone plays; the first 60 ms fill the line.
        tone.chooseFlanger();
        tone.play (0.06);
        const float picked = tone.play (0.44);

        tone.setMod (0.2f);
        tone.play (1.0);
        const float still = tone.play (stillSeconds);

        // Mod from 0.2 to 0.8 over one second, one value a block as automation sends it, and
        // the glide of its last value.
        const float turned = tone.play (1.5, [&tone] (double s) { tone.setMod (0.2f + 0.6f * (float) std::min (s, 1.0)); });

        // The flanger's resonances are heard, or the bound below would prove nothing.
        EXPECT_GT (still, 2.0f * dry) << blockSize << "-sample blocks; dry " << dry;
        EXPECT_LT (picked, margin * still) << blockSize << "-sample blocks, flanger picked; still " << still;
        EXPECT_LT (turned, margin * still) << blockSize << "-sample blocks, Mod turned; still " << still;
    }
}
} // namespace
