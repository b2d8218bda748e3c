/*
 * Owns one block of 32-bit pixels, rows exactly width words apart, and edits it for sprite
 * creation. Construction, cropping and assignment get their block through Allocate, which drops
 * the old one first and sets the valid flag only on success, so a failure shows as an empty,
 * invalid image. The editing methods test that flag or the pixel pointer and leave such an image
 * alone. Background removal and smoothing build on each other: the first makes pixels transparent,
 * the second softens what borders them.
 */
#include "graphics/textures/CBitmap32.h"

#include "base/memory/MemoryManager.h"
#include "graphics/textures/IBitmap.h"
#include "graphics/textures/ImageLimits.h"
#include "graphics/textures/TBitmap.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;

// True for every alpha above 0, not just 255: with alpha in the high byte, 0x01000000 passes and
// 0x00FFFFFF does not.
bool IsOpaque(uint32_t pixel) { return pixel > kColourMask; }

} // namespace

bool CBitmap32::Allocate(int width, int height)
{
    Release();
    if (!Image_SizeAllowed(width, height))
        return false;
    // Widened before multiplying, because the product of two ints could overflow.
    const uint64_t size = uint64_t(width) * uint64_t(height) * 4;
    m_pPixels = static_cast<uint32_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    if (m_pPixels == nullptr)
        return false;
    m_width = width;
    m_height = height;
    m_size = static_cast<uint32_t>(size);
    m_valid = true;
    return true;
}

void CBitmap32::Release()
{
    MemoryManager::Free(m_pPixels);
    m_pPixels = nullptr;
    m_width = m_height = 0;
    m_size = 0;
    m_valid = false;
}

CBitmap32::CBitmap32(int width, int height, uint32_t colour)
{
    if (!Allocate(std::max(width, 1), std::max(height, 1)))
        return;
    // The first and third bytes change places: script red 0x0000FF becomes 0xFFFF0000.
    const uint32_t word = kAlphaMask | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    std::fill(m_pPixels, m_pPixels + uint64_t(m_width) * m_height, word);
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool removeBack, bool smooth, int mode)
{
    if (bitmap == nullptr)
        return;
    if (mode == 1)
        DirectCopy(bitmap);
    else
        ConvertingCopy(bitmap);
    // Removal must come before smoothing, which works outwards from transparent pixels: after a
    // converting copy every alpha is 255, and Smooth alone would change nothing.
    if (removeBack)
        RemoveBackground();
    if (smooth)
        Smooth();
}

void CBitmap32::ConvertingCopy(IBitmap* bitmap)
{
    const int format = bitmap->GetFormat();
    if (format != 6 && format != 7)
        return;
    const int bytesPerPixel = format == 6 ? 3 : 4;
    int pitch = 0;
    const uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    const int width = bitmap->GetWidth();
    const int height = bitmap->GetHeight();
    // With a pitch shorter than a row of pixels, the loop would read beyond the row, so such a
    // bitmap is refused.
    if (rows == nullptr || !Image_SizeAllowed(width, height) || pitch < width * bytesPerPixel ||
        !Allocate(width, height))
        return;
    for (int y = 0; y < height; ++y)
    {
        // Source rows lie pitch bytes apart and may end in padding; the destination rows have
        // none.
        const uint8_t* src = rows + uint64_t(y) * pitch;
        uint32_t* dst = m_pPixels + uint64_t(y) * width;
        for (int x = 0; x < width; ++x, src += bytesPerPixel)
            dst[x] = kAlphaMask | uint32_t(src[0]) | uint32_t(src[1]) << 8 | uint32_t(src[2]) << 16;
    }
    bitmap->Unlock();
}

// Converts nothing, so a format other than 7 leaves the image empty and invalid.
void CBitmap32::DirectCopy(IBitmap* bitmap)
{
    if (bitmap->GetFormat() != 7)
        return;
    int pitch = 0;
    const uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    const int width = bitmap->GetWidth();
    const int height = bitmap->GetHeight();
    if (rows == nullptr || !Image_SizeAllowed(width, height) || pitch < width * 4 || !Allocate(width, height))
        return;
    for (int y = 0; y < height; ++y)
        std::memcpy(m_pPixels + uint64_t(y) * width, rows + uint64_t(y) * pitch, uint64_t(width) * 4);
    bitmap->Unlock();
}

// Assignment starts by releasing the old block, so it relies on the header's initialisers having
// set the pointer to null.
CBitmap32::CBitmap32(const CBitmap32& other)
{
    *this = other;
}

CBitmap32::CBitmap32(const CBitmap32& other, int x, int y, int width, int height)
{
    // The sums are 64-bit so that a large x plus width cannot wrap past the test. In a source 10
    // wide, x 6 with width 4 fits and width 5 is refused.
    if (!other.m_valid || x < 0 || y < 0 || width <= 0 || height <= 0 || int64_t(x) + width > other.m_width ||
        int64_t(y) + height > other.m_height || !Allocate(width, height))
        return;
    for (int row = 0; row < height; ++row)
        std::memcpy(m_pPixels + uint64_t(row) * width, other.m_pPixels + uint64_t(y + row) * other.m_width + x,
            uint64_t(width) * 4);
}

CBitmap32& CBitmap32::operator=(const CBitmap32& other)
{
    // Without this test, Release would free the very pixels about to be copied.
    if (this == &other)
        return *this;
    Release();
    if (other.m_pPixels != nullptr && Allocate(other.m_width, other.m_height))
    {
        std::memcpy(m_pPixels, other.m_pPixels, m_size);
        m_valid = other.m_valid;
    }
    return *this;
}

CBitmap32::~CBitmap32()
{
    Release();
}

CBitmap32Bounds CBitmap32::OpaqueBounds() const
{
    if (!m_valid || m_pPixels == nullptr)
        return {0, 0, 0, 0};
    // The box starts inside out so that the first opaque pixel sets all four sides. The right and
    // bottom are the last opaque column and row, not one past them. A valid 4 x 4 image with no
    // opaque pixel gives (3, 3, 0, 0).
    int left = m_width - 1, top = m_height - 1, right = 0, bottom = 0;
    for (int y = 0; y < m_height; ++y)
    {
        const uint32_t* row = m_pPixels + uint64_t(y) * m_width;
        for (int x = 0; x < m_width; ++x)
        {
            if (!IsOpaque(row[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {float(left), float(top), float(right), float(bottom)};
}

TBitmap* CBitmap32::ToTBitmap() const
{
    auto* bitmap = new TBitmap;
    // Size and format are set before Lock, which allocates the block on first use.
    bitmap->SetWidth(m_width);
    bitmap->SetHeight(m_height);
    bitmap->SetFormat(7);
    if (m_pPixels == nullptr)
        return bitmap;
    int pitch = 0;
    uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    if (rows != nullptr)
    {
        for (int y = 0; y < m_height; ++y)
            std::memcpy(rows + uint64_t(y) * pitch, m_pPixels + uint64_t(y) * m_width, uint64_t(m_width) * 4);
    }
    bitmap->Unlock();
    return bitmap;
}

void CBitmap32::AlphaFrom(const CBitmap32& other)
{
    if (m_pPixels == nullptr || other.m_pPixels == nullptr)
        return;
    const int width = std::min(m_width, other.m_width);
    const int height = std::min(m_height, other.m_height);
    for (int y = 0; y < height; ++y)
    {
        uint32_t* own = m_pPixels + uint64_t(y) * m_width;
        const uint32_t* src = other.m_pPixels + uint64_t(y) * other.m_width;
        for (int x = 0; x < width; ++x)
        {
            // Colour bytes 30, 60 and 90 give a mean of 60: an own alpha of 255 drops to 60, while
            // one of 40 stays.
            const uint32_t mean = ((src[x] & 0xFF) + (src[x] >> 8 & 0xFF) + (src[x] >> 16 & 0xFF)) / 3;
            const uint32_t alpha = std::min(own[x] >> 24, mean);
            own[x] = (own[x] & kColourMask) | alpha << 24;
        }
    }
}

void CBitmap32::Resize(int width, int height)
{
    if (!m_valid || (width == m_width && height == m_height) || !Image_SizeAllowed(width, height))
        return;
    // The new block is filled before the old one is freed, because it is sampled from the old
    // pixels; if the allocation fails, the image stays as it was.
    const uint64_t size = uint64_t(width) * uint64_t(height) * 4;
    auto* pixels = static_cast<uint32_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    if (pixels == nullptr)
        return;
    for (int y = 0; y < height; ++y)
    {
        // Maps each target row to a source row, rounding down: going from 4 rows to 2 takes rows 0
        // and 2, going from 2 to 4 takes 0, 0, 1, 1. Columns work the same way.
        const uint32_t* src = m_pPixels + uint64_t(int64_t(y) * m_height / height) * m_width;
        for (int x = 0; x < width; ++x)
            pixels[uint64_t(y) * width + x] = src[int64_t(x) * m_width / width];
    }
    MemoryManager::Free(m_pPixels);
    m_pPixels = pixels;
    m_width = width;
    m_height = height;
    m_size = static_cast<uint32_t>(size);
}

void CBitmap32::RemoveBackground()
{
    if (!m_valid || m_pPixels == nullptr)
        return;
    // The background colour is that of the first pixel in the last row. Alpha is left out of the
    // comparison, so matching pixels anywhere in the image become transparent, not just those
    // connected to the corner.
    const uint32_t back = m_pPixels[uint64_t(m_height - 1) * m_width] & kColourMask;
    const uint64_t count = uint64_t(m_width) * m_height;
    for (uint64_t i = 0; i < count; ++i)
    {
        if ((m_pPixels[i] & kColourMask) == back)
            m_pPixels[i] &= kColourMask;
    }
    // Transparent pixels take the colour of an opaque neighbour, so that
    // filtering at the edges of the shape does not pull in the background.
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            uint32_t& p = m_pPixels[uint64_t(y) * m_width + x];
            if (IsOpaque(p))
                continue;
            const uint32_t* neighbours[4] = {
                x > 0 ? &p - 1 : nullptr,
                x + 1 < m_width ? &p + 1 : nullptr,
                y > 0 ? &p - m_width : nullptr,
                y + 1 < m_height ? &p + m_width : nullptr,
            };
            for (const uint32_t* n : neighbours)
            {
                if (n != nullptr && IsOpaque(*n))
                {
                    // The pixel keeps alpha 0 and so never serves as a source itself; that is why
                    // the in-place scan carries colour just one pixel outwards.
                    p = (p & kAlphaMask) | (*n & kColourMask);
                    break;
                }
            }
        }
    }
}

// Each pixel of alpha 0 takes 0x20 from the alpha of its up to eight neighbours, so an alpha of
// 255 beside three of them ends at 159. Alphas below 0x20 are left alone, which keeps the
// subtraction from wrapping; 255 can thus fall no lower than 31. The scan works in place, so a
// neighbour brought to exactly 0 counts as transparent if it is visited later.
void CBitmap32::Smooth()
{
    if (!m_valid || m_pPixels == nullptr)
        return;
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            if (m_pPixels[uint64_t(y) * m_width + x] >> 24 != 0)
                continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_height - 1); ++ny)
            {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_width - 1); ++nx)
                {
                    uint32_t& n = m_pPixels[uint64_t(ny) * m_width + nx];
                    if (n >> 24 >= 0x20)
                        n -= 0x20u << 24;
                }
            }
        }
    }
}
