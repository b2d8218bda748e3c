/*
 * Calls the skeleton builtins by their script names on an instance whose sprite is a small
 * skeleton, then checks return values, raised errors, console messages and the state left in the
 * skeleton animation. Most calls act on the fixture's own instance; a second form takes another
 * object, for instances that have no skeleton. Inside a test the calls build on each other, so
 * their order matters. Lists and maps are passed as the numbers that scripts use and are looked up
 * in the global tables to inspect them.
 */
#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/drawing/Builtins_Skeleton.h"
#include "graphics/sprites/SkeletonSkin.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/graphics/sprites/SkeletonStage.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

namespace
{
// Adds one skeleton sprite and one instance of it at (50, 50) to the stage. The global g_fFormat2
// is forced to false for each test and its earlier value put back afterwards, so other suites see
// no change.
class SkeletonBuiltinsTest : public SkeletonStageFixture<32>
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the sprite and instance helpers used below belong to
        // the base fixture.
        SkeletonStageFixture<32>::SetUp();
        format2 = g_fFormat2;
        g_fFormat2 = false;
        hero = AddSkeleton(kSkeletonJson, kSkeletonAtlas, {SolidPage(32, 16, kRed)});
        self = NewInstance(hero->index, 50, 50);
    }
    void TearDown() override
    {
        g_fFormat2 = format2;
        SkeletonStageFixture<32>::TearDown();
    }

    TestValue Call(const char* name, ZqObjectBase* on, std::initializer_list<TestValue> args)
    {
        // Going through the table by name means that each call also exercises the binding of that
        // name.
        return CallBuiltin(Builtins_SkeletonTable(), name, on, args);
    }
    TestValue Call(const char* name, std::initializer_list<TestValue> args) { return Call(name, self, args); }

    CSprite* hero = nullptr;
    CInstance* self = nullptr;
    bool format2 = false;
};

TEST_F(SkeletonBuiltinsTest, EveryNameIsBoundToItsOwnBuiltin)
{
    // The exact count makes a lost or an added row fail, and the loop catches a row that is
    // present but bound to the function that does nothing.
    ASSERT_EQ(Builtins_SkeletonTable().size(), 52u);
    for (const DrawingBuiltin& row : Builtins_SkeletonTable())
        EXPECT_NE(row.function, Builtin_DoNothing) << row.name;
}

TEST_F(SkeletonBuiltinsTest, ListsOfANonSkeletonSpriteRaiseTheirErrors)
{
    const CSprite* plain = AddColourFrames();
    const int32_t list = NewList();
    const struct
    {
        const char* builtin;
        // Compared as a whole, prefix included. In three of the rows the prefix names another
        // builtin than the one called.
        const char* error;
    } cases[] = {
        {"skeleton_animation_list", "skeleton_animation_list: Sprite is not a Skeleton"},
        {"skeleton_skin_list", "skeleton_skin_list: Sprite is not a Skeleton"},
        {"skeleton_bone_list", "skeleton_skin_list: Sprite is not a Skeleton"},
        {"skeleton_slot_list", "skeleton_skin_list: Sprite is not a Skeleton"},
        {"skeleton_slot_data", "skeleton_slot_map: Sprite is not a Skeleton"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportedError([&] { Call(c.builtin, {Num(plain->index), Num(list)}); }), c.error) << c.builtin;
    // Both calls fill the same list: three bones first, then two animations. Item 0 is thus the
    // first bone and item 3 the first animation.
    Call("skeleton_bone_list", {Num(hero->index), Num(list)});
    Call("skeleton_animation_list", {Num(hero->index), Num(list)});
    CDS_List* names = g_DsLists.Get(list);
    ASSERT_EQ(names->Size(), 5);
    EXPECT_STREQ(RValue_GetStringText(names->GetItem(0)), "root");
    EXPECT_STREQ(RValue_GetStringText(names->GetItem(3)), "walk") << "appended, not cleared";
}

// Fault mended: without a skeleton the string getters give "" (a string
// with text), never a string that carries none.
TEST_F(SkeletonBuiltinsTest, StringGettersGiveEmptyTextWithoutASkeleton)
{
    CInstance* plain = NewInstance(AddColourFrames()->index);
    // Only the attachment getter needs a slot name; the other two receive the same argument so
    // that one loop can serve all three.
    for (const char* builtin : {"skeleton_animation_get", "skeleton_skin_get", "skeleton_attachment_get"})
    {
        const TestValue v = Call(builtin, plain, {Str("arm")});
        ASSERT_EQ(RValue_GetKind(v.get()), VALUE_STRING) << builtin;
        ASSERT_NE(v->pRefString, nullptr) << builtin;
        EXPECT_STREQ(RValue_GetStringText(v.get()), "") << builtin;
    }
    EXPECT_EQ(RValue_GetKind(Call("skeleton_animation_get_ext", plain, {Num(0)}).get()), VALUE_STRING);
    // Nothing has been set on this instance yet, so these are the values a fresh skeleton starts
    // with.
    EXPECT_STREQ(RValue_GetStringText(Call("skeleton_animation_get", {}).get()), "walk");
    EXPECT_STREQ(RValue_GetStringText(Call("skeleton_skin_get", {}).get()), "default");
    EXPECT_STREQ(RValue_GetStringText(Call("skeleton_attachment_get", {Str("arm")}).get()), "arm");
}

TEST_F(SkeletonBuiltinsTest, SlotColoursOfWhiteAndMissingSlotsAreOpaqueWhite)
{
    // 4294967295 is 0xFFFFFFFF: full alpha in the top byte above white.
    EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("torso")})->real, 4294967295.0);
    EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("nothing")})->real, 4294967295.0);
    // Red is the low byte of the result: red ff, green 80 and blue 00 give 0x0080FF, and the top
    // byte adds FF.
    EXPECT_EQ(Call("skeleton_slot_color_get", {Str("arm")})->real, static_cast<double>(0xFF0080FFu))
        << "ff8000 read back as BGR";
    // The colour getter keeps FF in its top byte although alpha is now 0.5; the alpha has to be
    // read through its own getter.
    Call("skeleton_slot_colour_set", {Str("torso"), Num(0x102030), Num(0.5)});
    EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("torso")})->real, static_cast<double>(0xFF102030u));
    EXPECT_EQ(Call("skeleton_slot_alpha_get", {Str("torso")})->real, 0.5);
    EXPECT_EQ(Call("skeleton_slot_alpha_get", {Str("nothing")})->real, 1);
}

TEST_F(SkeletonBuiltinsTest, AttachingTheSameSpriteTwiceMakesOneCustomAttachment)
{
    CSprite* frames = AddColourFrames(2, 2);
    // The custom attachment takes the sprite's name. The second pass finds that name in use and
    // must reuse the entry, which the size of 1 confirms after the loop.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(Call("skeleton_attachment_set", {Str("arm"), Num(frames->index)})->real, 1);
        EXPECT_STREQ(RValue_GetStringText(Call("skeleton_attachment_get", {Str("arm")}).get()), frames->name);
    }
    CSkeletonInstance* s = self->GetSkeletonAnimation();
    ASSERT_EQ(s->custom.size(), 1u);
    EXPECT_TRUE(RValue_GetKind(Call("skeleton_attachment_exists", {Str(frames->name)}).get()) == VALUE_BOOL);
    EXPECT_EQ(s->custom[0]->attachment->x, 2) << "the sprite's origin";
    // A sprite index that names no sprite clears the slot.
    Call("skeleton_attachment_set", {Str("arm"), Num(9999)});
    // Only the slot is emptied. The custom attachment itself stays registered, which is why its
    // name still counts as taken below.
    EXPECT_STREQ(s->GetAttachmentName("arm"), "");
    // A duplicate name without replace is an error; replace swaps it on the slot.
    EXPECT_EQ(ReportedError([&] {
                  Call("skeleton_attachment_create", {Str(frames->name), Num(frames->index), Num(1), Num(0), Num(0),
                                                      Num(1), Num(1), Num(0)});
              }),
              std::string("Custom attachment with name '") + frames->name + "' already exists");
    // Given a name instead of a sprite index, the builtin puts the existing custom attachment back
    // on the slot, so the replacement below has a slot to update.
    Call("skeleton_attachment_set", {Str("arm"), Str(frames->name)});
    Call("skeleton_attachment_replace",
         {Str(frames->name), Num(frames->index), Num(1), Num(0), Num(0), Num(2), Num(2), Num(0)});
    ASSERT_EQ(s->custom.size(), 1u);
    // Slot 1 is "arm". Its pointer must follow the replacement, or it would still refer to the
    // attachment that has left the custom list.
    EXPECT_EQ(s->skeleton.slots[1].attachment, s->custom[0]->attachment.get());
    // The rejected create asked for scale 1 and the replacement for 2, so the 2 shows whose values
    // are in place.
    EXPECT_EQ(s->custom[0]->attachment->scaleX, 2);
    {
        ConsoleCapture console(g_pMainConsole);
        Call("skeleton_attachment_destroy", {Str("nope")});
        EXPECT_NE(console.Text().find("Attempted to destroy non-existant attachment 'nope'"), std::string::npos);
    }
    // Destroying a custom attachment must also clear the slot that shows it, otherwise the slot
    // would keep a pointer to a destroyed object.
    Call("skeleton_attachment_destroy", {Str(frames->name)});
    EXPECT_TRUE(s->custom.empty());
    EXPECT_EQ(s->skeleton.slots[1].attachment, nullptr);
}

TEST_F(SkeletonBuiltinsTest, AnimationBuiltinsDriveTrackZeroOfSelf)
{
    // Any nonzero index will do; it makes the restart at 0 visible.
    self->m_imageIndex = 7;
    EXPECT_EQ(Call("skeleton_animation_set", {Str("walk")})->real, 1);
    EXPECT_EQ(self->m_imageIndex, 0) << "the playing animation without a mix restarts";
    // The position is a fraction of the loop and wraps. "walk" has 30 frames, so 1.25 becomes
    // 0.25, or 7.5 frames, read back as frame 7. The position then reads 7/30 and not 0.25, as it
    // comes from the whole frame.
    Call("skeleton_animation_set_position", {Num(0), Num(1.25)});
    EXPECT_EQ(Call("skeleton_animation_get_frame", {Num(0)})->real, 7);
    EXPECT_NEAR(Call("skeleton_animation_get_position", {Num(0)})->real, 7.0 / 30, 1e-9);
    // A negative position wraps from the end: -0.25 becomes 0.75, or 22.5 frames, read back as 22.
    Call("skeleton_animation_set_position", {Num(0), Num(-0.25)});
    EXPECT_EQ(Call("skeleton_animation_get_frame", {Num(0)})->real, 22);
    // 60 frames over 2 seconds, so 30 frames make up a second.
    EXPECT_EQ(Call("skeleton_animation_get_frames", {Str("jump")})->real, 60);
    EXPECT_EQ(Call("skeleton_animation_get_duration", {Str("jump")})->real, 2);
    EXPECT_EQ(Call("skeleton_animation_is_looping", {Num(0)})->real, 1);
    // Track 1 is used here, so clearing it afterwards can be checked through an empty name on that
    // track.
    Call("skeleton_animation_set_ext", {Str("jump"), Num(1), Bool(false)});
    EXPECT_STREQ(RValue_GetStringText(Call("skeleton_animation_get_ext", {Num(1)}).get()), "jump");
    EXPECT_EQ(Call("skeleton_animation_clear", {Num(1)})->real, 0);
    EXPECT_STREQ(RValue_GetStringText(Call("skeleton_animation_get_ext", {Num(1)}).get()), "");
    // With no matching event the result is still an array, holding the single value -1 instead of
    // being empty.
    const TestValue none = Call("skeleton_animation_get_event_frames", {Str("walk"), Str("step")});
    ASSERT_EQ(RValue_GetKind(none.get()), VALUE_ARRAY);
    ASSERT_EQ(none->pArray->Length(), 1);
    EXPECT_EQ(none->pArray->ElementAt(0)->real, -1);
}

TEST_F(SkeletonBuiltinsTest, BoneMapsReadAndWriteSetupAndPose)
{
    // Held for the whole test, which writes to the global map table directly.
    DsLock lock;
    const int32_t map = DsMap_AllocIndex();
    // The allocated index only reserves a slot. The map object is put there by hand, and the
    // builtins then receive just the number.
    g_DsMaps.slots[map] = new CDS_Map();
    EXPECT_EQ(Call("skeleton_bone_data_get", {Str("arm"), Num(map)})->real, 1);
    CDS_Map* m = g_DsMaps.Get(map);
    // A missing key yields a default value instead of a null pointer to follow.
    const auto value = [&](const char* key) {
        TestValue k = Str(key);
        const DsMapEntry* e = m->Find(k.get());
        return e != nullptr ? e->value : RValue{};
    };
    EXPECT_EQ(value("angle").real, 90);
    const RValue parent = value("parent");
    EXPECT_STREQ(RValue_GetStringText(&parent), "body");
    EXPECT_EQ(Call("skeleton_bone_data_get", {Str("nothing"), Num(map)})->real, 0);
    // The world values read below come from the last pose, so the skeleton is posed at the
    // instance's position first.
    self->GetSkeletonAnimation()->Pose(0, 50, 50, 1, 1, 0, nullptr);
    EXPECT_EQ(Call("skeleton_bone_state_get", {Str("arm"), Num(map)})->real, 1);
    EXPECT_EQ(value("worldX").real, 54);
    EXPECT_EQ(value("worldY").real, 42);
    EXPECT_NEAR(value("worldAngleX").real, 90, 1e-4);
    // A new world position goes through the parent's world-to-local transform.
    m->Clear();
    // The arm moves from (54, 42) to (60, 40). The expected local position (10, -2) fits an
    // unturned parent at (50, 42): 60 - 50 = 10 and 40 - 42 = -2.
    m->AddNamed("worldX", 60, nullptr);
    m->AddNamed("worldY", 40, nullptr);
    EXPECT_EQ(Call("skeleton_bone_state_set", {Str("arm"), Num(map)})->real, 1);
    const SkelBone& arm = self->GetSkeletonAnimation()->skeleton.bones[2];
    EXPECT_NEAR(arm.x, 10, 1e-4);
    EXPECT_NEAR(arm.y, -2, 1e-4);
    g_DsMaps.Destroy(map);
}

TEST_F(SkeletonBuiltinsTest, SkinsMadeByScriptCombineNamedSkins)
{
    // Builds a script array with one skin that exists and one that does not.
    const TestValue names = [] {
        TestValue array = Undefined();
        RefDynamicArrayOfRValue* a = Array_New();
        TestValue d = Str("default"), missing = Str("nothing");
        a->Push(d.get());
        a->Push(missing.get());
        // The old value is released before the fields are overwritten; from then on the TestValue
        // carries the array.
        RValue_Destroy(array.get());
        array->pArray = a;
        array->kind = VALUE_ARRAY;
        array->flags = 0;
        return array;
    }();
    ConsoleCapture console(g_pMainConsole);
    const TestValue skin = Call("skeleton_skin_create", {Str("mine"), names});
    // An unknown skin name is only reported. The new skin is still made from the names that were
    // found.
    EXPECT_NE(console.Text().find("Skin nothing not found in skeleton\n"), std::string::npos);
    ASSERT_EQ(RValue_GetKind(skin.get()), VALUE_OBJECT);
    ASSERT_EQ(skin->pObj->m_objectKind, OBJECT_KIND_SKELETON_SKIN);
    // Setting a skin object returns -1, while setting one by name below returns 1.
    EXPECT_EQ(Call("skeleton_skin_set", {skin})->real, -1);
    EXPECT_STREQ(RValue_GetStringText(Call("skeleton_skin_get", {}).get()), "mine");
    // The count follows use: 1 while the instance wears the skin, back to 0 once another one is
    // set.
    EXPECT_EQ(static_cast<CSkeletonSkin*>(skin->pObj)->useCount, 1);
    // The script skin got this attachment from "default", which shows that the named skins were
    // really combined.
    EXPECT_STREQ(self->GetSkeletonAnimation()->GetAttachmentName("torso"), "torso");
    EXPECT_EQ(Call("skeleton_skin_set", {Str("default")})->real, 1);
    EXPECT_EQ(static_cast<CSkeletonSkin*>(skin->pObj)->useCount, 0);
    EXPECT_EQ(ReportedError([&] { Call("skeleton_skin_create", {Str("x"), Num(3)}); }),
              "skeleton_skin_create argument 2 incorrect type (number) expecting an Array");
}
} // namespace

namespace
{
TEST_F(SkeletonBuiltinsTest, CopiesPlayTheSameAnimationAndShowTheSameCustomAttachment)
{
    CSprite* frames = AddColourFrames();
    Call("skeleton_animation_set", {Str("jump")});
    Call("skeleton_attachment_set", {Str("arm"), Num(frames->index)});
    // Animation, attachment and mix are all set on the source before copying, because the copy is
    // checked for each of them.
    Call("skeleton_animation_mix", {Str("jump"), Str("walk"), Num(0.5)});
    const CSkeletonInstance& source = *self->GetSkeletonAnimation();
    const std::unique_ptr<CSkeletonInstance> copy = CSkeletonInstance::CopyFrom(source);
    EXPECT_STREQ(copy->GetAnimationName(0), "jump");
    EXPECT_STREQ(copy->GetAttachmentName("arm"), frames->name);
    ASSERT_EQ(copy->custom.size(), 1u);
    // The slot must point into the copy's own list; a pointer carried over from the source would
    // depend on the source's lifetime.
    EXPECT_EQ(copy->skeleton.slots[1].attachment, copy->custom[0]->attachment.get()) << "its own copy";
    // Jump to walk is the pair that the mix above was defined for.
    EXPECT_TRUE(copy->SetAnimation("walk", true)) << "the mixes come along";
}
} // namespace

namespace
{
TEST_F(SkeletonBuiltinsTest, DrawingAnotherInstancesSkeletonNeedsOneToDraw)
{
    CInstance* plain = NewInstance(AddColourFrames()->index);
    // The id is the only argument that varies; the others ask for position 0, scale 1, no turn,
    // white and full alpha.
    const auto draw = [&](double id) {
        return Call("draw_skeleton_instance", {Num(id), Str(""), Str(""), Num(0), Num(0), Num(0), Num(1), Num(1),
                                               Num(0), Num(0xFFFFFF), Num(1)});
    };
    ConsoleCapture console(g_pMainConsole);
    EXPECT_EQ(draw(-1)->real, -1);
    EXPECT_NE(console.Text().find("skeleton_draw_instance: could not find specified instance -1\n"), std::string::npos);
    // This instance exists but its sprite has no skeleton, so it gets past the lookup and fails
    // with a different message.
    draw(plain->m_id);
    EXPECT_NE(console.Text().find("specified instance " + std::to_string(plain->m_id) + " does not have skeleton data"),
              std::string::npos);
    // A fresh skeleton plays "walk", so still finding "jump" after the draw shows that the source
    // was not reset.
    Call("skeleton_animation_set", {Str("jump")});
    // Counted after the two failed draws, so any increase comes from the draw that follows.
    const int before = Graphics_BatchCount();
    draw(self->m_id);
    EXPECT_GT(Graphics_BatchCount(), before) << "a copy of self's skeleton is drawn";
    EXPECT_STREQ(self->GetSkeletonAnimation()->GetAnimationName(0), "jump") << "the source is left as it was";
}
} // namespace
