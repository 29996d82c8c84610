#pragma once

#include "KuDelayRing.h"
#include "KuDelayTime.h"
#include "KuFxProcessorBase.h"
#include "KuOnePole.h"
#include "KuWetStage.h"

#include <array>
#include <cmath>

// The recorded segment of a reverse delay channel: the input goes in at the position, the
// windowed sample read backwards comes out. Copied into locals for a block's loop.
struct ReverseSegment
{
    float* data;
    const float* window;
    int position;
    bool restart;

    float reverse (float x, int segmentLength) noexcept
    {
        if (position > segmentLength || restart)
        {
            restart = false;
            position = 0;
        }

        data[position] = x;

        // Never negative, so truncation is the floor.
        const float p = (1.0f / (float) segmentLength) * (float) position * 2047.0f;
        const int j = (int) p;
        const float f = p - (float) j;
        const float w = (1.0f - f) * window[j] + f * window[j + 1];

        const float reversed = w * data[segmentLength - position];
        ++position;
        return reversed;
    }
};

// One channel of the reverse delay. The input is recorded into a segment as long as the delay
// time and read back backwards, half a segment at a time under a half-sine window; the reversed
// grains then enter a feedback delay line.
struct ReverseDelayChannel
{
    ReverseDelayChannel();

    void setSampleRate (float rate);
    void allocateDelayBuffer();
    void updateDelayTime() { time.update(); }
    void setBlockSize (int numSamples);
    void reset();
    void process (float* samples, int numSamples);

    // Records x at the segment position and returns the windowed sample read backwards.
    float reverseSample (float x, int segmentLength) noexcept;

    // Both channels of a block: their segments and lines in one loop, then their output stages.
    static void processPair (ReverseDelayChannel& left, ReverseDelayChannel& right, float* leftSamples,
                             float* rightSamples, int numSamples) noexcept;

    // One block of the channel on local copies of its states.
    struct Running
    {
        KuTimeLowPass timeFilter;
        ReverseSegment segment;
        KuDelayRing::Cursor ring;
        KuAllpassReader reader;
        KuOnePole highPass;
        float target, sampleRate, feedbackGain, dip;
        int longestSegment;

        // One sample: its clipped delay time into `time`, the high-passed echo returned.
        float step (float x, float& time) noexcept
        {
            const float p = juce::jlimit (0.003f, 1.5f, timeFilter.step (target));
            time = p;
            const int segmentLength = juce::jlimit (1, longestSegment, (int) (p * sampleRate));
            const float reversed = segment.reverse (x, segmentLength);

            reader.setDelayTime (p, sampleRate, ring.lineLength);
            const float y = reader.read (ring);
            const float h = highPass.processHighPass (y);

            // The feedback takes the echo before the high-pass and has no DC blocker.
            ring.write (reversed + feedbackGain * y * dip);
            return h;
        }
    };

    // The block's silence rule, control steps and time target; states copied.
    Running begin (const float* samples, int numSamples) noexcept;
    void end (const Running& running) noexcept;

    float sampleRate = 44100.0f;
    bool isLeft = true; // only the right channel stretches its time by timeFactor
    KuDelayTimeState time { 0.83f, 0.5f, KuFreeTimeCurve::reverse };
    KuSmoothedValue timeFactor, feedback;
    KuGatedToneOutput output { 1.0e-7f, 1.3f };
    KuOnePole highPass;
    KuTimeLowPass timeFilter;
    KuDelayRing delayLine;
    KuAllpassReader reader;
    juce::AudioBuffer<float> workBuffer { 1, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 512 };

    static constexpr int windowLength = 2048;
    std::array<float, windowLength + 1> windowTable {};
    juce::AudioBuffer<float> segmentBuffer;
    int segmentPosition = 0;
    int segmentCapacity = 44100; // one second: the silence rule restarts after half of it
    int longestSegment = 66150;  // the longest segment the 1.5 s time clip allows
    int silentSamples = 0;
    bool restartSegment = true;
};

// Effect type 22 ("Reverse Delay"): echoes whose repeats play backwards, high-passed at 20 Hz,
// with an optional tone low-pass; the right channel's time can run up to 10 % longer.
class KuReverseDelayProcessor : public KuFxProcessorBase
{
public:
    KuReverseDelayProcessor() = default;
    ~KuReverseDelayProcessor() override = default;

    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    ReverseDelayChannel leftChannel, rightChannel;
};
