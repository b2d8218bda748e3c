// Hands out TBitmap copies of a 32-bit image held in a pixel block.
#pragma once

#include "graphics/textures/IBitmap.h"

#include <cstdint>

class IBitmapLoader
{
public:
    virtual ~IBitmapLoader() = default;
    virtual bool Query() = 0;
    virtual int GetBitmapCount() = 0;
    // A new bitmap (owned by the caller), or null for an index out of range.
    virtual IBitmap* GetBitmap(int index) = 0;
};

class BitmapLoader : public IBitmapLoader
{
public:
    // Copies width x height x 4 bytes of pixels after a new header.
    BitmapLoader(const uint8_t* pixels, int width, int height);
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool Query() override { return false; }
    int GetBitmapCount() override { return m_count; }
    IBitmap* GetBitmap(int index) override;

private:
    uint8_t* m_pBlock = nullptr;
    int32_t m_count = 0;
    uint32_t m_blockSize = 0;
};
