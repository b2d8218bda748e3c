// The platform bitmap: an IBitmap over one owned pixel block.
#pragma once

#include "graphics/textures/IBitmap.h"

#include <cstdint>

class TBitmap : public IBitmap
{
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int SetWidth(int width) override;
    int GetWidth() override { return m_width; }
    int SetHeight(int height) override;
    int GetHeight() override { return m_height; }
    int SetFormat(int format) override;
    int GetFormat() override { return m_format; }
    uint8_t* Lock(int row, uint8_t** rowPointer, int* pitch) override;
    void Unlock() override {}
    void CopyFrom(IBitmap* other) override;
    void FreePixels() override;
    void* GetData() override { return m_pData; }
    void Attach(uint8_t* block, uint32_t size) override;

    const uint8_t* Block() const { return m_pBlock; }
    uint32_t BlockSize() const { return m_blockSize; }
    int Pitch() const { return m_pitch; }
    int32_t ChangeCount() const { return m_changes; }

    // Bytes per row of a format at a width.
    static int PitchOf(int format, int width);
    // The format of a bit count (1, 4, 8, 15, 16, 24; anything else is 7).
    static int FormatOfBitCount(int bitCount);

private:
    int Changed();
    // Takes rows from block + offset when width x height rows of the current
    // pitch fit inside the block; else drops the block.
    void AdoptRows(uint32_t pixelOffset);

    uint8_t* m_pBlock = nullptr;
    void* m_pData = nullptr;
    uint8_t* m_pRows = nullptr;
    uint32_t m_blockSize = 0;
    int m_format = 7;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int32_t m_changes = -1;
};
