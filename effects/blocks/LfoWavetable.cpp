/*
 * Fills the table once at construction; each entry depends only on its index, so every instance
 * holds identical values.
 */
#include "LfoWavetable.h"

#include <cmath>
#include <cstdlib>

LfoWavetable::LfoWavetable()
{
    for (int i = 0; i < size; ++i)
    {
        const float phase = 6.2831855f * (float) i * 0.00390625f;
        const float window = std::exp (-2.5f * (float) std::abs (size - 2 * i) * 0.00390625f);
        table[(std::size_t) i] = 0.5f * (1.0f - std::cos (phase)) * window;
    }
    table[size] = 0.0f;
}
