// Collision masks made at run time from the frames' CPU bitmaps: precise
// masks from the alpha, or an ellipse or a diamond fitted to the box, and
// the automatic box from the pixels.
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kAlpha = 0xFF000000u;

void SetBit(uint8_t* mask, int32_t stride, int32_t x, int32_t y)
{
    // Eight pixels to a byte, the leftmost in the highest bit: x = 10 sets bit 0x20 in byte 1 of
    // its row.
    mask[size_t(y) * size_t(stride) + size_t(x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
}

// The part of a frame's entry that holds pixels of alpha above 0; a frame
// without any becomes a 1 x 1 target at (0, 0).
void TrimEntry(TexturePageEntry& e, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    if (maxX < minX)
    {
        e.xOffset = e.yOffset = 0;
        e.cropWidth = e.cropHeight = 1;
        return;
    }
    e.x = static_cast<int16_t>(e.x + minX);
    e.xOffset = static_cast<int16_t>(minX);
    // Both ends are inclusive, hence the + 1: columns 3 to 9 give a width of 7.
    e.w = e.cropWidth = static_cast<int16_t>(maxX - minX + 1);
    e.y = static_cast<int16_t>(e.y + minY);
    e.yOffset = static_cast<int16_t>(minY);
    e.h = e.cropHeight = static_cast<int16_t>(maxY - minY + 1);
}
} // namespace

void CSprite::FreeMasks()
{
    // Only masks made at run time go; `maskData`, the masks from the file, is left alone.
    generatedMasks.clear();
    ownsGeneratedMasks = 0;
}

void CSprite::GenerateMasks()
{
    FreeMasks();
    // Sprites that borrow their entries get no generated masks, and neither do imprecise or opaque
    // ones.
    if (!precise || !transparent || frameCount <= 0 || kind != SPRITE_KIND_BITMAP || BorrowsPageEntries())
        return;
    const size_t size = size_t(MaskStride()) * size_t(std::max(height, 0));
    generatedMasks.assign(size_t(frameCount), std::vector<uint8_t>(size));
    // A frame without a bitmap still gets a mask of full size, with no bit set.
    for (int32_t i = 0; i < frameCount; ++i)
        BuildFrameMask(nullptr, generatedMasks[i].data(), size_t(i) < bitmaps.size() ? bitmaps[i].get() : nullptr,
                       SPRITE_MASK_PRECISE);
    ownsGeneratedMasks = 1;
}

// `target` must hold MaskStride() times the height in bytes. Ellipse and diamond are fitted to the
// sprite's box, so the box has to be set before this runs.
void CSprite::BuildFrameMask(const uint8_t* orMask, uint8_t* target, const CBitmap32* bitmap, int32_t shape) const
{
    const int32_t stride = MaskStride();
    const size_t size = size_t(stride) * size_t(std::max(height, 0));
    std::memset(target, 0, size);
    if (shape == SPRITE_MASK_PRECISE && bitmap != nullptr && bitmap->GetData() != nullptr)
    {
        // Only where the bitmap and the frame overlap.
        const int32_t w = std::min(width, bitmap->GetWidth()), h = std::min(height, bitmap->GetHeight());
        for (int32_t y = 0; y < h; ++y)
        {
            // Rows are stepped by the bitmap's own width, which may differ from the sprite's.
            const uint32_t* row = bitmap->GetData() + size_t(y) * size_t(bitmap->GetWidth());
            for (int32_t x = 0; x < w; ++x)
                if ((row[x] & kAlpha) != 0)
                    SetBit(target, stride, x, y);
        }
    }
    else if (shape == SPRITE_MASK_ELLIPSE || shape == SPRITE_MASK_DIAMOND)
    {
        const float l = bboxLeft, t = bboxTop, r = bboxRight, b = bboxBottom;
        const float cx = (r + l) / 2.0f, cy = (t + b) / 2.0f;
        // The half pixel makes the radius reach the outer edge of the border pixels. For a box
        // from 0 to 9 the centre is 4.5 and the radius 5, so in an ellipse pixel (0, 4) gives 0.81
        // + 0.01 and is set, while corner (0, 0) gives 1.62 and is not.
        const float rx = cx - l + 0.5f, ry = cy - t + 0.5f;
        // Rows and columns of the box that lie in the frame.
        const auto y0 = std::max(static_cast<int32_t>(t), 0), y1 = std::min(static_cast<int32_t>(b), height - 1);
        const auto x0 = std::max(static_cast<int32_t>(l), 0), x1 = std::min(static_cast<int32_t>(r), width - 1);
        // The radius test keeps an inverted box from dividing by zero: a right edge one less than
        // the left gives a radius of exactly 0.
        for (int32_t y = y0; rx > 0.0f && ry > 0.0f && y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
            {
                const float u = (static_cast<float>(x) - cx) / rx, v = (static_cast<float>(y) - cy) / ry;
                const bool inside =
                    shape == SPRITE_MASK_ELLIPSE ? u * u + v * v < 1.0f : std::fabs(u) + std::fabs(v) < 1.0f;
                if (inside)
                    SetBit(target, stride, x, y);
            }
    }
    if (orMask != nullptr)
        for (size_t i = 0; i < size; ++i)
            target[i] |= orMask[i];
}

void CSprite::SetCollisionMask(bool separate, int32_t mode, const float box[4], int32_t shape, uint32_t alphaThreshold)
{
    if (kind != SPRITE_KIND_BITMAP)
        return;
    // The old masks are dropped before the borrowing test, so a sprite that borrows entries loses
    // generated masks but keeps its box and mode.
    FreeMasks();
    if (BorrowsPageEntries())
        return;
    bboxMode = mode;
    const auto wMax = static_cast<float>(width - 1), hMax = static_cast<float>(height - 1);
    if (mode == SPRITE_BBOX_FULL)
        SetBox(0.0f, 0.0f, wMax, hMax);
    else if (mode == SPRITE_BBOX_MANUAL)
    {
        // Manual edges are held inside the frame: in a sprite 64 wide, -3 becomes 0 and 70 becomes
        // 63.
        const auto clamp = [](float v, float most) { return v < 0.0f ? 0.0f : std::min(v, most); };
        SetBox(clamp(box[0], wMax), clamp(box[1], hMax), clamp(box[2], wMax), clamp(box[3], hMax));
    }
    else if (mode == SPRITE_BBOX_AUTOMATIC)
        AutomaticBox(alphaThreshold);
    // A rectangle needs nothing beyond the box set above. The other shapes are built after it
    // because ellipse and diamond read it.
    if (shape == SPRITE_MASK_RECTANGLE || frameCount <= 0)
        return;
    const size_t size = size_t(MaskStride()) * size_t(std::max(height, 0));
    generatedMasks.assign(size_t(frameCount), std::vector<uint8_t>(size));
    for (int32_t i = 0; i < frameCount; ++i)
    {
        const CBitmap32* bitmap = size_t(i) < bitmaps.size() ? bitmaps[i].get() : nullptr;
        // Shared masks: every later frame's mask includes frame 0's.
        const uint8_t* orMask = separate || i == 0 ? nullptr : generatedMasks[0].data();
        BuildFrameMask(orMask, generatedMasks[i].data(), bitmap, shape);
    }
    ownsGeneratedMasks = 1;
}

// The box of the pixels whose alpha lies above the threshold; owned frame
// entries are trimmed to the pixels of alpha above 0 in the same pass.
void CSprite::AutomaticBox(uint32_t alphaThreshold)
{
    // Starts inside out; a left edge still at FLT_MAX after the loop means that no pixel passed
    // the threshold.
    float box[4] = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = 0; i < frameCount; ++i)
    {
        const CBitmap32* bitmap = size_t(i) < bitmaps.size() ? bitmaps[i].get() : nullptr;
        if (bitmap == nullptr || bitmap->GetData() == nullptr)
            continue;
        // `maxX` below `minX` is how TrimEntry recognises a frame without visible pixels.
        int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
        for (int32_t y = 0; y < bitmap->GetHeight(); ++y)
        {
            const uint32_t* row = bitmap->GetData() + size_t(y) * size_t(bitmap->GetWidth());
            for (int32_t x = 0; x < bitmap->GetWidth(); ++x)
            {
                // The alpha stays in the top byte and is compared there, so alpha 128 counts as
                // 0x80000000 against the threshold.
                const uint32_t alpha = row[x] & kAlpha;
                if (alpha > alphaThreshold)
                {
                    box[0] = std::min(box[0], static_cast<float>(x));
                    box[1] = std::min(box[1], static_cast<float>(y));
                    box[2] = std::max(box[2], static_cast<float>(x));
                    box[3] = std::max(box[3], static_cast<float>(y));
                }
                if (alpha != 0)
                {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
        }
        // Borrowed entries are shared with other users of the page, so only owned ones may be
        // changed.
        if (ownsPageEntries && pageEntries != nullptr && pageEntries[i] != nullptr)
            TrimEntry(*pageEntries[i], minX, minY, maxX, maxY);
    }
    if (box[0] == FLT_MAX)
        SetBox(0.0f, 0.0f, 0.0f, 0.0f);
    else
        SetBox(box[0], box[1], box[2], box[3]);
}
