#include "KuTRESK_EngineMain.h"

#include "KuDspMath.h"
#include "KuParameterId.h"
#include "KuRampSnap.h"

#include <cmath>

namespace
{
constexpr const char* muteIds[] = { "lowband_mute", "midband_mute", "highband_mute" };
constexpr const char* bypassIds[] = { "lowband_bypass", "midband_bypass", "highband_bypass" };

// Below this input peak a block is treated as silence and not split.
constexpr float silenceThreshold = 3.0e-6f;
constexpr int meterInterval = 8;

// +120 dBFS: far above any real signal, low enough that no gain stage of the chain can overflow.
constexpr float inputBound = 1.0e6f;

struct InputScan
{
    bool outsideBound = false; // a sample beyond the bound, or not a number
    bool audible = false;      // a sample above the silence threshold
};

// One vector pass over a channel; for finite samples "audible" is the same test as a peak above
// the threshold.
InputScan scanInput (const float* samples, int n) noexcept
{
    int outside = 0, audible = 0;
    for (int i = 0; i < n; ++i)
    {
        const float a = std::abs (samples[i]);
        outside |= ! (a <= inputBound);
        audible |= a > silenceThreshold;
    }
    return { outside != 0, audible != 0 };
}

// Hosts and upstream plug-ins do send infinities and NaNs; one in a crossover's states would
// silence the chain until the next preparation. A non-finite sample is heard as silence, a finite
// one is held to the bound.
bool boundAndScanInput (float* samples, int n) noexcept
{
    auto scan = scanInput (samples, n);
    if (scan.outsideBound)
    {
        for (int i = 0; i < n; ++i)
            samples[i] = std::isfinite (samples[i]) ? juce::jlimit (-inputBound, inputBound, samples[i]) : 0.0f;
        scan = scanInput (samples, n);
    }
    return scan.audible;
}
} // namespace

KuTRESK_EngineMain::KuTRESK_EngineMain()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    sampleRate = getSampleRate() > 0.0 ? (float) getSampleRate() : 44100.0f;

    bandBypassed.fill (false);
    meterHold.store (false);
    meterCountdown = 0;
    for (auto& level : meterLevels)
        level.store (0.0f);

    splitBufferLeft.setSize (3, 512);
    splitBufferLeft.clear();
    splitBufferRight.setSize (3, 512);
    splitBufferRight.clear();
    for (auto& bandBuffer : bandBuffers)
    {
        bandBuffer.setSize (2, 512);
        bandBuffer.clear();
    }

    splitterLeft = std::make_unique<ThreeBandSplitProcessor>();
    splitterRight = std::make_unique<ThreeBandSplitProcessor>();

    for (int b = 0; b < numBands; ++b)
    {
        bands[(size_t) b] = std::make_unique<KuTRESK_BandSignalProcessor> (b);
        bandMuteGains[(size_t) b].reset (sampleRate, 0.0004);
        bandMuteGains[(size_t) b].setValue (0.0f);
    }

    // Built and kept up to date, but never run: no parameter of the plug-in carries its IDs.
    masterEq = std::make_unique<Ku3BandEqProcessor>();
    masterEq->initialise();

    blockSize = 0;
    masterInputGain.reset (sampleRate, 0.00045);
    masterOutputGain.reset (sampleRate, 0.00045);
    masterPanLeft.reset (sampleRate, 0.0005);
    masterPanRight.reset (sampleRate, 0.0005);

    masterLimiter = std::make_unique<Limiter2> (sampleRate);
    masterLimiter->lookaheadSamples = (int) (sampleRate * 0.01f);
    masterLimiter->attackEnvelope.setTimeMs (10.0f);
    masterLimiter->releaseEnvelope.setTimeMs (500.0f);
    masterLimiter->thresholdDb = -0.3f;
    masterLimiter->thresholdGain = 0.9660509f;

    masterLimitOn = masterBypassed = playHeadPassed = false;

    // The look-aheads are fixed at construction, whatever the rate, so the lines never grow.
    const int bandLookahead = bands[0]->limiter->lookaheadSamples;
    masterBypassDelay.prepare (bandLookahead + masterLimiter->lookaheadSamples);
    for (auto& line : bandBypassDelays)
        line.prepare (bandLookahead);
    standIn.setSize (4, masterBypassDelay.getMaxDelay() + 1);
    standIn.clear();
}

KuTRESK_EngineMain::~KuTRESK_EngineMain()
{
    splitterLeft.reset();
    splitterRight.reset();
    for (auto& band : bands)
        band.reset();
}

//==============================================================================
void KuTRESK_EngineMain::parameterChanged (const juce::String& parameterID, float value)
{
    pendingParameters.push (parameterID, value);
    masterEq->parameterChanged (parameterID, value);
}

void KuTRESK_EngineMain::receiveParameters() noexcept
{
    // The flag first: every value queued before it was raised is then applied by this drain.
    const bool snap = snapPending.exchange (false, std::memory_order_acquire);
    applyPendingParameters();
    if (snap)
        snapToTargets();
}

void KuTRESK_EngineMain::applyPendingParameters() noexcept
{
    pendingParameters.drain ([this] (std::string_view id, float value) { applyParameter (id, value); });
}

void KuTRESK_EngineMain::requestSnapToTargets() noexcept
{
    snapPending.store (true, std::memory_order_release);
}

void KuTRESK_EngineMain::snapToTargets() noexcept
{
    for (auto* ramp : { &masterInputGain, &masterOutputGain, &masterPanLeft, &masterPanRight,
                        &bandMuteGains[0], &bandMuteGains[1], &bandMuteGains[2] })
        KuRampSnap::toTarget (*ramp);
    KuRampSnap::limiterToThreshold (*masterLimiter);

    for (auto& band : bands)
        band->snapToTargets();
    splitterLeft->snapToTargets();
    splitterRight->snapToTargets();
}

float KuTRESK_EngineMain::masterGainFromKnob (float v) noexcept
{
    const float db = 24.0f * v - 12.0f;
    return (float) std::pow (10.0, (double) (db * 0.05f));
}

void KuTRESK_EngineMain::applyParameter (std::string_view id, float value) noexcept
{
    const float c = juce::jlimit (0.0f, 1.0f, value);

    for (int b = 0; b < numBands; ++b)
    {
        if (id == muteIds[b])
            bandMuteGains[(size_t) b].setValue (c > 0.0f ? 0.0f : 1.0f);
        else if (id == bypassIds[b])
            bandBypassed[(size_t) b] = c > 0.0f;
    }

    if (id == "master_limit")
        masterLimitOn = value > 0.0f;
    else if (id == "master_bypass")
        masterBypassed = value > 0.0f;
    else if (id == "master_input")
        masterInputGain.setValue (masterGainFromKnob (value));
    else if (id == "master_output")
        masterOutputGain.setValue (masterGainFromKnob (value));
    else if (id == "master_pan")
    {
        masterPanLeft.setValue (1.35f * fastSqrt (1.0f - value));
        masterPanRight.setValue (1.35f * fastSqrt (value));
    }

    for (auto& band : bands)
        band->applyParameter (id, value);

    // The crossovers react to these two IDs only.
    for (const auto* crossoverId : { &lowMidFreqId, &midHighFreqId })
    {
        if (id == KuParameterId::view (*crossoverId))
        {
            splitterLeft->parameterChanged (*crossoverId, value);
            splitterRight->parameterChanged (*crossoverId, value);
        }
    }
}

//==============================================================================
void KuTRESK_EngineMain::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // Values pushed before preparation (the processor's defaults) take part in the ramp resets.
    applyPendingParameters();

    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);

    if (newSampleRate != (double) sampleRate)
    {
        sampleRate = (float) newSampleRate;
        masterInputGain.reset (sampleRate, 0.00045);
        masterOutputGain.reset (sampleRate, 0.00045);
        masterLimiter->setSampleRate (sampleRate);
        for (auto& mute : bandMuteGains)
            mute.reset (sampleRate, 0.0004);

        // What the look-ahead and the bypass lines hold was taken at the old rate: played at the
        // new one it would be old audio at the wrong pitch.
        masterLimiter->reset();
        masterBypassDelay.clear();
        for (auto& line : bandBypassDelays)
            line.clear();
    }

    if (maximumExpectedSamplesPerBlock != blockSize)
    {
        blockSize = maximumExpectedSamplesPerBlock;
        prepareBuffers (blockSize);
    }

    splitterLeft->prepareToPlay (sampleRate, blockSize);
    splitterRight->prepareToPlay (sampleRate, blockSize);
    for (auto& band : bands)
        band->prepareToPlay (newSampleRate, maximumExpectedSamplesPerBlock);

    // Whatever arrived before playback starts is in place from its first sample.
    requestSnapToTargets();
}

// Grows only: a shorter block uses the front of the buffers, so alternating long blocks
// allocate once.
void KuTRESK_EngineMain::prepareBuffers (int numSamples)
{
    if (numSamples <= bufferCapacity)
        return;

    for (auto* buffer : { &splitBufferLeft, &splitBufferRight, &bandBuffers[0], &bandBuffers[1], &bandBuffers[2] })
    {
        buffer->setSize (buffer->getNumChannels(), numSamples);
        buffer->clear();
    }

    masterLimiter->setMaxBlockSize (numSamples);
    bufferCapacity = numSamples;
}

void KuTRESK_EngineMain::setBandSlotOrder (int band, int orderCode)
{
    if (band < 0 || band >= numBands)
        return;

    auto& strip = *bands[(size_t) band];
    strip.suspendProcessing (true);

    const int c = orderCode;
    const int digits[] = { (c / 10000) % 10, (c / 1000) % 10, (c / 100) % 10, (c / 10) % 10, c % 10 };
    for (size_t i = 0; i < 5; ++i)
        strip.slotOrder[i].store (digits[i] - 1);

    strip.suspendProcessing (false);
}

//==============================================================================
void KuTRESK_EngineMain::storeMeter (int index, const juce::AudioBuffer<float>& source, int channel, int numSamples) noexcept
{
    const float peak = source.getMagnitude (channel, 0, numSamples);
    meterLevels[(size_t) index].store (juce::jlimit (0.0f, 2.0f, peak), std::memory_order_relaxed);
}

float KuTRESK_EngineMain::largestSplitPeak (int numSamples) const noexcept
{
    float peak = 0.0f;
    for (auto* split : { &splitBufferLeft, &splitBufferRight })
        for (int ch = 0; ch < 3; ++ch)
            peak = juce::jmax (peak, split->getMagnitude (ch, 0, numSamples));
    return peak;
}

void KuTRESK_EngineMain::processBlockChain (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = juce::jmin (numSamples, buffer.getNumSamples());

    receiveParameters();

    if (buffer.getNumChannels() < 2 || n < 0)
        return;

    if (n != blockSize)
    {
        prepareBuffers (n);
        blockSize = n;
    }

    if (! playHeadPassed)
    {
        playHeadPassed = true;
        for (auto& band : bands)
            band->setPlayHead (getPlayHead());
    }

    if (masterBypassed)
    {
        passDelayed (buffer, n);

        if (! meterHold.load())
        {
            for (int i = 0; i < 6; ++i)
                meterLevels[(size_t) i].store (0.0f, std::memory_order_relaxed);

            if (meterCountdown-- <= 1)
            {
                meterCountdown = meterInterval;
                storeMeter (6, buffer, 0, n);
                storeMeter (7, buffer, 1, n);
            }
        }
        return;
    }

    // Both channels, before the bypass line takes them: the chain only ever sees bounded input.
    // A buffer known to be clear needs no look, and keeps that mark for the steps below.
    bool inputAudible = false;
    if (! buffer.hasBeenCleared())
    {
        const bool leftAudible = boundAndScanInput (buffer.getWritePointer (0), n);
        const bool rightAudible = boundAndScanInput (buffer.getWritePointer (1), n);
        inputAudible = leftAudible || rightAudible;
    }

    const int latency = latencySamples();
    if (wasBypassed)
    {
        // The crossovers stopped mid-signal: resumed as they were, they would ring with audio
        // from before the bypass. A crossover moved during the bypass starts at its new
        // frequency rather than sweeping there from the old one.
        wasBypassed = false;
        masterStandInLeft = latency;
        for (auto* splitter : { splitterLeft.get(), splitterRight.get() })
        {
            splitter->clearFilterStates();
            splitter->settleGlides();
        }
        crossoverTailRinging = false;
    }
    masterStandInLeft = juce::jmin (masterStandInLeft, latency); // the master limiter may have gone off since
    const int masterStandIn = juce::jmin (n, masterStandInLeft);
    masterBypassDelay.readNext (standIn.getWritePointer (0), standIn.getWritePointer (1), masterStandIn, latency);
    masterBypassDelay.push (buffer.getReadPointer (0), buffer.getReadPointer (1), n);

    // A silent input is not split once the crossovers have rung out: their filters still sound
    // for a while after the input stops, and cutting that tail would click.
    const bool active = inputAudible || crossoverTailRinging;

    if (active)
        buffer.applyGain (0, n, masterInputGain.getNextValue());
    else
        masterInputGain.getNextValue();

    splitBufferLeft.copyFrom (0, 0, buffer, 0, 0, n);
    splitBufferRight.copyFrom (0, 0, buffer, 1, 0, n);

    splitterLeft->inputActive = active;
    splitterRight->inputActive = active;
    ThreeBandSplitProcessor::processPair (*splitterLeft, *splitterRight, splitBufferLeft, splitBufferRight, midi, n);

    if (active)
        crossoverTailRinging = inputAudible || largestSplitPeak (n) > silenceThreshold;

    if (n > 0)
    {
        for (int b = 0; b < numBands; ++b)
        {
            bandBuffers[(size_t) b].copyFrom (0, 0, splitBufferLeft, b, 0, n);
            bandBuffers[(size_t) b].copyFrom (1, 0, splitBufferRight, b, 0, n);
        }
    }

    for (int b = 0; b < numBands; ++b)
        processBand (b, midi, n);

    for (int b = 0; b < numBands; ++b)
        bandBuffers[(size_t) b].applyGain (0, n, bandMuteGains[(size_t) b].getNextValue());

    if (! meterHold.load())
    {
        if (meterCountdown-- <= 1)
            for (int b = 0; b < numBands; ++b)
                for (int ch = 0; ch < 2; ++ch)
                    storeMeter (2 * b + ch, bandBuffers[(size_t) b], ch, n);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        buffer.copyFrom (ch, 0, bandBuffers[0], ch, 0, n);
        buffer.addFrom (ch, 0, bandBuffers[1], ch, 0, n);
        buffer.addFrom (ch, 0, bandBuffers[2], ch, 0, n);
    }

    const float o = masterOutputGain.getNextValue();
    const float pl = masterPanLeft.getNextValue();
    const float pr = masterPanRight.getNextValue();
    buffer.applyGain (0, 0, n, pl * o);
    buffer.applyGain (1, 0, n, o * pr);

    // Read once: the switch may flip from another thread while the block runs.
    const bool limitOn = masterLimitOn;
    if (limitOn)
    {
        if (! masterLimiterRan)
            masterLimiter->settleOnLookahead();
        masterLimiter->process (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
    }
    else
    {
        // Off, it still takes the sum in: switched on, it goes on from what is playing rather
        // than replaying what it held when it was last on.
        masterLimiter->feedLookahead (buffer.getReadPointer (0), buffer.getReadPointer (1), n);
    }
    masterLimiterRan = limitOn;

    if (masterStandIn > 0)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, standIn, ch, 0, masterStandIn);
        masterStandInLeft -= masterStandIn;
    }

    if (meterCountdown <= 0)
    {
        meterCountdown = meterInterval;
        storeMeter (6, buffer, 0, n);
        storeMeter (7, buffer, 1, n);
    }
}

// A bypassed band comes out as late as its strip's limiter would have made it.
void KuTRESK_EngineMain::processBand (int b, juce::MidiBuffer& midi, int n)
{
    auto& bandBuffer = bandBuffers[(size_t) b];
    auto& line = bandBypassDelays[(size_t) b];
    auto* left = bandBuffer.getWritePointer (0);
    auto* right = bandBuffer.getWritePointer (1);
    const int lookahead = bands[(size_t) b]->limiter->lookaheadSamples;

    if (bandBypassed[(size_t) b])
    {
        line.delayInPlace (left, right, n, lookahead);
        bandWasBypassed[(size_t) b] = true;
        return;
    }

    if (bandWasBypassed[(size_t) b])
    {
        bandWasBypassed[(size_t) b] = false;
        bandStandInLeft[(size_t) b] = lookahead;
    }

    const int standInSamples = juce::jmin (n, bandStandInLeft[(size_t) b]);
    line.readNext (standIn.getWritePointer (2), standIn.getWritePointer (3), standInSamples, lookahead);
    line.push (left, right, n);

    bands[(size_t) b]->process (bandBuffer, midi, n);

    if (standInSamples > 0)
    {
        for (int ch = 0; ch < 2; ++ch)
            bandBuffer.copyFrom (ch, 0, standIn, ch + 2, 0, standInSamples);
        bandStandInLeft[(size_t) b] -= standInSamples;
    }
}

int KuTRESK_EngineMain::latencySamples() const noexcept
{
    return bands[0]->limiter->lookaheadSamples + (masterLimitOn ? masterLimiter->lookaheadSamples : 0);
}

// Master and host bypass: the input, bit for bit, as late as the chain would have made it.
void KuTRESK_EngineMain::passDelayed (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    masterBypassDelay.delayInPlace (buffer.getWritePointer (0), buffer.getWritePointer (1), n, latencySamples());
    wasBypassed = true;
}

void KuTRESK_EngineMain::processBypassedBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const int n = juce::jmin (numSamples, buffer.getNumSamples());

    // Values still arrive while the host bypasses, so the chain resumes with them.
    receiveParameters();

    if (buffer.getNumChannels() >= 2 && n > 0)
        passDelayed (buffer, n);
}

//==============================================================================
const juce::String KuTRESK_EngineMain::getName() const { return "My Audio Processor"; }
void KuTRESK_EngineMain::releaseResources() {}
void KuTRESK_EngineMain::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double KuTRESK_EngineMain::getTailLengthSeconds() const { return 0.0; }
bool KuTRESK_EngineMain::acceptsMidi() const { return false; }
bool KuTRESK_EngineMain::producesMidi() const { return false; }
juce::AudioProcessorEditor* KuTRESK_EngineMain::createEditor() { return nullptr; }
bool KuTRESK_EngineMain::hasEditor() const { return false; }
int KuTRESK_EngineMain::getNumPrograms() { return 1; }
int KuTRESK_EngineMain::getCurrentProgram() { return 0; }
void KuTRESK_EngineMain::setCurrentProgram (int) {}
const juce::String KuTRESK_EngineMain::getProgramName (int) { return {}; }
void KuTRESK_EngineMain::changeProgramName (int, const juce::String&) {}
void KuTRESK_EngineMain::getStateInformation (juce::MemoryBlock&) {}
void KuTRESK_EngineMain::setStateInformation (const void*, int) {}
