// The run-time form of a vector sprite: shape and bitmap items, and a
// timeline of frames whose display entries place shapes with a matrix, a
// colour transform and clip depths. Coordinates are in twips (1/20 pixel).
// Read from a vector blob by VectorData_Read; drawn by CSprite::DrawVector.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One pixel is 20 blob units.
constexpr float kVectorScale = 0.05f;

enum VectorFillKind : int32_t
{
    VECTOR_FILL_SOLID = 1,
    VECTOR_FILL_GRADIENT = 2,
    VECTOR_FILL_BITMAP = 3,
};

enum VectorItemKind : int32_t
{
    VECTOR_ITEM_EMPTY = 0,
    VECTOR_ITEM_SHAPE = 1,
    VECTOR_ITEM_BITMAP = 2,
};

using VectorMatrix = std::array<float, 16>; // row-major, row vectors

struct VectorGradientRecord
{
    int32_t ratio; // 0..255
    uint32_t colour; // 0xAABBGGRR
};

struct VectorFillStyle
{
    int32_t kind = 0;
    uint32_t colour = 0;           // solid
    int32_t gradientKind = -1;     // 0 linear, 1 radial
    int32_t entryIndex = -1;       // the sprite's page entry, -1 for the own texture
    VectorMatrix matrix{};         // gradient and bitmap fills
    std::vector<VectorGradientRecord> records;
    int32_t texturePage = -1;      // the gradient's own texture
    int32_t bitmapFillKind = 0;    // 1 and 3 clamp, 0 and 2 wrap
    int32_t bitmapId = -1;
    int32_t bitmapItem = -1;       // first earlier item with that id, -1 for none
};

// Per-vertex arrays of one subshape: positions and fringe offsets as x, y
// pairs, triangles and edges as vertex indices.
struct VectorSubshape
{
    int32_t tag = 0;
    int32_t fillStyle = -1;
    int32_t lineStyle = -1;
    std::vector<float> vertices;
    std::vector<int16_t> pairs;
    std::vector<uint16_t> triangles;
    std::vector<float> lineVertices;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;
    std::vector<float> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;

    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size() / 2); }
    int32_t LineVertexCount() const { return static_cast<int32_t>(lineVertices.size() / 2); }
};

struct VectorStyleGroup
{
    std::vector<std::unique_ptr<VectorFillStyle>> fills; // null for kinds other than 1, 2 and 3
    std::vector<uint32_t> lineColours;
    std::vector<VectorSubshape> subshapes;
};

struct VectorItem
{
    int32_t kind = VECTOR_ITEM_EMPTY;
    int32_t id = 0;
    float bounds[4] = {};
    std::vector<VectorStyleGroup> groups; // shapes
    int32_t texturePage = -1;             // bitmaps: made from the decoded pixels
    int32_t entryIndex = -1;              // bitmaps of version 8 and later
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels; // decoded, until the texture is made
};

struct VectorDisplayEntry
{
    int32_t placesShape = 0;
    int32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;
    int32_t multiply[4] = {}; // red, green, blue, alpha; 256 = 1
    int32_t add[4] = {};
    int32_t fringeAdd[4] = {};
    float bounds[4] = {}; // pixels
    VectorMatrix matrix{};
};

struct VectorFrame
{
    float bounds[4] = {}; // x min, x max, y min, y max in pixels
    std::vector<VectorDisplayEntry> entries;
};

struct VectorData
{
    VectorData() = default;
    ~VectorData(); // frees the gradient and bitmap textures
    VectorData(const VectorData&) = delete;
    VectorData& operator=(const VectorData&) = delete;

    int32_t version = 4;
    std::vector<VectorItem> items;
    int32_t timelineWord = 0;
    float bounds[4] = {}; // x min, x max, y min, y max in pixels
    std::vector<VectorFrame> frames;
    int32_t maskCount = 0; // masks the blob holds, decoded or not
    int32_t maskWidth = 0, maskHeight = 0;
    // Decoded masks, 1 bit per pixel, rows padded to bytes; filled only
    // when the reader is asked for them.
    std::vector<std::vector<uint8_t>> masks;
};

// Reads a blob; null with the reason in `error` when a count, index or
// offset points past the data or the blob is otherwise unusable. Masks are
// decoded when decodeMasks is set; bitmap items keep their decoded pixels
// (none when they do not decode) until VectorData_MakeTextures.
std::unique_ptr<VectorData> VectorData_Read(const uint8_t* blob, uint32_t length, bool decodeMasks,
                                           std::string& error);
// Makes the gradient textures and the bitmap items' textures (texture page
// -1 where there is none) and drops the decoded pixels.
void VectorData_MakeTextures(VectorData& data);

// The colour of a gradient at ratio t (clamped to 0..255).
uint32_t VectorGradient_ColourAt(const VectorFillStyle& style, int32_t t);
