// Vector sprites: the blob read into the sprite's vector data, from a
// ".zqs" file or the vector payload of a sprite record, and what loading
// sets on the sprite.
#include "graphics/sprites/Sprite.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/memory/MemoryManager.h"
#include "graphics/sprites/VectorData.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr const char* kSourcePath = "graphics/sprites/SpriteVector.cpp";
constexpr int32_t kLinearTextureSize = 256;
constexpr int32_t kRadialTextureSize = 64;
constexpr float kRadialCentre = 31.0f;

// Version of the vector payload from which it lists its page entries.
constexpr uint32_t kPayloadEntriesVersion = 8;

// Bakes a gradient into a texture: a linear one into a 256 x 1 strip with one texel for each
// ratio, a radial one into a 64 x 64 square. Other kinds give -1, which means no texture.
int32_t GradientTexture(const VectorFillStyle& style)
{
    std::vector<uint32_t> texels;
    int32_t w = 0, h = 0;
    if (style.gradientKind == 0)
    {
        w = kLinearTextureSize, h = 1;
        for (int32_t i = 0; i < w; ++i)
            texels.push_back(VectorGradient_ColourAt(style, i));
    }
    else if (style.gradientKind == 1)
    {
        w = h = kRadialTextureSize;
        for (int32_t i = 0; i < h; ++i)
            for (int32_t j = 0; j < w; ++j)
            {
                const float d = std::sqrt((j - kRadialCentre) * (j - kRadialCentre) +
                                          (i - kRadialCentre) * (i - kRadialCentre));
                // The ratio grows with the distance from texel 31, 31. At column 46 of row 31, d
                // is 15 and the ratio 123; at corner 0, 0, d is about 43.8, which would give 360
                // and is held at 255.
                texels.push_back(VectorGradient_ColourAt(style, std::min(int32_t(d / kRadialCentre * 255.0f), 255)));
            }
    }
    else
        return -1;
    return Texture_CreateFromPixels(w, h, reinterpret_cast<const uint8_t*>(texels.data()),
                                    static_cast<uint32_t>(texels.size() * 4));
}

// The corner of the box farthest from the origin, truncated.
int32_t CullingRadius(const float bounds[4], float ox, float oy)
{
    // With bounds 0, 30, 0, 40 and origin 0, 0 the farthest corner is 30, 40 and the radius 50.
    float radius = 0.0f;
    for (float x : {bounds[0], bounds[1]})
        for (float y : {bounds[2], bounds[3]})
            radius = std::max(radius, std::hypot(x - ox, y - oy));
    return static_cast<int32_t>(radius);
}

} // namespace

// Frees the textures VectorData_MakeTextures made. Page entries belong to the sprite and are not
// touched here.
VectorData::~VectorData()
{
    for (VectorItem& item : items)
    {
        if (item.texturePage >= 0)
            Texture_Free(item.texturePage);
        for (VectorStyleGroup& group : item.groups)
            for (auto& fill : group.fills)
                if (fill != nullptr && fill->texturePage >= 0)
                    Texture_Free(fill->texturePage);
    }
}

void VectorData_MakeTextures(VectorData& data)
{
    for (VectorItem& item : data.items)
    {
        if (!item.pixels.empty())
            item.texturePage = Texture_CreateFromPixels(item.width, item.height, item.pixels.data(),
                                                        static_cast<uint32_t>(item.pixels.size()));
        // Dropped only now, since making the texture reads them.
        item.pixels = {};
        for (VectorStyleGroup& group : item.groups)
            for (auto& fill : group.fills)
                if (fill != nullptr && fill->kind == VECTOR_FILL_GRADIENT && fill->entryIndex < 0)
                    fill->texturePage = GradientTexture(*fill);
    }
}

bool CSprite::LoadVectorBlob(const uint8_t* blob, uint32_t length, int32_t xorigin, int32_t yorigin)
{
    // A vector file added at run time is precise when it brings masks, so
    // its masks are decoded to be kept.
    const bool fromFile = !vectorFlag;
    std::string error;
    std::unique_ptr<VectorData> data = VectorData_Read(blob, length, fromFile || precise != 0, error);
    if (data == nullptr)
    {
        g_pDebugConsole->Output("Vector sprite refused: %s\n", error.c_str());
        // Nothing on the sprite has changed yet, so a refused blob leaves it as it was.
        return false;
    }
    VectorData_MakeTextures(*data);
    const bool hasMasks = data->maskCount > 0;
    // Has to come before the mask and box steps below, which depend on precise.
    if (fromFile)
        precise = hasMasks;
    if (hasMasks) {
        width = data->maskWidth;
        height = data->maskHeight;
    } else {
        // Without masks the size is the right and bottom edge cut to whole pixels: 31.9 gives 31.
        width = static_cast<int32_t>(data->bounds[1]);
        height = static_cast<int32_t>(data->bounds[3]);
    }
    // The old masks are freed before the new ones take over the same fields.
    FreeMasks();
    if (precise && !data->masks.empty()) {
        generatedMasks = std::move(data->masks);
        ownsGeneratedMasks = 1;
        maskCount = static_cast<int32_t>(generatedMasks.size());
    }
    // A game-data sprite tested by its box keeps the box and origin of its
    // record.
    if (fromFile || precise) {
        bboxLeft = data->bounds[0];
        bboxRight = data->bounds[1];
        bboxTop = data->bounds[2];
        bboxBottom = data->bounds[3];
        originX = xorigin;
        originY = yorigin;
    }
    if (fromFile) {
        preload = 1;
        bboxMode = SPRITE_BBOX_AUTOMATIC;
    }
    frameCount = static_cast<int32_t>(data->frames.size());
    transparent = 1;
    // Taken from the sprite and not from data, so a sprite that kept its record's box is culled by
    // that box.
    const float box[4] = {bboxLeft, bboxRight, bboxTop, bboxBottom};
    cullingRadius = CullingRadius(box, float(originX), float(originY));
    // Comes last because data is null after the move. Any earlier vector data is destroyed here
    // along with its textures.
    vectorData = std::move(data);
    return true;
}

bool CSprite::ReadVectorPayload(const ChunkReader& chunk, uint32_t at)
{
    // Set first, so that LoadVectorBlob treats the blob as game data and not as a file.
    vectorFlag = 1;
    const GameDataImage& image = chunk.Image();
    const uint64_t end = uint64_t(chunk.Start()) + chunk.Length();
    if (!chunk.ImageRecord(at, 4, "vector payload"))
        return false;
    const uint32_t version = image.ReadU32(at);
    at += 4;
    uint32_t entries = 0;
    if (version >= kPayloadEntriesVersion)
    {
        if (!chunk.ImageRecord(at, 4, "vector payload entries"))
            return false;
        entries = image.ReadU32(at);
        // The limit keeps 4 * entries below within 32 bits.
        if (entries > INT32_MAX / 4 || !ReadEntries(chunk, at + 4, entries))
            return false;
        // With the payload at 1000 and 3 entries, the count is at 1004, the entries start at 1008
        // and the blob at 1020. In versions before 8 the blob would start at 1004.
        at += 4 + 4 * entries;
    }
    if (at >= end)
    {
        GameData_ReportDamage(chunk.Tag(), "sprite vector data at offset %u runs past the chunk", at);
        return false;
    }
    if (!LoadVectorBlob(image.base + at, static_cast<uint32_t>(end - at), originX, originY))
    {
        GameData_ReportDamage(chunk.Tag(), "sprite vector data at offset %u is damaged", at);
        return false;
    }
    // Frames are looked up in the entries: frames past the file's entries
    // have none.
    if (version >= kPayloadEntriesVersion && static_cast<uint32_t>(frameCount) > entries)
    {
        // With 5 frames and 3 entries this makes room for 6 pointers and copies the first 3.
        auto** grown = static_cast<TexturePageEntry**>(MemoryManager::Alloc(
            sizeof(TexturePageEntry*) * (uint64_t(frameCount) + 1), kSourcePath, __LINE__, true));
        std::memcpy(grown, pageEntries, sizeof(TexturePageEntry*) * entries);
        MemoryManager::Free(pageEntries);
        pageEntries = grown;
    }
    return true;
}
