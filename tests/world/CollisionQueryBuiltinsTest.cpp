// The collision and geometry query builtins: searches against a brute-force
// geometric oracle on random scenes of plain boxes, turned boxes and
// precise masks, the list variants, and the geometry and distance rules.
#include "world/objects/Run_CommandQuery.h"
#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/CollisionQueryOracle.h"
#include "tests/world/GameBuiltinCalls.h"
#include "tests/world/TestCollisionWorld.h"
#include "world/geometry/Geometry.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/BoundingBox.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace
{
using namespace oracle;

// These object indices serve both as the object given to `world.Make` and as the filter handed to
// the searches.
constexpr int32_t kRock = 0;
constexpr int32_t kTree = 1;
constexpr int32_t kSelfObject = 2;
// The searches answer this plain number, not a reference, when they find nothing.
constexpr int32_t kNoone = -4;

RValue Real(double v)
{
    RValue r;
    RValue_FromReal(&r, v);
    return r;
}

bool IsReference(const RValue& v)
{
    return RValue_GetKind(&v) == VALUE_REF;
}

// Only the low 32 bits of the payload carry the instance id, so the rest is masked off before
// comparing with `m_id`. Call it only on a value that passed `IsReference`.
int32_t RefId(const RValue& v)
{
    return static_cast<int32_t>(v.v64 & 0xFFFFFFFF);
}

// The list builtin of the shape, with the query's arguments, object filter,
// the precise test when asked and notme.
RValue RunListQuery(const GameBuiltinCalls& builtins, CInstance* self, const Query& q, int32_t filter, int32_t list,
                    bool precise = false)
{
    const float* a = q.a;
    // The same flag goes to every shape. The two constants around the list argument in the calls
    // below are notme, set to 1 so that self is left out, and ordered, set to 0 so that results
    // keep their search order.
    const RValue prec = Real(precise ? 1 : 0);
    switch (q.shape)
    {
    case Shape::Point:
        return builtins.Call("collision_point_list", self, nullptr,
                             {Real(a[0]), Real(a[1]), Real(filter), prec, Real(1), Real(list), Real(0)});
    case Shape::Circle:
        return builtins.Call("collision_circle_list", self, nullptr,
                             {Real(a[0]), Real(a[1]), Real(a[2]), Real(filter), prec, Real(1), Real(list), Real(0)});
    default:
        break;
    }
    // The three shapes left after the switch all take four coordinates, so they share one argument
    // list and differ only in the builtin's name.
    const char* name = q.shape == Shape::Rectangle ? "collision_rectangle_list"
                       : q.shape == Shape::Ellipse ? "collision_ellipse_list"
                                                   : "collision_line_list";
    return builtins.Call(name, self, nullptr,
                         {Real(a[0]), Real(a[1]), Real(a[2]), Real(a[3]), Real(filter), prec, Real(1), Real(list), Real(0)});
}

// The single-result twin of `RunListQuery`. It passes the same coordinates and filter, with
// precise fixed at 0 and notme at 1, so its answer must be one of the ids that an imprecise list
// search yields.
RValue RunSingleQuery(const GameBuiltinCalls& builtins, CInstance* self, const Query& q, int32_t filter)
{
    const float* a = q.a;
    switch (q.shape)
    {
    case Shape::Point:
        return builtins.Call("collision_point", self, nullptr, {Real(a[0]), Real(a[1]), Real(filter), Real(0), Real(1)});
    case Shape::Circle:
        return builtins.Call("collision_circle", self, nullptr,
                             {Real(a[0]), Real(a[1]), Real(a[2]), Real(filter), Real(0), Real(1)});
    default:
        break;
    }
    const char* name = q.shape == Shape::Rectangle ? "collision_rectangle"
                       : q.shape == Shape::Ellipse ? "collision_ellipse"
                                                   : "collision_line";
    return builtins.Call(name, self, nullptr,
                         {Real(a[0]), Real(a[1]), Real(a[2]), Real(a[3]), Real(filter), Real(0), Real(1)});
}

// The instance's box, refreshed first.
Box BoxOf(CInstance* i)
{
    // The box fields are a cache that goes stale when position, scale or angle change, so reading
    // them without this call could hand the oracle an old box.
    BoundingBox_Refresh(i);
    return {i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom};
}

constexpr Shape kShapes[] = {Shape::Point, Shape::Rectangle, Shape::Circle, Shape::Ellipse, Shape::Line};

// Instance verdicts by query shape: sure hits and misses compared with
// the search, unsure ones left out, and the misses whose plain box the
// query met (the turned box or the mask decided them).
struct Tally
{
    int32_t hits[5] = {};
    int32_t misses[5] = {};
    int32_t unsure[5] = {};
    int32_t boxOnly[5] = {};
};

// Every shape found instances and left out some whose plain box it met,
// and the oracle decided at least 98 in 100 of its verdicts.
void ExpectMostDecided(const Tally& tally, int32_t minHits, int32_t minBoxOnly)
{
    for (const Shape shape : kShapes)
    {
        const auto s = static_cast<size_t>(shape);
        SCOPED_TRACE(s);
        // Hits above a minimum keep the comparison from passing on queries that met nothing.
        EXPECT_GT(tally.hits[s], minHits);
        // Without such cases, a search that tested only plain boxes would agree with the oracle
        // throughout.
        EXPECT_GT(tally.boxOnly[s], minBoxOnly);
        // Written as a product to avoid integer division. With 400 decided verdicts, 7 unsure ones
        // pass (350 < 400) and 8 fail (400 is not below 400).
        EXPECT_LT(tally.unsure[s] * 50, tally.hits[s] + tally.misses[s]);
    }
}

// A running room with self (object 2) far from everything at (-500, -500);
// instances have 10 x 10 boxes from their positions.
class CollisionQueryBuiltinsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current room is a global, so the old value is kept and put back in `TearDown` for
        // whatever test runs next.
        m_previousRoom = Run_CurrentRoom;
        Run_CurrentRoom = &room;
        world.room = &room;
        // Self is made before any other instance and so takes the first place in
        // `world.instances`, which `CompareWithOracle` relies on when it picks an instance to aim
        // at.
        self = world.Make(kSelfObject, -500, -500);
    }
    void TearDown() override
    {
        // This releases every list a test created, which is why the tests never destroy their
        // lists themselves.
        DS_FreeAll();
        Run_CurrentRoom = m_previousRoom;
    }

    // Returns the ids in list order, so callers can check ordering as well as membership. The list
    // must exist and hold only references.
    std::vector<int32_t> ListIds(int32_t list)
    {
        std::vector<int32_t> ids;
        CDS_List* l = DsList_Get(list);
        for (int32_t i = 0; i < l->Size(); ++i)
        {
            // An EXPECT is used because a fatal ASSERT needs a function that returns void.
            EXPECT_TRUE(IsReference(*l->GetItem(i)));
            ids.push_back(RefId(*l->GetItem(i)));
        }
        return ids;
    }

    // Random queries of every shape among the kTree instances: each
    // instance the oracle is sure of is found by the list search exactly
    // when the oracle says hit.
    template <typename Judge>
    void CompareWithOracle(std::mt19937& rng, int32_t rounds, bool precise, Tally& tally, Judge judge)
    {
        for (int32_t round = 0; round < rounds; ++round)
        {
            // Cycling gives each shape an equal share, for example 400 queries each in 2000
            // rounds.
            const Shape shape = kShapes[round % 5];
            const auto s = static_cast<size_t>(shape);
            // Placed about a point of an instance's box, so that edges and
            // masks are met often.
            const Box about = BoxOf(world.instances[1 + rng() % (world.instances.size() - 1)].get());
            std::uniform_real_distribution<float> across(0.0f, 1.0f);
            // Both fractions are drawn here in a fixed order, so a seed gives the same point each
            // run. For a box from 100 to 110, t = 0.25 aims at 102.5.
            const float t = across(rng), u = across(rng);
            const Query q = RandomQuery(rng, shape, about.left + t * (about.right - about.left),
                                        about.top + u * (about.bottom - about.top), 4.0f);
            // A fresh list each round keeps earlier results out, since the list builtins append.
            const int32_t list = DsList_CreateIndex();
            RunListQuery(builtins, self, q, kTree, list, precise);
            const std::vector<int32_t> ids = ListIds(list);
            const std::set<int32_t> found(ids.begin(), ids.end());
            // A set drops repeats, so it is smaller than the vector exactly when some id was
            // reported twice.
            ASSERT_EQ(found.size(), ids.size()) << "no instance twice, round " << round;
            for (auto& instance : world.instances)
            {
                CInstance* i = instance.get();
                if (i->m_objectIndex != kTree)
                    continue;
                const Verdict v = judge(i, q);
                // Only this instance is skipped. The other verdicts of the same query still count,
                // so a borderline case costs little.
                if (v == Verdict::Unsure)
                {
                    ++tally.unsure[s];
                    continue;
                }
                // Comparing two booleans catches both errors at once: a hit the search missed and
                // a miss it reported.
                ASSERT_EQ(found.count(i->m_id) == 1, v == Verdict::Hit)
                    << "round " << round << ", shape " << s << ", query " << q.a[0] << " " << q.a[1] << " " << q.a[2]
                    << " " << q.a[3] << ", instance at " << i->m_x << " " << i->m_y << " scale " << i->m_imageXScale
                    << " " << i->m_imageYScale << " angle " << i->m_imageAngle << " sprite " << i->m_spriteIndex;
                // The conditional picks the array first, then the increment applies to the entry
                // of this shape.
                ++(v == Verdict::Hit ? tally.hits : tally.misses)[s];
                tally.boxOnly[s] += v == Verdict::Miss && BoxOracle(BoxOf(i), q) == Verdict::Hit ? 1 : 0;
            }
            // The loop above skips other objects, so a wrongly reported rock or self would go
            // unnoticed without this check of the filter.
            for (int32_t id : found)
                ASSERT_EQ(Instance_FindById(id)->m_objectIndex, kTree);
        }
    }

    CRoom room;
    CRoom* m_previousRoom = nullptr;
    TestCollisionWorld world{3};
    GameBuiltinCalls builtins;
    CInstance* self = nullptr;
};

} // namespace

TEST_F(CollisionQueryBuiltinsTest, SearchesAgreeWithAGeometricOracleOnRandomScenes)
{
    // The seed is fixed so that a failing round can be run again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0.0f, 300.0f);
    for (int32_t i = 0; i < 120; ++i)
    {
        // Every third instance is a rock, giving 40 rocks and 80 trees, so both object filters
        // have something to find and something to leave out.
        CInstance* made = world.Make(i % 3 == 0 ? kRock : kTree, pos(rng), pos(rng));
        // The horizontal scale runs through 0.5, 1, 1.5, 2 and 2.5, while the vertical one stays
        // as made.
        made->m_imageXScale = 0.5f + static_cast<float>(i % 5) * 0.5f;
        // The scale was written straight into the field, so the cached box and the collision
        // search both have to be told that it changed.
        made->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(made);
    }
    const Shape shapes[] = {Shape::Point, Shape::Rectangle, Shape::Circle, Shape::Ellipse, Shape::Line};
    const int32_t filters[] = {COLLISION_FILTER_ALL, kRock, kTree};
    int32_t compared = 0;
    int32_t withHits = 0;
    for (int32_t round = 0; round < 600; ++round)
    {
        const Query q = RandomQuery(rng, shapes[round % 5]);
        // Five shapes and three filters share no factor, so the 600 rounds cover all 15 pairs 40
        // times each.
        const int32_t filter = filters[round % 3];
        std::set<int32_t> expected;
        bool sure = true;
        for (auto& instance : world.instances)
        {
            CInstance* i = instance.get();
            // Self is left out here because the queries run with notme set.
            if (i == self || (filter != COLLISION_FILTER_ALL && i->m_objectIndex != filter))
                continue;
            BoundingBox_Refresh(i);
            const Verdict v = BoxOracle(BoxOf(i), q);
            // One unsure instance makes the expected set unreliable, and since the sets are
            // compared whole, the entire query is then dropped.
            sure = sure && v != Verdict::Unsure;
            if (v == Verdict::Hit)
                expected.insert(i->m_id);
        }
        if (!sure)
            continue;
        ++compared;
        withHits += expected.empty() ? 0 : 1;
        const int32_t list = DsList_CreateIndex();
        const RValue count = RunListQuery(builtins, self, q, filter, list);
        const std::vector<int32_t> found = ListIds(list);
        // The list started empty, so the returned count must equal its size.
        ASSERT_EQ(count.real, static_cast<double>(found.size())) << round;
        ASSERT_EQ(std::set<int32_t>(found.begin(), found.end()), expected) << "round " << round;
        ASSERT_EQ(found.size(), expected.size()) << "no instance twice, round " << round;

        const RValue single = RunSingleQuery(builtins, self, q, filter);
        // Any instance that was hit is a valid single answer, so the test asks for membership and
        // not for a particular id.
        if (expected.empty())
            ASSERT_EQ(single.real, kNoone) << round;
        else
            ASSERT_TRUE(IsReference(single) && expected.count(RefId(single)) == 1) << round;
    }
    // The comparison must have decided most queries, and found instances
    // in a good share of them.
    EXPECT_GT(compared, 300);
    EXPECT_GT(withHits, 100);
}

TEST_F(CollisionQueryBuiltinsTest, TurnedBoxesAgreeWithTheOracleForEveryShape)
{
    constexpr int32_t kTurnedSprite = 2;
    // The box bounds are inclusive, so 0 to 9 spans ten pixels. This flag makes the sprite collide
    // as a box that turns with the instance.
    world.sprites.Add(kTurnedSprite, 0, 0, 9, 9).rotatedRect = 1;
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> pos(0.0f, 300.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    // The negative scale mirrors the box about its origin, so it reaches out on the other side of
    // the position.
    const float scales[] = {1.0f, 2.0f, 3.0f, -2.0f};
    std::uniform_int_distribution<size_t> pickScale(0, std::size(scales) - 1);
    for (int32_t i = 0; i < 80; ++i)
    {
        CInstance* made = world.Make(kTree, pos(rng), pos(rng));
        made->m_spriteIndex = kTurnedSprite;
        made->m_imageAngle = turn(rng);
        made->m_imageXScale = scales[pickScale(rng)];
        made->m_imageYScale = scales[pickScale(rng)];
        made->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(made);
    }
    Tally tally;
    // The precise flag is off, so a miss inside the plain box is decided by the turned box alone.
    CompareWithOracle(rng, 2000, false, tally,
                      [](CInstance* i, const Query& q)
                      {
                          return TurnedOracle({i->m_x, i->m_y, i->m_imageAngle, i->m_imageXScale, i->m_imageYScale},
                                              BoxOf(i), q);
                      });
    ExpectMostDecided(tally, 40, 10);
}

// Precise masks from a sprite file: a ring with a hole, a wedge and a
// checkerboard whose box is smaller than its frame, placed unscaled,
// scaled (mirrored too), turned, and both.
struct MaskPicture
{
    const char* name;
    int32_t size[2];
    int32_t origin[2];
    int32_t bbox[4]; // left, top, right, bottom
    bool (*solid)(int, int);
};

// The order matters: the position in this array is the sprite index given to instances and also
// the index into the `pictures` the oracle reads.
const MaskPicture kPictures[] = {
    {"sprRing", {16, 16}, {8, 8}, {0, 0, 15, 15},
     [](int x, int y)
     {
         // Doubling the coordinates keeps the pixel centres whole, so d is four times the squared
         // distance from (8, 8). The bounds 64 and 256 mean a radius from 4 up to but not
         // including 8. Pixel (8, 8) gives 2 and lies in the hole, (12, 8) gives 82 and is solid,
         // and (0, 0) gives 450 and lies outside.
         const int d = (2 * x + 1 - 16) * (2 * x + 1 - 16) + (2 * y + 1 - 16) * (2 * y + 1 - 16);
         return d >= 64 && d < 256;
     }},
    {"sprWedge", {12, 10}, {2, 3}, {0, 0, 11, 9}, [](int x, int y) { return x >= y; }},
    {"sprCheck", {8, 8}, {0, 0}, {1, 1, 6, 6}, [](int x, int y) { return (x / 2 + y / 2) % 2 == 0; }},
};

gamedata::SpriteDesc PreciseSprite(const MaskPicture& p)
{
    gamedata::SpriteDesc s;
    s.name = p.name;
    s.width = p.size[0];
    s.height = p.size[1];
    s.originX = p.origin[0];
    s.originY = p.origin[1];
    s.bboxLeft = p.bbox[0], s.bboxTop = p.bbox[1], s.bboxRight = p.bbox[2], s.bboxBottom = p.bbox[3];
    s.collisionKind = 1;
    s.frames = {-1};
    // The pixels start at zero, and only the alpha byte is filled in below, because the mask is
    // built from alpha alone. In a picture 12 wide, pixel (3, 2) has its alpha at (2 * 12 + 3) * 4
    // + 3 = 111.
    std::vector<uint8_t> rgba(size_t(s.width) * s.height * 4, 0);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            rgba[(size_t(y) * s.width + x) * 4 + 3] = p.solid(x, y) ? 255 : 0;
    s.masks = {gamedata::MaskFromAlpha(rgba, s.width, s.height)};
    return s;
}

TEST_F(CollisionQueryBuiltinsTest, PreciseMasksAgreeWithThePixelOracleForEveryShape)
{
    SpriteFile file;
    gamedata::GameDataWriter w;
    const auto entries = gamedata::WriteTexturePageEntries(w, {});
    std::vector<std::optional<gamedata::SpriteDesc>> sprites;
    // The same pictures as plain grids, read as row then column, give the oracle a source that
    // does not pass through the sprite file.
    std::vector<std::vector<std::vector<bool>>> pictures;
    for (const MaskPicture& p : kPictures)
    {
        sprites.push_back(PreciseSprite(p));
        auto& picture = pictures.emplace_back(size_t(p.size[1]), std::vector<bool>(size_t(p.size[0])));
        for (int y = 0; y < p.size[1]; ++y)
            for (int x = 0; x < p.size[0]; ++x)
                picture[size_t(y)][size_t(x)] = p.solid(x, y);
    }
    gamedata::WriteSprites(w, entries, sprites);
    // The sprites must be loaded before the instances below refer to them by index.
    ASSERT_TRUE(file.Load(w));

    std::mt19937 rng(31);
    std::uniform_real_distribution<float> pos(0.0f, 300.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    const float scales[] = {-1.0f, 0.5f, 1.5f, 2.0f, -2.0f, 3.0f};
    std::uniform_int_distribution<size_t> pickScale(0, std::size(scales) - 1);
    for (int32_t i = 0; i < 90; ++i)
    {
        CInstance* made = world.Make(kTree, pos(rng), pos(rng));
        made->m_spriteIndex = i % 3;
        // The remainder by 4 selects plain (0), scaled (1), turned (2) or both (3). Combined with
        // the remainder by 3 for the sprite, every twelve instances cover each pairing once.
        const bool scaled = i % 4 == 1 || i % 4 == 3;
        const bool turned = i % 4 >= 2;
        made->m_imageXScale = scaled ? scales[pickScale(rng)] : 1.0f;
        made->m_imageYScale = scaled ? scales[pickScale(rng)] : 1.0f;
        made->m_imageAngle = turned ? turn(rng) : 0.0f;
        made->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(made);
    }
    Tally tally;
    CompareWithOracle(rng, 4000, true, tally,
                      [&](CInstance* i, const Query& q)
                      {
                          const MaskPicture& p = kPictures[i->m_spriteIndex];
                          // The mask is placed at a whole pixel, and close to a half the rounding
                          // could go either way: 10.5 becomes 10 under round-half-to-even but 11
                          // under round-half-up. Such instances are left undecided.
                          if (NearHalf(i->m_x) || NearHalf(i->m_y))
                              return Verdict::Unsure;
                          // The oracle receives the rounded position along with the real box,
                          // scale and angle.
                          const PlacedMask m{BoxOf(i),        std::nearbyint(i->m_x), std::nearbyint(i->m_y),
                                             i->m_imageXScale, i->m_imageYScale,      i->m_imageAngle,
                                             p.size[0],        p.size[1],             p.origin[0],
                                             p.origin[1],      &pictures[size_t(i->m_spriteIndex)]};
                          return MaskOracle(m, q);
                      });
    ExpectMostDecided(tally, 40, 40);
}

TEST_F(CollisionQueryBuiltinsTest, ListVariantsAppendReferencesAfterExistingElementsNearestFirstWhenOrdered)
{
    // The creation order is far, near, middle, which matches neither direction of distance, so
    // sorted results cannot be mistaken for search order.
    CInstance* far = world.Make(kRock, 80, 0);
    CInstance* near = world.Make(kRock, 20, 0);
    CInstance* middle = world.Make(kRock, 50, 0);
    const int32_t list = DsList_CreateIndex();
    // An element already in the list shows that the builtin appends and does not clear.
    RValue earlier = Real(7);
    DsList_Get(list)->Add(&earlier);

    // The rectangle's centre is (0, 5).
    const RValue count = builtins.Call("collision_rectangle_list", self, nullptr,
                                       {Real(-100), Real(0), Real(100), Real(10), Real(kRock), Real(0), Real(1), Real(list),
                                        Real(1)});
    EXPECT_EQ(count.real, 3.0) << "only the new entries count";
    CDS_List* l = DsList_Get(list);
    ASSERT_EQ(l->Size(), 4);
    EXPECT_EQ(l->GetItem(0)->real, 7.0);
    const std::vector<int32_t> expected = {near->m_id, middle->m_id, far->m_id};
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(IsReference(*l->GetItem(i + 1)));
        EXPECT_EQ(RefId(*l->GetItem(i + 1)), expected[i]);
    }

    // Unordered, they come in search order; the line orders from its start.
    const int32_t fromEnd = DsList_CreateIndex();
    // The line starts at x = 100, so the rock at 80 is now the nearest and the order is the
    // reverse of the rectangle's.
    builtins.Call("collision_line_list", self, nullptr,
                  {Real(100), Real(5), Real(0), Real(5), Real(kRock), Real(0), Real(1), Real(fromEnd), Real(1)});
    EXPECT_EQ(ListIds(fromEnd), (std::vector<int32_t>{far->m_id, middle->m_id, near->m_id}));
    const int32_t unordered = DsList_CreateIndex();
    builtins.Call("collision_line_list", self, nullptr,
                  {Real(100), Real(5), Real(0), Real(5), Real(kRock), Real(0), Real(1), Real(unordered), Real(0)});
    // Here the search order is the order in which the rocks were made.
    EXPECT_EQ(ListIds(unordered), (std::vector<int32_t>{far->m_id, near->m_id, middle->m_id}));
}

TEST_F(CollisionQueryBuiltinsTest, PlaceAndPositionListsAndAMissingList)
{
    // Both trees overlap self's box at (0, 0). Their offsets have lengths 3 and about 4.47, so the
    // ordered list must begin with `a`.
    CInstance* a = world.Make(kTree, 3, 0);
    CInstance* b = world.Make(kTree, -4, 2);
    Instance_SetPosition(self, 0, 0);
    const int32_t list = DsList_CreateIndex();
    EXPECT_EQ(builtins.Call("instance_place_list", self, nullptr, {Real(0), Real(0), Real(kTree), Real(list), Real(1)}).real,
              2.0);
    EXPECT_EQ(ListIds(list), (std::vector<int32_t>{a->m_id, b->m_id}));

    const RValue place = builtins.Call("instance_place", self, nullptr, {Real(0), Real(0), Real(kTree)});
    // Two trees qualify, so only the kind of the answer is checked.
    EXPECT_TRUE(IsReference(place));
    EXPECT_EQ(builtins.Number("instance_place", self, {500, 500, kTree}), kNoone);

    // Registered with four arguments: the ordered flag may be left out.
    const int32_t positions = DsList_CreateIndex();
    EXPECT_EQ(builtins.Call("instance_position_list", self, nullptr, {Real(5), Real(5), Real(kTree), Real(positions)}).real,
              2.0);
    // At x = 11 only `a` is met, since its box starts at 3 while the box of `b`, starting at -4,
    // ends before that.
    EXPECT_EQ(RefId(builtins.Call("instance_position", self, nullptr, {Real(11), Real(5), Real(kTree)})), a->m_id);

    std::string error;
    RValue result = Real(-1);
    // No list 999 was created, so the search must report the error by its text.
    error = ReportedError(
        [&] { result = builtins.Call("collision_point_list", self, nullptr,
                                     {Real(5), Real(5), Real(kTree), Real(0), Real(1), Real(999), Real(0)}); });
    EXPECT_EQ(error, "Data structure with index does not exist.");
}

TEST_F(CollisionQueryBuiltinsTest, SelfAndOtherAreNoObjectForTheSearches)
{
    Instance_SetPosition(self, 0, 0);
    world.Make(kTree, 0, 0);
    // Self covers the point and notme is off, yet the filter -1 finds nothing, neither self nor
    // the tree on the same spot.
    EXPECT_EQ(builtins.Number("collision_point", self, {5, 5, -1, 0, 0}), kNoone);
    // The filter -3 does find the tree, even with self left out.
    EXPECT_EQ(builtins.Number("collision_point", self, {5, 5, -3, 0, 1}) == kNoone, false);
    // An object index that does not exist gives no result.
    EXPECT_EQ(builtins.Number("collision_point", self, {5, 5, 999, 0, 0}), kNoone);
}

TEST_F(CollisionQueryBuiltinsTest, PlaceSnappedTestsEachAxisWithinAThousandth)
{
    // With step 16, x = 32.0005 is within a thousandth of 32 and passes, while 32.002 and the
    // halfway 24 fail. At y = 20 the step 8 fails although x fits, so both axes must agree. A zero
    // step accepts any position, such as x = 7, and negative multiples such as -32 count as well.
    struct Case
    {
        float x;
        float y;
        double hsnap;
        double vsnap;
        double expected;
    } const cases[] = {
        {32.0005f, 3.0f, 16, 0, 1}, {32.002f, 3.0f, 16, 0, 0}, {24.0f, 3.0f, 16, 0, 0},
        {48.0f, 20.0f, 16, 8, 0},   {48.0f, 24.0f, 16, 8, 1},  {7.0f, 9.0f, 0, -3, 1},
        {-32.0f, 0.0f, 16, 16, 1},
    };
    for (const Case& c : cases)
    {
        Instance_SetPosition(self, c.x, c.y);
        EXPECT_EQ(builtins.Number("place_snapped", self, {c.hsnap, c.vsnap}), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(CollisionQueryBuiltinsTest, DistancesMeasureBetweenBoxes)
{
    Instance_SetPosition(self, 0, 0);
    // Self is not its own target, so the answer is the same large number as for an object without
    // instances.
    EXPECT_EQ(builtins.Number("distance_to_object", self, {kSelfObject}), 1000000.0) << "self alone";
    EXPECT_EQ(builtins.Number("distance_to_object", self, {kTree}), 1000000.0) << "no instances";
    world.Make(kTree, 40, 0);
    world.Make(kTree, 13, 14);
    // Self's box ends at 10 on both axes, so the tree at (13, 14) is 3 and 4 away, which makes 5.
    // The tree at 40 is 30 away and loses, so the nearest instance decides.
    EXPECT_DOUBLE_EQ(builtins.Number("distance_to_object", self, {kTree}), 5.0);
    world.Make(kRock, 5, 5);
    EXPECT_EQ(builtins.Number("distance_to_object", self, {kRock}), 0.0) << "overlapping";

    EXPECT_EQ(builtins.Number("distance_to_point", self, {5, 5}), 0.0);
    EXPECT_DOUBLE_EQ(builtins.Number("distance_to_point", self, {13, 14}), 5.0);
    // The point is level with the box, so only the horizontal gap of 3 counts.
    EXPECT_DOUBLE_EQ(builtins.Number("distance_to_point", self, {-3, 5}), 3.0);
}

// These builtins work on their arguments alone, so no room is set up and self is null.
TEST(GeometryBuiltins, PointAndRectangleTestsOnTables)
{
    GameBuiltinCalls builtins;
    struct Case
    {
        const char* name;
        // A point comes first, or the rectangle being tested, followed by the shape it is tested
        // against. A point on an edge, a corner or the circle itself counts as inside. Swapped
        // corners make `point_in_rectangle` fail, whereas the tested rectangle (10, 10, 2, 2) is
        // still accepted. A triangle with its corners on one line contains nothing.
        std::vector<double> args;
        // For the rectangle tests 0 means apart, 1 wholly inside and 2 a partial overlap. Sharing
        // just an edge gives 2, and so does surrounding the other shape. The strip from (-5, 2) to
        // (20, 3) has no corner in the triangle but crosses it, so it gives 2. The rectangle from
        // (4, 4) misses the circle of radius 5, as its nearest corner is about 5.66 away.
        double expected;
    } const cases[] = {
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {10, 0, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {6, 6, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0},
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {10, 10, 2, 2, 0, 0, 20, 20}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_rectangle", {-5, 4, 25, 6, 0, 0, 20, 20}, 2},
        {"rectangle_in_rectangle", {0, 0, 30, 30, 10, 10, 20, 20}, 2},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {20, 20, 30, 30, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_triangle", {-5, 2, 20, 3, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {6, 6, 9, 9, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {4, -1, 10, 1, 0, 0, 5}, 2},
        {"rectangle_in_circle", {4, 4, 10, 10, 0, 0, 5}, 0},
        {"rectangle_in_circle", {-10, -10, 10, 10, 0, 0, 5}, 2},
    };
    for (const Case& c : cases)
    {
        // Several rows share a builtin name, so the arguments are spelled out to show which row
        // failed.
        std::string args;
        for (double a : c.args)
            args += std::to_string(a) + " ";
        EXPECT_EQ(builtins.Number(c.name, nullptr, c.args), c.expected) << c.name << " " << args;
    }
}
