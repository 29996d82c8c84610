#pragma once

// Four floats handled by one vector instruction each where the compiler has vector types (GCC and
// Clang, within the default target's instruction set) and as a plain array elsewhere. Either way
// each lane rounds exactly as the same scalar operation would, so a filter run in lanes gives the
// samples it gives run alone.
#if defined(__GNUC__)
using KuFloatLanes = float __attribute__ ((vector_size (16)));
#else
struct KuFloatLanes
{
    float lane[4];

    float& operator[] (int i) noexcept { return lane[i]; }
    float operator[] (int i) const noexcept { return lane[i]; }

    friend KuFloatLanes operator+ (KuFloatLanes a, KuFloatLanes b) noexcept { return { a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3] }; }
    friend KuFloatLanes operator- (KuFloatLanes a, KuFloatLanes b) noexcept { return { a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3] }; }
    friend KuFloatLanes operator* (KuFloatLanes a, KuFloatLanes b) noexcept { return { a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3] }; }
};
#endif
