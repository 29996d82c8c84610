#pragma once

// A smoothing coefficient defined by a time in milliseconds at a sample rate.
class EnvelopeDetector
{
public:
    virtual ~EnvelopeDetector() = default;

    virtual void setTimeMs (float ms) = 0;
    virtual float getTimeMs() const = 0;
    virtual void setSampleRate (float rate) = 0;
    virtual float getSampleRate() const = 0;
    virtual void recalculate() = 0;
};
