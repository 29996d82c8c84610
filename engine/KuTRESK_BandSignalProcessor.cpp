/*
 * Processes one band's stereo signal: input gain, the band's effect slot, width, pan times output
 * gain, then a look-ahead limiter. Each gain ramp steps once per block and the buffer fades
 * linearly from the last applied gain to the new one; lastInputGain, lastLeftGain and
 * lastRightGain carry that gain between blocks. IDs starting with the band's prefix set this
 * band's controls, and every ID is also passed on to the slot. prepareToPlay re-times ramps and
 * limiter only when the rate changes and grows buffers only when the block size changes.
 */
#include "KuTRESK_BandSignalProcessor.h"

#include "KuDspMath.h"
#include "KuParameterId.h"
#include "KuRampSnap.h"

#include <cmath>

namespace
{
// Any index other than 0 to 2 gets an empty prefix, which startsWith matches for every ID.
const char* stripPrefixFor (int bandIndex)
{
    switch (bandIndex)
    {
        case 0: return "lowband_";
        case 1: return "midband_";
        case 2: return "highband_";
        default: return "";
    }
}

void startRamp (KuSmoothedValue& ramp, double rate, double seconds, float target) noexcept
{
    ramp.reset (rate, seconds);
    ramp.setValue (target);
}

// Multiplies a channel by a gain moving linearly from `from` to `to` across the block.
void fadeChannel (juce::AudioBuffer<float>& buffer, int channel, int numSamples, float from, float to)
{
    buffer.applyGainRamp (channel, 0, numSamples, from, to);
}
} // namespace

KuTRESK_BandSignalProcessor::KuTRESK_BandSignalProcessor (int band)
{
    bandIndex = band;
    initialise();
    widthStage.setRampSteps();
    slot = std::make_unique<KuTRESK_FxSlotProcessor> (band);

    // sampleRate comes from initialise, 44100 when the host has no rate yet.
    const double rate = sampleRate;
    startRamp (inputGain, rate, 0.0003, 1.0f);
    startRamp (outputGain, rate, 0.0003, 1.0f);
    startRamp (panLeft, rate, 0.00025, 0.5f);
    startRamp (panRight, rate, 0.00025, 0.5f);
    startRamp (limitThreshold, rate, 0.0004, 1.0f);

    limiter = std::make_unique<Limiter2> (sampleRate);
    // A 5 ms look-ahead at the envelope's rate, such as 240 samples at 48 kHz, matching the 5 ms
    // attack.
    limiter->lookaheadSamples = (int) (limiter->attackEnvelope.getSampleRate() * 0.005f);
    limiter->attackEnvelope.setTimeMs (5.0f);
    limiter->releaseEnvelope.setTimeMs (500.0f);
    limiter->thresholdDb = -0.3f;
    // 10 to the power -0.3/20 is about 0.966; thresholdGain must stay in step with thresholdDb, as
    // setLimiterThreshold keeps it.
    limiter->thresholdGain = (float) std::pow (10.0, -0.3 * 0.05);
}

KuTRESK_BandSignalProcessor::~KuTRESK_BandSignalProcessor()
{
    limiter.reset();
    slot.reset();
}

void KuTRESK_BandSignalProcessor::initialise()
{
    sampleRate = getSampleRate() > 0.0 ? (float) getSampleRate() : 44100.0f;
    lastInputGain = 1.0f;
    lastLeftGain = lastRightGain = 0.707f;
    idPrefix = stripPrefixFor (bandIndex);
    for (int i = 0; i < 5; ++i)
        slotOrder[(size_t) i].store (i);
}

void KuTRESK_BandSignalProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    if ((float) newSampleRate != sampleRate)
    {
        sampleRate = (float) newSampleRate;
        // Every ramp is re-timed to 0.0004 s, including the gain and pan ramps the constructor set
        // to 0.0003 s and 0.00025 s.
        for (auto* ramp : { &inputGain, &outputGain, &panLeft, &panRight, &limitThreshold })
            ramp->reset (sampleRate, 0.0004);
        widthStage.setRampSteps();
        limiter->setSampleRate (sampleRate);

        // The snapped threshold ramp no longer runs, so process would never hand its value on:
        // the limiter would keep its -0.3 dB ceiling with "limit" off.
        setLimiterThreshold (limitThreshold.getCurrentValue());

        // Its look-ahead holds audio taken at the old rate.
        limiter->reset();
    }

    if (newBlockSize != blockSize)
    {
        growForBlock (newBlockSize);
        blockSize = newBlockSize;
    }

    slot->prepareToPlay (newSampleRate, newBlockSize);
}

// The limiter's work buffers only ever grow, so alternating long blocks reallocate once.
void KuTRESK_BandSignalProcessor::growForBlock (int numSamples)
{
    if (numSamples > workCapacity)
    {
        limiter->setMaxBlockSize (numSamples);
        workCapacity = numSamples;
    }
}

void KuTRESK_BandSignalProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    const int n = numSamples;

    // A block of a new length takes the same path; buffers grow only past workCapacity.
    if (n != blockSize)
    {
        growForBlock (n);
        blockSize = n;
    }

    // The play head is handed to the slot only on the first block.
    if (! playHeadPassed)
    {
        playHeadPassed = true;
        slot->setPlayHead (getPlayHead());
    }

    // An empty block returns after the growth and play-head steps, so those still happen.
    if (n <= 0)
        return;

    const float g = inputGain.getNextValue();
    for (int ch = 0; ch < 2; ++ch)
        fadeChannel (buffer, ch, n, lastInputGain, g);
    lastInputGain = g;

    slot->process (buffer, midi, n);

    widthStage.process (buffer.getWritePointer (0), buffer.getWritePointer (1), n);

    const float pl = panLeft.getNextValue();
    const float pr = panRight.getNextValue();
    const float o = outputGain.getNextValue();
    // With pan at 0.5 each side is about 0.707 x 1.4, roughly 0.99, and output 1 keeps it there.
    const float gl = pl * o, gr = pr * o;
    fadeChannel (buffer, 0, n, lastLeftGain, gl);
    fadeChannel (buffer, 1, n, lastRightGain, gr);
    lastLeftGain = gl;
    lastRightGain = gr;

    if (limitThreshold.isSmoothing())
        setLimiterThreshold (limitThreshold.getNextValue());

    limiter->process (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
}

void KuTRESK_BandSignalProcessor::snapToTargets() noexcept
{
    for (auto* ramp : { &inputGain, &outputGain, &panLeft, &panRight, &limitThreshold })
        KuRampSnap::toTarget (*ramp);

    // The last gains equal the snapped values, so the next block applies them flat instead of
    // fading.
    lastInputGain = inputGain.getCurrentValue();
    lastLeftGain = panLeft.getCurrentValue() * outputGain.getCurrentValue();
    lastRightGain = panRight.getCurrentValue() * outputGain.getCurrentValue();
    widthStage.setRampSteps();
    setLimiterThreshold (limitThreshold.getCurrentValue());
    // Seeds the limiter's envelope from the threshold just set, so it must follow
    // setLimiterThreshold.
    KuRampSnap::limiterToThreshold (*limiter);
}

void KuTRESK_BandSignalProcessor::setLimiterThreshold (float db) noexcept
{
    limiter->thresholdDb = db;
    limiter->thresholdGain = (float) std::pow (10.0, (double) db * 0.05);
}

float KuTRESK_BandSignalProcessor::gainFromKnob (float v) noexcept
{
    // The knob maps to plus or minus 24 dB along a cube: 0.5 gives 1, 0.75 gives 3 dB (about
    // 1.41), 1 gives 24 dB (about 15.85).
    const float d = (v - 0.5f) * 2.0f;
    const float cube = d * d * d;
    return (float) std::pow (10.0, (double) (24.0f * cube) * 0.05);
}

void KuTRESK_BandSignalProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    applyParameter (KuParameterId::view (parameterID), value);
}

void KuTRESK_BandSignalProcessor::applyParameter (std::string_view id, float v) noexcept
{
    const auto prefix = KuParameterId::view (idPrefix);

    if (KuParameterId::startsWith (id, prefix))
    {
        const auto word = id.substr (prefix.size());

        // Words are compared after the prefix, so "midband_width" reaches this band as "width".
        if (word == "input")
            inputGain.setValue (gainFromKnob (v));
        else if (word == "width")
            widthStage.setKnob (v);
        else if (word == "pan")
        {
            // The centre gets its own lift; it is not a constant-power compensation.
            const float c = v == 0.5f ? 1.4f : 1.0f;
            panLeft.setValue (fastSqrt (1.0f - v) * c);
            panRight.setValue (fastSqrt (v) * c);
        }
        else if (word == "output")
            outputGain.setValue (gainFromKnob (v));
        else if (word == "limit")
            limitThreshold.setValue (v > 0.0f ? -0.3f : 12.0f);
    }

    // The slot receives every ID, this band's prefixed ones included.
    slot->applyParameter (id, v);
}
