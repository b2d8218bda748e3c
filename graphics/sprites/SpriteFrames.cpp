// Frames made at run time: cut from image strips, made from bitmaps, copied
// or merged from other sprites. Such a sprite owns CPU copies of its frames,
// a run-time texture page per frame, whole-page entries and its masks.
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/VectorData.h"
#include "graphics/textures/BitmapLoader.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/sprites/SpriteFrames.cpp";

// The bitmap copy mode: the bitmap's own alpha kept, or every alpha 255
// first with background removal and smoothing as the sprite asks.
std::unique_ptr<CBitmap32> FrameBitmap(IBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    // `keepAlpha` picks the copy mode. `transparent` and `smooth` are handed on unchanged here,
    // while LoadStrip turns them off itself when the alpha is kept.
    return std::make_unique<CBitmap32>(bitmap, transparent, smooth, keepAlpha ? 1 : 0);
}

// The factor by which a page stores a frame smaller than it is drawn; a
// frame drawn smaller than stored counts as 1.
int32_t StoredFactor(const TexturePageEntry& e)
{
    // An entry with no stored width would divide by zero below, so it counts as stored at full
    // size.
    if (e.w <= 0)
        return 1;
    // The quotient is cut to a whole number: a crop width of 64 stored 32 wide gives 2, and 100
    // stored 40 wide gives 2 as well, not 2.5.
    return std::max(static_cast<int32_t>(static_cast<float>(e.cropWidth) / static_cast<float>(e.w)), 1);
}

// The CPU copy of one frame read back from its page: the entry's pixels
// placed in its bounding size, shrunk by the factor the page stores the
// frame at. Null when the page cannot be read.
std::unique_ptr<CBitmap32> ReadFrame(const TexturePageEntry& e)
{
    const TexturePage* slot = Texture_Get(e.tp, false, true, true, false);
    if (slot == nullptr || slot->borrowed || slot->texture == nullptr)
        return nullptr;
    // The copy below moves four bytes per pixel straight into the bitmap, so a page in another
    // format is reported and refused rather than converted.
    if (slot->texture->format != kTextureFormatRGBA8)
    {
        ReportError("GenerateBitmapData() - can't use texture with format %s, must be %s",
                    GR_Surface_FormatName(slot->texture->format), GR_Surface_FormatName(kTextureFormatRGBA8));
        return nullptr;
    }
    uint8_t* rows = GR_Surface_Read(slot->texture, e.x, e.y, e.w, e.h);
    if (rows == nullptr)
        return nullptr;
    // Size and offsets are divided by the same factor, so the bitmap is at stored scale. A 64 x 64
    // bounding size stored at factor 2 gives a 32 x 32 bitmap, and an offset of 10 becomes 5.
    const int32_t factor = StoredFactor(e);
    auto frame = std::make_unique<CBitmap32>(std::max(e.ow / factor, 1), std::max(e.oh / factor, 1), 0);
    // The stored pixels may cover only part of the bounding size. Zeroing first leaves the rest
    // with alpha 0, which the box and mask code reads as empty.
    std::memset(frame->GetData(), 0, frame->GetSize());
    const int32_t atX = e.xOffset / factor, atY = e.yOffset / factor;
    // Rows and columns that would fall outside the bitmap are dropped, since rounding in the
    // divisions can make the placed pixels overhang its edge.
    for (int32_t row = 0; row < e.h && atY + row < frame->GetHeight(); ++row)
    {
        const int32_t count = std::min<int32_t>(e.w, frame->GetWidth() - atX);
        if (atX < 0 || atY + row < 0 || count <= 0)
            continue;
        // The target offset counts 32-bit pixels, the source offset counts bytes; that is why only
        // the source side is multiplied by 4.
        std::memcpy(frame->GetData() + size_t(atY + row) * size_t(frame->GetWidth()) + size_t(atX),
                    rows + size_t(row) * size_t(e.w) * 4, size_t(count) * 4);
    }
    MemoryManager::Free(rows);
    return frame;
}

// The array holds pointers, not entries, and is released by FreeEntries. A negative count is taken
// as 0, and the one spare slot keeps the request above zero bytes.
TexturePageEntry** NewEntryArray(int32_t count)
{
    return static_cast<TexturePageEntry**>(
        MemoryManager::Alloc(sizeof(TexturePageEntry*) * (size_t(std::max(count, 0)) + 1), kSourcePath, __LINE__, true));
}
} // namespace

// Free that keeps the sprite's place in the table: its name and index.
void CSprite::Clear()
{
    // Only the pointer to the name is carried over Free and put back; the text is not copied.
    const char* keepName = name;
    const int32_t keepIndex = index;
    Free();
    name = keepName;
    index = keepIndex;
}

// Expects the size, frame count, flags and `bitmaps` to be set already. The textures must come
// before the entries, because each entry takes its page number from `textures`.
void CSprite::FinishFrames()
{
    CreateTextures();
    CreateTexturePageEntries();
    UpdateBoundingBox();
    GenerateMasks();
}

// LoadStrip begins with Clear, so the box mode, origin and flags are set after it. FinishFrames
// runs last because it reads them: `preload` for the textures, `bboxMode` for the box, `precise`
// for the masks.
bool CSprite::LoadFromImage(const uint8_t* pixels, int32_t w, int32_t h, int32_t frames, bool isPrecise,
                            bool isTransparent, bool isSmooth, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    BitmapLoader loader(pixels, w, h);
    LoadStrip(loader, isTransparent, isSmooth, frames, keepAlpha);
    bboxMode = SPRITE_BBOX_AUTOMATIC;
    preload = 1;
    precise = isPrecise;
    originX = xorigin;
    originY = yorigin;
    FinishFrames();
    return true;
}

void CSprite::LoadStrip(IBitmapLoader& loader, bool isTransparent, bool isSmooth, int32_t frames, bool keepAlpha)
{
    std::unique_ptr<IBitmap> bitmap(loader.GetBitmap(0));
    Clear();
    transparent = isTransparent;
    smooth = isSmooth;
    frameCount = frames;
    if (bitmap == nullptr)
    {
        g_pDebugConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return;
    }
    frameCount = std::max(frames, 1);
    // Frames lie side by side and share the width equally, with the remainder left out: a strip
    // 100 wide with 3 frames gives frames 33 wide, and its last column belongs to none of them.
    width = bitmap->GetWidth() / frameCount;
    height = bitmap->GetHeight();
    // The whole strip is converted once and the frames are then cut from the result, so background
    // removal and smoothing work on the strip and not on single frames.
    const CBitmap32 strip(bitmap.get(), !keepAlpha && transparent, !keepAlpha && smooth, keepAlpha ? 1 : 0);
    bitmaps.clear();
    for (int32_t i = 0; i < frameCount; ++i)
        bitmaps.push_back(std::make_unique<CBitmap32>(strip, i * width, 0, width, height));
}

void CSprite::CreateFromBitmap(IBitmap* bitmap, bool isPrecise, bool isTransparent, bool isSmooth, bool isPreload,
                               int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    Clear();
    frameCount = 1;
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    bboxMode = SPRITE_BBOX_AUTOMATIC;
    precise = isPrecise;
    transparent = isTransparent;
    smooth = isSmooth;
    preload = isPreload;
    originX = xorigin;
    originY = yorigin;
    bitmaps.push_back(FrameBitmap(bitmap, isTransparent, isSmooth, keepAlpha));
    FinishFrames();
}

void CSprite::AddFrameFromBitmap(IBitmap* bitmap, bool isTransparent, bool isSmooth, bool keepAlpha)
{
    // The first frame fixes the sprite's size; later ones are resized to it.
    if (frameCount <= 0)
    {
        frameCount = 0;
        width = bitmap->GetWidth();
        height = bitmap->GetHeight();
    }
    ++frameCount;
    // CreateTextures and CreateTexturePageEntries do nothing for a sprite that borrows its
    // entries, so the old entries are dropped before FinishFrames calls them.
    FreeEntries();
    // Makes the new bitmap's index match its frame number. With 3 frames and no CPU copies, the
    // list is filled with three nulls and the new frame lands at index 3.
    bitmaps.resize(size_t(frameCount) - 1);
    bitmaps.push_back(FrameBitmap(bitmap, isTransparent, isSmooth, keepAlpha));
    bitmaps.back()->Resize(width, height);
    FinishFrames();
}

void CSprite::Merge(const CSprite& source)
{
    if (frameCount <= 0)
    {
        width = source.width;
        height = source.height;
    }
    if (bitmaps.empty())
    {
        ReportError("sprite_merge() requires the destination sprite to have been duplicated");
        return;
    }
    if (source.bitmaps.empty())
    {
        ReportError("sprite_merge() requires the source sprite to have been duplicated");
        return;
    }
    // Pads or cuts the list to the frame count, so the source's frames follow directly after the
    // existing ones.
    bitmaps.resize(size_t(std::max(frameCount, 0)));
    for (const auto& frame : source.bitmaps)
    {
        // A source frame without a bitmap still takes a place, as a 1 x 1 bitmap stretched to the
        // sprite's size, so the frames after it keep their order.
        auto copy = frame != nullptr ? std::make_unique<CBitmap32>(*frame) : std::make_unique<CBitmap32>(1, 1, 0);
        copy->Resize(width, height);
        bitmaps.push_back(std::move(copy));
    }
    // The count is taken from the list after appending: 3 frames merged with 2 give 5.
    frameCount = static_cast<int32_t>(bitmaps.size());
    FinishFrames();
}

void CSprite::Assign(const CSprite& source)
{
    // Assigning a sprite to itself has to stop here, because Clear would wipe the source before it
    // is read.
    if (source.kind != SPRITE_KIND_BITMAP || &source == this)
        return;
    Clear();
    width = source.width;
    height = source.height;
    bboxLeft = source.bboxLeft, bboxTop = source.bboxTop;
    bboxRight = source.bboxRight, bboxBottom = source.bboxBottom;
    transparent = source.transparent;
    smooth = source.smooth;
    preload = source.preload;
    bboxMode = source.bboxMode;
    precise = source.precise;
    originX = source.originX;
    originY = source.originY;
    frameCount = source.frameCount;
    cullingRadius = source.cullingRadius;
    // File masks live as long as the file image, like the borrowed entries:
    // the copy collides as the source does.
    maskData = source.maskData;
    maskCount = source.maskCount;
    separateMasks = source.separateMasks;
    if (source.BorrowsPageEntries())
    {
        // The copy gets its own pointer array, but the pointers lead to the same entries as the
        // source's. This comes before CreateTextures, which makes no pages once the sprite borrows
        // entries.
        pageEntries = NewEntryArray(frameCount);
        std::memcpy(pageEntries, source.pageEntries, sizeof(TexturePageEntry*) * size_t(std::max(frameCount, 0)));
        RegisterEntries(frameCount);
    }
    for (const auto& frame : source.bitmaps)
        bitmaps.push_back(frame != nullptr ? std::make_unique<CBitmap32>(*frame) : nullptr);
    CreateTextures();
    // Entries borrowed above stay in place. Otherwise the copy builds entries for its own new
    // pages. The box is not computed again: it was copied with its mode, so one set by hand
    // survives.
    if (source.pageEntries == nullptr || source.ownsPageEntries)
        CreateTexturePageEntries();
    GenerateMasks();
    if (source.nineSlice != nullptr)
    {
        // The copy gets a nine-slice object of its own, so later changes to one sprite's settings
        // do not reach the other.
        auto* settings = new CNineSliceData();
        settings->CopySettings(*source.nineSlice);
        SetNineSlice(settings);
    }
}

void CSprite::SetAlphaFromSprite(const CSprite& source)
{
    if (source.frameCount <= 0)
        return;
    if (BorrowsPageEntries())
    {
        ReportError("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
        return;
    }
    if (source.BorrowsPageEntries())
    {
        ReportError("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
        return;
    }
    // Source frames repeat when there are fewer of them: 5 frames taking alpha from 2 use source
    // frames 0, 1, 0, 1, 0. Pairs with a missing bitmap are passed over.
    const size_t sources = source.bitmaps.size();
    for (size_t i = 0; i < bitmaps.size() && sources > 0; ++i)
        if (bitmaps[i] != nullptr && source.bitmaps[i % sources] != nullptr)
            bitmaps[i]->AlphaFrom(*source.bitmaps[i % sources]);
    // The pages still hold the old alpha, so they are made again from the changed bitmaps, and the
    // entries after them to pick up the new page numbers.
    CreateTextures();
    CreateTexturePageEntries();
}

// Refills `bitmaps` from the texture pages, one per frame in order. True means each frame was
// read; a null entry or an unreadable page ends the run with false.
bool CSprite::GenerateBitmapData()
{
    if (kind != SPRITE_KIND_BITMAP || pageEntries == nullptr)
        return false;
    bitmaps.clear();
    for (int32_t i = 0; i < frameCount; ++i)
    {
        const TexturePageEntry* e = pageEntries[i];
        std::unique_ptr<CBitmap32> frame = e != nullptr ? ReadFrame(*e) : nullptr;
        if (frame == nullptr)
            return false; // the frames read so far stay
        bitmaps.push_back(std::move(frame));
    }
    return true;
}

// Gives the sprite pages and entries of its own, built from `bitmaps`, which must be filled
// beforehand. The old entries are copied by value first, because FreeEntries drops them and their
// stored factor is still needed.
void CSprite::OwnFrames()
{
    std::vector<TexturePageEntry> shared;
    for (int32_t i = 0; pageEntries != nullptr && i < frameCount; ++i)
        shared.push_back(pageEntries[i] != nullptr ? *pageEntries[i] : TexturePageEntry{});
    FreeEntries();
    CreateTextures();
    CreateTexturePageEntries();
    for (size_t i = 0; i < shared.size() && i < ownedEntries.size(); ++i)
    {
        // The new page holds the frame at stored size, so the drawn sizes are scaled back up. A
        // frame stored 32 wide and drawn 64 wide has factor 2: `w` stays 32 while `cropWidth`
        // becomes 64.
        const int32_t k = StoredFactor(shared[i]);
        TexturePageEntry& e = ownedEntries[i];
        e.cropWidth = static_cast<int16_t>(e.cropWidth * k);
        e.cropHeight = static_cast<int16_t>(e.cropHeight * k);
        e.ow = static_cast<int16_t>(e.ow * k);
        e.oh = static_cast<int16_t>(e.oh * k);
    }
}

void CSprite::CreateTextures()
{
    // The sprite's earlier pages go first, even when it turns out to borrow entries and gets no
    // new ones.
    FreeTextures();
    if (BorrowsPageEntries() || kind != SPRITE_KIND_BITMAP)
        return;
    // A page number of -1 marks a frame without a page; frames beyond the end of `bitmaps` keep
    // it.
    textures.assign(size_t(std::max(frameCount, 0)), -1);
    for (size_t i = 0; i < textures.size() && i < bitmaps.size(); ++i)
    {
        textures[i] = Texture_CreateFromBitmap32(bitmaps[i].get());
        if (preload && textures[i] >= 0)
            Texture_Preload(textures[i]);
    }
}

// The entry array is always this sprite's own; the entries only when owned.
void CSprite::FreeEntries()
{
    // Unregistering reads the pointers, so it has to finish before the array is freed and the
    // owned entries are cleared.
    for (int32_t i = 0; i < registeredEntries; ++i)
        TexturePageEntry_Unregister(pageEntries[i]);
    registeredEntries = 0;
    MemoryManager::Free(pageEntries);
    pageEntries = nullptr;
    ownedEntries.clear();
    ownsPageEntries = 0;
}

void CSprite::CreateTexturePageEntries()
{
    if (BorrowsPageEntries() || kind != SPRITE_KIND_BITMAP)
        return;
    FreeEntries();
    // Sized once before addresses are taken. Growing this vector later would move the entries and
    // leave `pageEntries` and the registry with dead pointers.
    ownedEntries.resize(bitmaps.size());
    // Readers index the array by frame number up to `frameCount`, so it is made long enough for
    // that even with fewer bitmaps: 2 bitmaps and 3 frames ask for 3 places.
    const size_t frames = std::max(bitmaps.size(), size_t(std::max(frameCount, 0)));
    pageEntries = NewEntryArray(static_cast<int32_t>(frames));
    for (size_t i = 0; i < bitmaps.size(); ++i)
    {
        TexturePageEntry& e = ownedEntries[i];
        const int32_t w = bitmaps[i] != nullptr ? bitmaps[i]->GetWidth() : 0;
        const int32_t h = bitmaps[i] != nullptr ? bitmaps[i]->GetHeight() : 0;
        e = TexturePageEntry{};
        e.w = e.cropWidth = e.ow = static_cast<int16_t>(w);
        e.h = e.cropHeight = e.oh = static_cast<int16_t>(h);
        // A frame without a page has -1, which is masked to 0xFFFF and reads as -1 again in the
        // 16-bit field.
        e.tp = static_cast<int16_t>(i < textures.size() ? textures[i] & 0xFFFF : 0xFFFF);
        pageEntries[i] = &e;
    }
    RegisterEntries(static_cast<int32_t>(bitmaps.size()));
    ownsPageEntries = 1;
}

// Takes over heap-made entries: each is copied into `ownedEntries`, pointed at the one shared page
// and freed, and the caller's list is left empty so that nothing in it can be freed twice.
void CSprite::TakePageEntries(std::vector<TexturePageEntry*>& entries, int32_t page)
{
    FreeEntries();
    const auto count = static_cast<int32_t>(entries.size());
    ownedEntries.resize(entries.size());
    pageEntries = NewEntryArray(count);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        ownedEntries[i] = *entries[i];
        ownedEntries[i].tp = static_cast<int16_t>(page);
        pageEntries[i] = &ownedEntries[i];
        MemoryManager::Free(entries[i]);
    }
    entries.clear();
    RegisterEntries(count);
    ownsPageEntries = 1;
}

// `pageEntries` must hold at least `count` entries. The count is remembered so that FreeEntries
// unregisters exactly those, which may be fewer than the frame count.
void CSprite::RegisterEntries(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        TexturePageEntry_Register(pageEntries[i]);
    registeredEntries = count;
}

void CSprite::FreeTextures()
{
    for (int32_t& page : textures)
    {
        if (page >= 0)
            Texture_Free(page);
        // Resetting the number keeps a second call from freeing the same page again. The list
        // keeps its length.
        page = -1;
    }
}

void CSprite::UpdateBoundingBox()
{
    // Runs ahead of the mode test, so sprites with a manual box get their culling radius refreshed
    // too.
    ComputeCullingRadius();
    if (bboxMode == SPRITE_BBOX_MANUAL)
        return;
    if (!transparent || bboxMode == SPRITE_BBOX_FULL)
        SetBox(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
    if (frameCount == 0)
        SetBox(0.0f, 0.0f, 0.0f, 0.0f);
    if (kind == SPRITE_KIND_VECTOR && vectorData != nullptr) {
        const float* b = vectorData->bounds; // x min, x max, y min, y max
        SetBox(b[0], b[2], b[1], b[3]);
        return;
    }
    if (bboxMode != SPRITE_BBOX_AUTOMATIC || kind != SPRITE_KIND_BITMAP)
        return;
    // Frames only in pages are read back for this step alone; the frames
    // read before a page that cannot be read still count.
    const bool readBack = bitmaps.empty();
    if (readBack)
        GenerateBitmapData();
    if (bitmaps.empty())
        return;
    // Starts inside out, so the first frame sets the edges and later ones only widen them. In a
    // sprite 64 wide, left starts at 63 and right at 0; frames opaque over columns 10 to 20 and 5
    // to 12 give 5 to 20.
    float box[4] = {static_cast<float>(width - 1), static_cast<float>(height - 1), 0.0f, 0.0f};
    for (const auto& frame : bitmaps)
    {
        if (frame == nullptr)
            continue;
        const CBitmap32Bounds b = frame->OpaqueBounds();
        box[0] = std::min(box[0], b.left);
        box[1] = std::min(box[1], b.top);
        box[2] = std::max(box[2], b.right);
        box[3] = std::max(box[3], b.bottom);
    }
    SetBox(box[0], box[1], box[2], box[3]);
    if (readBack)
        bitmaps.clear();
}

void CSprite::SetBox(float left, float top, float right, float bottom)
{
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

void CSprite::SetBoundingBoxMode(uint32_t mode)
{
    // The mode is unsigned, so a negative argument arrives as a huge number and is refused as
    // well. Setting the current mode again does not recompute the box.
    if (mode > SPRITE_BBOX_MANUAL || static_cast<int32_t>(mode) == bboxMode)
        return;
    bboxMode = static_cast<int32_t>(mode);
    UpdateBoundingBox();
}

void CSprite::SetManualBoundingBox(const float box[4])
{
    // In the other modes the box is computed, so a box given here is ignored; switch to manual
    // mode first. The order is left, top, right, bottom.
    if (bboxMode == SPRITE_BBOX_MANUAL)
        SetBox(box[0], box[1], box[2], box[3]);
}

SpriteFrameTexture CSprite::GetFrameTexture(int32_t frame) const
{
    if (kind == SPRITE_KIND_VECTOR || frameCount <= 0 || frameCount == SPRITE_SKELETON_FRAMES)
        return {nullptr, -1};
    // Wraps in both directions: with 4 frames, 9 gives 1 and -1 gives 3. The added `frameCount` is
    // needed because % keeps the sign of a negative frame.
    const int32_t f = ((frame % frameCount) + frameCount) % frameCount;
    // An entry wins over a bare page; the page number is filled in only when the sprite has no
    // entry array.
    if (pageEntries != nullptr)
        return {pageEntries[f], -1};
    return {nullptr, size_t(f) < textures.size() ? textures[f] : -1};
}

void CSprite::GetFrameBounds(int32_t frame, float bounds[4]) const
{
    bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0.0f;
    // Frame numbers do not wrap here as they do in GetFrameTexture; one out of range leaves the
    // zero box.
    if (frame < 0 || frame >= frameCount)
        return;
    if (kind == SPRITE_KIND_VECTOR)
    {
        // The frame record's box: x min, x max, y min, y max.
        if (vectorData != nullptr && size_t(frame) < vectorData->frames.size())
        {
            const float* b = vectorData->frames[size_t(frame)].bounds;
            bounds[0] = b[0], bounds[1] = b[2], bounds[2] = b[1], bounds[3] = b[3];
        }
        return;
    }
    if (pageEntries != nullptr)
    {
        if (const TexturePageEntry* e = pageEntries[frame])
        {
            // The box covers the stored part of the frame: an x offset of 3 and a width of 7 give
            // 3 to 10.
            bounds[0] = e->xOffset;
            bounds[1] = e->yOffset;
            bounds[2] = static_cast<float>(e->xOffset + e->w);
            bounds[3] = static_cast<float>(e->yOffset + e->h);
        }
        return;
    }
    if (size_t(frame) < bitmaps.size() && bitmaps[frame] != nullptr)
    {
        const CBitmap32Bounds b = bitmaps[frame]->OpaqueBounds();
        bounds[0] = b.left, bounds[1] = b.top, bounds[2] = b.right, bounds[3] = b.bottom;
    }
}

// The result is a new copy that the caller must delete; changes to it do not reach the sprite.
// Null when the frame has no CPU bitmap.
CBitmap32* CSprite::GetFrameBitmap(int32_t frame) const
{
    if (kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= frameCount || size_t(frame) >= bitmaps.size() ||
        bitmaps[frame] == nullptr)
        return nullptr;
    return new CBitmap32(*bitmaps[frame]);
}
