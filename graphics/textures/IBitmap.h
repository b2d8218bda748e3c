// A CPU image with a BMP-style header block in one of seven pixel formats
// (1: 1 bit, 2: 4 bits, 3: 8 bits, 4: 15 bits, 5: 16 bits, 6: 24 bits,
// 7: 32 bits per pixel).
#pragma once

#include <cstdint>

class IBitmap
{
public:
    virtual ~IBitmap() = default;
    // The setters store the value and return the new pitch (format 6: the width).
    virtual int SetWidth(int width) = 0;
    virtual int GetWidth() = 0;
    virtual int SetHeight(int height) = 0;
    virtual int GetHeight() = 0;
    virtual int SetFormat(int format) = 0;
    virtual int GetFormat() = 0;
    // Returns the first pixel row (allocating the block on first use) and,
    // when asked, the address of `row` and the pitch in bytes.
    virtual uint8_t* Lock(int row, uint8_t** rowPointer, int* pitch) = 0;
    virtual void Unlock() = 0;
    virtual void CopyFrom(IBitmap* other) = 0;
    virtual void FreePixels() = 0;
    virtual void* GetData() = 0;
    // Adopts a pixel block (header and rows) of the given size.
    virtual void Attach(uint8_t* block, uint32_t size) = 0;
};

// A new empty bitmap (format 7, no pixels).
IBitmap* Bitmap_Create();
