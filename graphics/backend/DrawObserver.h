// What the back end hands to the device, as a recorder of a frame's drawing
// sees it (the frame replay benchmark installs one): each batch as it goes
// to the device, each clear of the bound targets and each straight copy of
// one target's texture into another. The device state of the moment (target,
// matrices, viewport, blending, shader) is read by the observer itself. The
// fallback observes nothing.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

struct TextureRecord;

void DrawObserver_NoBatch(int primitive, const TextureRecord* texture, uint32_t formatId, const uint8_t* vertices,
                          int count);
void DrawObserver_NoClear(uint32_t colour, uint32_t flags);
void DrawObserver_NoCopy(const TextureRecord* source, const TextureRecord* target);

// Installed by the benchmark that records a frame (bench/FrameRecorder.h).
struct DrawObserver
{
    void (*batch)(int primitive, const TextureRecord* texture, uint32_t formatId, const uint8_t* vertices,
                  int count) = DrawObserver_NoBatch;
    void (*clear)(uint32_t colour, uint32_t flags) = DrawObserver_NoClear;
    void (*copy)(const TextureRecord* source, const TextureRecord* target) = DrawObserver_NoCopy;
};
