#pragma once

#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuLfoClock.h"
#include "KuWorkBufferGuard.h"

#include <memory>

// The lifecycle of the modulation effects (chorus, flanger, phaser, comb filter, tremolo/pan):
// a left and a right record of one channel type, and one LFO clock whose phases both channels
// read, the right channel's half a period behind while stereo is on. Knob 1 sets the LFO rate
// and button 1 stereo; knobs 2-5 go to both channels, whose record maps them. All control ramps
// advance once per block.
//
// The channel type holds the effect itself:
//   static constexpr float lfoMinRate, lfoMaxRate;  the LFO range in Hz
//   static constexpr bool stereoAtStart;           stereo after initialise and reset
//   explicit Channel (float sampleRate);           built at a rate, with its start values
//   void setSampleRate (float rate);               rate change (preparation only)
//   void reset() noexcept;                         its reset values
//   void setControl (int index, float v) noexcept; knobs 2-5 (index 1-4)
//   juce::AudioBuffer<float> workBuffer;           its wet signal, grown with the block size
//   Running begin (int numSamples) noexcept;       the block's control steps and a copy of its states
//   void end (const Running&, float* x, int numSamples) noexcept;  states back, wet mixed into x
// where Running::step (float x, float phase) returns one wet sample. runChannelPair runs both
// channels' steps in one loop; a channel type may overload it.
// One channel's block: its per-sample steps on local copies of its states, so that they stay in
// registers, then its output stage.
template <typename Channel>
void runChannel (Channel& channel, float* x, const float* phases, int numSamples) noexcept
{
    auto running = channel.begin (numSamples);
    float* wet = channel.workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        wet[i] = running.step (x[i], phases[i]);
    channel.end (running, x, numSamples);
}

// Both channels' steps in one loop: their recursions are independent, so the processor works on
// the two chains at once instead of waiting on one.
template <typename Channel>
void runChannelPair (Channel& left, Channel& right, float* leftSamples, float* rightSamples,
                     const float* leftPhases, const float* rightPhases, int numSamples) noexcept
{
    auto l = left.begin (numSamples);
    auto r = right.begin (numSamples);
    float* leftWet = left.workBuffer.getWritePointer (0);
    float* rightWet = right.workBuffer.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        leftWet[i] = l.step (leftSamples[i], leftPhases[i]);
        rightWet[i] = r.step (rightSamples[i], rightPhases[i]);
    }
    left.end (l, leftSamples, numSamples);
    right.end (r, rightSamples, numSamples);
}

template <typename Channel>
class KuChannelPairEffect : public KuFxProcessorBase
{
public:
    void initialise() override
    {
        const double current = getSampleRate();
        sampleRate = current > 0.0 ? (float) current : 44100.0f;
        tempo = 120.0f;
        blockSize = 0;
        leftChannel = std::make_unique<Channel> (sampleRate);
        rightChannel = std::make_unique<Channel> (sampleRate);
        lfo.initialise (sampleRate, Channel::lfoMinRate, Channel::lfoMaxRate);
        stereo = Channel::stereoAtStart;
    }

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override
    {
        if (leftChannel != nullptr && rightChannel != nullptr)
        {
            if (newSampleRate > 0.0 && newSampleRate != (double) sampleRate)
            {
                sampleRate = (float) newSampleRate;
                leftChannel->setSampleRate (sampleRate);
                rightChannel->setSampleRate (sampleRate);
                lfo.setSampleRate (sampleRate);
            }

            prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock,
                                { &leftChannel->workBuffer, &rightChannel->workBuffer, &lfo.phaseBuffer });
        }

        setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
    }

    // The LFO phase runs on; its rate and the stereo button go back to their start values.
    void reset() override
    {
        if (leftChannel != nullptr && rightChannel != nullptr)
        {
            leftChannel->reset();
            rightChannel->reset();
        }
        lfo.setRateValue (0.3f);
        stereo = Channel::stereoAtStart;
    }

    void setParameter (int index, float value) override
    {
        if (index < 0 || index > 5 || leftChannel == nullptr || rightChannel == nullptr)
            return;

        if (index == 0)
        {
            lfo.setRateValue (value);
        }
        else if (index == 5)
        {
            stereo = value > 0.0f;
        }
        else
        {
            leftChannel->setControl (index, value);
            rightChannel->setControl (index, value);
        }
    }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples) override
    {
        const int n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
        if (leftChannel == nullptr || rightChannel == nullptr || buffer.getNumChannels() < 2)
            return;
        if (! growWorkBuffersForBlock (blockSize, n, { &leftChannel->workBuffer, &rightChannel->workBuffer, &lfo.phaseBuffer }))
            return;

        const bool stereoBlock = stereo;
        lfo.run (n, stereoBlock);
        runChannelPair (*leftChannel, *rightChannel, buffer.getWritePointer (0), buffer.getWritePointer (1),
                        lfo.leftPhases(), lfo.rightPhases (stereoBlock), n);
    }

    std::unique_ptr<Channel> leftChannel, rightChannel;
    KuLfoClock lfo;
    bool stereo = Channel::stereoAtStart;
};
