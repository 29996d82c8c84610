#pragma once

#include "EnvelopeDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Stereo-linked look-ahead peak limiter working in place. The audio is delayed by
// lookaheadSamples; the larger channel magnitude is held for as long and smoothed, and the
// delayed audio of both channels is multiplied by thresholdGain / envelope.
// Not a processing unit: its owner (band strip or engine) drives it on the audio thread and sets
// lookaheadSamples, the envelope times and the threshold right after construction.
class Limiter2
{
public:
    // One-pole smoothing coefficient covering 99 % of a step in timeMs.
    class FastEnvelope : public EnvelopeDetector
    {
    public:
        FastEnvelope (float rate, float ms) noexcept;
        ~FastEnvelope() override = default;

        void setTimeMs (float ms) override;
        float getTimeMs() const override;
        void setSampleRate (float rate) override;
        float getSampleRate() const override;
        void recalculate() override;

        float sampleRate = 44100.0f;
        float timeMs = 1.0f;
        float coefficient = 0.0f;
    };

    explicit Limiter2 (float sampleRate);
    ~Limiter2();

    // New coefficients for both envelopes; the look-ahead and the signal state stay.
    void setSampleRate (float rate);

    // Grows the work buffers for blocks above 512 samples. Allocates: call while preparing, or
    // when a longer block is announced, before process sees it.
    void setMaxBlockSize (int numSamples);

    // Limits numSamples of both arrays in place. Blocks longer than the work buffers are taken
    // in pieces, so an unannounced long block is safe and allocates nothing.
    void process (float* left, float* right, int numSamples) noexcept;

    // Forgets the signal: the look-ahead holds silence and the envelope rests at the threshold,
    // as after construction.
    void reset() noexcept;

    // Takes the block into the look-ahead without limiting it or leaving it changed: an owner
    // that does not run the limiter keeps it holding the latest input, so running it again
    // continues from the signal instead of replaying what it held when it last ran.
    void feedLookahead (const float* left, const float* right, int numSamples) noexcept;

    // The hold and the envelope start from the loudest sample the look-ahead holds, never below
    // the threshold: a limiter that runs again after being fed limits what comes out of its
    // look-ahead first, and no envelope left from an earlier run ducks it.
    void settleOnLookahead() noexcept;

    float sampleRate;
    float thresholdDb = 0.0f;
    float thresholdGain = 1.0f;
    int lookaheadSamples;           // must stay below ringLength
    int holdCounter = 0;
    float heldPeak = 1.0f;
    FastEnvelope attackEnvelope;    // used while the held peak is above the envelope
    FastEnvelope releaseEnvelope;
    float envelope = 1.0f;
    int ringLength = 1024;
    int ringMask = 1023;
    int writeIndex = 0;
    juce::AudioBuffer<float> ring;  // left and right delay lines
    juce::AudioBuffer<float> gainBuffer; // sized with the others; the gain is applied as it is computed
    juce::AudioBuffer<float> peakBuffer;
    juce::AudioBuffer<float> inputCopy;
    juce::AudioBuffer<float> magnitudeBuffer;

private:
    void processChunk (float* left, float* right, int numSamples) noexcept;
    void delayAtRest (float* left, float* right, int numSamples, int lookahead) noexcept;
    void limit (float* left, float* right, int numSamples, int lookahead) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Limiter2)
};
