// The render surfaces that buffers copy pixels from and to belong to the
// graphics layer, which installs them here. Until then there are no
// surfaces.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

struct TextureRecord;

// Installed by LayerHooks_Assets() (runner/layerhooks/LayerHooks_Assets.cpp).
struct SurfaceAccess
{
    bool (*exists)(int32_t surface) = [](int32_t) { return false; };
    // -1 for an id that names no surface.
    int32_t (*width)(int32_t surface) = [](int32_t) { return -1; };
    int32_t (*height)(int32_t surface) = [](int32_t) { return -1; };
    int32_t (*format)(int32_t surface) = [](int32_t) { return 0; };
    TextureRecord* (*textureRecord)(int32_t surface) = [](int32_t) -> TextureRecord* { return nullptr; };
    // A block of tightly packed rows for MemoryManager::Free, or null.
    uint8_t* (*read)(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height) =
        [](TextureRecord*, int32_t, int32_t, int32_t, int32_t) -> uint8_t* { return nullptr; };
    void (*writeRect)(const uint8_t* pixels, TextureRecord* texture, int32_t x, int32_t y, int32_t width,
                      int32_t height) = [](const uint8_t*, TextureRecord*, int32_t, int32_t, int32_t, int32_t) {};
};
