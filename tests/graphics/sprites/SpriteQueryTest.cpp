/*
 * Checks what the sprite query builtins report about a frame's texture coordinates, a frame's
 * texture and the sprite as a whole. The tests build sprites through their fixture, call a builtin
 * by name from the query table and read the number array, pointer or struct that comes back. Some
 * then edit a field of the same CSprite and call again, so later checks depend on the edits before
 * them. A second fixture does the same for a sprite loaded from skeleton JSON and an atlas, whose
 * struct has other members.
 */
#include "graphics/drawing/Builtins_SpriteQuery.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/graphics/sprites/SkeletonStage.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"

#include <string>
#include <vector>

namespace
{
class SpriteQueryTest : public SpriteDrawFixture<8>
{
protected:
    TestValue Call(const char* name, std::initializer_list<TestValue> args)
    {
        return CallBuiltin(Builtins_SpriteQueryTable(), name, nullptr, args);
    }

    // Elements are read as reals without a check of their own kind, so this suits arrays of plain
    // numbers. The array's kind is tested twice because EXPECT_EQ does not leave the function:
    // without the second test a failed call would go on to read pArray of a value that is no
    // array. The empty vector returned in that case fails the caller's comparison too.
    static std::vector<double> Numbers(const TestValue& array)
    {
        std::vector<double> out;
        EXPECT_EQ(RValue_GetKind(array.get()), static_cast<uint32_t>(VALUE_ARRAY));
        if (RValue_GetKind(array.get()) != VALUE_ARRAY)
            return out;
        RefDynamicArrayOfRValue* a = array->pArray;
        for (int32_t i = 0; i < a->Length(); ++i)
            out.push_back(a->ElementAt(i)->real);
        return out;
    }

    static const RValue* Member(const TestValue& object, const char* name)
    {
        return object->pObj->FindMemberByName(name);
    }
};

TEST_F(SpriteQueryTest, UVsOfAPackedFrameAndOfWholeTextures)
{
    const int page = SolidPage(64, 32, kRed);
    // A 24 x 20 frame packed as 16 x 10 at (8, 4) on the page, placed at (2, 3) in the frame.
    CSprite* packed = AddSprite(24, 20, 0, 0, {TexturePageEntry{8, 4, 16, 10, 2, 3, 16, 10, 24, 20, int16_t(page)}});
    // On the 64 x 32 page, 8/64 and 4/32 give 0.125 twice, (8 + 16)/64 gives 0.375 and (4 + 10)/32
    // gives 0.4375. The offset 2, 3 stays in pixels. The last two numbers are the share of the
    // frame that is stored, 16/24 and 10/20.
    EXPECT_EQ(Numbers(Call("sprite_get_uvs", {Num(packed->index), Num(0)})),
              (std::vector<double>{0.125, 0.125, 0.375, 0.4375, 2, 3, 16.0 / 24, 0.5}));
    // With a whole page as the frame, the rectangle spans 0 to 1, nothing is offset and nothing is
    // trimmed.
    CSprite* whole = AddPageSprite(4, 4, 0, 0, {SolidPage(4, 4, kRed)});
    EXPECT_EQ(Numbers(Call("sprite_get_uvs", {Num(whole->index), Num(0)})),
              (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));

    CSprite* skeleton = AddColourFrames();
    // Only the kind changes and the frames stay in place, so the refusal comes from the kind and
    // not from missing data.
    skeleton->kind = SPRITE_KIND_SKELETON;
    EXPECT_EQ(ReportedError([&] { Call("sprite_get_uvs", {Num(skeleton->index), Num(0)}); }),
              "sprite_get_uvs: not supported for vector sprites");
    EXPECT_EQ(ReportedError([&] { Call("sprite_get_uvs", {Num(99), Num(0)}); }),
              "Trying to get texture from non-existing sprite.");
}

TEST_F(SpriteQueryTest, TextureOfAFrameIsItsEntryOrItsPage)
{
    CSprite* sprite = AddColourFrames();
    // The sprite has four frames, so frame 5 wraps round to 5 - 4 = 1.
    TestValue texture = Call("sprite_get_texture", {Num(sprite->index), Num(5)});
    ASSERT_EQ(RValue_GetKind(texture.get()), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(texture->ptr, sprite->pageEntries[1]);
    const int page = SolidPage(4, 4, kGreen);
    CSprite* whole = AddPageSprite(4, 4, 0, 0, {page});
    texture = Call("sprite_get_texture", {Num(whole->index), Num(0)});
    // Here the pointer carries the page number itself and no address, so it is compared as an
    // integer and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(texture->ptr), page);
    sprite->kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(ReportedError([&] { Call("sprite_get_texture", {Num(sprite->index), Num(0)}); }),
              "sprite_get_texture: not supported for vector sprites");
    sprite->kind = SPRITE_KIND_SKELETON;
    EXPECT_EQ(ReportedError([&] { Call("sprite_get_texture", {Num(sprite->index), Num(0)}); }),
              "sprite_get_texture: not supported for skeleton based sprites");
}

TEST_F(SpriteQueryTest, InfoDescribesTheSprite)
{
    CSprite* sprite = AddColourFrames(1, 2);
    sprite->bboxRight = 3;
    sprite->maskCount = 1;
    const TestValue info = Call("sprite_get_info", {Num(sprite->index)});
    ASSERT_EQ(RValue_GetKind(info.get()), static_cast<uint32_t>(VALUE_OBJECT));
    EXPECT_EQ(Member(info, "width")->real, 4);
    EXPECT_EQ(Member(info, "xoffset")->real, 1);
    EXPECT_EQ(Member(info, "yoffset")->real, 2);
    EXPECT_EQ(Member(info, "bbox_right")->real, 3);
    EXPECT_EQ(RValue_GetKind(Member(info, "transparent")), static_cast<uint32_t>(VALUE_BOOL));
    // The number at the end depends on this being the first sprite the test adds.
    EXPECT_STREQ(RValue_GetStringText(Member(info, "name")), "__newsprite0");
    EXPECT_EQ(Member(info, "num_subimages")->real, 4);
    EXPECT_EQ(Member(info, "num_masks")->real, 1);
    // Generated masks are counted in place of the masks read with the sprite.
    sprite->generatedMasks.assign(3, std::vector<uint8_t>(16));
    // The struct in info was filled before the masks were assigned, so the count needs a new call.
    // The temporary it returns lives until the end of the statement, long enough for the member to
    // be read.
    EXPECT_EQ(Member(Call("sprite_get_info", {Num(sprite->index)}), "num_masks")->real, 3);
    sprite->generatedMasks.clear();
    // Without a sequence.
    EXPECT_EQ(Member(info, "frame_speed")->real, 1);
    EXPECT_EQ(Member(info, "frame_type")->real, -1);
    EXPECT_EQ(RValue_GetKind(Member(info, "messages")), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(RValue_GetKind(Member(info, "frame_info")), static_cast<uint32_t>(VALUE_UNDEFINED));
    // One struct per frame with its entry's fields.
    const RValue* frames = Member(info, "frames");
    ASSERT_EQ(RValue_GetKind(frames), static_cast<uint32_t>(VALUE_ARRAY));
    ASSERT_EQ(frames->pArray->Length(), 4);
    ZqObjectBase* frame = frames->pArray->ElementAt(2)->pObj;
    EXPECT_EQ(frame->FindMemberByName("crop_width")->real, 4);
    // The struct gives the page number of the entry with the same index, not a pointer to the
    // entry.
    EXPECT_EQ(frame->FindMemberByName("texture")->real, sprite->pageEntries[2]->tp);
    EXPECT_FALSE(info->pObj->HasMember("animation_names"));

    // A vector sprite has no frames and no skeleton members.
    sprite->kind = SPRITE_KIND_VECTOR;
    const TestValue vector = Call("sprite_get_info", {Num(sprite->index)});
    EXPECT_FALSE(vector->pObj->HasMember("frames"));
    EXPECT_FALSE(vector->pObj->HasMember("bones"));
    EXPECT_TRUE(vector->pObj->HasMember("nineslice"));
    // The member is present but undefined without settings, which differs from the absent frames
    // and bones above.
    EXPECT_EQ(RValue_GetKind(vector->pObj->FindMemberByName("nineslice")), static_cast<uint32_t>(VALUE_UNDEFINED));
    // With nine-slice settings attached, the member is that object.
    auto* settings = new CNineSliceData();
    sprite->SetNineSlice(settings);
    const TestValue sliced = Call("sprite_get_info", {Num(sprite->index)});
    const RValue* member = sliced->pObj->FindMemberByName("nineslice");
    ASSERT_EQ(RValue_GetKind(member), static_cast<uint32_t>(VALUE_OBJECT));
    // Compared by address: the struct refers to the sprite's own settings object, not to a copy of
    // it.
    EXPECT_EQ(member->pObj, settings);
    sprite->SetNineSlice(nullptr);
    // A missing sprite leaves the result as it was.
    EXPECT_EQ(RValue_GetKind(Call("sprite_get_info", {Num(42)}).get()), static_cast<uint32_t>(VALUE_UNDEFINED));
}

class SkeletonInfoTest : public SkeletonStageFixture<8>
{
protected:
    // Neither the index nor the element's kind is checked, so the test asserts the array's length
    // before it reads fields.
    static const RValue* Field(const RValue* array, int32_t i, const char* name)
    {
        return array->pArray->ElementAt(i)->pObj->FindMemberByName(name);
    }
};

TEST_F(SkeletonInfoTest, InfoOfASkeletonSpriteListsItsAtlasNamesBonesAndSlots)
{
    const int page = SolidPage(32, 16, kRed);
    CSprite* sprite = AddSkeleton(kSkeletonJson, kSkeletonAtlas, {page});
    const TestValue info = CallBuiltin(Builtins_SpriteQueryTable(), "sprite_get_info", nullptr, {Num(sprite->index)});
    ZqObjectBase* o = info->pObj;
    EXPECT_EQ(o->FindMemberByName("num_atlas")->real, 1);
    // The atlas has a single page, and the member repeats the page number that was passed to
    // AddSkeleton.
    EXPECT_EQ(o->FindMemberByName("atlas_textures")->pArray->ElementAt(0)->real, page);
    EXPECT_EQ(RValue_GetKind(o->FindMemberByName("premultiplied")), static_cast<uint32_t>(VALUE_BOOL));
    const RValue* animations = o->FindMemberByName("animation_names");
    ASSERT_EQ(animations->pArray->Length(), 2);
    EXPECT_STREQ(RValue_GetStringText(animations->pArray->ElementAt(0)), "walk");
    EXPECT_STREQ(RValue_GetStringText(animations->pArray->ElementAt(1)), "jump");
    const RValue* skins = o->FindMemberByName("skin_names");
    ASSERT_EQ(skins->pArray->Length(), 1);
    EXPECT_STREQ(RValue_GetStringText(skins->pArray->ElementAt(0)), "default");

    const RValue* bones = o->FindMemberByName("bones");
    ASSERT_EQ(bones->pArray->Length(), 3);
    // Bone 0 is the root and has no parent, which shows as undefined; bone 2 gives its parent by
    // name, not by index.
    EXPECT_EQ(RValue_GetKind(Field(bones, 0, "parent")), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_STREQ(RValue_GetStringText(Field(bones, 2, "parent")), "body");
    EXPECT_STREQ(RValue_GetStringText(Field(bones, 2, "name")), "arm");
    EXPECT_EQ(Field(bones, 2, "index")->real, 2);
    EXPECT_EQ(Field(bones, 2, "x")->real, 4);
    EXPECT_EQ(Field(bones, 2, "rotation")->real, 90);
    EXPECT_EQ(Field(bones, 1, "y")->real, -8);
    EXPECT_EQ(Field(bones, 1, "scale_x")->real, 1);
    EXPECT_EQ(Field(bones, 1, "shear_x")->real, 0);
    EXPECT_EQ(Field(bones, 1, "transform_mode")->real, 0);

    const RValue* slots = o->FindMemberByName("slots");
    ASSERT_EQ(slots->pArray->Length(), 2);
    EXPECT_STREQ(RValue_GetStringText(Field(slots, 1, "name")), "arm");
    EXPECT_EQ(Field(slots, 1, "index")->real, 1);
    EXPECT_STREQ(RValue_GetStringText(Field(slots, 1, "bone")), "arm");
    EXPECT_STREQ(RValue_GetStringText(Field(slots, 1, "attachment")), "arm");
    EXPECT_EQ(Field(slots, 1, "red")->real, 1);
    // A colour byte of 128 scaled to the range 0 to 1 has no exact binary form, so this channel
    // needs a tolerance, while 1 and 0 compare exactly.
    EXPECT_NEAR(Field(slots, 1, "green")->real, 128.0 / 255, 1e-6);
    EXPECT_EQ(Field(slots, 1, "blue")->real, 0);
    EXPECT_EQ(Field(slots, 1, "blend_mode")->real, 1);
    EXPECT_EQ(Field(slots, 0, "blend_mode")->real, 0);
    // A slot without a dark colour lacks the member altogether, so a reader has to test for it
    // first.
    EXPECT_FALSE(slots->pArray->ElementAt(0)->pObj->HasMember("dark_red"));
    EXPECT_FALSE(o->HasMember("frames"));
}
} // namespace
