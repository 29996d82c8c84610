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
//   juce::AudioBuffer<float> workBuffer;           grown with the block size
//   void process (float* x, const float* phases, int numSamples) noexcept;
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
        leftChannel->process (buffer.getWritePointer (0), lfo.leftPhases(), n);
        rightChannel->process (buffer.getWritePointer (1), lfo.rightPhases (stereoBlock), n);
    }

    std::unique_ptr<Channel> leftChannel, rightChannel;
    KuLfoClock lfo;
    bool stereo = Channel::stereoAtStart;
};
