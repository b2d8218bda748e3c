// Fuzzes the PNG entry points: header read, shared decode with the global
// scale, and decode into a block sized from the header.
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNG.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    if (size > UINT32_MAX)
        return 0;
    const auto length = static_cast<uint32_t>(size);
    int w = 0, h = 0;
    if (!PNG_GetSize(data, length, &w, &h))
        return 0;

    g_TextureScale = size % 2 ? 2 : 1;
    if (PNG_DecodeShared(data, length, &w, &h, true) != nullptr)
        PNG_FreeDecoder();

    int iw = 0, ih = 0;
    PNG_GetSize(data, length, &iw, &ih);
    const uint64_t bytes = uint64_t(iw) * uint64_t(ih) * 4;
    auto* pixels = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
    if (pixels != nullptr)
        PNG_DecodeInto(data, length, pixels, bytes, &iw, &ih, false);
    MemoryManager::Free(pixels);
    return 0;
}
