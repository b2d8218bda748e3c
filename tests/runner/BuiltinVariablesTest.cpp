#include "graphics/d3d11/SurfaceTable.h"
#include "runner/Variable/Variable_BuiltIn.h"
#include "runtime/Code/ArrayAccess.h"
#include "runtime/Object/CInstance.h"
#include "world/Object/CObject.h"
#include "world/Object/ObjectTable.h"
#include "world/Room/CRoom.h"
#include "world/Room/Room_Table.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int32_t kWhole = ARRAY_INDEX_WHOLE_VALUE;

class BuiltinVariables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        Object_Init();
        const int32_t object = Object_Add();
        Object_Find(object)->SetName("o_crate");
        m_instance = new CInstance(3, 4, 100000, object, false);
    }
    void TearDown() override
    {
        delete m_instance;
        Object_FreeAll();
        Variable_BuiltIn_Free();
    }

    TestValue Get(const char* name, int32_t index = kWhole)
    {
        TestValue out;
        EXPECT_TRUE(Variable_BuiltIn_Get(m_instance, Variable_BuiltIn_Find(name), index, out.get())) << name;
        return out;
    }
    double GetNumber(const char* name, int32_t index = kWhole) { return Get(name, index)->real; }
    bool Set(const char* name, double value, int32_t index = kWhole)
    {
        return Variable_BuiltIn_Set(m_instance, Variable_BuiltIn_Find(name), index, Num(value).get());
    }

    CInstance* m_instance = nullptr;
};

TEST_F(BuiltinVariables, RowsFollowTheRegistrationOrder)
{
    EXPECT_EQ(Variable_BuiltIn_Find("x"), 0);
    EXPECT_EQ(Variable_BuiltIn_Find("y"), 1);
    EXPECT_EQ(g_InstanceBuiltinBoundary, 90);
    EXPECT_EQ(Variable_BuiltIn_Find("argument_relative"), g_InstanceBuiltinBoundary);
    EXPECT_EQ(Variable_BuiltIn_Find("drawn_by_sequence"), g_InstanceBuiltinBoundary - 1);
    EXPECT_EQ(Variable_BuiltIn_Find("audio_bus_main"), g_InstanceBuiltinBoundary + 118);
    EXPECT_EQ(Variable_BuiltIn_Find("wallpaper_config"), g_BuiltinVariableCount - 1);
    EXPECT_EQ(g_BuiltinVariableCount, 222);
    EXPECT_EQ(Variable_BuiltIn_Find("argument16"), -1);
    EXPECT_EQ(Variable_BuiltIn_Find("xspd"), -1);
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i)
        EXPECT_EQ(Variable_BuiltIn_Find(Variable_BuiltIn_GetName(i)), i) << Variable_BuiltIn_GetName(i);
}

TEST_F(BuiltinVariables, OutOfRangeIndicesAreRefused)
{
    EXPECT_STREQ(Variable_BuiltIn_GetName(-1), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_BuiltIn_GetName(g_BuiltinVariableCount), "<unknown built-in variable>");
    TestValue out = Num(1);
    EXPECT_FALSE(Variable_BuiltIn_Get(m_instance, 10000, kWhole, out.get()));
    EXPECT_EQ(out->kind, static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_FALSE(Variable_BuiltIn_Get(m_instance, -1, kWhole, out.get()));
    EXPECT_FALSE(Variable_BuiltIn_Set(m_instance, 10000, kWhole, Num(1).get()));
}

TEST_F(BuiltinVariables, ReadOnlyRowsHaveNoSetter)
{
    for (const char* name : {"id", "object_index", "bbox_left", "image_number", "path_index", "managed",
                             "argument_count", "fps", "os_type", "phy_mass"}) {
        const BuiltinVariable& row = g_BuiltinVariables[Variable_BuiltIn_Find(name)];
        EXPECT_EQ(row.writable, 0) << name;
        EXPECT_EQ(row.setter, nullptr) << name;
    }
    for (const char* name : {"x", "alarm", "visible", "score", "room_speed", "argument3"})
        EXPECT_EQ(g_BuiltinVariables[Variable_BuiltIn_Find(name)].writable, 1) << name;
}

TEST_F(BuiltinVariables, PositionAndMotionRowsUseTheInstanceOperations)
{
    EXPECT_EQ(GetNumber("x"), 3.0);
    EXPECT_TRUE(Set("x", 10));
    EXPECT_EQ(m_instance->m_x, 10.0f);
    EXPECT_EQ(m_instance->m_y, 4.0f);
    EXPECT_TRUE(Set("hspeed", 3));
    EXPECT_TRUE(Set("vspeed", -4));
    EXPECT_NEAR(GetNumber("speed"), 5.0, 1e-5);
    EXPECT_TRUE(Set("direction", 450));
    EXPECT_NEAR(GetNumber("direction"), 90.0, 1e-5);
}

// Rule N keeps a flag for any non-zero rounded value, rule H only above one
// half.
TEST_F(BuiltinVariables, FlagRowsRoundTheirOwnWay)
{
    struct Case
    {
        const char* row;
        double value;
        double expected;
    };
    const Case cases[] = {
        {"visible", -1, 1}, {"visible", 0.4, 0}, {"visible", 0.6, 1},
        {"timeline_running", -1, 0}, {"timeline_running", 1, 1}, {"timeline_loop", 0.4, 0},
        {"persistent", 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(c.row, c.value));
        EXPECT_EQ(GetNumber(c.row), c.expected) << c.row << " " << c.value;
    }
}

TEST_F(BuiltinVariables, AlarmIndicesOutsideTheTwelveUseAlarmZero)
{
    EXPECT_TRUE(Set("alarm", 30, 12));
    EXPECT_EQ(GetNumber("alarm", 0), 30.0);
    EXPECT_TRUE(Set("alarm", 7.9, 3));
    EXPECT_EQ(GetNumber("alarm", 3), 7.0);
    EXPECT_EQ(GetNumber("alarm", -1), 30.0);
}

TEST_F(BuiltinVariables, ImageSingleStopsOrRestartsTheAnimation)
{
    m_instance->m_imageIndex = 2;
    EXPECT_EQ(GetNumber("image_single"), -1.0);
    EXPECT_TRUE(Set("image_single", 3));
    EXPECT_EQ(m_instance->m_imageSpeed, 0.0f);
    EXPECT_EQ(GetNumber("image_single"), 3.0);
    EXPECT_TRUE(Set("image_single", -1));
    EXPECT_EQ(m_instance->m_imageSpeed, 1.0f);
    EXPECT_EQ(m_instance->m_imageIndex, 3.0f);
}

TEST_F(BuiltinVariables, PathRowsReadDefaultsWithoutMakingTheRecord)
{
    EXPECT_EQ(GetNumber("path_index"), -1.0);
    EXPECT_EQ(GetNumber("timeline_speed"), -1.0);
    EXPECT_EQ(m_instance->m_pPathAndTimeline, nullptr);
    EXPECT_TRUE(Set("path_speed", 2.5));
    ASSERT_NE(m_instance->m_pPathAndTimeline, nullptr);
    EXPECT_EQ(GetNumber("path_speed"), 2.5);
    EXPECT_EQ(GetNumber("path_index"), -1.0);
    EXPECT_EQ(GetNumber("timeline_speed"), 1.0);
}

TEST_F(BuiltinVariables, IdIsAReferenceOnInstancesAndMinusOneOnStructs)
{
    TestValue id = Get("id");
    EXPECT_EQ(id->kind, static_cast<uint32_t>(VALUE_REF));
    EXPECT_EQ(id->v32, 100000);
    TestObjects objects;
    RValue holder = {};
    ZqObjectBase* plain = RValue_NewStruct(&holder);
    objects.Track(plain);
    TestValue structId;
    ASSERT_TRUE(Variable_BuiltIn_Get(plain, Variable_BuiltIn_Find("id"), kWhole, structId.get()));
    EXPECT_EQ(structId->real, -1.0);
}

TEST_F(BuiltinVariables, ConstantsAndNeutralRows)
{
    EXPECT_TRUE(std::isnan(GetNumber("NaN")));
    EXPECT_TRUE(std::isinf(GetNumber("infinity")));
    EXPECT_EQ(Get("undefined")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(Get("pointer_invalid")->v64, -1);
    EXPECT_EQ(Get("pointer_null")->kind, static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(GetNumber("webgl_enabled"), 1.0);
    EXPECT_EQ(GetNumber("async_load"), -1.0);
    EXPECT_EQ(Get("argument3")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(Get("phy_rotation")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(GetNumber("instance_id", -1), -4.0);
    EXPECT_EQ(GetNumber("application_surface"), static_cast<double>(kNoApplicationSurface)) << "no surface made yet";
    const std::string program = RValue_GetStringText(Get("program_directory").get());
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(program.back() == '/' || program.back() == '\\');
}

TEST_F(BuiltinVariables, PhysicsWritesWithoutABodyAreReported)
{
    EXPECT_EQ(ReportedError([&] { Set("phy_rotation", 10); }),
              "Can not set the physics property for object \"o_crate\", as physics have not been enabled for this "
              "object.");
    EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_FALSE(Set("phy_rotation", 10)); }));
    // Without a current room the world rows accept and ignore the write.
    EXPECT_EQ(ReportedError([&] { EXPECT_TRUE(Set("phy_position_x", 10)); }), "");
}

TEST_F(BuiltinVariables, RegistrationStopsAtFiveHundredRows)
{
    const BuiltinVariableGetter getter = g_BuiltinVariables[0].getter;
    for (int32_t i = g_BuiltinVariableCount; i < BUILTIN_VARIABLE_MAX_ROWS; ++i)
        Variable_BuiltIn_Add(("extra" + std::to_string(i)).c_str(), getter, nullptr);
    ASSERT_EQ(g_BuiltinVariableCount, BUILTIN_VARIABLE_MAX_ROWS);
    EXPECT_EQ(Variable_BuiltIn_Find("extra499"), 499);
}

} // namespace

namespace {

class RoomBuiltinVariables : public BuiltinVariables
{
protected:
    void TearDown() override
    {
        Run_CurrentRoom = nullptr;
        BuiltinVariables::TearDown();
    }
    CRoom m_room;
};

TEST_F(RoomBuiltinVariables, WithoutARoomReadsMinusOneAndWritesNothing)
{
    EXPECT_EQ(GetNumber("background_x", 9), -1.0);
    EXPECT_TRUE(Set("background_x", 5));
    EXPECT_EQ(GetNumber("room_width"), -1.0);
    EXPECT_EQ(GetNumber("instance_count"), -1.0);
    EXPECT_EQ(GetNumber("view_camera"), 0.0);
    Run_CurrentRoom = &m_room;
    EXPECT_EQ(GetNumber("background_x", 0), 0.0);
}

TEST_F(RoomBuiltinVariables, SlotsAndViewsAreChosenByTheArrayIndex)
{
    Run_CurrentRoom = &m_room;
    EXPECT_TRUE(Set("background_x", 12, 9));
    EXPECT_EQ(m_room.m_pBackgrounds[0]->x, 12.0f);
    EXPECT_TRUE(Set("background_y", 7, 3));
    EXPECT_EQ(GetNumber("background_y", 3), 7.0);
    EXPECT_TRUE(Set("view_wport", 320.6, 7));
    EXPECT_EQ(m_room.m_pViews[7]->wport, 321);
    EXPECT_TRUE(Set("view_visible", -1, 2));
    EXPECT_EQ(GetNumber("view_visible", 2), 0.0);
}

TEST_F(RoomBuiltinVariables, BothColourSpellingsShareTheRoomColour)
{
    Run_CurrentRoom = &m_room;
    EXPECT_TRUE(Set("background_colour", 255));
    EXPECT_EQ(GetNumber("background_color"), 255.0);
    EXPECT_TRUE(Set("background_showcolor", 0));
    EXPECT_EQ(GetNumber("background_showcolour"), 0.0);
}

TEST_F(RoomBuiltinVariables, RoomSpeedRefusesValuesThatRoundToZero)
{
    Run_CurrentRoom = &m_room;
    EXPECT_EQ(ReportedError([&] { Set("room_speed", 0.4); }), "Trying to set the room speed to a value <= 0.");
    EXPECT_EQ(m_room.m_speed, 30);
    EXPECT_TRUE(Set("room_speed", 30.7));
    EXPECT_EQ(GetNumber("room_speed"), 30.0);
}

TEST_F(RoomBuiltinVariables, InstanceIdCountsFromTheListHead)
{
    Run_CurrentRoom = &m_room;
    CInstance second(0, 0, 100009, 0, false);
    m_room.m_active.Append(m_instance);
    m_room.m_active.Append(&second);
    EXPECT_EQ(GetNumber("instance_count"), 2.0);
    EXPECT_EQ(GetNumber("instance_id", 1), 100009.0);
    EXPECT_EQ(GetNumber("instance_id", 2), -4.0);
    EXPECT_EQ(GetNumber("instance_id", -1), -4.0);
    EXPECT_EQ(GetNumber("application_surface"), static_cast<double>(kNoApplicationSurface)) << "no surface made yet";
    m_room.m_active.Remove(m_instance);
    m_room.m_active.Remove(&second);
}

TEST_F(RoomBuiltinVariables, CaptionTakesACopyOfAStringAndClearsOtherwise)
{
    Run_CurrentRoom = &m_room;
    EXPECT_TRUE(Variable_BuiltIn_Set(m_instance, Variable_BuiltIn_Find("room_caption"), kWhole, Str("Round 1").get()));
    EXPECT_STREQ(RValue_GetStringText(Get("room_caption").get()), "Round 1");
    EXPECT_TRUE(Set("room_caption", 3));
    EXPECT_EQ(m_room.m_pCaption, nullptr);
}

} // namespace
