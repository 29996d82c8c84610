/*
 * Replaces the C allocation functions and the global operator new and delete, in glibc builds
 * without a sanitizer, so that every heap allocation first passes one per-thread check. The check
 * counts the allocation while a CountAllocations lives on that thread. It refuses the allocation
 * once a FailAllocations has used up its allowance: refused malloc-family calls return null and
 * operator new throws std::bad_alloc. Releases go straight to glibc's free and are neither counted
 * nor refused.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC marks sanitizer builds with these macros, and the sanitizer's own allocator must stay in
 // place there.
 #define KUTRESK_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  // Clang reports sanitizers through __has_feature instead; a Clang build without a sanitizer
  // leaves the macro undefined and falls through to the glibc check below.
  #define KUTRESK_COUNT_ALLOCATIONS 0
 #endif
#endif
#if ! defined(KUTRESK_COUNT_ALLOCATIONS) && defined(__GLIBC__)
 // The replacements call glibc's __libc_ entry points, so builds on any other C library count
 // nothing and available() returns false.
 #define KUTRESK_COUNT_ALLOCATIONS 1
#endif
#ifndef KUTRESK_COUNT_ALLOCATIONS
 #define KUTRESK_COUNT_ALLOCATIONS 0
#endif

namespace
{
// Plain thread-locals: no constructor, so touching them never allocates.
thread_local int countingDepth = 0;
thread_local long allocationCount = 0;
// failingDepth is the number of live FailAllocations objects; allowedBeforeFailing is what remains
// of the innermost one's allowance.
thread_local int failingDepth = 0;
thread_local int allowedBeforeFailing = 0;

// Counts the allocation; false when it has to fail.
inline bool noteAllocation() noexcept
{
    // Counting comes before the failure check, so an allocation that is then refused still shows
    // up in count().
    if (countingDepth > 0)
        ++allocationCount;
    if (failingDepth == 0)
        return true;
    // Example: FailAllocations (2) sets the allowance to 2. The first call lowers it to 1 and the
    // second to 0, both succeeding, and the third returns false.
    if (allowedBeforeFailing > 0)
    {
        --allowedBeforeFailing;
        return true;
    }
    return false;
}
} // namespace

namespace AllocationCounter
{
bool available() noexcept { return KUTRESK_COUNT_ALLOCATIONS != 0; }

// Each counter takes the thread's running total when it is built, so count() covers only its own
// lifetime; an outer counter also includes what a nested inner one saw.
CountAllocations::CountAllocations() noexcept : start (allocationCount) { ++countingDepth; }
CountAllocations::~CountAllocations() { --countingDepth; }
long CountAllocations::count() const noexcept { return allocationCount - start; }

// The outer allowance is saved here and restored by the destructor, so a nested FailAllocations
// applies its own allowance and the outer one resumes with whatever it had left.
FailAllocations::FailAllocations (int allowed) noexcept : allowedBefore (allowedBeforeFailing)
{
    ++failingDepth;
    allowedBeforeFailing = allowed;
}

FailAllocations::~FailAllocations()
{
    --failingDepth;
    allowedBeforeFailing = allowedBefore;
}
} // namespace AllocationCounter

#if KUTRESK_COUNT_ALLOCATIONS
// glibc's own entry points, so the replacements below stay on the same allocator.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

// Each replacement asks noteAllocation first; a refused call returns null without reaching glibc.
void* malloc (size_t size)
{
    return noteAllocation() ? __libc_malloc (size) : nullptr;
}

void* calloc (size_t count, size_t size)
{
    return noteAllocation() ? __libc_calloc (count, size) : nullptr;
}

void* realloc (void* pointer, size_t size)
{
    // A refused realloc never calls glibc, so the old block stays allocated and valid, as a failed
    // realloc requires.
    return noteAllocation() ? __libc_realloc (pointer, size) : nullptr;
}

void* aligned_alloc (size_t alignment, size_t size)
{
    // aligned_alloc and posix_memalign both go to glibc's memalign.
    return noteAllocation() ? __libc_memalign (alignment, size) : nullptr;
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    void* p = noteAllocation() ? __libc_memalign (alignment, size) : nullptr;
    if (p == nullptr)
        return 12; // ENOMEM
    *result = p;
    return 0;
}

void free (void* pointer) { __libc_free (pointer); }
}

namespace
{
void* allocate (std::size_t size)
{
    if (! noteAllocation())
        throw std::bad_alloc();
    // A zero-size request is given one byte, so operator new still returns a distinct non-null
    // pointer.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (! noteAllocation())
        throw std::bad_alloc();
    if (void* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn either a refusal or an exhausted heap into nullptr instead of the
    // exception.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// Every delete form ends in glibc's free, which accepts blocks from both malloc and memalign, so
// the size and alignment arguments can be ignored.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
#endif
