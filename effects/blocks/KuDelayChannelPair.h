#pragma once

#include "KuDelayTime.h"
#include "KuDspMath.h"
#include "KuFxProcessorBase.h"
#include "KuWorkBufferGuard.h"

// Lifecycle steps of the delays built from two mono channel engines (simple, envelope, reverse):
// each step goes to both channels, which hold `time`, `workBuffer`, `timeBuffer` and
// `setSampleRate`.

// The rate change (only when the rate really differs) and the work-buffer rule of prepareToPlay.
template <typename Channel>
void prepareDelayChannels (KuFxProcessorBase& effect, Channel& left, Channel& right, double newSampleRate, int newBlockSize)
{
    const float rate = newSampleRate > 0.0 ? (float) newSampleRate : 44100.0f;
    if (rate != effect.sampleRate)
    {
        effect.sampleRate = rate;
        left.setSampleRate (rate);
        right.setSampleRate (rate);
    }

    prepareWorkBuffers (effect.blockSize, newBlockSize,
                        { &left.workBuffer, &left.timeBuffer, &right.workBuffer, &right.timeBuffer });
}

// The start of every block: a changed host tempo re-times both channels, and a block longer than
// any before grows their buffers. False when they could not grow: the block then passes dry.
template <typename Channel>
bool beginDelayChannelsBlock (KuFxProcessorBase& effect, Channel& left, Channel& right, int numSamples)
{
    if (followHostTempo (effect))
    {
        left.time.setTempo (effect.tempo);
        right.time.setTempo (effect.tempo);
    }

    return growWorkBuffersForBlock (effect.blockSize, numSamples,
                                    { &left.workBuffer, &left.timeBuffer, &right.workBuffer, &right.timeBuffer });
}
