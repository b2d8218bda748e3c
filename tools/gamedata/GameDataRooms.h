// Writers of the backgrounds chunk ("BGND") and the rooms chunk ("ROOM")
// with their background, view, instance, tile and layer lists.
#pragma once

#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace gamedata {

// A background's texture page entry is written inside the chunk after the
// records; only its bounding size is meaningful to the reader.
struct BackgroundDesc
{
    std::string name;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    bool hasEntry = true;
    int16_t width = 0;
    int16_t height = 0;
    int32_t tilesetVersion = 2;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t tileHSeparator = 0;
    int32_t tileVSeparator = 0;
    int32_t tileColumns = 0;
    int32_t frameCount = 0;
    int32_t tileCount = 0;
    int64_t frameLength = 0;
    std::vector<uint32_t> frames; // tileCount x frameCount
    // An entry of the TPAG chunk in place of the one written in this chunk
    // (the image then lies on a real page); -1: the chunk's own entry.
    int32_t pageEntry = -1;
};
ChunkBuilder& WriteBackgrounds(GameDataWriter& w, const std::vector<std::optional<BackgroundDesc>>& backgrounds,
                               const TexturePageEntries* entries = nullptr);

struct RoomBackgroundDesc
{
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    int32_t x = 0;
    int32_t y = 0;
    bool htiled = true;
    bool vtiled = true;
    int32_t hspeed = 0;
    int32_t vspeed = 0;
    bool stretch = false;
};

struct RoomViewDesc
{
    bool visible = false;
    int32_t xview = 0, yview = 0, wview = 640, hview = 480;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1, object = -1;
};

struct RoomInstanceDesc
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t object = 0;
    int32_t id = 100001;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t creationCode = -1; // code entry run after the instance's Create
    float xscale = 1.0f, yscale = 1.0f;
};

struct LayerTileDesc
{
    int32_t x = 0, y = 0, background = 0, sourceX = 0, sourceY = 0, width = 16, height = 16;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

struct LayerSpriteDesc
{
    std::string name;
    int32_t sprite = 0;
    int32_t x = 0, y = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float imageSpeed = 1.0f;
    float imageIndex = 0.0f;
    float angle = 0.0f;
};

// A particle system placed on an assets layer, made from the PSYS asset.
struct LayerParticleSystemDesc
{
    std::string name;
    int32_t asset = 0;
    int32_t x = 0, y = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float angle = 0.0f;
};

struct LayerEffectParamDesc
{
    int32_t type = 0; // 0 real, 1 colour, 2 text
    std::string name;
    std::optional<std::string> value;
};

// Layer types: 1 background, 2 instances, 3 assets, 4 tiles, others empty.
struct RoomLayerDesc
{
    std::string name;
    int32_t id = 0;
    int32_t type = 2;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
    bool visible = true;
    // The layer's effect: its name, whether it is enabled, and its stored
    // parameters. A layer of type 6 (an effect layer) filters what lies
    // below it, any other the layer alone.
    bool effectEnabled = true;
    std::optional<std::string> effectType;
    std::vector<LayerEffectParamDesc> effectParams;
    // Background layer data.
    int32_t backgroundSprite = -1;
    uint32_t backgroundColour = 0xFFFFFFFFu;
    bool backgroundStretch = false;
    // Instances layer data.
    std::vector<int32_t> instanceIds;
    // Assets layer data.
    std::vector<LayerTileDesc> tiles;
    std::vector<LayerSpriteDesc> sprites;
    std::vector<LayerParticleSystemDesc> particleSystems;
    // Tiles layer data.
    int32_t tileset = -1;
    int32_t tilemapWidth = 0;
    int32_t tilemapHeight = 0;
    std::vector<uint32_t> tileData;
};

struct RoomDesc
{
    std::string name;
    std::optional<std::string> caption;
    int32_t width = 640;
    int32_t height = 480;
    int32_t speed = 30;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = true;
    int32_t creationCode = -1;
    uint32_t flags = 0x30000; // record version 3 in the upper 16 bits
    std::vector<RoomBackgroundDesc> backgrounds = std::vector<RoomBackgroundDesc>(8);
    std::vector<RoomViewDesc> views = std::vector<RoomViewDesc>(8);
    std::vector<RoomInstanceDesc> instances;
    bool physics = false;
    float gravityX = 0.0f, gravityY = 10.0f, pixelsToMetres = 0.1f;
    std::vector<RoomLayerDesc> layers;
    std::vector<int32_t> sequences; // written as a list only when not empty
};
ChunkBuilder& WriteRooms(GameDataWriter& w, const std::vector<std::optional<RoomDesc>>& rooms);

} // namespace gamedata
