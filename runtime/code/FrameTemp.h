// Scratch memory that lives until the end of the current frame: a bump
// allocator over a base block kept between frames and extra blocks made
// when a frame needs more. Main thread only.
#pragma once

#include <cstdint>

// n bytes, unaligned, valid until the next FrameTemp_Reset.
void* FrameTemp_Alloc(int32_t n);
// Once per frame: frees the extra blocks and grows the base block to the
// largest block the frame needed.
void FrameTemp_Reset();
// Capacity of the base block, for diagnostics and tests.
int32_t FrameTemp_BaseCapacity();
// Size of the block made last.
int32_t FrameTemp_LastBlockSize();
