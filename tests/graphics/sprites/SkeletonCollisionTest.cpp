#include "graphics/drawing/Builtins_Skeleton.h"
#include "graphics/sprites/SkeletonSkin.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/graphics/sprites/SkeletonStage.h"
#include "world/objects/InstanceCollision.h"

#include <gtest/gtest.h>

namespace
{
class SkeletonCollisionTest : public SkeletonStageFixture<32>
{
protected:
    TestValue Call(const char* name, ZqObjectBase* self, std::initializer_list<TestValue> args)
    {
        return CallBuiltin(Builtins_SkeletonTable(), name, self, args);
    }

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
        return RValue_GetKind(v.get()) == VALUE_ARRAY ? v.get()->pArray : nullptr;
    }
};

// The right polygon spans x 8..16, y -4..4 about the skeleton's position.
TEST_F(SkeletonCollisionTest, PointsCollideOnlyWhereTheTurnedPolygonLies)
{
    CSprite* stage = AddStage();
    CSkeletonInstance s(*stage->skeleton->data);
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
    EXPECT_TRUE(s.CollisionRectangle(0, 100, 100, 1, 1, 0, 112, 60, 140, 98)) << "an edge crosses the top";
    EXPECT_TRUE(s.CollisionLine(0, 100, 100, 1, 1, 0, 100, 100, 120, 100));
    EXPECT_FALSE(s.CollisionLine(0, 100, 100, 1, 1, 0, 100, 90, 120, 90));
    const float ellipse[4] = {106, 94, 118, 106};
    EXPECT_TRUE(s.CollisionEllipse(0, 100, 100, 1, 1, 0, ellipse));
    EXPECT_TRUE(s.CollisionEllipse(0, 100, 100, 1, 1, 0.00005f, ellipse)) << "below the angle threshold";
    const float away[4] = {94, 60, 106, 72};
    EXPECT_FALSE(s.CollisionEllipse(0, 100, 100, 1, 1, 0, away));
    CSkeletonInstance other(*stage->skeleton->data);
    EXPECT_TRUE(s.CollisionSkeleton(0, 100, 100, 1, 1, 0, other, 0, 104, 100, 1, 1, 0));
    EXPECT_FALSE(s.CollisionSkeleton(0, 100, 100, 1, 1, 0, other, 0, 109, 100, 0.25f, 0.25f, 0))
        << "the other's polygon lies inside this one without crossing";
}

TEST_F(SkeletonCollisionTest, FindSlotsAtListsTheTopmostSlotFirst)
{
    CSprite* hero = AddSkeleton(kSkeletonJson, kSkeletonAtlas, {});
    CInstance* instance = NewInstance(hero->index, 50, 50);
    const int32_t list = NewList();
    const struct
    {
        float px, py;
        std::vector<std::string> slots;
    } cases[] = {
        {52, 42, {"arm", "torso"}},
        {60, 42, {"arm"}},
        {44, 36, {"torso"}},
        {80, 80, {}},
    };
    for (const auto& c : cases)
    {
        const TestValue result = Call("skeleton_find_slot", instance, {Num(c.px), Num(c.py), Num(list)});
        EXPECT_EQ(Texts(list), c.slots) << c.px << ", " << c.py;
        RefDynamicArrayOfRValue* array = ArrayOf(result);
        ASSERT_NE(array, nullptr) << "an array value, never an array flag alone";
        EXPECT_EQ(array->Length(), 0);
    }
    DsLock lock;
    g_DsLists.Destroy(list);
}

TEST_F(SkeletonCollisionTest, BoundsBuiltinsShapeTheirArrays)
{
    CInstance* instance = NewInstance(AddStage()->index, 100, 100);
    // The queries read the last pose.
    instance->GetSkeletonAnimation()->Pose(0, 100, 100, 1, 1, 0, instance);
    EXPECT_EQ(Call("skeleton_get_num_bounds", instance, {})->real, 2);
    const TestValue missing = Call("skeleton_get_bounds", instance, {Num(99)});
    ASSERT_NE(ArrayOf(missing), nullptr);
    ASSERT_EQ(ArrayOf(missing)->Length(), 2);
    EXPECT_EQ(ArrayOf(missing)->ElementAt(0)->real, 0);
    EXPECT_STREQ(RValue_GetStringText(ArrayOf(missing)->ElementAt(1)), "");
    const TestValue first = Call("skeleton_get_bounds", instance, {Num(0)});
    ASSERT_EQ(ArrayOf(first)->Length(), 10);
    EXPECT_EQ(ArrayOf(first)->ElementAt(0)->real, 4);
    EXPECT_STREQ(RValue_GetStringText(ArrayOf(first)->ElementAt(1)), "box");
    EXPECT_EQ(ArrayOf(first)->ElementAt(2)->real, 108);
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
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    EXPECT_TRUE(Instance_CollisionPoint(instance, 100, 88, true));
    EXPECT_EQ(instance->m_bboxLeft, 96);
    EXPECT_EQ(instance->m_bboxTop, 84);
    EXPECT_EQ(instance->m_bboxBottom, 116);
    EXPECT_FALSE(Instance_CollisionPoint(instance, 112, 100, true)) << "outside the box";
    EXPECT_FALSE(Instance_CollisionPoint(instance, 100, 100, true)) << "in the box, between the polygons";
    EXPECT_TRUE(Instance_CollisionPoint(instance, 100, 100, false)) << "the box alone";
    EXPECT_FALSE(Instance_CollisionRectangle(instance, 80, 70, 120, 130, true)) << "encloses without crossing";
    EXPECT_TRUE(Instance_CollisionRectangle(instance, 90, 80, 110, 86, true));

    CInstance* other = NewInstance(instance->m_spriteIndex, 100, 104);
    other->m_imageAngle = 90;
    other->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    EXPECT_TRUE(Collision_Instance(instance, other, true)) << "their polygons cross";
    other->m_x = 140;
    other->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    EXPECT_FALSE(Collision_Instance(instance, other, true));
}
} // namespace
