/*
 * Maps knob values to delay times and sizes the effects' scratch buffers; both buffer rules read
 * and update one stored block size owned by the caller, so preparation and per-block growth judge
 * against the same record.
 */
#include "KuDspMath.h"

namespace
{
// Beats x 60 per note value; the triplets are stored as the slightly short values they always had.
constexpr float noteTable[14] = { 240.0f, 120.0f, 90.0f, 79.98f, 60.0f, 45.0f, 39.96f,
                                  30.0f, 22.5f, 19.98f, 15.0f, 11.25f, 9.96f, 7.5f };
} // namespace

float syncedDelayTime (float v, float bpm) noexcept
{
    // v = 1 gives k = 1, a 120 / bpm time (1 s at 120 bpm); v = 0 gives k = 13, 7.5 / bpm.
    const int k = (int) (13.0f - 12.0f * v);
    float seconds = (k >= 0 && k <= 13) ? noteTable[k] / bpm : 0.0f;

    if (! (seconds >= 0.03f)) // also catches NaN from a zero tempo
        seconds = 0.03f;
    if (seconds > 4.0f)
        seconds = 4.0f;
    return seconds;
}

float freeDelayTime (float v) noexcept
{
    return juce::jmin (4.0f, std::exp (3.506558f * v - 3.506558f));
}

void resizeAndClear (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (numSamples != buffer.getNumSamples())
        buffer.setSize (buffer.getNumChannels(), numSamples, false, true, true);

    buffer.clear();
}

static void resizeAll (std::initializer_list<juce::AudioBuffer<float>*> buffers, int numSamples)
{
    for (auto* b : buffers)
        if (b != nullptr)
            resizeAndClear (*b, numSamples);
}

bool prepareWorkBuffers (int& storedBlockSize, int newBlockSize,
                         std::initializer_list<juce::AudioBuffer<float>*> buffers)
{
    if (newBlockSize == storedBlockSize)
        return false;

    storedBlockSize = newBlockSize;
    // Sizes up to 512 are only recorded and the buffers keep their current length: preparing for
    // 1024 and then 256 leaves 1024 samples.
    if (newBlockSize <= 512)
        return false;

    resizeAll (buffers, newBlockSize);
    return true;
}

bool growWorkBuffers (int& storedBlockSize, int numSamples,
                      std::initializer_list<juce::AudioBuffer<float>*> buffers)
{
    // Only a block longer than any recorded one acts, so shorter blocks never shrink or clear the
    // buffers.
    if (numSamples <= storedBlockSize)
        return false;

    storedBlockSize = numSamples;
    if (numSamples <= 512)
        return false;

    resizeAll (buffers, numSamples);
    return true;
}
