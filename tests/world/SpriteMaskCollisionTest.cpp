#include "base/options/Options.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/debug/Profiler.h"
#include "runtime/objects/CInstance.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/ScopedTempDir.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/InstanceCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kNoObject = 9999;
constexpr int32_t kRing = 0;   // 16 x 16, solid between radius 4 and 8 around (8, 8)
constexpr int32_t kDot = 1;    // 2 x 2, solid
constexpr int32_t kSquare = 2; // 8 x 8, full mask
constexpr int32_t kHalf = 3;   // 8 x 8, only the left four columns solid
constexpr int32_t kBoxOnly = 4; // 8 x 8 without masks
constexpr int32_t kRightHalf = 5; // 8 x 8, only the right four columns solid

std::vector<uint8_t> Rgba(int w, int h, bool (*solid)(int, int))
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba[(size_t(y) * w + x) * 4 + 3] = solid(x, y) ? 255 : 0;
    return rgba;
}

gamedata::SpriteDesc Masked(const char* name, int size, bool (*solid)(int, int), bool withMask = true)
{
    gamedata::SpriteDesc s;
    s.name = name;
    s.width = s.height = size;
    s.bboxRight = s.bboxBottom = size - 1;
    s.collisionKind = 1;
    s.frames = {-1};
    if (withMask)
        s.masks = {gamedata::MaskFromAlpha(Rgba(size, size, solid), size, size)};
    return s;
}

class SpriteMaskCollision : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gamedata::GameDataWriter w;
        const auto entries = gamedata::WriteTexturePageEntries(w, {});
        const auto ring = [](int x, int y) {
            const int d = (2 * x + 1 - 16) * (2 * x + 1 - 16) + (2 * y + 1 - 16) * (2 * y + 1 - 16); // (2r)^2
            return d >= 64 && d < 256;
        };
        gamedata::WriteSprites(w, entries,
                               {Masked("sprRing", 16, ring), Masked("sprDot", 2, [](int, int) { return true; }),
                                Masked("sprSquare", 8, [](int, int) { return true; }),
                                Masked("sprHalf", 8, [](int x, int) { return x < 4; }),
                                Masked("sprBoxOnly", 8, nullptr, false),
                                Masked("sprRightHalf", 8, [](int x, int) { return x >= 4; })});
        ASSERT_TRUE(file.Load(w));
    }
    void TearDown() override { g_Options.wholePixelBoundingBoxes = 0; }

    CInstance& At(int32_t sprite, float x, float y)
    {
        instances.push_back(std::make_unique<CInstance>(x, y, 100001, kNoObject, false));
        CInstance& i = *instances.back();
        i.m_spriteIndex = sprite;
        i.m_x = x;
        i.m_y = y;
        i.m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        return i;
    }

    SpriteFile file;
    std::vector<std::unique_ptr<CInstance>> instances;
};

TEST_F(SpriteMaskCollision, RingCollidesOnlyWhereItsMaskHasPixels)
{
    for (const bool inclusive : {false, true})
    {
        g_Options.wholePixelBoundingBoxes = inclusive;
        CInstance& ring = At(kRing, 100, 100);
        CInstance& inHole = At(kDot, 107, 107);
        CInstance& onRim = At(kDot, 100, 107);
        EXPECT_FALSE(Collision_Instance(&ring, &inHole, true)) << "the hole does not collide; inclusive " << inclusive;
        EXPECT_TRUE(Collision_Instance(&ring, &onRim, true)) << "inclusive " << inclusive;
        EXPECT_FALSE(Instance_CollisionPoint(&ring, 108, 108, true));
        EXPECT_TRUE(Instance_CollisionPoint(&ring, 101, 108, true));
        EXPECT_TRUE(Instance_CollisionPoint(&ring, 108, 108, false)) << "the box alone covers the hole";
        EXPECT_FALSE(Instance_CollisionRectangle(&ring, 106, 106, 109, 109, true));
        EXPECT_TRUE(Instance_CollisionRectangle(&ring, 98, 106, 102, 109, true));
        EXPECT_FALSE(Instance_CollisionEllipse(&ring, 105, 105, 110, 110, true));
        EXPECT_TRUE(Instance_CollisionLine(&ring, 95, 108, 121, 108, true)) << "a line across the ring meets the rim";
        EXPECT_FALSE(Instance_CollisionLine(&ring, 106, 108, 110, 109, true)) << "a line inside the hole";
        // Turned half a circle about its top-left origin, the hole's centre
        // moves to (92, 92).
        ring.m_imageAngle = 180.0f;
        ring.m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        EXPECT_FALSE(Collision_Instance(&ring, &At(kDot, 91, 91), true)) << "a turned ring keeps its hole";
        EXPECT_TRUE(Collision_Instance(&ring, &At(kDot, 85, 91), true)) << "and its rim";
    }
}

// Mask against mask: sprite A of the table at x A, B at x B (both at y 0),
// with A's x scale and angle; the boxes as the instance code makes them.
struct PairCase
{
    const char* label;
    int32_t a;
    float ax, axscale, aangle;
    int32_t b;
    float bx;
    bool inclusive;
    bool expected;
};

class MaskPairs : public SpriteMaskCollision, public ::testing::WithParamInterface<PairCase>
{
};

TEST_P(MaskPairs, CollideAsTheMasksSay)
{
    const PairCase& c = GetParam();
    g_Options.wholePixelBoundingBoxes = c.inclusive;
    CInstance& a = At(c.a, c.ax, 0);
    a.m_imageXScale = c.axscale;
    a.m_imageAngle = c.aangle;
    CInstance& b = At(c.b, c.bx, 0);
    EXPECT_EQ(Collision_Instance(&a, &b, true), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskPairs,
    ::testing::Values(PairCase{"touching squares", kSquare, 0, 1, 0, kSquare, 8, false, false},
                      PairCase{"touching squares, inclusive", kSquare, 0, 1, 0, kSquare, 8, true, false},
                      PairCase{"one pixel of overlap", kSquare, 0, 1, 0, kSquare, 7, false, true},
                      PairCase{"one pixel of overlap, inclusive", kSquare, 0, 1, 0, kSquare, 7, true, true},
                      PairCase{"empty right half does not reach", kHalf, 0, 1, 0, kSquare, 5, false, false},
                      PairCase{"empty right half, inclusive", kHalf, 0, 1, 0, kSquare, 5, true, false},
                      PairCase{"mirrored half reaches back", kHalf, 8, -1, 0, kSquare, 0, false, true},
                      PairCase{"mirrored half does not reach forward", kHalf, 8, -1, 0, kSquare, 9, false, false},
                      PairCase{"mirrored, inclusive", kHalf, 8, -1, 0, kSquare, 0, true, true},
                      PairCase{"an angle within epsilon is unrotated", kHalf, 0, 1, 0.00001f, kSquare, 5, false,
                               false},
                      PairCase{"no mask: the whole box is solid", kBoxOnly, 0, 1, 0, kHalf, 5, false, true}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(SpriteMaskCollision, EllipseCellsOutsideTheEllipseAreSkipped)
{
    // Box (0, 0, 9, 9): centre 4.5, radii 4.5 across the nine columns
    // scanned; a one-pixel sprite at a cell tests that cell.
    const float ellipse[4] = {0, 0, 9, 9};
    const CSprite* dot = Sprite_Data(kDot);
    const auto hits = [&](float x, float y) {
        const float box[4] = {x, y, x + 1, y + 1};
        return dot->CollisionEllipse(MaskPlacement{kDot, 0, box, x, y, 1, 1, 0}, ellipse);
    };
    EXPECT_TRUE(hits(0, 4)) << "(0, 4) lies inside";
    EXPECT_FALSE(hits(-1, -1)) << "(0, 0) lies outside";
}
// Unscaled and unturned, the rectangle test truncates a cell's offset less
// half a pixel, so the cell just before the frame reads its first column;
// the point test floors the same offset and finds nothing there.
TEST_F(SpriteMaskCollision, CellJustBeforeAnUnscaledFrameReadsItsFirstColumnInTheRectangleTest)
{
    const CSprite* half = Sprite_Data(kHalf);
    const float box[4] = {10.6f, 0, 18.6f, 8}; // placed at x 10.6, which rounds to 11
    const MaskPlacement placed{kHalf, 0, box, 11, 0, 1, 1, 0};
    const float cellTen[4] = {10.6f, 2, 10.9f, 3};
    EXPECT_TRUE(half->CollisionRectangle(placed, cellTen));
    EXPECT_FALSE(half->CollisionPoint(placed, 10, 2));
    EXPECT_TRUE(half->CollisionPoint(placed, 11, 2));
}
} // namespace

namespace
{
// Boxes far larger than the frames, inverted past the int32 range, or not
// numbers: each test ends after the cells the frames can reach and answers
// as the masks say.
struct FarBoxCase
{
    const char* label;
    float box[4]; // both instances' boxes
    float dotX, dotY;
    bool expected;
    bool lineExpected; // the line test limits its walk by the box's long axis only
};

class FarBoxes : public SpriteMaskCollision, public ::testing::WithParamInterface<FarBoxCase>
{
};

TEST_P(FarBoxes, EndAndAnswerAsTheMasksSay)
{
    const FarBoxCase& c = GetParam();
    const CSprite* ring = Sprite_Data(kRing);
    const CSprite* dot = Sprite_Data(kDot);
    const MaskPlacement r{kRing, 0, c.box, 100, 100, 1, 1, 0};
    const MaskPlacement d{kDot, 0, c.box, c.dotX, c.dotY, 1, 1, 0};
    EXPECT_EQ(ring->PreciseCollision(r, dot, d), c.expected) << c.label;
    EXPECT_EQ(ring->PreciseCollisionInclusive(r, dot, d), c.expected) << c.label << ", inclusive";
    const MaskPlacement turned{kRing, 0, c.box, 116, 116, 1, 1, 180};
    EXPECT_EQ(ring->PreciseCollision(turned, dot, d), c.expected) << c.label << ", turned";
    EXPECT_EQ(ring->PreciseCollisionInclusive(turned, dot, d), c.expected) << c.label << ", turned, inclusive";
    // The dot's square as a rectangle, an ellipse around it and a line
    // through it.
    const float dotRect[4] = {c.dotX, c.dotY, c.dotX + 1, c.dotY + 1};
    EXPECT_EQ(ring->CollisionRectangle(r, dotRect), c.expected) << c.label << ", rectangle";
    const float around[4] = {c.dotX - 1, c.dotY - 1, c.dotX + 1, c.dotY + 1};
    EXPECT_EQ(ring->CollisionEllipse(r, around), c.expected) << c.label << ", ellipse";
    const auto x = static_cast<int32_t>(c.dotX), y = static_cast<int32_t>(c.dotY);
    EXPECT_EQ(ring->CollisionLine(r, x, y, x + 2, y + 1), c.lineExpected) << c.label << ", line";
}

constexpr float kBillion = 1e9f;

INSTANTIATE_TEST_SUITE_P(
    Cases, FarBoxes,
    ::testing::Values(FarBoxCase{"a billion pixels each way, dot in the hole", {-kBillion, -kBillion, kBillion, kBillion},
                                 107, 107, false, false},
                      FarBoxCase{"a billion pixels each way, dot on the rim", {-kBillion, -kBillion, kBillion, kBillion},
                                 100, 107, true, true},
                      FarBoxCase{"beyond the int32 range", {-3e9f, -3e9f, 3e9f, 3e9f}, 100, 107, true, true},
                      FarBoxCase{"bottom inverted to the int32 limit", {0, 0, 200, -2147483646.0f}, 100, 107, false, true},
                      FarBoxCase{"not a number", {std::nanf(""), 0, 200, 200}, 100, 107, false, false}),
    [](const ::testing::TestParamInfo<FarBoxCase>& param) { return "Case" + std::to_string(param.index); });
} // namespace

namespace
{
// The default test's scan: which cells it visits and how their centres map
// into each frame. Both sprites unrotated at y 0.
struct ScanCase
{
    const char* label;
    int32_t a;
    float ax, axscale, aleft, aright;
    int32_t b;
    float bx, bxscale, bleft, bright;
    bool expected;
};

class DefaultScan : public SpriteMaskCollision, public ::testing::WithParamInterface<ScanCase>
{};

TEST_P(DefaultScan, VisitsAndMapsCellsAsDefined)
{
    const ScanCase& c = GetParam();
    const float boxA[4] = {c.aleft, 0, c.aright, 8}, boxB[4] = {c.bleft, 0, c.bright, 8};
    const MaskPlacement a{c.a, 0, boxA, c.ax, 0, c.axscale, 1, 0};
    const MaskPlacement b{c.b, 0, boxB, c.bx, 0, c.bxscale, 1, 0};
    EXPECT_EQ(Sprite_Data(c.a)->PreciseCollision(a, Sprite_Data(c.b), b), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultScan,
    ::testing::Values(
        // Column 11's centre maps to 11.5 / 2.875 = 4 exactly, but stepping
        // by the reciprocal from column 0 arrives just below 4, in the empty
        // left half.
        ScanCase{"columns advance by the reciprocal scale", kRightHalf, 0, 2.875f, 0, 23, kBoxOnly, 0, 1.5f, 0, 12,
                 false},
        ScanCase{"the same column reached directly", kRightHalf, 0, 2.875f, 0, 23, kBoxOnly, 11, 1.5f, 11, 23, true},
        // Below -32768 the first column is the one after floor(-40000.5):
        // its centre -39999.5 is not left of B's right edge -40000.
        ScanCase{"far left, the first column rounds up", kSquare, -40000.5f, 1, -40000.5f, -39992.5f, kDot, -40002, 1,
                 -40002, -40000, false},
        ScanCase{"far left, whole edges", kSquare, -40001, 1, -40001, -39993, kDot, -40002, 1, -40002, -40000, true}),
    [](const ::testing::TestParamInfo<ScanCase>& param) { return "Case" + std::to_string(param.index); });

// An angle below the single-sprite threshold: the point test maps it as no
// turn; the rectangle, ellipse and line scans turn by it, which moves a
// centre that lands exactly on column 4 of the half-solid frame just left
// of it.
TEST_F(SpriteMaskCollision, ScansTurnByAnAngleBelowThreshold)
{
    const CSprite* half = Sprite_Data(kHalf);
    const float box[4] = {10, 0, 11, 8};
    const float cell[4] = {10, 0, 10, 0};
    const float ellipse[4] = {9, -1, 11, 1};
    for (const float angle : {0.0f, 0.00005f}) {
        const bool turned = angle != 0.0f;
        const MaskPlacement p{kHalf, 0, box, 10, 0, 0.125f, 1, angle};
        EXPECT_FALSE(half->CollisionPoint(p, 10, 0)) << angle;
        EXPECT_EQ(half->CollisionRectangle(p, cell), turned) << angle;
        EXPECT_EQ(half->CollisionEllipse(p, ellipse), turned) << angle;
        EXPECT_EQ(half->CollisionLine(p, 10, 0, 12, 1), turned) << angle;
    }
}

TEST_F(SpriteMaskCollision, DefaultTestIsAProfiledScope)
{
    const ScopedTempDir dir;
    const std::string dump = (dir.Path() / "profile.txt").string();
    Profiler::Init(dump.c_str(), 0);
    Profiler::FrameBegin();
    const float box[4] = {0, 0, 8, 8};
    const MaskPlacement p{kSquare, 0, box, 0, 0, 1, 1, 0};
    EXPECT_TRUE(Sprite_Data(kSquare)->PreciseCollision(p, Sprite_Data(kSquare), p));
    EXPECT_TRUE(Sprite_Data(kSquare)->PreciseCollisionInclusive(p, Sprite_Data(kSquare), p));
    Profiler::FrameEnd();
    Profiler::Dump();
    Profiler::Free();
    std::ifstream in(dump);
    std::vector<std::string> scopes;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("["))
            scopes.push_back(line.substr(0, line.find(']') + 1));
    EXPECT_EQ(scopes, std::vector<std::string>{"[PreciseCollision]"});
}
} // namespace
