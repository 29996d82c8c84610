#pragma once

// Counts heap allocations (operator new and malloc) made by the calling thread while a
// CountAllocations object is alive, or makes them fail. Unavailable in sanitizer builds, which own
// the allocator.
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

// While alive, every heap allocation of the calling thread after the first `allowed` ones fails
// (malloc returns null, operator new throws std::bad_alloc). Only where available() is true.
class FailAllocations
{
public:
    explicit FailAllocations (int allowed = 0) noexcept;
    ~FailAllocations();

private:
    int allowedBefore;
};
} // namespace AllocationCounter
