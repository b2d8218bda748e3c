// Writer of the sprite chunk ("SPRT"): plain and extended records with
// their frames (entries of a TPAG chunk), masks, nine-slice records and
// skeleton payloads. README.md beside this file documents the layout.
#pragma once

#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataSequences.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamedata {

struct SpriteDesc
{
    std::string name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    int32_t transparent = 1, smooth = 0, preload = 1;
    int32_t bboxMode = 0;
    int32_t collisionKind = 0; // 1 precise, 2 rotated rectangle, else rectangle
    int32_t originX = 0, originY = 0;
    // Frames as indices into the TPAG entries written before; -1: none.
    std::vector<int32_t> frames;
    std::vector<std::vector<uint8_t>> masks; // each height x ((width + 7) / 8) bytes
    // Plain layout: write 0 at the count field and the count before the list
    // (the form format-2 files may use).
    bool countInList = false;
    // Extended layout (frame count field -1) with its version and kind;
    // kinds other than 0, 1 and 2 carry no payload.
    bool extended = false;
    int32_t version = 3;
    int32_t kind = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    std::optional<std::array<int32_t, 10>> nineSlice; // version 3 and above
    std::vector<uint8_t> skeletonBlob;                // kind 2
    // Kind 1: the payload version (from 8 the frames list the vector
    // data's page entries) and the vector data.
    uint32_t vectorVersion = 8;
    std::vector<uint8_t> vectorBlob;
    std::optional<SequenceDesc> sequence;              // version 2 and above
};

// format2 selects the record fields of format-2 game data files.
ChunkBuilder& WriteSprites(GameDataWriter& w, const TexturePageEntries& entries,
                           const std::vector<std::optional<SpriteDesc>>& sprites, bool format2 = true);

// A skeleton blob of version 2 or 3 (or any version given, for damaged
// blobs): header, the scrambled texts and one record per page size.
std::vector<uint8_t> SkeletonBlob(uint32_t version, const std::string& json, const std::string& atlas,
                                  const std::vector<std::array<uint32_t, 2>>& pages);

// A mask of the pixels whose alpha is not 0 (RGBA, rows of width pixels).
std::vector<uint8_t> MaskFromAlpha(const std::vector<uint8_t>& rgba, int width, int height);

} // namespace gamedata
