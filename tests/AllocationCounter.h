#pragma once

// Counts heap allocations (operator new and malloc) made by the calling thread while a
// CountAllocations object is alive. Unavailable in sanitizer builds, which own the allocator.
namespace AllocationCounter
{
bool available() noexcept;

class CountAllocations
{
public:
    CountAllocations() noexcept;
    ~CountAllocations();
    long count() const noexcept;

private:
    long start;
};
} // namespace AllocationCounter
