// Sprites added in the background: the image file or download is read and
// decoded on job workers for a sprite-load job of the texture load manager,
// which builds the frames on the main thread and reports the outcome as an
// image-loaded asynchronous event.
#pragma once

#include <cstdint>

// A new sprite whose frames arrive later; its index, or -1 (nothing added,
// the event posted with status -3 for a missing file, -4 for one that cannot
// be loaded) when the name is empty or the file cannot be used. A frame
// count of 0 loads one frame; ".zqs" vector files load at once.
int32_t Sprite_AddExt(const char* name, int32_t frames, int32_t xorigin, int32_t yorigin, bool prefetch);
