#pragma once

#include <cmath>

// The linear smoothing ramp of every gain, pan, mix, time, frequency and threshold.
// Unlike juce::SmoothedValue it never snaps its last step onto the target: it adds `step`
// on every call, and a repeated target leaves a running ramp alone. Owners advance it once
// per block or once per sample, as each unit documents.
class KuSmoothedValue
{
public:
    KuSmoothedValue() = default;

    void reset (double sampleRate, double rampLengthSeconds) noexcept
    {
        stepsToTarget = (int) std::floor (rampLengthSeconds * sampleRate);
        currentValue = target;
        countdown = 0;
    }

    void setValue (float newValue) noexcept
    {
        if (newValue == target)
            return;

        target = newValue;
        countdown = stepsToTarget;

        if (countdown <= 0)
            currentValue = newValue;
        else
            step = (newValue - currentValue) / (float) countdown;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        currentValue += step;
        return currentValue;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return currentValue; }
    float getTargetValue() const noexcept { return target; }
    int getCountdown() const noexcept { return countdown; }
    int getStepsToTarget() const noexcept { return stepsToTarget; }

    float currentValue = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int stepsToTarget = 0;
};

// Two steps of a ramp that tunes a pair of filters in one block, the second one step ahead of the
// first. False when the ramp is not moving. Once it is over, both values are its target: with an
// even step count the last step would otherwise fall to the second filter and leave the first one
// a step short until the next move.
inline bool nextTwoSteps (KuSmoothedValue& ramp, float& first, float& second) noexcept
{
    if (! ramp.isSmoothing())
        return false;

    first = ramp.getNextValue();
    second = ramp.getNextValue();
    if (! ramp.isSmoothing())
        first = second = ramp.getTargetValue();
    return true;
}
