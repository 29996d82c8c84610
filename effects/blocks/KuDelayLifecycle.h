#pragma once

#include "KuDelayTime.h"
#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuWorkBufferGuard.h"

#include <memory>

// The lifecycle shared by the delay effects. A delay is built of timed parts (two channels, or
// one engine for both), each holding `time` (its KuDelayTimeState), `workBuffer`, `timeBuffer`
// and `setSampleRate`; every step below goes to all of them.

// The rate change of prepareToPlay (only when the rate really differs; a rate that is not
// positive counts as 44100) and the work-buffer rule.
template <typename... Parts>
void prepareDelayParts (KuFxProcessorBase& effect, double newSampleRate, int newBlockSize, Parts&... parts)
{
    const float rate = newSampleRate > 0.0 ? (float) newSampleRate : 44100.0f;
    if (rate != effect.sampleRate)
    {
        effect.sampleRate = rate;
        (parts.setSampleRate (rate), ...);
    }

    prepareWorkBuffers (effect.blockSize, newBlockSize, { &parts.workBuffer..., &parts.timeBuffer... });
}

// The start of every block: a changed host tempo re-times every part, and a block longer than
// any before grows the buffers. False when they could not grow: the block then passes dry.
template <typename... Parts>
bool beginDelayBlock (KuFxProcessorBase& effect, int numSamples, Parts&... parts)
{
    if (followHostTempo (effect))
        (parts.time.setTempo (effect.tempo), ...);

    return growWorkBuffersForBlock (effect.blockSize, numSamples, { &parts.workBuffer..., &parts.timeBuffer... });
}

// A delay of two channel records that receive the same controls (simple, envelope):
//   explicit Channel (bool isLeft, float rate); reset(); setControl (int index, float v);
//   static constexpr int lastControl.
// The effect runs the block once beginBlock allows it.
template <typename Channel>
class KuDelayPairEffect : public KuFxProcessorBase
{
public:
    void initialise() override
    {
        const double rate = getSampleRate();
        sampleRate = rate > 0.0 ? (float) rate : 44100.0f;
        blockSize = 0;
        leftChannel = std::make_unique<Channel> (true, sampleRate);
        rightChannel = std::make_unique<Channel> (false, sampleRate);
    }

    void prepareToPlay (double newSampleRate, int newBlockSize) override
    {
        if (leftChannel != nullptr)
            prepareDelayParts (*this, newSampleRate, newBlockSize, *leftChannel, *rightChannel);

        setPlayConfigDetails (2, 2, newSampleRate, newBlockSize);
    }

    void reset() override
    {
        if (leftChannel == nullptr)
            return;

        leftChannel->reset();
        rightChannel->reset();
    }

    void setParameter (int index, float value) override
    {
        if (index < 0 || index > Channel::lastControl || leftChannel == nullptr)
            return;

        leftChannel->setControl (index, value);
        rightChannel->setControl (index, value);
    }

    std::unique_ptr<Channel> leftChannel, rightChannel;

protected:
    bool beginBlock (int numSamples)
    {
        return leftChannel != nullptr && beginDelayBlock (*this, numSamples, *leftChannel, *rightChannel);
    }
};

// A delay whose channels share one engine (ping-pong, multi-tap):
//   explicit Engine (float rate); reset().
// The effect maps the controls and runs the block once beginBlock allows it.
template <typename Engine>
class KuDelayEngineEffect : public KuFxProcessorBase
{
public:
    void initialise() override
    {
        const double rate = getSampleRate();
        sampleRate = rate > 0.0 ? (float) rate : 44100.0f;
        blockSize = 0;
        engine = std::make_unique<Engine> (sampleRate);
    }

    void prepareToPlay (double newSampleRate, int newBlockSize) override
    {
        if (engine != nullptr)
            prepareDelayParts (*this, newSampleRate, newBlockSize, *engine);

        setPlayConfigDetails (2, 2, newSampleRate, newBlockSize);
    }

    void reset() override
    {
        if (engine != nullptr)
            engine->reset();
    }

    std::unique_ptr<Engine> engine;

protected:
    bool beginBlock (int numSamples) { return engine != nullptr && beginDelayBlock (*this, numSamples, *engine); }
};
