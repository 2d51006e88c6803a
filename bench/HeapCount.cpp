#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

void counted(void* p)
{
    if (!p)
        return;
    const long long now = g_held += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    // On failure compare_exchange_weak reloads peak, so the loop stops once the stored peak is at
    // least now.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

namespace vorn::bench {

long long HeapHeld()
{
    return g_held.load();
}

long long HeapPeak()
{
    return g_peak.load();
}

void ResetHeapPeak()
{
    g_peak = g_held.load();
}

} // namespace vorn::bench

void* operator new(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    counted(p);
    return p;
}

void operator delete(void* p) noexcept
{
    if (p)
        g_held -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
