/*
 * Checks collisions against the bounding polygons of skeleton sprites at three levels: the
 * skeleton with an explicit position, scale and angle, the script builtins, and the instance
 * functions that take the pose from the instance. The polygons follow the pose, so a query either
 * poses the skeleton itself or reads the last pose. Instances cache their box, and tests that
 * write position or angle directly must mark it dirty for it to be computed again. Coordinates are
 * in pixels with y growing downward.
 */
#include "base/options/Options.h"
#include "graphics/drawing/Builtins_Skeleton.h"
#include "graphics/sprites/SkeletonSkin.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/graphics/sprites/SkeletonStage.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/InstanceCollision.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class SkeletonCollisionTest : public SkeletonStageFixture<32>
{
protected:
    TestValue Call(const char* name, ZqObjectBase* self, std::initializer_list<TestValue> args)
    {
        return CallBuiltin(Builtins_SkeletonTable(), name, self, args);
    }

    // Copies the list's strings in order, so a case can compare contents and order at once. An
    // unknown list gives an empty result, the same as an empty list.
    static std::vector<std::string> Texts(int32_t list)
    {
        std::vector<std::string> out;
        CDS_List* l = g_DsLists.Get(list);
        for (int32_t i = 0; l != nullptr && i < l->Size(); ++i)
            out.emplace_back(RValue_GetStringText(l->GetItem(i)));
        return out;
    }

    static RefDynamicArrayOfRValue* ArrayOf(const TestValue& v)
    {
        // Null for anything but an array, which lets a test assert on the kind before touching
        // elements.
        return RValue_GetKind(v.get()) == VALUE_ARRAY ? v.get()->pArray : nullptr;
    }
};

// The right polygon spans x 8..16, y -4..4 about the skeleton's position.
TEST_F(SkeletonCollisionTest, PointsCollideOnlyWhereTheTurnedPolygonLies)
{
    CSprite* stage = AddStage();
    CSkeletonInstance s(*stage->skeleton->data);
    // At angle 0 the right polygon covers x 108..116, y 96..104, so (112, 100) hits. At 90 it
    // turns up to x 96..104, y 84..92, so (100, 88) hits, and the left one comes to lie at y
    // 108..116. The centre is in the gap between them at angle 0.
    const struct
    {
        float angle, px, py;
        bool hit;
    } cases[] = {
        {0, 112, 100, true},   {0, 100, 88, false},  {0, 100, 100, false},
        {90, 100, 88, true},   {90, 112, 100, false}, {90, 100, 112, true}, // the left polygon turns down
        {-90, 100, 112, true}, {-90, 100, 88, true},  {-90, 88, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.CollisionPoint(0, 100, 100, 1, 1, c.angle, c.px, c.py), c.hit)
            << c.angle << ": " << c.px << ", " << c.py;
    float box[4];
    // Reads the pose left by the last case, -90 degrees. The order is left, top, right, bottom:
    // both polygons together cover x 96..104 and y 84..116.
    ASSERT_TRUE(s.GetBoundsBox(box));
    EXPECT_NEAR(box[0], 96, 1e-3) << "turned upright";
    EXPECT_NEAR(box[1], 84, 1e-3);
    EXPECT_NEAR(box[3], 116, 1e-3);
}

TEST_F(SkeletonCollisionTest, ShapesMustCrossAPolygonToCollide)
{
    CSprite* stage = AddStage();
    CSkeletonInstance s(*stage->skeleton->data);
    EXPECT_FALSE(s.CollisionRectangle(0, 100, 100, 1, 1, 0, 60, 60, 140, 140))
        << "encloses both polygons; its diagonal passes between them";
    // The rectangle's left side runs down x 112 to y 98 and so passes the polygon's top edge at y
    // 96.
    EXPECT_TRUE(s.CollisionRectangle(0, 100, 100, 1, 1, 0, 112, 60, 140, 98)) << "an edge crosses the top";
    // At y 100 the line enters the right polygon at x 108 and leaves it at 116; at y 90 it passes
    // above the top edge at 96.
    EXPECT_TRUE(s.CollisionLine(0, 100, 100, 1, 1, 0, 100, 100, 120, 100));
    EXPECT_FALSE(s.CollisionLine(0, 100, 100, 1, 1, 0, 100, 90, 120, 90));
    // Centred on the right polygon with radius 6. The corners are about 5.66 from the centre, so
    // the ellipse covers the polygon completely and still hits, unlike the enclosing rectangle.
    const float ellipse[4] = {106, 94, 118, 106};
    EXPECT_TRUE(s.CollisionEllipse(0, 100, 100, 1, 1, 0, ellipse));
    EXPECT_TRUE(s.CollisionEllipse(0, 100, 100, 1, 1, 0.00005f, ellipse)) << "below the angle threshold";
    const float away[4] = {94, 60, 106, 72};
    EXPECT_FALSE(s.CollisionEllipse(0, 100, 100, 1, 1, 0, away));
    CSkeletonInstance other(*stage->skeleton->data);
    // Moved 4 to the right, the other's right polygon covers x 112..120 and overlaps this one's
    // 108..116 by half.
    EXPECT_TRUE(s.CollisionSkeleton(0, 100, 100, 1, 1, 0, other, 0, 104, 100, 1, 1, 0));
    // At scale 0.25 the other's right polygon covers x 111..113, y 99..101, well inside this one.
    // Its left polygon, x 105..107, falls into the gap.
    EXPECT_FALSE(s.CollisionSkeleton(0, 100, 100, 1, 1, 0, other, 0, 109, 100, 0.25f, 0.25f, 0))
        << "the other's polygon lies inside this one without crossing";
}

// At x 100.3 the box spans 84.3..116.3; the unscaled path measures pixels
// from trunc(84.3 - 0.5) and so stops two columns short of the turned one.
TEST_F(SkeletonCollisionTest, AnEllipseBelowTheAngleThresholdTakesTheUnscaledPath)
{
    CSprite* stage = AddStage();
    CSkeletonInstance s(*stage->skeleton->data);
    // Lies close to the right edge, between 114.6 and 116.2, where the two paths disagree. The
    // result thus tells which path was taken.
    const float rightEdge[4] = {114.6f, 99, 116.2f, 101};
    const struct
    {
        float xscale, angle;
        // A turn of 0.00005 either way is treated as none and misses. An angle of 0.001, or a
        // scale of 1.0001 without any turn, is enough to leave the unscaled path and hit.
        bool hit;
    } cases[] = {{1, 0, false}, {1, 0.00005f, false}, {1, -0.00005f, false}, {1, 0.001f, true}, {1.0001f, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(s.CollisionEllipse(0, 100.3f, 100, c.xscale, 1, c.angle, rightEdge), c.hit)
            << c.xscale << ", " << c.angle;
}

TEST_F(SkeletonCollisionTest, FindSlotsAtListsTheTopmostSlotFirst)
{
    CSprite* hero = AddSkeleton(kSkeletonJson, kSkeletonAtlas, {});
    CInstance* instance = NewInstance(hero->index, 50, 50);
    const int32_t list = NewList();
    const struct
    {
        float px, py;
        // Compared in order, so at (52, 42), where both slots lie, "arm" has to come before
        // "torso".
        std::vector<std::string> slots;
    } cases[] = {
        {52, 42, {"arm", "torso"}},
        {60, 42, {"arm"}},
        {44, 36, {"torso"}},
        {80, 80, {}},
    };
    for (const auto& c : cases)
    {
        // The same list serves every case and must match exactly, so the builtin has to clear it
        // before adding; the last case leaves it empty. The slots arrive through the list, while
        // the return value is an array of length 0.
        const TestValue result = Call("skeleton_find_slot", instance, {Num(c.px), Num(c.py), Num(list)});
        EXPECT_EQ(Texts(list), c.slots) << c.px << ", " << c.py;
        RefDynamicArrayOfRValue* array = ArrayOf(result);
        ASSERT_NE(array, nullptr) << "an array value, never an array flag alone";
        EXPECT_EQ(array->Length(), 0);
    }
    // The lock is taken before the list is removed from the global table.
    DsLock lock;
    g_DsLists.Destroy(list);
}

TEST_F(SkeletonCollisionTest, BoundsBuiltinsShapeTheirArrays)
{
    CInstance* instance = NewInstance(AddStage()->index, 100, 100);
    // The queries read the last pose.
    instance->GetSkeletonAnimation()->Pose(0, 100, 100, 1, 1, 0, instance);
    EXPECT_EQ(Call("skeleton_get_num_bounds", instance, {})->real, 2);
    // An index without a polygon still gives the leading pair of count and name, here 0 and empty
    // text, with no coordinates after it.
    const TestValue missing = Call("skeleton_get_bounds", instance, {Num(99)});
    ASSERT_NE(ArrayOf(missing), nullptr);
    ASSERT_EQ(ArrayOf(missing)->Length(), 2);
    EXPECT_EQ(ArrayOf(missing)->ElementAt(0)->real, 0);
    EXPECT_STREQ(RValue_GetStringText(ArrayOf(missing)->ElementAt(1)), "");
    // Ten elements: the vertex count, the name, then x and y for each of 4 vertices. Element 2 is
    // the first x, 100 + 8 = 108.
    const TestValue first = Call("skeleton_get_bounds", instance, {Num(0)});
    ASSERT_EQ(ArrayOf(first)->Length(), 10);
    EXPECT_EQ(ArrayOf(first)->ElementAt(0)->real, 4);
    EXPECT_STREQ(RValue_GetStringText(ArrayOf(first)->ElementAt(1)), "box");
    EXPECT_EQ(ArrayOf(first)->ElementAt(2)->real, 108);
    // Left, top, right, bottom over both polygons: the left is 100 - 16 = 84 and the bottom 100 +
    // 4 = 104.
    const TestValue box = Call("skeleton_get_minmax", instance, {});
    ASSERT_EQ(ArrayOf(box)->Length(), 4);
    EXPECT_EQ(ArrayOf(box)->ElementAt(0)->real, 84);
    EXPECT_EQ(ArrayOf(box)->ElementAt(3)->real, 104);
}
} // namespace

namespace
{
// The instance collision tests take a skeleton sprite's box and precise
// shape from its bounding polygons as the instance is posed.
TEST_F(SkeletonCollisionTest, InstanceCollisionsUseTheTurnedPolygons)
{
    CInstance* instance = NewInstance(AddStage()->index, 100, 100);
    instance->m_imageAngle = 90;
    // The angle was written directly, so the cached box has to be marked out of date by hand.
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    EXPECT_TRUE(Instance_CollisionPoint(instance, 100, 88, true));
    EXPECT_EQ(instance->m_bboxLeft, 96);
    EXPECT_EQ(instance->m_bboxTop, 84);
    EXPECT_EQ(instance->m_bboxBottom, 116);
    EXPECT_FALSE(Instance_CollisionPoint(instance, 112, 100, true)) << "outside the box";
    EXPECT_FALSE(Instance_CollisionPoint(instance, 100, 100, true)) << "in the box, between the polygons";
    EXPECT_TRUE(Instance_CollisionPoint(instance, 100, 100, false)) << "the box alone";
    EXPECT_FALSE(Instance_CollisionRectangle(instance, 80, 70, 120, 130, true)) << "encloses without crossing";
    // The bottom side at y 86 runs through the upper polygon, which covers y 84..92.
    EXPECT_TRUE(Instance_CollisionRectangle(instance, 90, 80, 110, 86, true));

    // Set 4 pixels lower, its upper polygon covers y 88..96 and overlaps the first one's 84..92.
    CInstance* other = NewInstance(instance->m_spriteIndex, 100, 104);
    other->m_imageAngle = 90;
    other->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    EXPECT_TRUE(Collision_Instance(instance, other, true)) << "their polygons cross";
    // At x 140 its polygons cover x 136..144, clear of the first instance's 96..104.
    other->m_x = 140;
    other->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    EXPECT_FALSE(Collision_Instance(instance, other, true));
}
} // namespace

namespace
{
// One 8 x 8 bounding square about a bone that slides 30 pixels right over
// the animation's second (30 frames).
const std::string kSlideJson = R"({
  "bones": [ {"name": "root"} ],
  "slots": [ {"name": "box", "bone": "root", "attachment": "box"} ],
  "skins": { "default": {
      "box": { "box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-4, -4, -4, 4, 4, 4, 4, -4]} } } },
  "animations": { "slide": { "bones": { "root": {
      "translate": [ {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 30, "y": 0} ] } } } }
})";

// Adds the plain, box-only partner that a skeleton instance is tested against, and a way to move
// instances between cases.
class SkeletonInstanceTests : public SkeletonCollisionTest
{
protected:
    // A plain sprite whose mask box is the frame's (0, 0)..(right, bottom).
    static int32_t PlainSprite(float right, float bottom)
    {
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        sprite->bboxRight = right;
        sprite->bboxBottom = bottom;
        sprite->frameCount = 1;
        // Not precise, so the box alone decides for this sprite.
        sprite->precise = 0;
        return sprite->index;
    }

    // Position is stored without any call that would refresh the cached box, hence the flag;
    // without it a moved instance could be tested at its old place.
    static void Place(CInstance* instance, float x, float y)
    {
        instance->m_x = x;
        instance->m_y = y;
        instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    }
};

// The step moves image_index on without marking the box out of date; every
// test poses the skeleton again, so it sees the square where the frame puts
// it.
TEST_F(SkeletonInstanceTests, EveryTestPosesTheSkeletonAtTheCurrentFrame)
{
    CSprite* slide = AddSkeleton(kSlideJson, kStageAtlas, {});
    // Box-only as well, so hits below depend just on where the pose puts the square.
    slide->precise = 0;
    CInstance* plain = NewInstance(PlainSprite(3, 3));
    Place(plain, 113, 98);
    const struct
    {
        const char* test;
        std::function<bool(CInstance*, float)> at; // a test about x, y 100
    } cases[] = {
        {"point", [](CInstance* i, float x) { return Instance_CollisionPoint(i, x, 100, false); }},
        {"rectangle",
         [](CInstance* i, float x) { return Instance_CollisionRectangle(i, x - 1, 99, x + 1, 101, false); }},
        {"line", [](CInstance* i, float x) { return Instance_CollisionLine(i, x, 90, x, 110, false); }},
        {"ellipse", [](CInstance* i, float x) { return Instance_CollisionEllipse(i, x - 2, 98, x + 2, 102, false); }},
        {"instance",
         [plain](CInstance* i, float x) {
             // The partner is 4 wide, so x - 2 centres it on the tested point, like the other
             // shapes.
             Place(plain, x - 2, 98);
             return Collision_Instance(i, plain, false);
         }},
    };
    for (const auto& c : cases) {
        // A new walker for each case starts again at frame 0, untouched by the frame the previous
        // case set.
        CInstance* walker = NewInstance(slide->index, 100, 100);
        walker->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        EXPECT_TRUE(c.at(walker, 100)) << c.test << ": the square about the origin at frame 0";
        EXPECT_EQ(walker->m_bboxLeft, 96) << c.test;
        // Changed without the dirty flag on purpose of the check: each test has to notice the new
        // frame by posing again.
        walker->m_imageIndex = 15;
        // Frame 15 of 30 is halfway, so the square has moved by 15 and covers x 111..119. That
        // contains 115 but no longer 100.
        EXPECT_TRUE(c.at(walker, 115)) << c.test << ": the square has slid 15 pixels by frame 15";
        EXPECT_FALSE(c.at(walker, 100)) << c.test << ": and left the origin";
        EXPECT_NEAR(walker->m_bboxLeft, 111, 1e-3) << c.test;
        // Dirty is cleared and precise is set, even though the sprite itself is not precise: the
        // skeleton's box brings its own flag.
        EXPECT_EQ(walker->m_instanceFlags & (INSTANCE_BBOX_DIRTY | INSTANCE_PRECISE), INSTANCE_PRECISE) << c.test;
    }
}

// Against another instance a skeleton's own far edges take -0.00001 and the
// other's take 1, with no pixel-centre rule; the whole-pixel mode takes 1 on
// both.
TEST_F(SkeletonInstanceTests, SkeletonEdgesAgainstAnotherInstance)
{
    CSprite* slide = AddSkeleton(kSlideJson, kStageAtlas, {});
    slide->precise = 0;
    CInstance* walker = NewInstance(slide->index, 100, 100); // its square covers 96..104
    walker->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    CInstance* plain = NewInstance(PlainSprite(3, 3)); // a box 4 wide: x .. x + 4
    const struct
    {
        // On the right, the partner misses once its left reaches the skeleton's far edge. Normally
        // that edge is 104 - 0.00001, so x 104 misses. In whole-pixel mode it is 104 + 1, so 104
        // hits and 105 misses.
        bool inclusive;
        float x;
        bool hit;
    } cases[] = {
        {false, 92, true},     // ends at 96, the skeleton's left: within 1 of it
        {false, 91, false},    // ends at 95: 96 >= 95 + 1
        {false, 103.5f, true}, // half a pixel inside: no pixel-centre rule
        {false, 104, false},   // starts at the skeleton's right
        {true, 104, true},     // the whole-pixel mode adds 1 to the skeleton's right
        {true, 105, false},
    };
    for (const auto& c : cases) {
        // A global option, so it is set for each case and put back to 0 after the loop.
        g_Options.wholePixelBoundingBoxes = c.inclusive ? 1 : 0;
        Place(plain, c.x, 98);
        EXPECT_EQ(Collision_Instance(walker, plain, true), c.hit) << c.inclusive << " " << c.x;
        // The edge rule belongs to the skeleton, not to the first argument, so swapping the two
        // must not change the result.
        EXPECT_EQ(Collision_Instance(plain, walker, true), c.hit) << "either order, " << c.inclusive << " " << c.x;
    }
    g_Options.wholePixelBoundingBoxes = 0;
}

// A skeleton counts as precise for point and instance tests only when its
// sprite is precise; its box alone decides otherwise.
TEST_F(SkeletonInstanceTests, OnlyAPreciseSkeletonSpriteTestsItsPolygons)
{
    CSprite* stage = AddStage();
    CInstance* a = NewInstance(stage->index, 100, 100);
    // Each one's right square lies between the other's two: the boxes overlap,
    // no polygons cross.
    CInstance* b = NewInstance(stage->index, 112, 100);
    // The same two instances are tested with both settings, so the change in result can come only
    // from the sprite's flag. The boxes are x 84..116 and 96..128, while the right polygon of one
    // (108..116) falls between the other's two (96..104 and 120..128).
    for (const uint8_t precise : {uint8_t{0}, uint8_t{1}}) {
        // Both instances share this sprite, so one write changes the rule for both; their boxes
        // are then marked dirty to pick it up.
        stage->precise = precise;
        a->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        b->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        EXPECT_EQ(Instance_CollisionPoint(a, 100, 100, true), precise == 0) << "between the polygons, " << +precise;
        EXPECT_EQ(Collision_Instance(a, b, true), precise == 0) << +precise;
        EXPECT_FALSE(Instance_CollisionRectangle(a, 80, 80, 120, 120, true))
            << "a skeleton's box is precise for the rectangle test: it encloses without crossing, " << +precise;
    }
    // The loop ended with the sprite precise. This direct call takes the flag from the sprite, so
    // it drops again once the sprite is made imprecise below.
    Compute_BoundingBox(a, false);
    EXPECT_EQ(a->m_instanceFlags & INSTANCE_PRECISE, INSTANCE_PRECISE) << "precise sprite";
    stage->precise = 0;
    Compute_BoundingBox(a, false);
    EXPECT_EQ(a->m_instanceFlags & INSTANCE_PRECISE, 0u) << "the sprite's box and flag, not the skeleton's";
}
} // namespace

namespace
{
TEST_F(SkeletonInstanceTests, ASpriteChangeStartsAFreshSkeletonAnimation)
{
    CSprite* stage = AddStage();
    CInstance* instance = NewInstance(stage->index);
    // A frame other than 0, so that an animation carried over from before the sprite change would
    // be noticed.
    instance->GetSkeletonAnimation()->SetTrackFrame(0, 10);
    // Leaving the skeleton sprite must drop the animation object at once, not just when another
    // skeleton is assigned.
    Instance_SetSpriteIndex(instance, PlainSprite(3, 3));
    EXPECT_EQ(instance->m_pSkeleton, nullptr) << "no skeleton for a plain sprite";
    Instance_SetSpriteIndex(instance, stage->index);
    ASSERT_NE(instance->m_pSkeleton, nullptr) << "made with the sprite";
    EXPECT_EQ(instance->m_pSkeleton->GetTrackFrame(0), 0) << "back at the start of the animation";
}
} // namespace
