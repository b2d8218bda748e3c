/*
 * Fills a sprite from its record in a loaded game data image, frees it again, and answers frame
 * and mask lookups. LoadFromChunk reads the fixed fields, then hands the rest of the record to a
 * bitmap, skeleton or vector reader, and last attaches a sequence and nine-slice settings if the
 * record points to them. Page entries and masks read this way are pointers into the image, so the
 * image must outlive the sprite's use of them. Each reader checks a range against the image before
 * using it, and a false result can leave the sprite partly filled.
 */
#include "graphics/sprites/Sprite.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/memory/MemoryManager.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/SkeletonKit.h"
#include "graphics/sprites/SpriteGCProxy.h"
#include "graphics/sprites/SpriteSequenceReader.h"
#include "graphics/sprites/VectorData.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/TexturePages.h"
#include "graphics/textures/Texture_Startup.h"
#include "runtime/gc/GC_WriteBarrier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/sprites/Sprite.cpp";
constexpr uint32_t kRecordSize = 60;
constexpr uint32_t kNineSliceSize = 40;

// Brings a frame number into 0..n-1, also for negative numbers, where % alone would give a
// negative index: -1 of 4 gives -1, then 3, then 3. n must not be zero, so callers test the count
// first.
int32_t Wrap(int32_t f, int32_t n)
{
    return ((f % n) + n) % n;
}

int32_t S32At(const GameDataImage& image, uint32_t at)
{
    return static_cast<int32_t>(image.ReadU32(at));
}

// The message is built from the last error text before it replaces that text, so a later
// SkeletonKit_LastError gives the sprite's name as well. Text beyond 1023 characters is cut off.
void PrintSkeletonError(const char* name)
{
    char message[1024];
    std::snprintf(message, sizeof message, "Spine Error Detected: %s - %s\n", name ? name : "", SkeletonKit_LastError());
    SkeletonKit_SetLastError(message);
    static const char kBang[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
    g_pMainConsole->Output("%s%s%s%s%s", kBang, kBang, SkeletonKit_LastError(), kBang, kBang);
}
} // namespace

CSprite::CSprite()
{
    precise = 1;
}

CSprite::~CSprite()
{
    Free();
}

// Returns the sprite to its defaults, except for separateMasks and the two playback fields, which
// are saved before the reset and put back after it.
void CSprite::Free()
{
    SetNineSlice(nullptr);
    if (sequence != nullptr)
        HookTable<SpriteSequenceReader>::Current().releaseSpriteSequence(sequence);
    sequence = nullptr;
    FreeTextures();
    FreeMasks();
    FreeEntries();
    bitmaps.clear();
    textures.clear();
    vectorData.reset();
    skeleton.reset();
    const uint8_t keepSeparate = separateMasks;
    const float keepSpeed = playbackSpeed;
    const int32_t keepSpeedType = playbackSpeedType;
    // Assigns only the base part, which resets the box, origin, frame count and kind together;
    // precise is part of it too and so must be set after this line.
    static_cast<MaskSprite&>(*this) = MaskSprite{};
    precise = 1;
    name = nullptr;
    index = 0;
    width = height = 1;
    bboxMode = cullingRadius = maskCount = 0;
    transparent = preload = 1;
    smooth = vectorFlag = 0;
    maskData = nullptr;
    separateMasks = keepSeparate;
    playbackSpeed = keepSpeed;
    playbackSpeedType = keepSpeedType;
}

// nineSliceEnabled points into the settings object, so it has to change together with nineSlice.
// Detaching releases the proxy, while replacing one settings object with another keeps the proxy
// and redirects it.
void CSprite::SetNineSlice(CNineSliceData* settings)
{
    nineSlice = settings;
    nineSliceEnabled = settings != nullptr ? &settings->enabled : nullptr;
    if (settings == nullptr)
    {
        if (proxy != nullptr)
            proxy->Release();
        proxy = nullptr;
        return;
    }
    if (proxy == nullptr)
        proxy = new Sprite_GCProxy(this);
    // Tells the collector that the proxy now refers to the settings; the raw pointer in the sprite
    // does not do that by itself.
    GC_WriteBarrier(proxy, settings);
}

// Takes the distance from the origin to the farthest corner, rounded up so the circle covers the
// whole frame. A 32 x 32 sprite with its origin at 16,16 gets sqrt(512) = 22.6, so 23.
void CSprite::ComputeCullingRadius()
{
    const float ox = static_cast<float>(originX), oy = static_cast<float>(originY);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float corners[4] = {std::sqrt(ox * ox + oy * oy), std::sqrt((w - ox) * (w - ox) + oy * oy),
                              std::sqrt(ox * ox + (h - oy) * (h - oy)),
                              std::sqrt((w - ox) * (w - ox) + (h - oy) * (h - oy))};
    cullingRadius = 0;
    for (float d : corners)
        cullingRadius = std::max(cullingRadius, static_cast<int32_t>(std::ceil(d)));
}

const TexturePageEntry* CSprite::GetFrameEntry(int32_t frame) const
{
    // A skeleton's frame count is a marker, not the length of pageEntries, so wrapping by it would
    // index past the array.
    if (pageEntries == nullptr || frameCount <= 0 || frameCount == SPRITE_SKELETON_FRAMES)
        return nullptr;
    return pageEntries[Wrap(frame, frameCount)];
}

// Masks made at run time take precedence over those in the file image. Frames wrap by the number
// of masks, and without separate masks every frame uses the first.
const uint8_t* CSprite::GetMask(int32_t frame) const
{
    if (!generatedMasks.empty())
    {
        const auto n = static_cast<int32_t>(generatedMasks.size());
        return generatedMasks[separateMasks ? Wrap(frame, n) : 0].data();
    }
    if (maskData == nullptr || maskCount <= 0)
        return nullptr;
    if (!separateMasks)
        return maskData;
    // Masks lie one after another, each row padded to whole bytes: at 20 x 10 the stride is 3 and
    // a mask takes 30 bytes, so frame 2 starts at byte 60.
    const size_t size = size_t(MaskStride()) * size_t(height);
    return maskData + size * size_t(Wrap(frame, maskCount));
}

// The leftmost pixel is the highest bit of its byte: x = 10 tests bit 0x20 of byte 1 in the row. x
// and y are not range-checked here, so they must lie inside the sprite.
bool CSprite::MaskBit(int32_t x, int32_t y, const uint8_t* mask) const
{
    return mask == nullptr || (mask[y * MaskStride() + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

bool CSprite::ReadEntries(const ChunkReader& chunk, uint32_t at, uint32_t count)
{
    const GameDataImage& image = chunk.Image();
    // The size is computed in 64 bits, so a huge count cannot wrap round to a small one and pass.
    if (!image.Contains(at, uint64_t(count) * 4))
    {
        GameData_ReportDamage(chunk.Tag(), "sprite at offset %u: %u frames run past the file", at, count);
        return false;
    }
    FreeEntries();
    pageEntries = static_cast<TexturePageEntry**>(
        MemoryManager::Alloc(sizeof(TexturePageEntry*) * (uint64_t(count) + 1), kSourcePath, __LINE__, true));
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t entryAt = image.ReadU32(at + 4 * i);
        if (entryAt == 0)
            continue;
        if (!chunk.ImageRecord(entryAt, sizeof(TexturePageEntry), "sprite frame entry"))
            return false;
        // Entries are rewritten in place by the page reader; the image is writable.
        pageEntries[i] = reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(image.base) + entryAt);
    }
    // Done once the loop has checked every offset, so the slots counted hold either a checked
    // entry or no entry.
    RegisterEntries(static_cast<int32_t>(count));
    return true;
}

bool CSprite::ReadBitmapPayload(const ChunkReader& chunk, uint32_t at, uint32_t frames)
{
    const GameDataImage& image = chunk.Image();
    // A count of 0 in format 2 means the real count is stored at the front of the payload; the
    // extended record layout always passes 0.
    if (frames == 0 && g_fFormat2)
    {
        if (!chunk.ImageRecord(at, 4, "sprite frame count"))
            return false;
        frames = image.ReadU32(at);
        at += 4;
    }
    // Keeps 4 * frames and the signed frame count in range. It also rejects a negative count from
    // the record, since -2 arrives here as 4294967294.
    if (frames > INT32_MAX / 4)
    {
        GameData_ReportDamage(chunk.Tag(), "sprite at offset %u: frame count %u", at, frames);
        return false;
    }
    if (!ReadEntries(chunk, at, frames))
        return false;
    frameCount = static_cast<int32_t>(frames);
    at += 4 * frames;
    if (!chunk.ImageRecord(at, 4, "sprite mask count"))
        return false;
    const int32_t masks = S32At(image, at);
    if (masks > 0)
    {
        const uint64_t size = uint64_t(std::max(width, 0) + 7) / 8 * uint64_t(std::max(height, 0));
        if (width <= 0 || height <= 0 || !image.Contains(uint64_t(at) + 4, size * uint64_t(masks)))
        {
            GameData_ReportDamage(chunk.Tag(), "sprite at offset %u: %d masks of %d x %d run past the file", at, masks,
                                  width, height);
            return false;
        }
        maskData = image.base + at + 4;
        maskCount = masks;
        // One mask per frame makes them separate; with any other number, GetMask uses the first
        // for all frames.
        separateMasks = masks == frameCount ? 1 : 0;
    }
    ComputeCullingRadius();
    return true;
}

// The payload is a page count, that many entry offsets, then the skeleton blob. The entries are
// read first because CreateFromBlob binds its pages to them. A blob that does not read is counted
// and printed, but the sprite still loads.
bool CSprite::ReadSkeleton(const ChunkReader& chunk, uint32_t at)
{
    if (!chunk.ImageRecord(at, 4, "skeleton page count"))
        return false;
    const uint32_t count = chunk.Image().ReadU32(at);
    if (count > INT32_MAX / 4 || !ReadEntries(chunk, at + 4, count))
        return false;
    frameCount = SPRITE_SKELETON_FRAMES;
    const uint32_t blob = at + 4 + 4 * count;
    skeleton = std::make_unique<CSkeletonSprite>();
    if (!skeleton->CreateFromBlob(chunk.Image().base + blob, chunk.Image().size - blob, *this))
    {
        SkeletonKit_SetLastError(skeleton->LastError());
        ++g_SpineErrorCount;
        PrintSkeletonError(name);
    }
    return true;
}

bool CSprite::ReadNineSlice(const ChunkReader& chunk, uint32_t at)
{
    if (!chunk.ImageRecord(at, kNineSliceSize, "nine-slice record"))
        return false;
    int32_t values[10];
    for (int i = 0; i < 10; ++i)
        values[i] = S32At(chunk.Image(), at + 4 * i);
    // Not deleted here: the collector owns the settings, and SetNineSlice makes the proxy keep
    // them alive.
    auto* settings = new CNineSliceData();
    settings->SetValues(values);
    SetNineSlice(settings);
    return true;
}

bool CSprite::LoadFromChunk(const ChunkReader& chunk, uint32_t r)
{
    Clear();
    if (!chunk.ImageRecord(r, kRecordSize, "sprite record"))
        return false;
    const GameDataImage& image = chunk.Image();
    const auto field = [&](uint32_t offset) { return S32At(image, r + offset); };
    width = field(4);
    height = field(8);
    bboxLeft = static_cast<float>(field(12));
    bboxRight = static_cast<float>(field(16));
    bboxBottom = static_cast<float>(field(20));
    bboxTop = static_cast<float>(field(24));
    transparent = field(28) != 0;
    smooth = field(32) != 0;
    preload = field(36) != 0;
    bboxMode = field(40);
    // One field sets both flags: 1 is precise, 2 is a rotated rectangle, and other values leave
    // both off.
    precise = field(44) == 1;
    rotatedRect = field(44) == 2;
    originX = field(48);
    originY = field(52);
    const int32_t frames = field(56);
    // -1 in the frame count field marks the extended layout; other values are the frame count
    // itself, with the payload right after the 60 bytes.
    if (frames != -1)
        return ReadBitmapPayload(chunk, r + 60, static_cast<uint32_t>(frames));

    // Extended layout: version and kind, then (format 2) the playback
    // fields and the sequence and nine-slice offsets the version carries.
    const uint32_t headerEnd = !g_fFormat2 ? 68 : 76;
    if (!chunk.ImageRecord(r, headerEnd, "sprite record"))
        return false;
    const int32_t version = field(60);
    kind = field(64);
    uint32_t payload = r + 68;
    uint32_t nineSliceAt = 0;
    uint32_t sequenceAt = 0;
    if (g_fFormat2)
    {
        std::memcpy(&playbackSpeed, image.base + r + 68, 4);
        playbackSpeedType = field(72);
        // The header grows by one offset each for versions 2 and 3, so the payload starts at 76,
        // 80 or 84. The check that follows covers these offsets before they are read.
        payload = r + (version <= 1 ? 76 : version == 2 ? 80 : 84);
        if (!chunk.ImageRecord(r, payload - r, "sprite record"))
            return false;
        if (version >= 2)
            sequenceAt = image.ReadU32(r + 76);
        if (version >= 3)
            nineSliceAt = image.ReadU32(r + 80);
    }
    bool ok = true;
    if (kind == SPRITE_KIND_SKELETON)
        ok = ReadSkeleton(chunk, payload);
    else if (kind == SPRITE_KIND_BITMAP)
        ok = ReadBitmapPayload(chunk, payload, 0);
    else if (kind == SPRITE_KIND_VECTOR)
        ok = ReadVectorPayload(chunk, payload);
    // Runs after the payload because a sequence's origin replaces the one from the record. An
    // offset of zero means there is none.
    if (ok && sequenceAt != 0)
        ReadSequence(chunk, sequenceAt);
    return ok && (nineSliceAt == 0 || ReadNineSlice(chunk, nineSliceAt));
}

bool CSprite::SequencePlayback(float& speed, int32_t& type) const
{
    if (sequence == nullptr)
        return false;
    HookTable<SpriteSequenceReader>::Current().sequenceSpeed(sequence, speed, type);
    return true;
}

void CSprite::ReadSequence(const ChunkReader& chunk, uint32_t at)
{
    // The frames are played by the sequence, whose origin is the sprite's.
    const SpriteSequence read = HookTable<SpriteSequenceReader>::Current().readSpriteSequence(chunk, at + 4);
    sequence = read.sequence;
    if (sequence == nullptr)
        return;
    // The conversion drops the fraction, so 12.9 becomes 12. Without a sequence the record's
    // origin stays.
    originX = static_cast<int32_t>(read.xorigin);
    originY = static_cast<int32_t>(read.yorigin);
}
