#pragma once

// Heap use while one call runs, counted through the address sanitizer's allocation hooks (so
// only in the sanitised build): the bytes allocated in all and the high mark of the bytes in
// use above the start, on every thread. Memory allocated before the call and freed during it
// counts below the start.

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_HEAP_USE 1

#include <atomic>
#include <cstddef>
#include <stdexcept>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, std::size_t),
                                              void (*onFree)(const volatile void *));
std::size_t __sanitizer_get_allocated_size(const volatile void *pointer);
}

namespace heapuse {

struct HeapUse {
    long long peak = 0;
    long long allocated = 0;
};

struct Counters {
    std::atomic<bool> counting{false};
    std::atomic<long long> live{0};
    std::atomic<long long> peak{0};
    std::atomic<long long> allocated{0};
};

// The hooks are plain functions: what they count lives for the whole test program.
inline Counters &counters()
{
    static Counters instance;
    return instance;
}

inline void onMalloc(const volatile void *, std::size_t size)
{
    Counters &c = counters();
    if (!c.counting)
        return;
    const long long live = c.live += static_cast<long long>(size);
    c.allocated += static_cast<long long>(size);
    long long peak = c.peak;
    while (live > peak && !c.peak.compare_exchange_weak(peak, live)) {
    }
}

inline void onFree(const volatile void *pointer)
{
    Counters &c = counters();
    if (c.counting && pointer)
        c.live -= static_cast<long long>(__sanitizer_get_allocated_size(pointer));
}

// Once per program: each installation is called on every allocation.
inline bool installHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
}

template <typename F> HeapUse heapUseOf(F &&call)
{
    if (!installHooks())
        throw std::runtime_error("the sanitizer's allocation hooks cannot be installed");
    Counters &c = counters();
    c.live = 0;
    c.peak = 0;
    c.allocated = 0;
    c.counting = true;
    call();
    c.counting = false;
    return {c.peak, c.allocated};
}

} // namespace heapuse

#endif
