// A sprite: a named run of equally sized frames with an origin, a collision
// box and collision masks. Game-data sprites borrow their page entries and
// masks from the loaded file image. The mask fields the collision code
// reads (box, origin, frame count, kind, precise) live in the MaskSprite base.
#pragma once

#include "world/Object/MaskSprite.h"

#include <cstdint>
#include <vector>

class ChunkReader;
class CInstance;
class CNineSliceData;
struct QuadPoint;
struct TexturePageEntry;

constexpr int32_t SPRITE_KIND_BITMAP = 0;
constexpr int32_t SPRITE_KIND_VECTOR = 1;
constexpr int32_t SPRITE_SKELETON_FRAMES = 0x7FFFFFFF;

// What a frame is drawn from: its page entry, else a whole run-time page;
// neither (null, -1) for vector sprites and sprites without frames.
struct SpriteFrameTexture
{
    const TexturePageEntry* entry;
    int32_t page;
};

class CSprite : public MaskSprite
{
public:
    CSprite() { precise = 1; }
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Fills the sprite from the record at an image offset; false when the
    // record or a part of it lies outside the image.
    bool LoadFromChunk(const ChunkReader& chunk, uint32_t record);
    void Free();
    void ComputeCullingRadius();

    // Frame numbers wrap: frame f of n is ((f mod n) + n) mod n.
    const TexturePageEntry* GetFrameEntry(int32_t frame) const;
    SpriteFrameTexture GetFrameTexture(int32_t frame) const;
    // Attaches the nine-slice settings (the sprite owns them), or detaches
    // them with null.
    void SetNineSlice(CNineSliceData* settings);
    // The frame's mask bits, or null (every pixel solid).
    const uint8_t* GetMask(int32_t frame) const;
    int32_t MaskStride() const { return (width + 7) / 8; }
    bool MaskBit(int32_t x, int32_t y, const uint8_t* mask) const;

    // Collision tests against the frames' masks (SpriteCollision.cpp).
    // Positions and boxes are in room pixels; a missing mask is solid.
    bool PreciseCollision(const MaskPlacement& a, const CSprite* b, const MaskPlacement& pb) const;
    bool PreciseCollisionInclusive(const MaskPlacement& a, const CSprite* b, const MaskPlacement& pb) const;
    bool CollisionPoint(const MaskPlacement& a, int32_t px, int32_t py) const;
    bool CollisionRectangle(const MaskPlacement& a, const float rect[4]) const;
    bool CollisionEllipse(const MaskPlacement& a, const float rect[4]) const;
    bool CollisionLine(const MaskPlacement& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // The collision box of a nine-slice sprite for the scales, relative to
    // the instance position.
    void NineSliceBox(float xscale, float yscale, bool inclusive, float box[4]) const;

    // Drawing (SpriteDraw.cpp). Angles in degrees, colours 0xBBGGRR, alpha
    // 0..1. Frame numbers wrap; Draw takes the floor of a real frame, the
    // Simple and Instance forms truncate it.
    void Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
              float alpha) const;
    void DrawInstance(CInstance* instance) const;
    void DrawSimple(float frame, float x, float y) const;
    void DrawInstanceSimple(CInstance* instance) const;
    void DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha) const;
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha) const;
    // Corner colours c1..c4 from the top-left, clockwise.
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                     float alpha) const;
    // Corners top-left, top-right, bottom-right, bottom-left.
    void DrawPos(int32_t frame, const QuadPoint (&corners)[4], uint32_t colour, float alpha) const;
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY, float left,
                   float top, float width, float height, uint32_t colour, float alpha) const;
    void DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                         float left, float top, float width, float height, uint32_t colour, float alpha) const;
    // Vector frames (SpriteVector.cpp).
    void DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha) const;
    // The nine-slice settings when they are switched on, else null.
    CNineSliceData* EnabledNineSlice() const;

    const char* name = nullptr; // owned by the sprite table
    int32_t index = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t bboxMode = 0;
    int32_t cullingRadius = 0;
    int32_t maskCount = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    uint8_t transparent = 1;
    uint8_t smooth = 0;
    uint8_t preload = 1;
    uint8_t separateMasks = 1;
    uint8_t vectorFlag = 0;
    const uint8_t* maskData = nullptr;         // inside the file image
    TexturePageEntry** pageEntries = nullptr; // one per frame; the entries live in the file image
    std::vector<int32_t> textures;    // run-time page of each frame, -1 for none
    CNineSliceData* nineSlice = nullptr; // owned

private:
    bool ReadBitmapPayload(const ChunkReader& chunk, uint32_t at, uint32_t frames);
    bool ReadEntries(const ChunkReader& chunk, uint32_t at, uint32_t count);
    bool ReadSkeleton(const ChunkReader& chunk, uint32_t at);
    bool ReadNineSlice(const ChunkReader& chunk, uint32_t at);
};
