// A plain 32-bit image (alpha in the high byte of each pixel word) with the
// edits that sprite creation needs: background removal, edge smoothing,
// cropping, resizing, alpha from another image and the opaque bounds.
#pragma once

#include <cstdint>

class IBitmap;
class TBitmap;

struct CBitmap32Bounds
{
    float left;
    float top;
    float right;
    float bottom;
};

class CBitmap32
{
public:
    // Every pixel the script colour 0xBBGGRR as the word 0xFFRRGGBB; the size
    // is raised to at least 1 x 1.
    CBitmap32(int width, int height, uint32_t colour);
    // mode 1: the bitmap's 32-bit rows as they are (alpha kept); otherwise the
    // colour of each 24- or 32-bit pixel with alpha 255. Then background
    // removal and smoothing as flagged.
    CBitmap32(IBitmap* bitmap, bool removeBack, bool smooth, int mode);
    CBitmap32(const CBitmap32& other);
    // The rectangle (x, y, width, height) of another image; invalid and empty
    // unless it lies within a valid source.
    CBitmap32(const CBitmap32& other, int x, int y, int width, int height);
    CBitmap32& operator=(const CBitmap32& other);
    ~CBitmap32();

    bool IsValid() const { return m_valid; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    uint32_t GetSize() const { return m_size; }
    uint32_t* GetData() const { return m_pPixels; }

    // The box of the opaque pixels; all zero for an invalid or empty image.
    CBitmap32Bounds OpaqueBounds() const;
    // A new format-7 bitmap (owned by the caller) holding the same pixels.
    TBitmap* ToTBitmap() const;
    // Over the common area, alpha = min(alpha, mean of the other's colour bytes).
    void AlphaFrom(const CBitmap32& other);
    // Nearest-neighbour resize.
    void Resize(int width, int height);

    void RemoveBackground();
    void Smooth();

private:
    bool Allocate(int width, int height);
    void Release();
    void ConvertingCopy(IBitmap* bitmap);
    void DirectCopy(IBitmap* bitmap);

    bool m_valid = false;
    int m_width = 0;
    int m_height = 0;
    uint32_t m_size = 0;
    uint32_t* m_pPixels = nullptr;
};
