/*
 * Declares the phaser's building blocks: a first-order allpass stage whose coefficient follows a
 * corner frequency, and the channel that owns three stages plus a feedback low-pass and smoothed
 * feedback. Running holds per-block copies of that state. Its step sweeps each stage's corner from
 * the LFO phase, chains the stages, and derives the next sample's feedback from the output.
 */
#pragma once

#include "KuChannelPairEffect.h"
#include "KuModulationChannel.h"

#include <array>

// First-order allpass (a + z^-1) / (1 + a z^-1) with a swept corner frequency.
struct PhaserAllpassStage
{
    PhaserAllpassStage() { setCoefficientsFor (frequency); }

    void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        inverseRate = 1.0f / rate;
    }

    void setCoefficientsFor (float hz) noexcept
    {
        // With t = tan(pi f / fs) the coefficient stays in (-1, 1): at f = fs / 4 (11025 Hz at
        // 44100) t is 1 and the coefficient 0, and lower corners push it toward -1.
        const float t = tanApprox (3.1415927f * hz * inverseRate);
        coefficient = (t - 1.0f) / (t + 1.0f);
    }

    float process (float x) noexcept
    {
        // Direct form y[n] = a x[n] + x[n-1] - a y[n-1]; the guard added to the stored values
        // keeps them from decaying into subnormals on silence.
        const float y = coefficient * x + x1 - coefficient * y1;
        y1 = y + kDenormalGuard;
        x1 = x + kDenormalGuard;
        return y;
    }

    void clear() noexcept { x1 = y1 = 0.0f; }

    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float frequency = 60.0f;
    float coefficient = 0.0f;
    float x1 = 0.0f, y1 = 0.0f;
    int updateCountdown = 0;
};

// One channel of the phaser: three swept allpass stages with saturated, high-passed feedback.
struct PhaserChannel : KuModulationChannel
{
    static constexpr float lfoMinRate = 0.05f;
    static constexpr float lfoMaxRate = 20.0f;
    static constexpr bool stereoAtStart = false;
    static constexpr int numStages = 3;
    static constexpr float stageBase[numStages] = { 33.0f, 48.0f, 98.0f };

    explicit PhaserChannel (float rate);

    void setSampleRate (float rate);
    void reset() noexcept;
    void setControl (int index, float v) noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

    struct Running
    {
        std::array<PhaserAllpassStage, numStages> stages;
        std::array<float, numStages> stageSweep;
        KuOnePole feedbackFilter;
        float feedback, depth, feedbackSample, lfoShape;

        float step (float x, float phase) noexcept
        {
            const float h = squaredTriangle (phase) * depth;
            lfoShape = h;

            float s = x + feedbackSample;
            for (int k = 0; k < numStages; ++k)
            {
                auto& stage = stages[(size_t) k];
                // Coefficients cost a tangent and a division: every 9th sample, across blocks.
                if (stage.updateCountdown <= 0)
                {
                    // The corner runs from stageBase at h = 0 to stageSweep + stageBase at h = 1;
                    // for stage 0 that is 33 Hz up to 3267 + 33 = 3300 Hz.
                    stage.setCoefficientsFor (stageSweep[(size_t) k] * h + stageBase[k]);
                    // 8 skipped samples plus the one that reloads the countdown give one update
                    // every 9 samples.
                    stage.updateCountdown = 8;
                }
                else
                {
                    --stage.updateCountdown;
                }
                s = stage.process (s);
            }

            float fed = feedback * s + kDenormalGuard;
            // Soft saturation x / (0.28 x^2 + 1): an input of 1 becomes 1 / 1.28, about 0.78, and
            // the output peaks near 0.945 at x of about 1.89, so the loop level stays bounded.
            fed = fed / (0.28f * fed * fed + 1.0f);
            // Subtracting the low-passed copy leaves a high-pass; the result joins the input on
            // the next step, a one-sample delay in the loop.
            feedbackSample = fed - feedbackFilter.processLowPass (fed);
            return s;
        }
    };

    Running begin (int numSamples) noexcept;
    void end (const Running& running, float* x, int numSamples) noexcept;

    std::array<float, numStages> stageSweep { 3267.0f, 4752.0f, 9702.0f };
    float lfoShape = 0.0f;
    float currentFeedback = 0.5f;
    float feedbackSample = 0.0f;
    std::array<PhaserAllpassStage, numStages> stages;
    KuOnePole feedbackFilter;
    KuSmoothedValue feedback;
};

extern template class KuChannelPairEffect<PhaserChannel>;

// Effect type 7, "Phaser".
class KuPhaserProcessor : public KuChannelPairEffect<PhaserChannel>
{
};
