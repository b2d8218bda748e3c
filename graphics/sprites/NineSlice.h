// A sprite's nine-slice settings: four border sizes in source pixels, an
// enabled switch and a tile mode for each edge and the centre. Scripts see
// it as a struct of class "NineSlice" with the properties "left", "top",
// "right", "bottom", "enabled" and "tilemode"; the collector owns it.
#pragma once

#include "runtime/code/ZqObjectBase.h"

#include <cstdint>
#include <vector>

class CSprite;

constexpr int32_t OBJECT_KIND_NINESLICE = 20;

enum NineSliceTileMode : int32_t
{
    NINESLICE_STRETCH = 0,
    NINESLICE_REPEAT = 1,
    NINESLICE_MIRROR = 2,
    NINESLICE_SINGLE = 3,
    NINESLICE_HIDDEN = 4,
};
constexpr int32_t NINESLICE_TILE_MODES = 5; // left edge, top edge, right edge, bottom edge, centre

class CNineSliceData : public ZqObjectBase
{
public:
    CNineSliceData();
    ~CNineSliceData() override = default;

    void Free(bool flag) override;
    // Borders, enabled and tile modes from ten values in that order (the
    // nine-slice record of a sprite); marks the settings changed.
    void SetValues(const int32_t values[10]);
    // Borders, enabled and tile modes of another object; marks them changed.
    void CopySettings(const CNineSliceData& source);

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

    // Property accessors. A getter receives the index as its one argument
    // when the property is indexed; a setter receives the value and, when
    // indexed, the index as its second argument.
    static void GetLeft(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void SetLeft(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void GetTop(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void SetTop(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void GetRight(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void SetRight(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void GetBottom(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void SetBottom(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void GetEnabled(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void SetEnabled(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void GetTileMode(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
    static void SetTileMode(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool enabled = false;
    int32_t tileModes[NINESLICE_TILE_MODES] = {};
    // Set by construction and by the border and tile-mode setters; the
    // drawing cache is rebuilt, and clears it, when set.
    bool changed = true;

    // The drawing cache: what it was built for and its vertices (positions
    // relative to the draw position before origin and rotation, texture
    // coordinates), kept by the sprite drawing code and freed with the object.
    float cachedWidth = 0.0f;
    float cachedHeight = 0.0f;
    int32_t cachedSprite = -1;
    int32_t cachedFrame = -1;
    float cachedOriginX = 0.0f;
    float cachedOriginY = 0.0f;
    std::vector<float> cachedPositions; // x, y per vertex
    std::vector<float> cachedTexCoords; // u, v per vertex
};
