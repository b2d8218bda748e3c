// Bounds every image decoder checks before it allocates: pages and sprites
// come from disk and from downloads, so a header may lie about its size.
#pragma once

#include <cstdint>

constexpr int32_t kImageMaxSide = 16384;
constexpr uint64_t kImageMaxPixels = 8192ull * 8192ull;

// True when width x height is a size the decoders accept.
inline bool Image_SizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kImageMaxPixels;
}

