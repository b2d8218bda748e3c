#include "base/memory/NativeStack.h"

#include <algorithm>
#include <cstdint>
#include <pthread.h>

namespace
{
// Kept free for the error report, the exception's unwinding and the code
// that runs between two checks; a small stack keeps a quarter of itself.
constexpr size_t kReserve = size_t{1} << 20;
// An unlimited stack is taken to end this far below where it was first seen.
constexpr size_t kAssumedStack = size_t{256} << 20;

struct Bounds
{
    uintptr_t low = 0;
    uintptr_t reserve = 0;
};

uintptr_t Here() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

Bounds FindBounds()
{
    Bounds bounds;
    const uintptr_t here = Here();
    void* address = nullptr;
    size_t size = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
    }
    const auto top = reinterpret_cast<uintptr_t>(address) + size;
    if (address == nullptr || size == 0 || size > kAssumedStack || here < reinterpret_cast<uintptr_t>(address) ||
        here > top)
    {
        size = kAssumedStack;
        bounds.low = here > size ? here - size : 0;
    }
    else
        bounds.low = reinterpret_cast<uintptr_t>(address);
    bounds.reserve = std::min(kReserve, size / 4);
    return bounds;
}

const Bounds& ThreadBounds()
{
    thread_local const Bounds bounds = FindBounds();
    return bounds;
}
} // namespace

size_t NativeStack_Left()
{
    const uintptr_t here = Here();
    const uintptr_t low = ThreadBounds().low;
    return here > low ? here - low : 0;
}

bool NativeStack_Low() { return NativeStack_Left() < ThreadBounds().reserve; }
