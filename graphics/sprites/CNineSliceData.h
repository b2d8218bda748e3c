// The nine-slice settings of a sprite: four borders that cut each frame into
// a 3 x 3 grid, whether the grid is drawn, and how each edge and the centre
// fill their space (stretched, repeated, mirrored, one tile or hidden). The
// drawer keeps the geometry of tiled grids in a cache that lives with the
// settings and is rebuilt when a setting, the size, the frame or the sprite
// drawn changes.
#pragma once

#include <cstdint>

class CSprite;

enum NineSliceTileMode : int32_t
{
    NINESLICE_STRETCH = 0,
    NINESLICE_REPEAT = 1,
    NINESLICE_MIRROR = 2,
    NINESLICE_SINGLE = 3,
    NINESLICE_HIDE = 4,
};

// Tile-mode slots, in the order the settings keep them.
enum NineSliceSlot : int32_t
{
    NINESLICE_LEFT = 0,
    NINESLICE_TOP = 1,
    NINESLICE_RIGHT = 2,
    NINESLICE_BOTTOM = 3,
    NINESLICE_CENTRE = 4,
};

class CNineSliceData
{
public:
    CNineSliceData() = default;
    ~CNineSliceData();
    CNineSliceData(const CNineSliceData&) = delete;
    CNineSliceData& operator=(const CNineSliceData&) = delete;

    // Borders (left, top, right, bottom), enabled and the five tile modes,
    // in the order of the sprite record.
    void SetValues(const int32_t (&values)[10]);

    // Draws frame `frame` of the sprite at (x, y) stretched to the signed
    // target size (a negative size mirrors that axis), turned by angle
    // degrees about the scaled origin, or with the grid's top-left corner
    // at (x, y) when ignoreOrigin is set.
    void Draw(float x, float y, float targetWidth, float targetHeight, float angle, uint32_t colour, float alpha,
              int32_t frame, const CSprite* sprite, bool ignoreOrigin);
    // Fills the cache with the grid of a tiled layout.
    void BuildGeometry(float targetWidth, float targetHeight, int32_t frame, const CSprite* sprite);
    void DrawCached(float x, float y, float angle, uint32_t colour, float alpha, const CSprite* sprite,
                    bool ignoreOrigin);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool enabled = false;
    int32_t tileModes[5] = {};
    bool changed = true;

    // Geometry cache of tiled layouts: positions relative to the draw
    // position before origin and rotation, and texture coordinates.
    float cachedWidth = 0.0f;
    float cachedHeight = 0.0f;
    int32_t cachedSprite = -1;
    int32_t cachedFrame = -1;
    float cachedOriginX = 0.0f;
    float cachedOriginY = 0.0f;
    int32_t cacheCapacity = 0;
    int32_t vertexCount = 0;
    float* cachedPositions = nullptr; // x, y pairs
    float* cachedUVs = nullptr;       // u, v pairs

private:
    void AddCachedVertex(float x, float y, float u, float v);
};
