// Fuzzes the GIF entry points: screen size and first-frame decode with and
// without bleeding.
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageGIF.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    if (size > UINT32_MAX)
        return 0;
    int w = 0, h = 0;
    GIF_GetSize(data, static_cast<uint32_t>(size), &w, &h);
    MemoryManager::Free(GIF_Decode(data, static_cast<uint32_t>(size), &w, &h, false, size % 2 == 0));
    return 0;
}
