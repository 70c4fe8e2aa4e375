#pragma once
// Counts the heap in use through the C allocator, which Qt's containers and
// operator new both end in, so that a benchmark can report the peak memory of
// one operation. glibc only: the allocator's functions are replaced here and
// forward to glibc's own. Include it in exactly one file of a benchmark.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <malloc.h>

namespace heappeak {

inline std::atomic<std::int64_t> inUse{0};
inline std::atomic<std::int64_t> peak{0};

inline void add(std::int64_t bytes)
{
    const std::int64_t now = inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) { }
}

inline std::int64_t sizeOf(void *p)
{
    return p ? std::int64_t(malloc_usable_size(p)) : 0;
}

// Starts a measurement: the peak restarts from what is in use now.
inline std::int64_t reset()
{
    const std::int64_t now = inUse.load();
    peak.store(now);
    return now;
}

} // namespace heappeak

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);

void *malloc(std::size_t n)
{
    void *p = __libc_malloc(n);
    heappeak::add(heappeak::sizeOf(p));
    return p;
}
void *calloc(std::size_t n, std::size_t size)
{
    void *p = __libc_calloc(n, size);
    heappeak::add(heappeak::sizeOf(p));
    return p;
}
void *realloc(void *old, std::size_t n)
{
    const std::int64_t before = heappeak::sizeOf(old);
    void *p = __libc_realloc(old, n);
    if (p || n == 0)
        heappeak::add(heappeak::sizeOf(p) - before);
    return p;
}
void free(void *p)
{
    heappeak::add(-heappeak::sizeOf(p));
    __libc_free(p);
}
void *memalign(std::size_t alignment, std::size_t n)
{
    void *p = __libc_memalign(alignment, n);
    heappeak::add(heappeak::sizeOf(p));
    return p;
}
void *aligned_alloc(std::size_t alignment, std::size_t n)
{
    return memalign(alignment, n);
}
int posix_memalign(void **out, std::size_t alignment, std::size_t n)
{
    void *p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void *valloc(std::size_t n)
{
    return memalign(4096, n);
}
void *pvalloc(std::size_t n)
{
    return memalign(4096, (n + 4095) & ~std::size_t(4095));
}
}
