// A sprite: a named run of equally sized frames with an origin, a collision
// box and collision masks. Game-data sprites borrow their page entries and
// masks from the loaded file image. The mask fields the collision code
// reads (box, origin, frame count, kind, precise) live in the MaskSprite base.
#pragma once

#include "graphics/sprites/MaskSprite.h"
#include "graphics/sprites/SkeletonSprite.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmap32;
class ChunkReader;
class CInstance;
class CNineSliceData;
class IBitmap;
class IBitmapLoader;
class Sprite_GCProxy;
struct QuadPoint;
struct SpriteLoadJob;
struct TexturePageEntry;
struct VectorData;

constexpr int32_t SPRITE_KIND_BITMAP = 0;
constexpr int32_t SPRITE_KIND_VECTOR = 1;
constexpr int32_t SPRITE_SKELETON_FRAMES = 0x7FFFFFFF;

// Bounding-box modes and the shapes of masks made at run time.
enum SpriteBBoxMode : int32_t
{
    SPRITE_BBOX_AUTOMATIC = 0,
    SPRITE_BBOX_FULL = 1,
    SPRITE_BBOX_MANUAL = 2,
};
enum SpriteMaskShape : int32_t
{
    SPRITE_MASK_PRECISE = 0,
    SPRITE_MASK_RECTANGLE = 1,
    SPRITE_MASK_ELLIPSE = 2,
    SPRITE_MASK_DIAMOND = 3,
};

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
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Fills the sprite from the record at an image offset; false when the
    // record or a part of it lies outside the image.
    bool LoadFromChunk(const ChunkReader& chunk, uint32_t record);
    void Free();
    void ComputeCullingRadius();
    // Builds the frames from a finished sprite-load job; false when it
    // cannot (SpriteLoadJobApply.cpp).
    bool ApplyLoadJob(SpriteLoadJob& job);

    // Frames made at run time (SpriteFrames.cpp). Every operation that makes
    // frames ends by making their pages, entries, box and masks.
    // Cuts a decoded strip of 32-bit pixels (red, green, blue, alpha in
    // memory) into frames.
    bool LoadFromImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                       bool transparent, bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    void LoadStrip(IBitmapLoader& loader, bool transparent, bool smooth, int32_t frames, bool keepAlpha);
    // Decodes a PNG, JPEG or GIF file (chosen by its first bytes) into the
    // frames, or makes a skeleton sprite of a ".json" file (SpriteAdd.cpp);
    // false when it cannot be read or decoded.
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool removeBackground, bool smooth,
                      int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // The same for file bytes already in memory, one format each; false when
    // they do not decode.
    bool LoadFromJPEGData(const uint8_t* data, int32_t length, int32_t frames, bool precise, bool removeBackground,
                          bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    bool LoadFromGIFData(const uint8_t* data, int32_t length, int32_t frames, bool precise, bool removeBackground,
                         bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    bool LoadFromPNGData(const uint8_t* data, int32_t length, int32_t frames, bool precise, bool removeBackground,
                         bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // Makes a vector sprite of a ".zqs" file; false when it cannot be read or
    // holds no vector data.
    bool LoadVectorFile(const char* path, int32_t xorigin, int32_t yorigin);
    // Starts a sprite-load job that reads and decodes the named file in the
    // background (SpriteAddExt.cpp); the frames arrive when the job is built.
    bool LoadFromFileAsync(const char* name, int32_t frames, int32_t xorigin, int32_t yorigin, bool prefetch,
                           bool fromProgramFolder);
    // One frame from the bitmap in place of all frames; the name stays.
    void CreateFromBitmap(IBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload,
                          int32_t xorigin, int32_t yorigin, bool keepAlpha);
    void AddFrameFromBitmap(IBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    // Appends copies of the source's frames; both need CPU bitmaps.
    void Merge(const CSprite& source);
    // Becomes a copy of a bitmap sprite; other kinds change nothing.
    void Assign(const CSprite& source);
    void SetAlphaFromSprite(const CSprite& source);
    // CPU copies of the frames read back from their pages; false (keeping
    // the frames read so far) when a page cannot be read.
    bool GenerateBitmapData();
    // Stops sharing page entries: the CPU bitmaps get pages and entries of
    // their own, drawn at the size the shared entries drew them.
    void OwnFrames();
    void CreateTextures();
    void CreateTexturePageEntries();
    void FreeTextures();
    void UpdateBoundingBox();
    void SetBoundingBoxMode(uint32_t mode);
    // {left, top, right, bottom}; kept only in the manual mode.
    void SetManualBoundingBox(const float box[4]);
    SpriteFrameTexture GetFrameTexture(int32_t frame) const;
    // {left, top, right, bottom} of the frame's picture; zeros out of range.
    void GetFrameBounds(int32_t frame, float bounds[4]) const;
    // A copy of the frame's CPU bitmap (the caller deletes it), or null.
    CBitmap32* GetFrameBitmap(int32_t frame) const;
    // True when the frames are pictures in the file image this sprite only
    // borrows (a game-data sprite that was not duplicated).
    bool BorrowsPageEntries() const { return pageEntries != nullptr && !ownsPageEntries; }

    // Masks made at run time (SpriteMaskBuild.cpp).
    void GenerateMasks();
    // Recomputes the box by the mode and the masks by the shape; the alpha
    // threshold is the tolerance shifted left by 24.
    void SetCollisionMask(bool separate, int32_t mode, const float box[4], int32_t shape, uint32_t alphaThreshold);
    void BuildFrameMask(const uint8_t* orMask, uint8_t* target, const CBitmap32* bitmap, int32_t shape) const;
    void FreeMasks();
    // Attaches the nine-slice settings (kept alive through the sprite's
    // collector proxy), or detaches them with null.
    void SetNineSlice(CNineSliceData* settings);

    // Frame numbers wrap: frame f of n is ((f mod n) + n) mod n.
    const TexturePageEntry* GetFrameEntry(int32_t frame) const;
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
    // Reads a vector blob into the sprite; false (with the reason on the
    // debug console) for a missing or damaged blob.
    bool LoadVectorBlob(const uint8_t* blob, uint32_t length, int32_t xorigin, int32_t yorigin);
    void DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha) const;
    // The nine-slice settings when they are switched on, else null.
    CNineSliceData* EnabledNineSlice() const;
    // The playback speed and type of the sequence that plays the frames;
    // false, leaving both as they are, without one.
    bool SequencePlayback(float& speed, int32_t& type) const;
    // A sprite that a sequence plays has no frame before its first.
    bool RefusesFrame(float frame) const;

    const char* name = nullptr; // owned by the sprite table
    int32_t index = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t bboxMode = 0;
    int32_t cullingRadius = 0;
    int32_t maskCount = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    // The sequence that plays the frames, or null (owned by the collector).
    class CSequence* sequence = nullptr;
    uint8_t transparent = 1;
    uint8_t smooth = 0;
    uint8_t preload = 1;
    uint8_t separateMasks = 1;
    uint8_t vectorFlag = 0;
    const uint8_t* maskData = nullptr;         // inside the file image
    TexturePageEntry** pageEntries = nullptr; // one per frame; in the file image unless owned
    uint8_t ownsPageEntries = 0;
    int32_t registeredEntries = 0; // leading slots of pageEntries counted as live texture values
    std::vector<TexturePageEntry> ownedEntries; // what pageEntries points at when owned
    std::vector<std::unique_ptr<CBitmap32>> bitmaps; // CPU copies of frames made at run time
    std::vector<int32_t> textures;                   // run-time page of each frame, -1 for none
    std::vector<std::vector<uint8_t>> generatedMasks;
    uint8_t ownsGeneratedMasks = 0;
    std::unique_ptr<VectorData> vectorData; // the shapes and timeline of a vector sprite
    std::unique_ptr<CSkeletonSprite> skeleton; // the skeleton of a skeleton sprite
    CNineSliceData* nineSlice = nullptr; // collector-owned
    Sprite_GCProxy* proxy = nullptr;      // roots nineSlice while it is attached

private:
    void Clear();
    void FinishFrames();
    void FreeEntries();
    // Takes the entries over as the frames' own, placed on the page; the
    // vector is left empty.
    void TakePageEntries(std::vector<TexturePageEntry*>& entries, int32_t page);
    // Counts the first `count` slots of pageEntries as live texture values
    // (TexturePageEntryRegistry.h) until FreeEntries.
    void RegisterEntries(int32_t count);
    void SetBox(float left, float top, float right, float bottom);
    void AutomaticBox(uint32_t alphaThreshold);
    bool ReadBitmapPayload(const ChunkReader& chunk, uint32_t at, uint32_t frames);
    bool ReadEntries(const ChunkReader& chunk, uint32_t at, uint32_t count);
    bool ReadSkeleton(const ChunkReader& chunk, uint32_t at);
    // The vector payload of a record: its version, the page entries that
    // versions from 8 list, then the blob up to the chunk's end
    // (SpriteVector.cpp).
    bool ReadVectorPayload(const ChunkReader& chunk, uint32_t at);
    bool ReadNineSlice(const ChunkReader& chunk, uint32_t at);
    void ReadSequence(const ChunkReader& chunk, uint32_t at);
};
