// PNG decoding through libpng into 4 bytes per pixel (red, green, blue,
// alpha): palettes and transparency chunks expand to alpha, grey becomes RGB,
// 16-bit channels are scaled to 8 bits, interlaced images are de-interlaced.
#pragma once

#include <cstdint>

// The global texture scale: 1 at start, a power of two set by
// texture_global_scale; PNG decoding with the scale flag halves images by it.
extern int32_t g_TextureScale;

// Header only: false with -1, -1 when the data is not a readable PNG.
bool PNG_GetSize(const uint8_t* data, uint32_t length, int* width, int* height);

// Decodes into the one shared decoder state and returns its image (owned by
// the state), or null with -1, -1. While the state exists a further call
// returns the image already held. Main thread only; release with
// PNG_FreeDecoder once the pixels are copied.
uint8_t* PNG_DecodeShared(const uint8_t* data, uint32_t length, int* width, int* height, bool scale);
void PNG_FreeDecoder();

// Decodes into a caller-supplied block of pixelsSize bytes (at least the
// width x height x 4 of PNG_GetSize) with a private decoder state; safe on
// any thread. False with -1, -1 on failure.
bool PNG_DecodeInto(const uint8_t* data, uint32_t length, uint8_t* pixels, uint64_t pixelsSize, int* width,
    int* height, bool scale);

// Halves an image by averaging 2 x 2 blocks (16.16 fixed-point steps); out
// may be in.
void PNG_Downscale2x(int newWidth, int newHeight, uint8_t* out, int width, int height, const uint8_t* in);
