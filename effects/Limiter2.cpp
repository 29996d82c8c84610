#include "Limiter2.h"
#include "KuDspMath.h"

#include <cmath>

namespace
{
constexpr int initialBufferSize = 512;

// True when no sample of either channel reaches the threshold. A NaN counts as reaching it, so
// such a chunk takes the full loop and keeps its exact handling there.
bool staysBelow (const float* left, const float* right, int n, float threshold) noexcept
{
    int reaching = 0;
    for (int i = 0; i < n; ++i)
        reaching += (! (std::abs (left[i]) <= threshold)) | (! (std::abs (right[i]) <= threshold));
    return reaching == 0;
}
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
    gainBuffer.clear();
    peakBuffer.clear();
    inputCopy.clear();
    magnitudeBuffer.clear();

    reset();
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

void Limiter2::reset() noexcept
{
    ring.clear();
    holdCounter = 0;
    heldPeak = envelope = thresholdGain;
    writeIndex = 0;
}

void Limiter2::feedLookahead (const float* left, const float* right, int n) noexcept
{
    if (n <= 0)
        return;

    // Only the last look-ahead's worth is ever read again: by the settle and by the first
    // outputs once the limiter runs. The ring in at most two straight runs.
    const int kept = juce::jmin (n, juce::jlimit (0, ringMask, lookaheadSamples));
    const int writeStart = (writeIndex + n - kept) & ringMask;
    const int writeFirst = juce::jmin (kept, ringLength - writeStart);

    for (int ch = 0; ch < 2; ++ch)
    {
        const float* x = (ch == 0 ? left : right) + n - kept;
        float* line = ring.getWritePointer (ch);
        juce::FloatVectorOperations::copy (line + writeStart, x, writeFirst);
        juce::FloatVectorOperations::copy (line, x + writeFirst, kept - writeFirst);
    }

    writeIndex = (writeIndex + n) & ringMask;
}

void Limiter2::settleOnLookahead() noexcept
{
    const int lookahead = juce::jlimit (0, ringMask, lookaheadSamples);
    float loudest = thresholdGain;
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* line = ring.getReadPointer (ch);
        for (int i = 1; i <= lookahead; ++i)
            loudest = juce::jmax (loudest, std::abs (line[(writeIndex - i) & ringMask]));
    }

    heldPeak = envelope = loudest;
    holdCounter = 0;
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
    // A look-ahead of a full ring or more would read samples not yet written.
    const int lookahead = juce::jlimit (0, ringMask, lookaheadSamples);

    // At rest on the threshold, with nothing reaching it, the envelope and the held peak stay
    // exactly where they are and the gain is the same on every sample: the chunk is only delayed.
    if (heldPeak == thresholdGain && envelope == thresholdGain && staysBelow (left, right, n, thresholdGain))
        delayAtRest (left, right, n, lookahead);
    else
        limit (left, right, n, lookahead);
}

void Limiter2::delayAtRest (float* left, float* right, int n, int lookahead) noexcept
{
    using FVO = juce::FloatVectorOperations;

    // Computed, not assumed to be 1: the product then rounds (and flushes) as in the full loop.
    const float gain = thresholdGain / envelope;
    const int fromRing = juce::jmin (n, lookahead);
    const int kept = juce::jmin (n, ringLength);

    // The ring in at most two straight runs each way: where the output starts reading it, and
    // where the chunk's last samples go.
    const int readStart = (writeIndex - lookahead) & ringMask;
    const int readFirst = juce::jmin (fromRing, ringLength - readStart);
    const int writeStart = (writeIndex + n - kept) & ringMask;
    const int writeFirst = juce::jmin (kept, ringLength - writeStart);

    for (int ch = 0; ch < 2; ++ch)
    {
        float* x = ch == 0 ? left : right;
        float* in = inputCopy.getWritePointer (ch);
        float* line = ring.getWritePointer (ch);

        FVO::copy (in, x, n);
        FVO::multiply (x, line + readStart, gain, readFirst);
        FVO::multiply (x + readFirst, line, gain, fromRing - readFirst);
        FVO::multiply (x + fromRing, in, gain, n - fromRing);
        FVO::copy (line + writeStart, in + n - kept, writeFirst);
        FVO::copy (line, in + n - kept + writeFirst, kept - writeFirst);
    }

    writeIndex = (writeIndex + n) & ringMask;

    // The hold counter as the per-sample count leaves it: it restarts on reaching the look-ahead.
    if (n > 0)
    {
        holdCounter = holdCounter + 1 >= lookahead ? 0 : holdCounter + 1;
        if (lookahead > 0)
            holdCounter = (holdCounter + n - 1) % lookahead;
    }
}

void Limiter2::limit (float* left, float* right, int n, int lookahead) noexcept
{
    using FVO = juce::FloatVectorOperations;

    auto* magLeft = magnitudeBuffer.getWritePointer (0);
    auto* magRight = magnitudeBuffer.getWritePointer (1);
    auto* peak = peakBuffer.getWritePointer (0);
    auto* ringLeft = ring.getWritePointer (0);
    auto* ringRight = ring.getWritePointer (1);

    FVO::abs (magLeft, left, n);
    FVO::abs (magRight, right, n);
    FVO::max (peak, magLeft, magRight, n);

    // The per-sample states in locals for the chunk: as members they would be stored and
    // reloaded on every sample.
    const float threshold = thresholdGain;
    const float attack = attackEnvelope.coefficient;
    const float release = releaseEnvelope.coefficient;
    int hold = holdCounter;
    float held = heldPeak;
    float env = envelope;
    int w = writeIndex;

    for (int i = 0; i < n; ++i)
    {
        const float e = juce::jmax (threshold, peak[i]);

        if (++hold >= lookahead || e > held)
        {
            held = e;
            hold = 0;
        }

        const float c = held > env ? attack : release;
        env = held + (env - held) * c;
        const float gain = threshold / env;

        // Writing before reading gives the same samples for look-aheads of 1 or more and a true
        // zero delay for 0 (reading first would return the sample of a whole ring ago).
        ringLeft[w] = left[i];
        ringRight[w] = right[i];
        const int r = (w - lookahead) & ringMask;
        left[i] = ringLeft[r] * gain;
        right[i] = ringRight[r] * gain;
        w = (w + 1) & ringMask;
    }

    holdCounter = hold;
    heldPeak = held;
    envelope = env;
    writeIndex = w;
}
