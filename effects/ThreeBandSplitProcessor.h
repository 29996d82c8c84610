#pragma once

#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuSmoothedValue.h"
#include "ParameterHandOver.h"

#include <string_view>

// One crossover point: a low part (two cascaded one-pole low-passes) and a high part (a
// first-order allpass minus that low part), so low + high is always the allpassed input.
struct CrossoverFilter
{
    CrossoverFilter() noexcept;

    // New rate: the glide jumps to its target, the states are cleared and the coefficients are
    // recomputed at the next block.
    void prepare (float newSampleRate) noexcept;

    // The glide jumps to its target; the coefficients follow at the next block.
    void snapToTarget() noexcept;
    void clearState() noexcept;

    // One block: advanceCutoff, then the per-sample step over the block.
    void process (const float* in, float* low, float* high, int numSamples) noexcept;

    // Once per block: one step of the cutoff ramp, new coefficients when it moved or after a
    // rate change.
    void advanceCutoff() noexcept;

    // One sample of the crossover point, for a float or for lanes of several records at once.
    template <typename T>
    static inline void step (T x, T a, T k, T& s0, T& s1, T& s2, T guard, T& low, T& high) noexcept
    {
        const T v = x - a * s0;
        const T p = a * v + s0;
        s0 = v + guard;

        const T h1 = (x - s1) * k;
        const T y1 = s1 + h1;
        s1 = y1 + h1 + guard;

        const T h2 = (y1 - s2) * k;
        const T y2 = s2 + h2;
        s2 = y2 + h2 + guard;

        low = y2;
        high = p - y2;
    }

    // The per-sample step on copies of the coefficients and states, so that several records can
    // run in one loop with everything in registers: begin, step per sample, end.
    struct Running
    {
        float a, k, s0, s1, s2;

        inline void step (float x, float& low, float& high) noexcept
        {
            CrossoverFilter::step (x, a, k, s0, s1, s2, kDenormalGuard, low, high);
        }
    };

    Running begin() const noexcept { return { allpassCoefficient, lowpassCoefficient, state[0], state[1], state[2] }; }
    void end (const Running& running) noexcept;

    float sampleRate = 44100.0f;
    float frequency = 0.0f;
    float omega = 0.0f;
    float allpassCoefficient = 0.0f;
    float lowpassCoefficient = 0.0f;
    float state[3] = { 0.0f, 0.0f, 0.0f }; // allpass, first and second low-pass
    bool coefficientsDirty = true;
    KuSmoothedValue cutoff;                 // Hz, advanced once per block

private:
    void updateCoefficients (float hz) noexcept;
};

// Splits channel 0 of a three-channel buffer into low (channel 0), mid (1) and high (2) at the
// "lowmid_freq" and "midhigh_freq" crossovers. The three bands add up to the input passed through
// both crossover allpasses.
class ThreeBandSplitProcessor : public KuFxProcessorBase
{
public:
    ThreeBandSplitProcessor();
    ~ThreeBandSplitProcessor() override;

    void initialise() override;
    void prepareToPlay (double newSampleRate, int newBlockSize) override;

    // Any thread. Only queues the value; the audio thread applies it at its next block.
    void parameterChanged (const juce::String& parameterID, float value) override;

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    // The left and right channel's processors over one block in one pass, so the two channels'
    // recursions overlap; the same result as `process` on each.
    static void processPair (ThreeBandSplitProcessor& left, ThreeBandSplitProcessor& right,
                             juce::AudioBuffer<float>& leftBuffer, juce::AudioBuffer<float>& rightBuffer,
                             juce::MidiBuffer& midi, int numSamples);

    // Audio thread: the values queued so far take effect at the next block without gliding.
    void snapToTargets() noexcept;

    // The filters start from silence at the next block.
    void clearFilterStates() noexcept;

    // Audio thread, while the split is idle (silence, bypass): the values queued so far are
    // applied and a glide still running goes straight to its target, so it does not sweep from
    // the old frequency once audio returns. A glide that has ended keeps its coefficients.
    void settleGlides() noexcept;

    CrossoverFilter lowMidFilter;     // input: the channel
    CrossoverFilter midHighFilter;    // input: the high part of lowMidFilter
    CrossoverFilter lowAllpassFilter; // the mid/high point again, on the low part of lowMidFilter

    // Work buffers for the records' parts, sized with every block; the split itself keeps the
    // parts in registers and never stores them.
    juce::AudioBuffer<float> lowBuffer;  // 0: low part of lowMidFilter; 1, 2: low and high of lowAllpassFilter
    juce::AudioBuffer<float> midBuffer;  // 0: low part of midHighFilter
    juce::AudioBuffer<float> highBuffer; // 0: high part of lowMidFilter; 1: high part of midHighFilter

    bool wasActive = true;
    bool inputActive = true; // written by the block chain before each block; false outputs silence

private:
    // Applies the queued values and grows the work buffers; the samples to process, or -1 for a
    // buffer that cannot be split.
    int beginBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void snapRunningGlides() noexcept;
    void applyPendingParameters() noexcept;
    void applyParameter (std::string_view id, float value) noexcept;

    // "lowmid_freq" / "midhigh_freq" values from whichever thread changed them, applied on the
    // audio thread so a ramp's target, step and countdown always change together.
    ParameterHandOver pendingParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeBandSplitProcessor)
};
