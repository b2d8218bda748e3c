// Fuzzes the packed page decoder ("fioq" and bzip2-packed "2zoq").
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePacked.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

// Runs each input through the size read, then the full decode, whose result is freed at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    // Both calls take a 32-bit length, which the casts below would otherwise truncate.
    if (size > UINT32_MAX)
        return 0;
    int w = 0, h = 0;
    PackedImage_GetSize(data, static_cast<uint32_t>(size), &w, &h);
    MemoryManager::Free(PackedImage_Decode(data, static_cast<uint32_t>(size), &w, &h));
    return 0;
}
