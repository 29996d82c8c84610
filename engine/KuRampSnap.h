#pragma once

#include "KuSmoothedValue.h"
#include "Limiter2.h"

// What a value that arrives with a state load, or before the first block after preparation,
// needs to take effect at once instead of gliding in.
namespace KuRampSnap
{
// The ramp jumps to its target and keeps its step count for later changes.
inline void toTarget (KuSmoothedValue& ramp) noexcept
{
    ramp.reset (1.0, (double) ramp.getStepsToTarget());
}

// The limiter's held peak and envelope start at its threshold, as if it had always been there:
// otherwise an envelope left from another threshold ducks or lifts the first half second.
inline void limiterToThreshold (Limiter2& limiter) noexcept
{
    limiter.heldPeak = limiter.envelope = limiter.thresholdGain;
    limiter.holdCounter = 0;
}
} // namespace KuRampSnap
