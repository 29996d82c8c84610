#include "Limiter2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// The two configurations the owners use: a band strip's limiter and the master limiter.
std::unique_ptr<Limiter2> makeLimiter (float rate, float lookaheadSeconds, float attackMs)
{
    auto limiter = std::make_unique<Limiter2> (rate);
    limiter->lookaheadSamples = (int) (limiter->attackEnvelope.getSampleRate() * lookaheadSeconds);
    limiter->attackEnvelope.setTimeMs (attackMs);
    limiter->releaseEnvelope.setTimeMs (500.0f);
    limiter->thresholdDb = -0.3f;
    limiter->thresholdGain = (float) std::pow (10.0, -0.3 * 0.05);
    return limiter;
}

std::unique_ptr<Limiter2> makeBandLimiter (float rate) { return makeLimiter (rate, 0.005f, 5.0f); }
std::unique_ptr<Limiter2> makeMasterLimiter (float rate) { return makeLimiter (rate, 0.01f, 10.0f); }

struct Stereo
{
    std::vector<float> left, right;
};

Stereo runLimiter (Limiter2& limiter, Stereo signal, int blockSize)
{
    const int total = (int) signal.left.size();
    for (int start = 0; start < total; start += blockSize)
        limiter.process (signal.left.data() + start, signal.right.data() + start, std::min (blockSize, total - start));
    return signal;
}

Stereo sine (int length, double hz, float amplitude, double rate)
{
    Stereo s { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    for (int i = 0; i < length; ++i)
    {
        s.left[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * hz * i / rate + 0.3);
        s.right[(size_t) i] = amplitude * (float) std::cos (2.0 * pi * hz * 1.5 * i / rate);
    }
    return s;
}

Stereo noise (int length, float amplitude, int seed)
{
    juce::Random random (seed);
    Stereo s { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    for (int i = 0; i < length; ++i)
    {
        s.left[(size_t) i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
        s.right[(size_t) i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    }
    return s;
}

TEST (Limiter2, SilenceStaysExactlySilent)
{
    auto limiter = makeBandLimiter (44100.0f);
    const auto out = runLimiter (*limiter, noise (20000, 0.0f, 1), 512);
    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_TRUE (out.left[i] == 0.0f && out.right[i] == 0.0f) << "sample " << i;
}

TEST (Limiter2, SubThresholdSignalComesOutDelayedByTheLookahead)
{
    struct Row { const char* name; std::unique_ptr<Limiter2> limiter; int delay; double tolerance; };
    std::vector<Row> rows;
    rows.push_back ({ "band", makeBandLimiter (44100.0f), 220, 1.0e-3 });
    rows.push_back ({ "master", makeMasterLimiter (44100.0f), 441, 1.0e-3 });
    rows.push_back ({ "band, then 96 kHz", makeBandLimiter (44100.0f), 220, 1.0e-3 });
    rows.back().limiter->setSampleRate (96000.0f);
    rows.push_back ({ "construction settings", std::make_unique<Limiter2> (44100.0f), 44, 0.0 });
    rows.push_back ({ "no look-ahead", std::make_unique<Limiter2> (44100.0f), 0, 0.0 });
    rows.back().limiter->lookaheadSamples = 0;
    rows.push_back ({ "look-ahead beyond the ring", std::make_unique<Limiter2> (44100.0f), 1023, 0.0 });
    rows.back().limiter->lookaheadSamples = 5000;

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto input = sine (88200, 440.0, 0.5f, 44100.0);
        const auto out = runLimiter (*row.limiter, input, 500);

        for (int i = 0; i < row.delay; ++i)
            ASSERT_TRUE (out.left[(size_t) i] == 0.0f && out.right[(size_t) i] == 0.0f) << "sample " << i;

        // Once the envelope has settled at the threshold the gain is 1 (to the float rounding of
        // the smoothing); an off-by-one delay would be off by about 0.03.
        double worst = 0.0;
        for (size_t i = 66150; i < out.left.size(); ++i)
        {
            worst = std::max (worst, (double) std::abs (out.left[i] - input.left[i - (size_t) row.delay]));
            worst = std::max (worst, (double) std::abs (out.right[i] - input.right[i - (size_t) row.delay]));
        }
        EXPECT_LE (worst, row.tolerance * 0.5);
    }
}

TEST (Limiter2, LeftClickLowersBothChannelsByTheSameGain)
{
    auto limiter = makeBandLimiter (44100.0f);
    constexpr int length = 8000, click = 3000, delay = 220;

    Stereo input { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.25f) };
    input.left[click] = 1.0f;
    const auto out = runLimiter (*limiter, input, 64);

    float lowestGain = 1.0f;
    for (int i = delay; i < length; ++i)
    {
        const float gain = out.right[(size_t) i] / 0.25f;
        lowestGain = std::min (lowestGain, gain);
        EXPECT_EQ (out.left[(size_t) i], input.left[(size_t) (i - delay)] * gain) << "sample " << i;
    }

    const float clickOut = out.left[click + delay];
    EXPECT_LT (out.right[click + delay], 0.25f * 0.98f) << "the quiet right channel is lowered too";
    EXPECT_LE (clickOut, limiter->thresholdGain * 1.005f) << "the click is held near the ceiling";
    EXPECT_GT (clickOut, limiter->thresholdGain * 0.9f);
}

TEST (Limiter2, LoudNoiseStaysNearTheCeilingAfterTheAttack)
{
    auto limiter = makeBandLimiter (48000.0f);
    const auto out = runLimiter (*limiter, noise (48000, 4.0f, 5), 256);
    for (size_t i = 4800; i < out.left.size(); ++i)
    {
        ASSERT_LE (std::abs (out.left[i]), limiter->thresholdGain * 1.01f) << "sample " << i;
        ASSERT_LE (std::abs (out.right[i]), limiter->thresholdGain * 1.01f) << "sample " << i;
    }
}

TEST (Limiter2, RateChangeUpdatesCoefficientsOnly)
{
    auto limiter = makeBandLimiter (44100.0f);
    auto input = noise (1000, 2.0f, 3);
    runLimiter (*limiter, input, 1000);

    const float envelope = limiter->envelope, heldPeak = limiter->heldPeak;
    const int writeIndex = limiter->writeIndex, holdCounter = limiter->holdCounter;

    const float attackAt44k = limiter->attackEnvelope.coefficient;
    limiter->setSampleRate (96000.0f);

    EXPECT_EQ (limiter->lookaheadSamples, 220);
    EXPECT_EQ (limiter->sampleRate, 44100.0f);
    // The attack keeps the samples it takes at the rate the look-ahead was given for.
    EXPECT_EQ (limiter->attackEnvelope.coefficient, attackAt44k);
    EXPECT_EQ (limiter->attackEnvelope.getTimeMs(), 5.0f);
    EXPECT_NEAR (limiter->releaseEnvelope.coefficient, std::pow (0.01, 1000.0 / (500.0 * 96000.0)), 1.0e-6);
    EXPECT_EQ (limiter->envelope, envelope);
    EXPECT_EQ (limiter->heldPeak, heldPeak);
    EXPECT_EQ (limiter->writeIndex, writeIndex);
    EXPECT_EQ (limiter->holdCounter, holdCounter);

    // The ring still holds the last 220 input samples: they come out next.
    Stereo silence { std::vector<float> (220, 0.0f), std::vector<float> (220, 0.0f) };
    const auto out = runLimiter (*limiter, silence, 220);
    for (size_t i = 0; i < 220; ++i)
    {
        const float gain = out.left[i] / input.left[780 + i];
        ASSERT_TRUE (gain > 0.0f && gain <= 1.0f) << "sample " << i;
        ASSERT_NEAR (out.right[i] / input.right[780 + i], gain, 1.0e-5f) << "sample " << i;
    }
}

// Fed while its owner does not run it, the limiter goes on from the latest input when it runs
// again: the look-ahead's worth of it comes out first, held to the threshold by one gain taken
// from those samples alone, whatever envelope an earlier run left.
TEST (Limiter2, RunningAfterBeingFedGoesOnFromTheFedInput)
{
    for (int fed : { 1, 300, 441, 1000, 3000 })
        for (float amplitude : { 0.5f, 3.0f })
        {
            SCOPED_TRACE (std::to_string (fed) + " samples fed at " + std::to_string (amplitude));
            auto limiter = makeMasterLimiter (48000.0f);
            const int lookahead = limiter->lookaheadSamples;
            runLimiter (*limiter, noise (777, 2.0f, 9), 100);

            const auto input = noise (fed, amplitude, fed);
            limiter->feedLookahead (input.left.data(), input.right.data(), fed);
            limiter->settleOnLookahead();

            // What went in, earlier run and feed, oldest first: the last look-ahead of it is due.
            auto history = noise (777, 2.0f, 9);
            history.left.insert (history.left.end(), input.left.begin(), input.left.end());
            history.right.insert (history.right.end(), input.right.begin(), input.right.end());
            const size_t due = history.left.size() - (size_t) lookahead;
            float loudest = limiter->thresholdGain;
            for (size_t i = due; i < history.left.size(); ++i)
                loudest = std::max ({ loudest, std::abs (history.left[i]), std::abs (history.right[i]) });
            const float gain = limiter->thresholdGain / loudest;

            // Until the hold runs out on the look-ahead's last sample.
            const Stereo silence { std::vector<float> ((size_t) lookahead, 0.0f), std::vector<float> ((size_t) lookahead, 0.0f) };
            const auto out = runLimiter (*limiter, silence, 64);
            for (size_t i = 0; i + 1 < (size_t) lookahead; ++i)
            {
                ASSERT_EQ (out.left[i], history.left[due + i] * gain) << "sample " << i;
                ASSERT_EQ (out.right[i], history.right[due + i] * gain) << "sample " << i;
            }
        }
}

TEST (Limiter2, EnvelopeCoefficients)
{
    struct Row { float rate, ms; };
    for (const auto& row : { Row { 44100.0f, 5.0f }, Row { 44100.0f, 500.0f }, Row { 48000.0f, 10.0f },
                             Row { 96000.0f, 1.0f }, Row { 22050.0f, 30.0f } })
    {
        Limiter2::FastEnvelope envelope (44100.0f, 1.0f);
        envelope.setTimeMs (row.ms);
        envelope.setSampleRate (row.rate);
        EXPECT_EQ (envelope.getTimeMs(), row.ms);
        EXPECT_EQ (envelope.getSampleRate(), row.rate);
        EXPECT_NEAR (envelope.coefficient, std::pow (0.01, 1000.0 / ((double) row.ms * row.rate)), 2.0e-6)
            << row.ms << " ms at " << row.rate << " Hz";
    }

    auto band = makeBandLimiter (44100.0f);
    EXPECT_EQ (band->attackEnvelope.getTimeMs(), 5.0f);
    EXPECT_NEAR (band->attackEnvelope.coefficient, 0.97933f, 1.0e-5f);

    // A zero time follows at once instead of freezing or diverging.
    Limiter2::FastEnvelope instant (44100.0f, 0.0f);
    EXPECT_EQ (instant.coefficient, 0.0f);
}

TEST (Limiter2, MaxBlockSizeGrowsOnlyAbove512)
{
    auto limiter = makeBandLimiter (44100.0f);
    runLimiter (*limiter, noise (512, 2.0f, 8), 512);
    ASSERT_NE (limiter->peakBuffer.getMagnitude (0, 512), 0.0f);

    for (int n : { 512, 256 })
    {
        limiter->setMaxBlockSize (n);
        EXPECT_EQ (limiter->gainBuffer.getNumSamples(), 512);
        EXPECT_NE (limiter->peakBuffer.getMagnitude (0, 512), 0.0f) << "left alone";
    }

    limiter->setMaxBlockSize (1024);
    for (auto* buffer : { &limiter->peakBuffer, &limiter->gainBuffer, &limiter->inputCopy, &limiter->magnitudeBuffer })
    {
        EXPECT_EQ (buffer->getNumSamples(), 1024);
        EXPECT_EQ (buffer->getMagnitude (0, 1024), 0.0f);
    }
    EXPECT_EQ (limiter->inputCopy.getNumChannels(), 2);
    EXPECT_EQ (limiter->ring.getNumSamples(), 1024);
}

// A block longer than the work buffers, with no size announced, is taken in pieces: same result
// as short blocks, nothing written past the buffers.
TEST (Limiter2, UnannouncedLongBlockMatchesShortBlocks)
{
    auto whole = makeMasterLimiter (44100.0f);
    auto pieces = makeMasterLimiter (44100.0f);
    const auto input = noise (5000, 3.0f, 4);

    const auto a = runLimiter (*whole, input, 5000);
    const auto b = runLimiter (*pieces, input, 100);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
    EXPECT_EQ (whole->gainBuffer.getNumSamples(), 512);
}
} // namespace

namespace
{
// Any block length, including ones never announced, with the threshold moving between blocks as
// the band strip moves it: finite output, no subnormals, and bounded (a raised threshold may lift
// the gain above 1 only until the attack catches up).
TEST (Limiter2, AnyBlockLengthAndThresholdStaysClean)
{
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        auto limiter = makeBandLimiter (44100.0f);
        limiter->setSampleRate (rate);
        juce::Random random (23);

        for (int n : { 0, 1, 63, 512, 513, 4096, 7 })
        {
            auto signal = noise (std::max (n, 1), 3.0f, n);
            for (int block = 0; block < 4; ++block)
            {
                const double db = -12.0 + 24.0 * random.nextDouble();
                limiter->thresholdDb = (float) db;
                limiter->thresholdGain = (float) std::pow (10.0, db * 0.05);
                limiter->process (signal.left.data(), signal.right.data(), n);

                for (int i = 0; i < n; ++i)
                    for (float x : { signal.left[(size_t) i], signal.right[(size_t) i] })
                    {
                        const int kind = std::fpclassify (x);
                        ASSERT_TRUE (kind == FP_NORMAL || kind == FP_ZERO) << rate << " Hz, " << n << " samples";
                        ASSERT_LT (std::abs (x), 3.0f * 4.0f);
                    }
            }
        }
    }
}
} // namespace

namespace
{
// Largest output magnitude, relative to the ceiling, in dB, for a sine burst that starts after
// the limiter has idled at its ceiling.
double burstOvershootDb (Limiter2& limiter, double rate, double hz, int burstSamples, double overDb)
{
    // The state a long silence leaves behind.
    limiter.envelope = limiter.heldPeak = limiter.thresholdGain;

    const int total = limiter.lookaheadSamples * 2 + burstSamples + 64;
    const float amplitude = limiter.thresholdGain * (float) std::pow (10.0, overDb / 20.0);
    Stereo s { std::vector<float> ((size_t) total, 0.0f), std::vector<float> ((size_t) total, 0.0f) };
    for (int i = 0; i < burstSamples; ++i)
        s.left[(size_t) i] = s.right[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * hz * i / rate);

    const auto out = runLimiter (limiter, s, 256);
    float peak = 0.0f;
    for (size_t i = 0; i < out.left.size(); ++i)
        peak = std::max ({ peak, std::abs (out.left[i]), std::abs (out.right[i]) });
    return 20.0 * std::log10 ((double) peak / limiter.thresholdGain);
}

// The look-ahead stays the samples it was given at 44.1 kHz (and so does the latency the plug-in
// reports). Above that rate the attack must still be down when a peak leaves the delay: every
// burst passes the ceiling by no more than the burst with the same samples does at 44.1 kHz, and
// none reaches full scale. The band and the master limiter alike.
TEST (Limiter2, BurstsPassTheCeilingNoFurtherAtHigherRatesThanAt44k)
{
    struct Config { const char* name; float lookaheadSeconds, attackMs; };
    for (const auto& config : { Config { "band", 0.005f, 5.0f }, Config { "master", 0.01f, 10.0f } })
    {
        for (double rate : { 48000.0, 96000.0, 192000.0 })
        {
            auto limiter = makeLimiter (44100.0f, config.lookaheadSeconds, config.attackMs);
            limiter->setSampleRate ((float) rate);
            auto reference = makeLimiter (44100.0f, config.lookaheadSeconds, config.attackMs);
            const int lookahead = limiter->lookaheadSamples;

            for (double burstMs : { 0.5, 2.0 })
                for (double hz : { 100.0, 1000.0, 3000.0, 10000.0 })
                    for (double overDb : { 6.0, 12.0, 24.0 })
                    {
                        const int burst = (int) (burstMs * 0.001 * rate);
                        const double over = burstOvershootDb (*limiter, rate, hz, burst, overDb);
                        // The same samples at 44.1 kHz: the frequency scaled down with the rate.
                        const double atReference = burstOvershootDb (*reference, 44100.0, hz * 44100.0 / rate, burst, overDb);

                        EXPECT_LE (over, atReference + 0.005)
                            << config.name << " at " << rate << " Hz: " << burstMs << " ms, " << hz << " Hz, " << overDb << " dB over";
                        EXPECT_LT (over, -20.0 * std::log10 ((double) limiter->thresholdGain)) << config.name << " at " << rate << " Hz reaches full scale: "
                                              << burstMs << " ms, " << hz << " Hz, " << overDb << " dB over";
                    }

            EXPECT_EQ (limiter->lookaheadSamples, lookahead);
        }
    }

    // The case that was heard: a 2 ms burst 12 dB over stays within 0.19 dB of the ceiling.
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        auto band = makeBandLimiter (44100.0f);
        band->setSampleRate ((float) rate);
        EXPECT_LT (burstOvershootDb (*band, rate, 1000.0, (int) (0.002 * rate), 12.0), 0.19) << rate << " Hz";
    }
}
} // namespace

namespace
{
// The limiter's algorithm written out plainly, one sample at a time on its own copy of the states,
// in the same chunks as the limiter takes a block (the peak of a NaN sample depends on where it
// falls in a chunk).
struct ReferenceLimiter
{
    explicit ReferenceLimiter (const Limiter2& l)
        : threshold (l.thresholdGain), attack (l.attackEnvelope.coefficient), release (l.releaseEnvelope.coefficient),
          lookahead (juce::jlimit (0, l.ringMask, l.lookaheadSamples)), capacity (l.peakBuffer.getNumSamples()),
          hold (l.holdCounter), held (l.heldPeak), envelope (l.envelope), writeIndex (l.writeIndex), mask (l.ringMask),
          ringLeft (l.ring.getReadPointer (0), l.ring.getReadPointer (0) + l.ringLength),
          ringRight (l.ring.getReadPointer (1), l.ring.getReadPointer (1) + l.ringLength)
    {
    }

    void process (float* left, float* right, int n)
    {
        for (int start = 0; start < n; start += capacity)
            processChunk (left + start, right + start, std::min (capacity, n - start));
    }

    void processChunk (float* left, float* right, int n)
    {
        using FVO = juce::FloatVectorOperations;
        std::vector<float> inL (left, left + n), inR (right, right + n), magL ((size_t) n), magR ((size_t) n), peak ((size_t) n);
        FVO::abs (magL.data(), inL.data(), n);
        FVO::abs (magR.data(), inR.data(), n);
        FVO::max (peak.data(), magL.data(), magR.data(), n);

        for (int i = 0; i < n; ++i)
        {
            const float e = std::max (threshold, peak[(size_t) i]);
            if (++hold >= lookahead || e > held)
            {
                held = e;
                hold = 0;
            }
            envelope = held + (envelope - held) * (held > envelope ? attack : release);
            const float gain = threshold / envelope;

            ringLeft[(size_t) writeIndex] = inL[(size_t) i];
            ringRight[(size_t) writeIndex] = inR[(size_t) i];
            const int r = (writeIndex - lookahead) & mask;
            left[i] = ringLeft[(size_t) r] * gain;
            right[i] = ringRight[(size_t) r] * gain;
            writeIndex = (writeIndex + 1) & mask;
        }
    }

    float threshold, attack, release;
    int lookahead, capacity, hold;
    float held, envelope;
    int writeIndex, mask;
    std::vector<float> ringLeft, ringRight;
};

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

// Whatever path a chunk takes (only delayed while the limiter rests on its threshold, or the full
// per-sample loop), every output sample and every state is what the plain per-sample algorithm
// gives: quiet passages that rest, bursts that limit and release, a threshold raised under a
// running envelope, NaN and infinity, look-aheads from none to a full ring, and blocks split in
// chunks or wrapping the ring.
TEST (Limiter2, EveryChunkMatchesThePlainPerSampleAlgorithmBitForBit)
{
    const float ceiling = (float) std::pow (10.0, -0.3 * 0.05);
    const float off = (float) std::pow (10.0, 12.0 * 0.05);

    struct Case
    {
        const char* name;
        int lookahead;
        float threshold;
        float level;         // noise peak
        int burstBlock;      // block that carries a burst of 3x the threshold, or -1
        int raiseBlock;      // block before which the threshold goes from the ceiling to +12 dB, or -1
        int nanBlock;        // block with a NaN and an infinity in it, or -1
    };
    const Case cases[] = {
        { "limit off, quiet", 220, off, 0.5f, -1, -1, -1 },
        { "limit off, burst then quiet", 220, off, 0.5f, 3, -1, -1 },
        { "limit on, quiet", 220, ceiling, 0.3f, -1, -1, -1 },
        { "limit on, limiting", 441, ceiling, 2.0f, 4, -1, -1 },
        { "threshold raised under the envelope", 220, ceiling, 0.5f, 1, 4, -1 },
        { "NaN and infinity", 220, off, 0.5f, -1, -1, 2 },
        { "no look-ahead", 0, off, 0.5f, 5, -1, -1 },
        { "one sample look-ahead", 1, off, 0.5f, 5, -1, -1 },
        { "a full ring of look-ahead", 1023, ceiling, 0.5f, 5, -1, -1 },
        { "look-ahead past the ring", 5000, off, 0.5f, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        for (int blockSize : { 1, 3, 64, 301, 700, 2500 })
        {
            SCOPED_TRACE (std::string (c.name) + ", blocks of " + std::to_string (blockSize));
            auto limiter = makeLimiter (44100.0f, 0.005f, 5.0f);
            limiter->lookaheadSamples = c.lookahead;
            limiter->thresholdGain = c.threshold;
            limiter->heldPeak = limiter->envelope = c.threshold;
            if (blockSize == 2500)
                limiter->setMaxBlockSize (1024);
            ReferenceLimiter reference (*limiter);

            for (int block = 0; block < 12; ++block)
            {
                auto signal = noise (blockSize, c.level, 100 * block + blockSize);
                if (block == c.burstBlock)
                    for (int i = 0; i < blockSize; i += 3)
                        signal.left[(size_t) i] *= 3.0f * c.threshold / c.level;
                if (block == c.nanBlock)
                {
                    signal.left[(size_t) blockSize / 2] = std::numeric_limits<float>::quiet_NaN();
                    signal.right[(size_t) blockSize - 1] = std::numeric_limits<float>::infinity();
                }
                if (block == c.raiseBlock)
                    limiter->thresholdGain = reference.threshold = off;

                auto expected = signal;
                limiter->process (signal.left.data(), signal.right.data(), blockSize);
                reference.process (expected.left.data(), expected.right.data(), blockSize);

                ASSERT_TRUE (sameBits (signal.left, expected.left)) << "block " << block;
                ASSERT_TRUE (sameBits (signal.right, expected.right)) << "block " << block;
                ASSERT_EQ (limiter->holdCounter, reference.hold) << "block " << block;
                ASSERT_TRUE (sameBits (limiter->heldPeak, reference.held)) << "block " << block;
                ASSERT_TRUE (sameBits (limiter->envelope, reference.envelope)) << "block " << block;
                ASSERT_EQ (limiter->writeIndex, reference.writeIndex) << "block " << block;
            }

            const std::vector<float> ringLeft (limiter->ring.getReadPointer (0), limiter->ring.getReadPointer (0) + limiter->ringLength);
            const std::vector<float> ringRight (limiter->ring.getReadPointer (1), limiter->ring.getReadPointer (1) + limiter->ringLength);
            EXPECT_TRUE (sameBits (ringLeft, reference.ringLeft));
            EXPECT_TRUE (sameBits (ringRight, reference.ringRight));
        }
    }
}
} // namespace
