// Vector sprites read from ".zqs" files that tests/graphics/sprites/
// zqs_writer.py makes from the format alone, drawn for real into a 32 x 32
// target and read back: clip layers in the stencil, mirroring, frame
// wrapping, the anti-aliasing fringe and gradients; and damaged files
// refused whole.
#include "base/gamedata/GameData_Reader.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Primitives.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/sprites/VectorData.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ImageTools.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/gamedata/GameDataSprites.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// The bytes the writer makes for a scene.
std::vector<uint8_t> Scene(const std::string& scene)
{
    ScopedTempDir dir;
    const std::string path = dir / (scene + ".zqs");
    const std::string writer = std::string(BM_SOURCE_DIR) + "/tests/graphics/sprites/zqs_writer.py";
    EXPECT_EQ(ImageTool_Run("python3 '" + writer + "' " + scene + " '" + path + "'"), 0) << scene;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ImageTool_ReadFile(path, &bytes)) << scene;
    return bytes;
}

// Channels of a read-back pixel (0xAABBGGRR).
int Red(uint32_t p)
{
    return int(p & 0xFF);
}
int Green(uint32_t p)
{
    return int((p >> 8) & 0xFF);
}
int Blue(uint32_t p)
{
    return int((p >> 16) & 0xFF);
}

// Solid fills come out a step below full: the colour transform scales by
// 255/256.
bool Shows(uint32_t p, uint32_t colour)
{
    const int channels[3][2] = {{Red(p), Red(colour)}, {Green(p), Green(colour)}, {Blue(p), Blue(colour)}};
    for (const auto& c : channels)
        if (std::abs(c[0] - c[1]) > 8)
            return false;
    return true;
}

// Draws into a target with a depth and stencil buffer of its own.
class VectorSpriteTest : public SpriteDrawFixture<32>
{
protected:
    void SetUp() override
    {
        SpriteDrawFixture<32>::SetUp();
        m_plainTarget = target;
        target = Graphics::CreateTexture(32, 32, 1, TEXCREATE_RENDER_TARGET | TEXCREATE_DEPTH_BUFFER,
                                         kTextureFormatRGBA8);
        Graphics_SetTarget(0, target);
        Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR | CLEAR_DEPTH_STENCIL);
    }
    void TearDown() override
    {
        g_DrawSwitches = DrawSwitches{};
        Graphics::Flush();
        Graphics_SetTarget(0, m_plainTarget);
        Graphics::FreeTexture(target);
        target = m_plainTarget;
        SpriteDrawFixture<32>::TearDown();
    }

    // A run-time vector sprite of the scene at origin (0, 0).
    CSprite* Load(const std::string& scene)
    {
        const std::vector<uint8_t> bytes = Scene(scene);
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        EXPECT_TRUE(sprite->LoadVectorBlob(bytes.data(), uint32_t(bytes.size()), 0, 0)) << console.text;
        sprite->kind = SPRITE_KIND_VECTOR;
        return sprite;
    }

    std::vector<uint8_t> Drawn(const CSprite* sprite, float frame, float x, float xscale)
    {
        ClearTarget();
        sprite->Draw(frame, x, 0, xscale, 1, 0, 0xFFFFFF, 1);
        return ReadTarget();
    }

    // Fills the target white where the stencil holds 0; what stays black
    // had another count.
    std::vector<uint8_t> WhereStencilIsZero()
    {
        ClearTarget();
        RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
        RenderStateManager::SetRenderState(RS_STENCILFUNC, 3);
        RenderStateManager::SetRenderState(RS_STENCILREF, 0);
        GR_Draw_Set_Colour(0xFFFFFF);
        GR_Draw_Rectangle(0, 0, 32, 32, false);
        Graphics::Flush();
        RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
        return ReadTarget();
    }

    TextureRecord* m_plainTarget = nullptr;
};

TEST_F(VectorSpriteTest, AClipMasksTheDepthsItCoversAndIsCountedOutAfterThem)
{
    const CSprite* sprite = Load("clip");
    const std::vector<uint8_t> px = Drawn(sprite, 0, 0, 1);
    EXPECT_TRUE(Shows(Pixel(px, 4, 4), kRed)) << "depth 2 inside the clip";
    EXPECT_TRUE(Shows(Pixel(px, 24, 4), kBlack)) << "depth 2 outside the clip";
    EXPECT_TRUE(Shows(Pixel(px, 4, 18), kGreen)) << "depth 3 inside the clip";
    EXPECT_TRUE(Shows(Pixel(px, 24, 18), kBlack)) << "depth 3 outside the clip";
    // Depth 4 lies across the clip's edge and is drawn on both sides.
    EXPECT_TRUE(Shows(Pixel(px, 14, 24), kBlue));
    EXPECT_TRUE(Shows(Pixel(px, 18, 24), kBlue));
    const std::vector<uint8_t> zero = WhereStencilIsZero();
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 3)
            EXPECT_TRUE(Shows(Pixel(zero, x, y), 0xFFFFFFFF)) << x << "," << y;
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_STENCILENABLE), 0u) << "states restored";
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_COLORWRITEENABLE), 15u);
}

TEST_F(VectorSpriteTest, NestedClipsDrawOnlyWhereBothCover)
{
    const CSprite* sprite = Load("nested");
    const std::vector<uint8_t> px = Drawn(sprite, 0, 0, 1);
    EXPECT_TRUE(Shows(Pixel(px, 4, 4), kRed));
    for (const auto& [x, y] : {std::pair{24, 4}, std::pair{4, 24}, std::pair{24, 24}})
        EXPECT_TRUE(Shows(Pixel(px, x, y), kBlack)) << x << "," << y;
}

TEST_F(VectorSpriteTest, ANegativeXScaleMirrorsAboutTheOrigin)
{
    const CSprite* sprite = Load("mirror");
    const std::vector<uint8_t> right = Drawn(sprite, 0, 16, 1);
    EXPECT_TRUE(Shows(Pixel(right, 22, 8), kRed));
    EXPECT_TRUE(Shows(Pixel(right, 10, 8), kBlack));
    const std::vector<uint8_t> left = Drawn(sprite, 0, 16, -1);
    EXPECT_TRUE(Shows(Pixel(left, 10, 8), kRed));
    EXPECT_TRUE(Shows(Pixel(left, 22, 8), kBlack));
}

// The alpha is clamped to 0..1 before it becomes a byte, however far out.
TEST_F(VectorSpriteTest, AlphaOutsideZeroToOneIsClamped)
{
    const CSprite* sprite = Load("mirror");
    for (const auto& [alpha, colour] : {std::pair{1e10f, kRed}, std::pair{1.5f, kRed}, std::pair{-1e10f, kBlack}}) {
        ClearTarget();
        sprite->Draw(0, 16, 0, 1, 1, 0, 0xFFFFFF, alpha);
        EXPECT_TRUE(Shows(Pixel(ReadTarget(), 22, 8), colour)) << alpha;
    }
}

TEST_F(VectorSpriteTest, OutlinesDrawInTheirLineColour)
{
    const std::vector<uint8_t> px = Drawn(Load("outline"), 0, 0, 1);
    EXPECT_TRUE(Shows(Pixel(px, 16, 3), kGreen));
    EXPECT_TRUE(Shows(Pixel(px, 16, 8), kBlack));
}

TEST_F(VectorSpriteTest, FramesWrapAndMinusOneIsTheLast)
{
    const CSprite* sprite = Load("frames");
    EXPECT_EQ(sprite->frameCount, 3);
    const struct
    {
        float frame;
        int x;
        uint32_t colour;
    } cases[] = {{0, 4, kRed}, {1, 14, kGreen}, {-1, 24, kBlue}, {4, 14, kGreen}};
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> px = Drawn(sprite, c.frame, 0, 1);
        EXPECT_TRUE(Shows(Pixel(px, c.x, 4), c.colour)) << c.frame;
        int coloured = 0;
        for (int x = 0; x < 32; ++x)
            coloured += Shows(Pixel(px, x, 4), kBlack) ? 0 : 1;
        EXPECT_EQ(coloured, 8) << "one square only, frame " << c.frame;
    }
}

TEST_F(VectorSpriteTest, TheFringeIsDrawnOnlyWhereTheBlobHasOne)
{
    g_DrawSwitches.vectorAntiAlias = true;
    const CSprite* withFringe = Load("v8");
    const CSprite* version4 = Load("v4");
    const std::vector<uint8_t> fringed = Drawn(withFringe, 0, 0, 1);
    EXPECT_TRUE(Shows(Pixel(fringed, 16, 16), kRed));
    EXPECT_GT(Red(Pixel(fringed, 7, 16)), 16) << "the fringe reaches a pixel past the edge";
    EXPECT_LT(Red(Pixel(fringed, 7, 16)), 240) << "and fades out";
    EXPECT_EQ(Red(Pixel(fringed, 5, 16)), 0);
    const std::vector<uint8_t> plain = Drawn(version4, 0, 0, 1);
    EXPECT_TRUE(Shows(Pixel(plain, 16, 16), kRed));
    EXPECT_EQ(Red(Pixel(plain, 7, 16)), 0) << "version 4 has no fringe";
}

// A subshape past the scratch space is skipped whole, its outline too, with
// a line on the debug console; the fringe offsets count only with
// anti-aliasing, edges or not. The next subshape still draws.
TEST_F(VectorSpriteTest, OversizedSubshapesAreSkippedWithALine)
{
    const struct
    {
        const char* scene;
        bool antiAlias;
        const char* line;
    } cases[] = {
        {"many_verts", false, "SWF subshape has too many verts!!\n"},
        {"many_verts", true, "SWF subshape has too many verts!!\n"},
        {"many_aa_verts", true, "SWF subshape has too many aa verts!!\n"},
        {"many_aa_verts", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.antiAlias ? " with aa" : ""));
        g_DrawSwitches.vectorAntiAlias = c.antiAlias;
        const CSprite* sprite = Load(c.scene);
        ConsoleCapture main(g_pMainConsole);
        console.text.clear();
        const std::vector<uint8_t> px = Drawn(sprite, 0, 0, 1);
        const bool skipped = *c.line != '\0';
        EXPECT_EQ(console.text, c.line);
        EXPECT_EQ(main.Text(), "");
        EXPECT_TRUE(Shows(Pixel(px, 8, 16), skipped ? kBlack : kRed)) << "the fill";
        EXPECT_TRUE(Shows(Pixel(px, 24, 3), skipped ? kBlack : kGreen)) << "its outline";
        EXPECT_TRUE(Shows(Pixel(px, 24, 24), kBlue)) << "the next subshape";
    }
}

TEST_F(VectorSpriteTest, AGradientAtARecordsRatioGivesThatRecordsColour)
{
    const CSprite* sprite = Load("gradient");
    const std::vector<uint8_t> px = Drawn(sprite, 0, 0, 1);
    EXPECT_EQ(Pixel(px, 16, 16), 0xFF336699u);

    VectorFillStyle style;
    style.records = {{0, 0xFF0000FFu}, {128, 0xFF336699u}, {255, 0xFFFFFFFFu}};
    EXPECT_EQ(VectorGradient_ColourAt(style, 0), 0xFF0000FFu);
    EXPECT_EQ(VectorGradient_ColourAt(style, 128), 0xFF336699u);
    EXPECT_EQ(VectorGradient_ColourAt(style, 255), 0xFFFFFFFFu);
    EXPECT_EQ(VectorGradient_ColourAt(style, 999), 0xFFFFFFFFu);
    EXPECT_EQ(VectorGradient_ColourAt(VectorFillStyle{}, 10), 0u);
    // Half way from ratio 128 to 255: each byte moves half way.
    const uint32_t middle = VectorGradient_ColourAt(style, 128 + 127 / 2);
    EXPECT_NEAR(Red(middle), (0x99 + 0xFF) / 2, 2);
}

// Raw bitmaps of kinds 6, 7 and 9 and palette bitmaps of kinds 5 and 8
// fill through their texture; a kind above 9 gets none and fills nothing.
TEST_F(VectorSpriteTest, BitmapItemsFillThroughTheirTextures)
{
    for (int kind : {5, 6, 7, 8, 9, 10})
    {
        const std::vector<uint8_t> px = Drawn(Load("bitmap" + std::to_string(kind)), 0, 0, 1);
        EXPECT_TRUE(Shows(Pixel(px, 16, 16), kind <= 9 ? kGreen : kBlack)) << kind;
        EXPECT_TRUE(Shows(Pixel(px, 2, 30), kind <= 9 ? kGreen : kBlack)) << kind;
    }
}

// A JPEG bitmap's alpha plane is inflated through the runner's stream
// inflater, which reports on the main console; a plane shorter than the
// picture sets the alpha of the pixels it covers.
TEST_F(VectorSpriteTest, AJpegAlphaPlaneSetsThePixelsItCovers)
{
    const struct
    {
        const char* scene;
        int32_t planeBytes;
        uint32_t topLeft, topRight, bottomLeft;
    } cases[] = {
        {"jpeg_alpha_columns", 15, kBlack, kGreen, kBlack},
        {"jpeg_alpha_short", 13, kBlack, kBlack, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ConsoleCapture main(g_pMainConsole);
        const std::vector<uint8_t> px = Drawn(Load(c.scene), 0, 0, 1);
        EXPECT_EQ(main.Text(), "ZDecompressStream " + std::to_string(c.planeBytes) + "\nDone ZDecompressStream\n");
        EXPECT_TRUE(Shows(Pixel(px, 2, 2), c.topLeft));
        EXPECT_TRUE(Shows(Pixel(px, 29, 2), c.topRight));
        EXPECT_TRUE(Shows(Pixel(px, 2, 29), c.bottomLeft));
        EXPECT_TRUE(Shows(Pixel(px, 29, 29), kGreen));
    }
}

// A JPEG bitmap of kind 0 keeps its tables in the blob's shared block.
TEST_F(VectorSpriteTest, AJpegOfKindZeroDecodesWithTheSharedTables)
{
    const std::vector<uint8_t> px = Drawn(Load("jpeg_tables"), 0, 0, 1);
    EXPECT_TRUE(Shows(Pixel(px, 16, 16), kGreen));
}

TEST_F(VectorSpriteTest, LoadingSetsTheSpritesSizeBoxAndOrigin)
{
    const std::vector<uint8_t> bytes = Scene("clip");
    CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
    ASSERT_TRUE(sprite->LoadVectorBlob(bytes.data(), uint32_t(bytes.size()), 16, 16));
    sprite->kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(sprite->frameCount, 1);
    EXPECT_EQ(sprite->width, 32);
    EXPECT_EQ(sprite->height, 32);
    EXPECT_EQ(sprite->originX, 16);
    EXPECT_EQ(sprite->bboxRight, 32.0f);
    EXPECT_EQ(sprite->cullingRadius, 22) << "the farthest corner, truncated";
    float bounds[4];
    sprite->GetFrameBounds(0, bounds);
    EXPECT_EQ((std::vector<float>(bounds, bounds + 4)), (std::vector<float>{0, 0, 32, 32}));
}

// What the vector data decides of a sprite: a file sprite is precise
// exactly when the data brings masks; masks give the size; a game-data
// sprite tested by its box keeps its record's box and origin.
TEST_F(VectorSpriteTest, TheDataGivesSizePrecisionBoxAndRadius)
{
    const struct
    {
        const char* scene;
        bool fromFile;
        int32_t collisionKind; // game-data records
        uint8_t precise;
        int32_t width, height;
        std::vector<float> box; // left, top, right, bottom
        int32_t origin;
        size_t masks;
        int32_t radius;
    } cases[] = {
        {"mirror", true, 0, 0, 32, 32, {0, 0, 32, 32}, 4, 0, 39},
        {"masked", true, 0, 1, 16, 12, {2, 4, 30, 28}, 4, 1, 35},
        {"masked", false, 0, 0, 16, 12, {1, 3, 9, 7}, 5, 0, 4},
        {"masked", false, 1, 1, 16, 12, {2, 4, 30, 28}, 5, 1, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.fromFile ? " file" : " record"));
        const std::vector<uint8_t> bytes = Scene(c.scene);
        SpriteFile file;
        const CSprite* sprite = nullptr;
        if (c.fromFile) {
            CSprite* added = Sprite_Data(Sprite_AddEmpty());
            added->preload = 0;
            added->bboxMode = SPRITE_BBOX_MANUAL;
            ASSERT_TRUE(added->LoadVectorBlob(bytes.data(), uint32_t(bytes.size()), c.origin, c.origin))
                << console.text;
            EXPECT_EQ(added->preload, 1);
            EXPECT_EQ(added->bboxMode, SPRITE_BBOX_AUTOMATIC);
            sprite = added;
        } else {
            gamedata::SpriteDesc record;
            record.name = "spr_vector";
            record.extended = true;
            record.kind = SPRITE_KIND_VECTOR;
            record.vectorBlob = bytes;
            record.collisionKind = c.collisionKind;
            record.bboxLeft = 1, record.bboxTop = 3, record.bboxRight = 9, record.bboxBottom = 7;
            record.originX = record.originY = c.origin;
            gamedata::GameDataWriter w;
            gamedata::WriteSprites(w, {}, {record});
            ASSERT_TRUE(file.Load(w)) << console.text;
            sprite = Sprite_Data(0);
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->precise, c.precise);
        EXPECT_EQ(sprite->width, c.width);
        EXPECT_EQ(sprite->height, c.height);
        EXPECT_EQ((std::vector<float>{sprite->bboxLeft, sprite->bboxTop, sprite->bboxRight, sprite->bboxBottom}),
                  c.box);
        EXPECT_EQ(sprite->originX, c.origin);
        EXPECT_EQ(sprite->generatedMasks.size(), c.masks);
        if (c.masks > 0) {
            EXPECT_EQ(sprite->GetMask(0)[0], 0xFF) << "the first row is solid";
        }
        EXPECT_EQ(sprite->cullingRadius, c.radius) << "the box corner farthest from the origin, truncated";
    }
}

// A vector sprite's box, recomputed, is its timeline's bounds in the
// automatic and the full-image mode alike.
TEST_F(VectorSpriteTest, ARecomputedBoxIsTheTimelinesBounds)
{
    const std::vector<uint8_t> bytes = Scene("masked");
    CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
    ASSERT_TRUE(sprite->LoadVectorBlob(bytes.data(), uint32_t(bytes.size()), 0, 0));
    sprite->kind = SPRITE_KIND_VECTOR;
    for (const uint32_t mode : {SPRITE_BBOX_FULL, SPRITE_BBOX_AUTOMATIC}) {
        sprite->bboxLeft = sprite->bboxTop = sprite->bboxRight = sprite->bboxBottom = -5;
        sprite->SetBoundingBoxMode(mode);
        EXPECT_EQ((std::vector<float>{sprite->bboxLeft, sprite->bboxTop, sprite->bboxRight, sprite->bboxBottom}),
                  (std::vector<float>{2, 4, 30, 28}))
            << mode;
    }
}

// Every cut of a file short of its end, and every damaged index, is
// refused with the reason and no vector data.
TEST_F(VectorSpriteTest, DamagedFilesAreRefusedWhole)
{
    const std::vector<uint8_t> whole = Scene("v8");
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        auto copy = std::make_unique<uint8_t[]>(cut + 1);
        std::copy(whole.begin(), whole.begin() + long(cut), copy.get());
        std::string error;
        EXPECT_EQ(VectorData_Read(copy.get(), uint32_t(cut), false, error), nullptr) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
    const struct
    {
        const char* scene;
        const char* reason;
    } cases[] = {
        {"bad_triangle", "triangle index past the vertices"},
        {"bad_fill_style", "subshape fill style past the group's styles"},
        {"bad_fringe_edge", "fill fringe edge index past the vertices"},
        {"bad_vertex_count", "count of vertices runs past the data"},
        {"bad_item", "display entry item past the items"},
    };
    for (const auto& c : cases)
    {
        console.text.clear();
        const std::vector<uint8_t> bytes = Scene(c.scene);
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        EXPECT_FALSE(sprite->LoadVectorBlob(bytes.data(), uint32_t(bytes.size()), 0, 0)) << c.scene;
        EXPECT_EQ(sprite->vectorData, nullptr);
        EXPECT_EQ(console.text, std::string("Vector sprite refused: ") + c.reason + "\n") << c.scene;
    }
}

// Sprite records of kind 1 carry the vector data after their version and
// page entries; a record whose vector data is damaged fails the chunk.
TEST_F(VectorSpriteTest, SpriteRecordsCarryVectorData)
{
    gamedata::SpriteDesc vector;
    vector.name = "spr_vector";
    vector.extended = true;
    vector.kind = SPRITE_KIND_VECTOR;
    vector.vectorBlob = Scene("frames");
    {
        gamedata::GameDataWriter w;
        gamedata::WriteSprites(w, {}, {vector});
        SpriteFile file;
        ASSERT_TRUE(file.Load(w)) << console.text;
        const CSprite* sprite = Sprite_Data(0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->kind, SPRITE_KIND_VECTOR);
        EXPECT_EQ(sprite->vectorFlag, 1);
        EXPECT_EQ(sprite->frameCount, 3);
        // The record lists no page entries: every frame looks up none.
        for (int32_t frame = 0; frame < 3; ++frame)
            EXPECT_EQ(sprite->GetFrameEntry(frame), nullptr) << frame;
        EXPECT_TRUE(Shows(Pixel(Drawn(sprite, 2, 0, 1), 24, 4), kBlue));
    }
    vector.vectorBlob = Scene("bad_triangle");
    gamedata::GameDataWriter w;
    gamedata::WriteSprites(w, {}, {vector});
    SpriteFile file;
    EXPECT_FALSE(file.Load(w));
    EXPECT_NE(console.text.find("triangle index past the vertices"), std::string::npos) << console.text;
}

} // namespace
