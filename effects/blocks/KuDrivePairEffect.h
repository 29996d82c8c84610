#pragma once

#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuWorkBufferGuard.h"

#include <memory>

// The lifecycle of the drive and dynamics effects (clipper, overdrive, lo-fi, compressor): a left
// and a right record of one channel type that receive the same controls and work apart, each
// with one scratch buffer that grows with the block size. All control ramps advance once per
// block. A rate that is not positive counts as 44100.
//
// The channel type holds the effect itself:
//   static constexpr int lastControl;              controls 0..lastControl reach setControl
//   explicit Channel (float sampleRate);           built at a rate, with its start values
//   void setSampleRate (float rate);               rate change (preparation only)
//   void reset();                                  its reset values
//   void setControl (int index, float v) noexcept; the knob and button mappings
// and `scratch` names its buffer. The effect says how a block runs through the channels.
template <typename Channel, juce::AudioBuffer<float> Channel::*scratch = &Channel::workBuffer>
class KuDrivePairEffect : public KuFxProcessorBase
{
public:
    void initialise() override
    {
        sampleRate = validSampleRate (getSampleRate());
        tempo = 120.0f;
        blockSize = 0;
        left = std::make_unique<Channel> (sampleRate);
        right = std::make_unique<Channel> (sampleRate);
    }

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override
    {
        const float rate = validSampleRate (newSampleRate);
        if (left != nullptr && right != nullptr)
        {
            if (rate != sampleRate)
            {
                sampleRate = rate;
                left->setSampleRate (rate);
                right->setSampleRate (rate);
                sampleRateChanged (rate);
            }

            prepareWorkBuffers (blockSize, maximumExpectedSamplesPerBlock,
                                { &((*left).*scratch), &((*right).*scratch), extraWorkBuffer() });
        }

        setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
    }

    void reset() override
    {
        if (left != nullptr && right != nullptr)
        {
            left->reset();
            right->reset();
        }
    }

    void setParameter (int index, float value) override
    {
        if (index < 0 || index > Channel::lastControl || left == nullptr || right == nullptr)
            return;

        left->setControl (index, value);
        right->setControl (index, value);
    }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples) override
    {
        if (left == nullptr || right == nullptr || numSamples < 0 || buffer.getNumChannels() < 2)
            return;

        numSamples = juce::jmin (numSamples, buffer.getNumSamples());
        if (! growWorkBuffersForBlock (blockSize, numSamples, { &((*left).*scratch), &((*right).*scratch), extraWorkBuffer() }))
            return;

        processChannels (buffer, numSamples);
    }

    std::unique_ptr<Channel> left, right;

protected:
    static float validSampleRate (double rate) noexcept { return rate > 0.0 ? (float) rate : 44100.0f; }

    // One block through both channels, once the work buffers hold it.
    virtual void processChannels (juce::AudioBuffer<float>& buffer, int numSamples) noexcept = 0;

    // For an effect with state of its own beside the channels.
    virtual void sampleRateChanged (float) {}
    virtual juce::AudioBuffer<float>* extraWorkBuffer() noexcept { return nullptr; }
};
