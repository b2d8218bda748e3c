/*
 * Writes sprite records and builds the raw mask and skeleton payloads they carry. WriteSprites
 * reserves the offset table, then WriteSprite appends each record in field order, choosing the
 * plain or the extended layout. Frames become references into the page entry chunk, so that chunk
 * must belong to the same writer. Sequence and nine-slice data come after the payload, and their
 * fields are filled in once the positions are known.
 */
#include "tools/gamedata/GameDataSprites.h"

#include "graphics/sprites/SkeletonScramble.h"

#include <cstring>

namespace gamedata {

namespace {

void WriteFrames(ChunkBuilder& c, const TexturePageEntries& entries, const std::vector<int32_t>& frames)
{
    for (int32_t f : frames) {
        // A negative index writes 0 for no frame; one past the last entry makes at() throw
        // std::out_of_range.
        if (f < 0)
            c.U32(0);
        else
            c.ChunkOffset(*entries.chunk, entries.entryAt.at(static_cast<size_t>(f)));
    }
}

void WriteBitmapPayload(ChunkBuilder& c, const TexturePageEntries& entries, const SpriteDesc& s, bool listCount)
{
    if (listCount)
        c.U32(static_cast<uint32_t>(s.frames.size()));
    WriteFrames(c, entries, s.frames);
    c.S32(static_cast<int32_t>(s.masks.size()));
    for (const auto& mask : s.masks)
        c.Bytes(mask.data(), mask.size());
}

void WriteSprite(ChunkBuilder& c, const TexturePageEntries& entries, const SpriteDesc& s, bool format2)
{
    c.StringOffset(s.name).S32(s.width).S32(s.height);
    c.S32(s.bboxLeft).S32(s.bboxRight).S32(s.bboxBottom).S32(s.bboxTop);
    c.S32(s.transparent).S32(s.smooth).S32(s.preload).S32(s.bboxMode).S32(s.collisionKind);
    c.S32(s.originX).S32(s.originY);
    // The plain layout puts the frame count in the word where the extended one has -1, which tells
    // the two apart.
    if (!s.extended) {
        c.S32(s.countInList ? 0 : static_cast<int32_t>(s.frames.size()));
        WriteBitmapPayload(c, entries, s, s.countInList);
        return;
    }
    c.S32(-1).S32(s.version).S32(s.kind);
    // 0 means the field was not written. It cannot be a real position, because the name and sizes
    // come before it.
    uint32_t nineSliceField = 0;
    uint32_t sequenceField = 0;
    if (format2) {
        c.F32(s.playbackSpeed).S32(s.playbackSpeedType);
        // Version 2 gets the sequence field only, version 3 both. Without format2 neither exists,
        // and a sequence or nine-slice in the description is dropped.
        if (s.version >= 2) {
            sequenceField = c.Position();
            c.U32(0);
        }
        if (s.version >= 3) {
            nineSliceField = c.Position();
            c.U32(0);
        }
    }
    if (s.kind == 2) {
        c.S32(static_cast<int32_t>(s.frames.size()));
        WriteFrames(c, entries, s.frames);
        // The blob is copied as it is, with no length word before it.
        c.Bytes(s.skeletonBlob.data(), s.skeletonBlob.size());
    } else if (s.kind == 1) {
        c.U32(s.vectorVersion);
        if (s.vectorVersion >= 8) {
            c.S32(static_cast<int32_t>(s.frames.size()));
            WriteFrames(c, entries, s.frames);
        }
        c.Bytes(s.vectorBlob.data(), s.vectorBlob.size());
    } else if (s.kind == 0) {
        WriteBitmapPayload(c, entries, s, format2);
    }
    if (sequenceField != 0 && s.sequence) {
        // The record follows a version word.
        c.ChunkOffsetAt(sequenceField, c, c.Position());
        c.U32(1);
        WriteSequenceRecord(c, *s.sequence);
    }
    if (nineSliceField != 0 && s.nineSlice) {
        c.ChunkOffsetAt(nineSliceField, c, c.Position());
        for (int32_t v : *s.nineSlice)
            c.S32(v);
    }
}

} // namespace

ChunkBuilder& WriteSprites(GameDataWriter& w, const TexturePageEntries& entries,
                           const std::vector<std::optional<SpriteDesc>>& sprites, bool format2)
{
    ChunkBuilder& c = w.AddChunk("SPRT");
    const uint32_t table = OffsetTable(c, sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (!sprites[i])
            continue;
        PointHere(c, table, i);
        WriteSprite(c, entries, *sprites[i], format2);
    }
    return c;
}

std::vector<uint8_t> MaskFromAlpha(const std::vector<uint8_t>& rgba, int width, int height)
{
    // Rows are padded to whole bytes and the leftmost pixel is the highest bit. With a width of 10
    // the stride is 2, and pixel 9 sets 0x40 in the second byte of its row.
    const int stride = (width + 7) / 8;
    std::vector<uint8_t> mask(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0)
                mask[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return mask;
}

std::vector<uint8_t> SkeletonBlob(uint32_t version, const std::string& json, const std::string& atlas,
                                  const std::vector<std::array<uint32_t, 2>>& pages)
{
    std::vector<uint8_t> blob;
    const auto u32 = [&](uint32_t v) {
        const size_t at = blob.size();
        blob.resize(at + 4);
        std::memcpy(blob.data() + at, &v, 4);
    };
    u32(version);
    u32(0);
    u32(static_cast<uint32_t>(json.size()));
    u32(static_cast<uint32_t>(atlas.size()));
    u32(static_cast<uint32_t>(pages.size()));
    // The texts start at 20, after five header words. Each is scrambled by a separate call over
    // its own length; the header and the page records stay plain.
    const size_t texts = blob.size();
    blob.insert(blob.end(), json.begin(), json.end());
    blob.insert(blob.end(), atlas.begin(), atlas.end());
    Skeleton_Scramble(blob.data() + texts, json.size());
    Skeleton_Scramble(blob.data() + texts + json.size(), atlas.size());
    for (const auto& page : pages) {
        u32(page[0]);
        u32(page[1]);
        u32(0);
    }
    return blob;
}

} // namespace gamedata
