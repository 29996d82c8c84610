#pragma once

#include "Ku3BandEqProcessor.h"
#include "KuBypassDelay.h"
#include "KuSmoothedValue.h"
#include "KuTRESK_BandSignalProcessor.h"
#include "Limiter2.h"
#include "ParameterHandOver.h"
#include "ThreeBandSplitProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <string_view>

// The whole signal chain: master input gain, the two crossovers, three band strips with mute
// and bypass, the band sum, master output gain and pan, the master limiter and the meters.
// The plug-in processor owns one, forwards every parameter change to parameterChanged and runs
// processBlockChain from its processBlock. No host ever sees an engine.
//
// Threads: parameterChanged may be called from any thread at any time; it only queues the value
// in `pendingParameters`. The audio thread applies the queue at the start of every block (and
// prepareToPlay at its start), then hands each value on synchronously to the bands, slots and
// crossovers. So every ramp, flag and effect control below the engine is written on the audio
// thread only, and a ramp's target, step and countdown always change together.
// Besides the hand-over and the snap request, meterLevels and meterHold are the only members
// read or written by another thread (the editor).
class KuTRESK_EngineMain : public juce::AudioProcessor
{
public:
    static constexpr int numBands = 3;
    static constexpr int numMeters = 8;

    KuTRESK_EngineMain();
    ~KuTRESK_EngineMain() override;

    // Any thread: the value reaches the chain at the start of the next block.
    void parameterChanged (const juce::String& parameterID, float value);

    // Audio thread, or while no block runs: steps 3 to 18 of the chain on a stereo buffer, in
    // place. The caller hands the host's play head over with setPlayHead before the first block
    // and serialises calls with prepareToPlay. Blocks up to the prepared size allocate nothing.
    void processBlockChain (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);

    // The host's bypass: the input comes out delayed by the latency the chain reports, unchanged.
    void processBypassedBlock (juce::AudioBuffer<float>& buffer, int numSamples);

    // The delay of everything the chain outputs: the band limiters' look-ahead, plus the master
    // limiter's while it runs. Bypassed paths are delayed as much.
    int latencySamples() const noexcept;

    // Grows the five work buffers and the master limiter for blocks above 512 samples.
    void prepareBuffers (int numSamples);

    // Message or state thread: the band strip's slot order from a five-digit code (12345).
    void setBandSlotOrder (int band, int orderCode);

    // Any thread: the values queued so far take effect at the next block without gliding, as
    // after a state load. prepareToPlay asks the same for the first block after it.
    void requestSnapToTargets() noexcept;

    // Audio thread: every ramp of the crossovers, the band strips and the master stage jumps to
    // its target. The effects keep their own fades.
    void snapToTargets() noexcept;

    // Audio thread: applies every queued parameter value now.
    void applyPendingParameters() noexcept;
    void applyParameter (std::string_view parameterID, float value) noexcept;

    // Master input and output taper: -12 dB at 0, 0 dB at 0.5, +12 dB at 1, linear in dB.
    static float masterGainFromKnob (float v) noexcept;

    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    float sampleRate = 44100.0f;
    int blockSize = 0;
    std::unique_ptr<ThreeBandSplitProcessor> splitterLeft, splitterRight;
    std::array<std::unique_ptr<KuTRESK_BandSignalProcessor>, numBands> bands;
    juce::AudioBuffer<float> splitBufferLeft, splitBufferRight;
    std::array<juce::AudioBuffer<float>, numBands> bandBuffers;
    int meterCountdown = 0;
    // Written by the audio thread, read (and meterHold cleared) by the editor's meter timer.
    std::atomic<bool> meterHold { false };
    std::array<std::atomic<float>, numMeters> meterLevels {};
    std::array<KuSmoothedValue, numBands> bandMuteGains;
    std::array<bool, numBands> bandBypassed {};
    KuSmoothedValue masterInputGain;
    KuSmoothedValue masterOutputGain;
    KuSmoothedValue masterPanLeft, masterPanRight;
    std::unique_ptr<Limiter2> masterLimiter;
    std::unique_ptr<Ku3BandEqProcessor> masterEq;
    bool masterLimitOn = false;
    bool masterBypassed = false;
    bool playHeadPassed = false;

private:
    void storeMeter (int index, const juce::AudioBuffer<float>& source, int channel, int numSamples) noexcept;
    void receiveParameters() noexcept;
    void passDelayed (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void processBand (int band, juce::MidiBuffer& midi, int numSamples);
    float largestSplitPeak (int numSamples) const noexcept;

    ParameterHandOver pendingParameters;
    // Raised after the values it concerns were queued; read before the queue is drained.
    std::atomic<bool> snapPending { false };
    int bufferCapacity = 512;
    bool crossoverTailRinging = false; // the last split block still sounded above the threshold
    bool masterLimiterRan = false;     // the master limiter limited the last block the chain ran

    // Bypass paths. Each line takes its input on every block, bypassed or not, so that switching
    // a bypass never jumps in time. When a bypass ends, the limiters' look-ahead lines still hold
    // audio from before it: for as many samples the delayed input stands in for their output.
    KuBypassDelay masterBypassDelay;
    std::array<KuBypassDelay, numBands> bandBypassDelays;
    juce::AudioBuffer<float> standIn; // channels 0, 1: master; 2, 3: the band being processed
    bool wasBypassed = false;
    int masterStandInLeft = 0;
    std::array<bool, numBands> bandWasBypassed {};
    std::array<int, numBands> bandStandInLeft {};
    const juce::String lowMidFreqId { "lowmid_freq" }, midHighFreqId { "midhigh_freq" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_EngineMain)
};
