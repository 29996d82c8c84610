#pragma once

#include <array>
#include <cstddef>

// One period of the formant filter's LFO: a raised cosine narrowed by a two-sided exponential,
// 0 at both ends and 1 in the middle. 256 points plus a closing 0 for interpolation.
struct LfoWavetable
{
    static constexpr int size = 256;

    LfoWavetable();

    float operator[] (int i) const noexcept { return table[(std::size_t) i]; }

    std::array<float, size + 1> table {};
};
