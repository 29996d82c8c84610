#include "Limiter2.h"
#include "KuDspMath.h"

#include <cmath>

namespace
{
constexpr int initialBufferSize = 512;
} // namespace

//==============================================================================
Limiter2::FastEnvelope::FastEnvelope (float rate, float ms) noexcept
    : sampleRate (rate), timeMs (ms)
{
    recalculate();
}

void Limiter2::FastEnvelope::setTimeMs (float ms)
{
    timeMs = ms;
    recalculate();
}

float Limiter2::FastEnvelope::getTimeMs() const { return timeMs; }

void Limiter2::FastEnvelope::setSampleRate (float rate)
{
    sampleRate = rate;
    recalculate();
}

float Limiter2::FastEnvelope::getSampleRate() const { return sampleRate; }

void Limiter2::FastEnvelope::recalculate()
{
    const float samples = timeMs * sampleRate;

    // A zero or negative time would give a coefficient of 1 or more: a stuck or diverging
    // envelope. Such a time follows its input at once instead.
    coefficient = samples > 0.0f ? std::pow (0.01f, 1000.0f / samples) : 0.0f;
}

//==============================================================================
Limiter2::Limiter2 (float rate)
    : sampleRate (rate),
      lookaheadSamples ((int) (rate * 0.001f)),
      attackEnvelope (rate, 1.0f),
      releaseEnvelope (rate, 30.0f),
      ring (2, 1024),
      gainBuffer (1, initialBufferSize),
      peakBuffer (1, initialBufferSize),
      inputCopy (2, initialBufferSize),
      magnitudeBuffer (2, initialBufferSize)
{
    ring.clear();
    gainBuffer.clear();
    peakBuffer.clear();
    inputCopy.clear();
    magnitudeBuffer.clear();

    holdCounter = 0;
    heldPeak = envelope = thresholdGain;
    writeIndex = 0;
}

Limiter2::~Limiter2() = default;

void Limiter2::setSampleRate (float rate)
{
    // The look-ahead stays the samples it was given at the construction rate. Timed in
    // milliseconds at a higher rate, the attack would take more samples than the look-ahead and
    // peaks would pass before the gain is down, so above that rate it keeps its samples.
    attackEnvelope.setSampleRate (juce::jmin (rate, sampleRate));
    releaseEnvelope.setSampleRate (rate);
}

void Limiter2::setMaxBlockSize (int numSamples)
{
    if (numSamples <= initialBufferSize)
        return;

    for (auto* buffer : { &peakBuffer, &gainBuffer, &inputCopy, &magnitudeBuffer })
        resizeAndClear (*buffer, numSamples);
}

void Limiter2::process (float* left, float* right, int numSamples) noexcept
{
    const int capacity = peakBuffer.getNumSamples();

    while (numSamples > 0)
    {
        const int chunk = juce::jmin (numSamples, capacity);
        processChunk (left, right, chunk);
        left += chunk;
        right += chunk;
        numSamples -= chunk;
    }
}

void Limiter2::processChunk (float* left, float* right, int n) noexcept
{
    using FVO = juce::FloatVectorOperations;

    auto* inLeft = inputCopy.getWritePointer (0);
    auto* inRight = inputCopy.getWritePointer (1);
    auto* magLeft = magnitudeBuffer.getWritePointer (0);
    auto* magRight = magnitudeBuffer.getWritePointer (1);
    auto* peak = peakBuffer.getWritePointer (0);
    auto* gain = gainBuffer.getWritePointer (0);
    auto* ringLeft = ring.getWritePointer (0);
    auto* ringRight = ring.getWritePointer (1);

    FVO::copy (inLeft, left, n);
    FVO::copy (inRight, right, n);
    FVO::abs (magLeft, inLeft, n);
    FVO::abs (magRight, inRight, n);
    FVO::max (peak, magLeft, magRight, n);

    // A look-ahead of a full ring or more would read samples not yet written.
    const int lookahead = juce::jlimit (0, ringMask, lookaheadSamples);
    const float attack = attackEnvelope.coefficient;
    const float release = releaseEnvelope.coefficient;

    for (int i = 0; i < n; ++i)
    {
        const float e = juce::jmax (thresholdGain, peak[i]);

        if (++holdCounter >= lookahead || e > heldPeak)
        {
            heldPeak = e;
            holdCounter = 0;
        }

        const float p = heldPeak;
        const float c = p > envelope ? attack : release;
        envelope = p + (envelope - p) * c;
        gain[i] = thresholdGain / envelope;

        // Writing before reading gives the same samples for look-aheads of 1 or more and a true
        // zero delay for 0 (reading first would return the sample of a whole ring ago).
        ringLeft[writeIndex] = inLeft[i];
        ringRight[writeIndex] = inRight[i];
        const int readIndex = (writeIndex - lookahead) & ringMask;
        left[i] = ringLeft[readIndex];
        right[i] = ringRight[readIndex];
        writeIndex = (writeIndex + 1) & ringMask;
    }

    FVO::multiply (left, gain, n);
    FVO::multiply (right, gain, n);
}
