// Animation events of a skeleton reach the instance being drawn as its
// animation event, with event_data describing the event; posing with an
// instance runs its animation-update event.
#include "base/gamedata/GameData_Header.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataSprites.h"
#include "world/instances/InstanceImage.h"
#include "graphics/sprites/InstanceImageIndex.h"
#include "world/instances/Run_Command_Instance.h"
#include "world/objects/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const std::string kAtlas = "a.png\n  size: 4,4\n";
// Each walk key sits at its time as a fraction of the loop, since walk lasts 1 second: 0.5 and
// 0.9. The first key carries no values of its own and takes the declared 3, 0.5 and "left"; the
// second overrides the integer and string. The run animation lasts 2 seconds, twice as long, and
// has no events.
const std::string kJson = R"({
  "bones": [ {"name": "root"} ],
  "events": { "step": {"int": 3, "float": 0.5, "string": "left"} },
  "animations": { "walk": {
      "bones": { "root": { "rotate": [ {"time": 0, "angle": 0}, {"time": 1, "angle": 0} ] } },
      "events": [ {"time": 0.5, "name": "step"}, {"time": 0.9, "name": "step", "int": 4, "string": "right"} ] },
    "run": {
      "bones": { "root": { "rotate": [ {"time": 0, "angle": 0}, {"time": 2, "angle": 0} ] } } } }
})";

// Values copied out of event_data while the handler runs, because the map is gone once the event
// ends. The map id is kept only to check that.
struct Seen
{
    std::string name, text;
    double track, integer, real;
    int32_t map;
};
// At file scope because the handlers are plain functions in a code table and can't reach the
// fixture; SetUp empties both for each test.
std::vector<Seen> s_events;
int32_t s_updates = 0;

// A missing key gives -999, which no expected value uses, so it fails the comparison instead of
// passing as 0. The entry belongs to the map, so it is still readable after the lookup key is
// destroyed.
double Number(CDS_Map* map, const char* key)
{
    RValue k;
    RValue_InitString(&k, key);
    const DsMapEntry* e = map->Find(&k);
    RValue_Destroy(&k);
    return e != nullptr ? RValue_Real(&e->value) : -999;
}

std::string Text(CDS_Map* map, const char* key)
{
    RValue k;
    RValue_InitString(&k, key);
    const DsMapEntry* e = map->Find(&k);
    RValue_Destroy(&k);
    return e != nullptr ? RValue_GetStringText(&e->value) : "?";
}

void OnAnimationEvent(ZqObjectBase*, ZqObjectBase*)
{
    CDS_Map* map = DsMap_Get(g_EventDataMapId);
    // A failed ASSERT returns from this handler only: nothing is recorded, and the test body
    // carries on to its own size check.
    ASSERT_NE(map, nullptr);
    s_events.push_back({Text(map, "name"), Text(map, "string"), Number(map, "track"), Number(map, "integer"),
                        Number(map, "float"), g_EventDataMapId});
}

void OnAnimationUpdate(ZqObjectBase*, ZqObjectBase*)
{
    ++s_updates;
}

// The order matters: SetUp binds the animation event to code index 0 and the update to index 1.
CodeTableEntry s_codes[] = {{"tsl_Object_o_0_Other_59", reinterpret_cast<void*>(OnAnimationEvent), nullptr},
                            {"tsl_Object_o_0_Other_58", reinterpret_cast<void*>(OnAnimationUpdate), nullptr}};

class SkeletonEventsTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        format2 = g_fFormat2;
        s_events.clear();
        s_updates = 0;
        UseCode(s_codes, 2);
        gamedata::GameDataWriter w = OneRoomGame();
        const auto entries = gamedata::WriteTexturePageEntries(w, {});
        gamedata::SpriteDesc skeleton;
        skeleton.name = "spr_walker";
        skeleton.extended = true;
        skeleton.kind = 2;
        skeleton.skeletonBlob = gamedata::SkeletonBlob(3, kJson, kAtlas, {{4, 4}});
        gamedata::WriteSprites(w, entries, {skeleton});
        std::vector<std::optional<gamedata::ObjectDesc>> objects(1);
        objects[0] = gamedata::ObjectDesc{};
        objects[0]->name = "o_0";
        objects[0]->Event(EVENT_OTHER, EVENT_OTHER_ANIMATION_EVENT, 0);
        objects[0]->Event(EVENT_OTHER, EVENT_OTHER_ANIMATION_UPDATE, 1);
        gamedata::WriteObjects(w, objects);
        gamedata::RoomDesc room;
        room.name = "room";
        gamedata::WriteRooms(w, {room});
        LoadAndStartFirstRoom(w);
        // Set after the load, so the tests run with it false whatever the load left there;
        // TearDown puts back the value saved at the start.
        g_fFormat2 = false;
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global doesn't go on pointing at this
        // test's instance.
        g_pCurrentDrawingInstance = nullptr;
        g_fFormat2 = format2;
        WriterRoomTest::TearDown();
    }
    bool format2 = false;
};

TEST_F(SkeletonEventsTest, EventsPassedByAPoseReachTheDrawingInstance)
{
    CInstance* walker = Command_InstanceCreateDepth(0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(walker, nullptr);
    walker->m_spriteIndex = Sprite_Find("spr_walker");
    CSkeletonInstance* s = walker->GetSkeletonAnimation();
    ASSERT_NE(s, nullptr);
    // Positions below are fractions of this count, so the test holds whatever frame rate the
    // skeleton uses.
    const float frames = s->GetAnimationFrames(nullptr, 0);
    ASSERT_GT(frames, 0);

    s->Pose(0, 0, 0, 1, 1, 0, nullptr);
    // Moving from 0 to 0.6 passes the key at 0.5, so an event would be due here if there were an
    // instance to receive it.
    s->Pose(frames * 0.6f, 0, 0, 1, 1, 0, nullptr);
    EXPECT_TRUE(s_events.empty()) << "no drawing instance, no event";

    g_pCurrentDrawingInstance = walker;
    s->Pose(frames * 0.7f, 0, 0, 1, 1, 0, walker);
    EXPECT_EQ(s_updates, 1);
    EXPECT_TRUE(s_events.empty()) << "nothing keyed between 0.6 and 0.7";
    // Past the second key and round the loop past the first.
    s->Pose(frames * 0.95f, 0, 0, 1, 1, 0, walker);
    // A position lower than the last counts as wrapping round the end: 0.95 to 1, then 0 to 0.05,
    // a stretch with no key. The next pose, to 0.55, passes the key at 0.5.
    s->Pose(frames * 0.05f, 0, 0, 1, 1, 0, walker);
    s->Pose(frames * 0.55f, 0, 0, 1, 1, 0, walker);
    ASSERT_EQ(s_events.size(), 2u);
    EXPECT_EQ(s_events[0].name, "step");
    // The key at 0.9 is passed before the loop wraps, so its override of 4 arrives ahead of the
    // declared 3.
    EXPECT_EQ(s_events[0].integer, 4);
    EXPECT_EQ(s_events[0].text, "right");
    EXPECT_EQ(s_events[0].track, 0);
    EXPECT_EQ(s_events[1].integer, 3) << "the event's declared value";
    EXPECT_EQ(s_events[1].text, "left");
    EXPECT_DOUBLE_EQ(s_events[1].real, 0.5);
    // One update for each pose given the walker: 0.7, 0.95, 0.05 and 0.55. The two poses with a
    // null instance added none.
    EXPECT_EQ(s_updates, 4);
    EXPECT_EQ(g_EventDataMapId, -1);
    EXPECT_EQ(DsMap_Get(s_events[1].map), nullptr) << "the map goes with the event";

    // Posing the same state again still runs the update with an instance.
    s->Pose(frames * 0.55f, 0, 0, 1, 1, 0, walker);
    EXPECT_EQ(s_updates, 5);
    EXPECT_EQ(s_events.size(), 2u);
}

// image_number of a skeleton sprite counts the frames of its animation.
TEST_F(SkeletonEventsTest, ImageNumberOfASkeletonSpriteIsItsAnimationsFrameCount)
{
    CInstance* walker = Command_InstanceCreateDepth(0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(walker, nullptr);
    Instance_SetSpriteIndex(walker, Sprite_Find("spr_walker"));
    ASSERT_NE(walker->m_pSkeleton, nullptr);
    const float frames = walker->m_pSkeleton->GetAnimationFrames(Sprite_Data(walker->m_spriteIndex), 0);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(Instance_GetImageNumber(walker), frames);

    // image_index keeps its place when the animation changes length.
    walker->m_imageIndex = 15.0f;
    EXPECT_EQ(Instance_GetImageIndex(walker), 15.0f);
    // Run has twice the frames of walk, so index 15 becomes 15 * 2 = 30, the same fraction of the
    // animation.
    walker->m_pSkeleton->SetAnimation("run", true, walker);
    EXPECT_EQ(Instance_GetImageNumber(walker), 2 * frames);
    EXPECT_EQ(Instance_GetImageIndex(walker), 30.0f);
    // A second read must not apply the ratio again, which would give 60.
    EXPECT_EQ(Instance_GetImageIndex(walker), 30.0f) << "scaled once";
}
} // namespace
