// Fuzzes the JPEG entry points: header read and full decode.
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageJPEG.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    if (size > UINT32_MAX)
        return 0;
    int w = 0, h = 0;
    JPEG_GetSize(data, static_cast<uint32_t>(size), &w, &h);
    MemoryManager::Free(JPEG_Decode(data, static_cast<uint32_t>(size), &w, &h));
    return 0;
}
