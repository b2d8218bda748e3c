/*
 * Checks the table of built-in variables through its entry points: a name is looked up to a row
 * number, and that row is then read or written on an instance, a plain struct or no object at all.
 * The row table, the current room, the input state, the game header and the game clock are globals
 * that outlive a test, so the fixtures register and free the rows around a test, and several tests
 * save and restore what they change. The room tests bring their own CRoom, which the rows see only
 * once Run_CurrentRoom points to it. The background tests first load game data built in memory and
 * read the sizes from it.
 */
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/IO_FrameState.h"
#include "graphics/backend/Viewport.h"
#include "base/time/FrameClock.h"
#include "runtime/async/AsyncEventMaps.h"
#include "base/time/FrameTiming.h"
#include "runtime/registry/Run_NewRoom.h"
#include "base/gamedata/GameData_Header.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentArguments.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/objects/CInstance.h"
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "runner/debug/DebugOverlay.h"
#include "graphics/backend/DrawState.h"
#include "graphics/debug/DebugTiming.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace {

// The index for a variable named without brackets. The helpers default to it, so Get("x") asks for
// the plain value and Get("alarm", 3) for one element.
constexpr int32_t kWhole = ARRAY_INDEX_WHOLE_VALUE;

// Gives a test freshly registered rows and one instance at (3, 4) with id 100000. Tests below rely
// on exactly these numbers.
class BuiltinVariables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        Object_Init();
        // The object has to exist before the instance, because its index goes into the
        // constructor. The name set here is the one the physics error text quotes.
        const int32_t object = Object_Add();
        Object_Find(object)->SetName("o_crate");
        m_instance = new CInstance(3, 4, 100000, object, false);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the instance goes before the object it was created from.
        delete m_instance;
        Object_FreeAll();
        Variable_BuiltIn_Free();
    }

    // An unknown name is looked up as -1, which the read refuses, so a misspelt name fails here
    // with the name in the message.
    TestValue Get(const char* name, int32_t index = kWhole)
    {
        TestValue out;
        EXPECT_TRUE(Variable_BuiltIn_Get(m_instance, Variable_BuiltIn_Find(name), index, out.get())) << name;
        return out;
    }
    // Takes the real member without looking at the kind, so it suits rows that give numbers. For
    // references, pointers, strings and undefined use Get and check the kind or the matching
    // member.
    double GetNumber(const char* name, int32_t index = kWhole) { return Get(name, index)->real; }
    // Hands back the answer of the row instead of expecting success, so that tests can also check
    // refusals. It passes numbers only; string writes call Variable_BuiltIn_Set directly.
    bool Set(const char* name, double value, int32_t index = kWhole)
    {
        return Variable_BuiltIn_Set(m_instance, Variable_BuiltIn_Find(name), index, Num(value).get());
    }

    // The row read on a plain struct in place of the instance.
    static TestValue GetOnStruct(const char* name)
    {
        TestObjects objects;
        RValue holder = {};
        ZqObjectBase* plain = RValue_NewStruct(&holder);
        objects.Track(plain);
        TestValue out;
        EXPECT_TRUE(Variable_BuiltIn_Get(plain, Variable_BuiltIn_Find(name), kWhole, out.get())) << name;
        return out;
    }

    CInstance* m_instance = nullptr;
};

TEST_F(BuiltinVariables, RowsFollowTheRegistrationOrder)
{
    EXPECT_EQ(Variable_BuiltIn_Find("x"), 0);
    EXPECT_EQ(Variable_BuiltIn_Find("y"), 1);
    // Rows 0 to 89 belong to instances and argument_relative at 90 opens the rest. That puts
    // drawn_by_sequence at 89, audio_bus_main at 208 and wallpaper_config at 221, the last of 222.
    // Adding, removing or moving a row means changing these numbers.
    EXPECT_EQ(g_InstanceBuiltinBoundary, 90);
    EXPECT_EQ(Variable_BuiltIn_Find("argument_relative"), g_InstanceBuiltinBoundary);
    EXPECT_EQ(Variable_BuiltIn_Find("drawn_by_sequence"), g_InstanceBuiltinBoundary - 1);
    EXPECT_EQ(Variable_BuiltIn_Find("audio_bus_main"), g_InstanceBuiltinBoundary + 118);
    EXPECT_EQ(Variable_BuiltIn_Find("wallpaper_config"), g_BuiltinVariableCount - 1);
    EXPECT_EQ(g_BuiltinVariableCount, 222);
    // The numbered arguments end at argument15, so the next one is as unknown as a made-up name.
    EXPECT_EQ(Variable_BuiltIn_Find("argument16"), -1);
    EXPECT_EQ(Variable_BuiltIn_Find("xspd"), -1);
    // The round trip also proves the names unique: two rows with one name would be looked up to
    // the same number, and one of the two would fail.
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i)
        EXPECT_EQ(Variable_BuiltIn_Find(Variable_BuiltIn_GetName(i)), i) << Variable_BuiltIn_GetName(i);
}

TEST_F(BuiltinVariables, OutOfRangeIndicesAreRefused)
{
    EXPECT_STREQ(Variable_BuiltIn_GetName(-1), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_BuiltIn_GetName(g_BuiltinVariableCount), "<unknown built-in variable>");
    // Starts as a number so that the kind check proves a refused read overwrites the output with
    // VALUE_UNSET instead of leaving the old value there.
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
        // The lookup result is used as an array index unchecked, so every name in these two lists
        // must be registered; -1 would read in front of the table.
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
    // Speed and direction are derived from the two components: 3 and -4 give the square root of 9
    // + 16, which is 5. A direction of 450 wraps by one full turn to 90. Both go through float
    // arithmetic, hence the tolerance.
    EXPECT_TRUE(Set("hspeed", 3));
    EXPECT_TRUE(Set("vspeed", -4));
    EXPECT_NEAR(GetNumber("speed"), 5.0, 1e-5);
    EXPECT_TRUE(Set("direction", 450));
    EXPECT_NEAR(GetNumber("direction"), 90.0, 1e-5);
}

// Game code reads the rows that name a float field straight from the
// instance: each such getter returns exactly its field, as a plain number.
TEST_F(BuiltinVariables, FloatFieldRowsReturnExactlyTheirField)
{
    int32_t fields = 0;
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
        const BuiltinFloatField field = Variable_BuiltIn_FloatField(i);
        if (field == nullptr)
            continue;
        ++fields;
        const char* name = Variable_BuiltIn_GetName(i);
        // The field is a member of CInstance, so a row outside the instance range could not be
        // read this way.
        EXPECT_LT(i, g_InstanceBuiltinBoundary) << name;
        // Row 3 gets 3.1, row 4 gets 4.1 and so on, so a getter reading a neighbouring field shows
        // up. These values are not exact in a float, so the equality below also catches a getter
        // that rounds or recomputes.
        m_instance->*field = 0.1f + static_cast<float>(i);
        TestValue out;
        ASSERT_TRUE(Variable_BuiltIn_Get(m_instance, i, kWhole, out.get())) << name;
        EXPECT_EQ(out->kind, static_cast<uint32_t>(VALUE_REAL)) << name;
        EXPECT_EQ(out->flags, 0u) << name;
        EXPECT_EQ(out->real, static_cast<double>(0.1f + static_cast<float>(i))) << name;
    }
    // Keeps the loop from passing emptily if no row named a field. image_index and bbox_left name
    // none, so reading them has to go through their getters.
    EXPECT_EQ(fields, 18);
    EXPECT_NE(Variable_BuiltIn_FloatField(Variable_BuiltIn_Find("image_xscale")), nullptr);
    EXPECT_EQ(Variable_BuiltIn_FloatField(Variable_BuiltIn_Find("image_index")), nullptr);
    EXPECT_EQ(Variable_BuiltIn_FloatField(Variable_BuiltIn_Find("bbox_left")), nullptr);
    EXPECT_EQ(Variable_BuiltIn_FloatField(-1), nullptr);
    EXPECT_EQ(Variable_BuiltIn_FloatField(g_BuiltinVariableCount), nullptr);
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
    // A value of -1 tells the two rules apart: visible takes it as set because it is not zero,
    // timeline_running as clear because it is not above one half. 0.4 rounds to 0 and 0.6 to 1
    // before the test, and a 2 written to persistent reads back as 1.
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
    // Valid indices are 0 to 11, so 12 is the first one outside and lands in alarm 0, where the
    // read at -1 finds it again. The value is cut, not rounded: 7.9 becomes 7.
    EXPECT_TRUE(Set("alarm", 30, 12));
    EXPECT_EQ(GetNumber("alarm", 0), 30.0);
    EXPECT_TRUE(Set("alarm", 7.9, 3));
    EXPECT_EQ(GetNumber("alarm", 3), 7.0);
    EXPECT_EQ(GetNumber("alarm", -1), 30.0);
}

TEST_F(BuiltinVariables, ImageSingleStopsOrRestartsTheAnimation)
{
    // The row has no storage of its own. It reads -1 while the image speed is not zero and the
    // image index otherwise. Writing 3 sets the speed to 0 and the index to 3; writing -1 sets the
    // speed to 1 and leaves the index at 3.
    m_instance->m_imageIndex = 2;
    EXPECT_EQ(GetNumber("image_single"), -1.0);
    EXPECT_TRUE(Set("image_single", 3));
    EXPECT_EQ(m_instance->m_imageSpeed, 0.0f);
    EXPECT_EQ(GetNumber("image_single"), 3.0);
    EXPECT_TRUE(Set("image_single", -1));
    EXPECT_EQ(m_instance->m_imageSpeed, 1.0f);
    EXPECT_EQ(m_instance->m_imageIndex, 3.0f);
    m_instance->m_imageSpeed = std::nanf("");
    EXPECT_EQ(GetNumber("image_single"), -1.0) << "a NaN speed counts as running";
}

TEST_F(BuiltinVariables, PathRowsReadDefaultsWithoutMakingTheRecord)
{
    // Reads must not allocate the path and timeline record. While it is absent timeline_speed
    // answers -1; the first write to a path row creates it, and from then on the same row reads
    // the 1 held in the new record. path_index is -1 in both states.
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
    // The id travels in the integer part of a reference, so the test looks at v32 and not at real.
    // A struct has no id and answers with a plain number.
    EXPECT_EQ(id->kind, static_cast<uint32_t>(VALUE_REF));
    EXPECT_EQ(id->v32, 100000);
    EXPECT_EQ(GetOnStruct("id")->real, -1.0);
}

TEST_F(BuiltinVariables, DepthOfAStructIsTheDrawingDepth)
{
    m_instance->m_depth = 12.0f;
    // The drawing depth is global state, so it is saved here and put back at the end. The two
    // different depths show that the instance reads its own field and the struct the global one.
    const float drawing = GR_GetDepth();
    GR_SetDepth(-35.0f);
    EXPECT_EQ(GetNumber("depth"), 12.0);
    EXPECT_EQ(GetOnStruct("depth")->real, -35.0);
    GR_SetDepth(drawing);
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
    // No script is running and the instance has no physics body, so both rows read undefined
    // instead of raising an error.
    EXPECT_EQ(Get("argument3")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(Get("phy_rotation")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    // -4 is the answer of instance_id when the index finds no instance.
    EXPECT_EQ(GetNumber("instance_id", -1), -4.0);
    EXPECT_EQ(GetNumber("application_surface"), static_cast<double>(kNoApplicationSurface)) << "no surface made yet";
    const std::string program = RValue_GetStringText(Get("program_directory").get());
    ASSERT_FALSE(program.empty());
    // The directory ends with a separator, so a file name can be appended to it directly.
    EXPECT_TRUE(program.back() == '/' || program.back() == '\\');
}

TEST_F(BuiltinVariables, PhysicsWritesWithoutABodyAreReported)
{
    // The write is made twice: the first run captures the error text, the second checks that an
    // error is raised and that the write returns false.
    EXPECT_EQ(ReportedError([&] { Set("phy_rotation", 10); }),
              "Can not set the physics property for object \"o_crate\", as physics have not been enabled for this "
              "object.");
    EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_FALSE(Set("phy_rotation", 10)); }));
    // Without a current room the world rows accept and ignore the write.
    EXPECT_EQ(ReportedError([&] { EXPECT_TRUE(Set("phy_position_x", 10)); }), "");
}

// The rows registered after the game-wide batch belong to other modules.
int32_t FirstModuleRow()
{
    // Used as the exclusive end of the instance and game-wide rows. It is a lookup, so it is valid
    // only after registration and gives -1 before.
    return Variable_BuiltIn_Find("os_type");
}

bool IsPhysicsRow(const std::string& name)
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return name.rfind("phy_", 0) == 0;
}

// Judges a row by its function pointers: one shared constant getter, or the setter that ignores
// its value, is enough to count.
bool IsStandIn(const BuiltinVariable& row)
{
    const BuiltinVariableGetter standInGetters[] = {BuiltIn_GetZero, BuiltIn_GetMinusOne, BuiltIn_GetUndefined,
                                                     BuiltIn_GetEmptyString};
    bool standsIn = row.setter == BuiltIn_SetIgnored;
    for (BuiltinVariableGetter getter : standInGetters)
        standsIn = standsIn || row.getter == getter;
    return standsIn;
}

// Walks every registered row, instance, game-wide and module rows alike.
// No instance or game-wide row, the physics rows included, stands in for a
// subsystem that is not built; among the module rows the operating-system
// constants are the values those rows are defined to read.
TEST_F(BuiltinVariables, NoInstanceOrGameRowIsBoundToAStandIn)
{
    // With os_type unregistered the limit would be -1, and every row would be counted as a module
    // row, so the test stops here.
    ASSERT_GT(FirstModuleRow(), 0);
    // Names are gathered in row order, each followed by a space, so a failing comparison prints
    // exactly which rows are concerned.
    std::string standIns;
    std::string moduleStandIns;
    int32_t physicsRows = 0;
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
        const BuiltinVariable& row = g_BuiltinVariables[i];
        physicsRows += IsPhysicsRow(row.name) ? 1 : 0;
        if (!IsStandIn(row))
            continue;
        if (i >= FirstModuleRow())
            moduleStandIns += std::string(row.name) + " ";
        else
            standIns += std::string(row.name) + " ";
    }
    EXPECT_EQ(standIns, "");
    EXPECT_EQ(physicsRows, 28);
    EXPECT_EQ(moduleStandIns, "os_type os_device os_browser ");
    EXPECT_EQ(Variable_BuiltIn_GetName(g_BuiltinVariableCount - 1), std::string("wallpaper_config"))
        << "the walk reached the last row";
}

// The operating-system rows whose values are fixed read those values.
TEST_F(BuiltinVariables, OperatingSystemConstantsReadTheirValues)
{
    const struct
    {
        const char* name;
        double value;
    } cases[] = {{"os_type", 0}, {"os_device", -1}, {"os_browser", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetNumber(c.name), c.value) << c.name;
}

// The read-only rows, exactly; writes to the per-instance ones are refused
// with the variable's name, the game-wide ones have no setter to call.
TEST_F(BuiltinVariables, ReadOnlyRowsAreExactlyTheListedOnesAndRefuseWrites)
{
    // Holds for the rows before os_type except the physics rows, which the loop skips. The
    // comparison runs both ways: a listed row with a setter fails, and so does an unlisted one
    // without, so a new read-only row must be entered here.
    const std::set<std::string> readOnly = {
        "in_collision_tree", "object_index", "id", "managed", "bbox_left", "bbox_right", "bbox_top",
        "bbox_bottom", "image_number", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset",
        "path_index", "async_load", "event_data", "display_aa", "delta_time", "webgl_enabled", "in_sequence",
        "sequence_instance", "argument_relative", "argument_count", "debug_mode", "pointer_invalid",
        "pointer_null", "undefined", "NaN", "infinity", "room_first", "room_last", "game_id",
        "game_display_name", "game_project_name", "game_save_id", "working_directory", "temp_directory",
        "program_directory", "instance_count", "instance_id", "background_width", "background_height",
        "view_current", "mouse_x", "mouse_y", "fps", "fps_real", "current_time", "current_year",
        "current_month", "current_day", "current_weekday", "current_hour", "current_minute", "current_second",
        "event_type", "event_number", "event_object", "event_action", "application_surface", "audio_bus_main"};
    for (int32_t i = 0; i < FirstModuleRow(); ++i) {
        const BuiltinVariable& row = g_BuiltinVariables[i];
        const std::string name = row.name;
        if (IsPhysicsRow(name))
            continue;
        const bool listed = readOnly.count(name) == 1;
        EXPECT_EQ(row.writable == 0, listed) << name;
        EXPECT_EQ(row.setter == nullptr, listed) << name;
        if (!listed)
            continue;
        // Instance rows are written through Variable_SetValue_Object, which turns the refusal into
        // an error with the name. For the others the plain write returning false is what is
        // checked.
        if (i < g_InstanceBuiltinBoundary)
            EXPECT_EQ(ReportedError([&] { Variable_SetValue_Object(m_instance, i, kWhole, Num(1).get()); }),
                      "unable to set built in variable " + name + "\n");
        else
            EXPECT_FALSE(Variable_BuiltIn_Set(m_instance, i, kWhole, Num(1).get())) << name;
    }
}

TEST_F(BuiltinVariables, SpriteMeasuresAreScaledByTheInstance)
{
    Sprite_Init();
    const int32_t sprite = Sprite_AddEmpty();
    CSprite* data = Sprite_Data(sprite);
    data->width = 48;
    data->height = 20;
    data->originX = 24;
    data->originY = 18;
    m_instance->m_spriteIndex = sprite + 1;
    EXPECT_EQ(GetNumber("sprite_width"), 0.0) << "no such sprite";
    EXPECT_EQ(GetNumber("sprite_yoffset"), 0.0);
    m_instance->m_spriteIndex = sprite;
    // The scale keeps its sign: width 48 times -2 is -96 and x offset 24 times -2 is -48, while
    // height 20 and y offset 18 are halved to 10 and 9.
    m_instance->m_imageXScale = -2.0f;
    m_instance->m_imageYScale = 0.5f;
    EXPECT_EQ(GetNumber("sprite_width"), -96.0);
    EXPECT_EQ(GetNumber("sprite_height"), 10.0);
    EXPECT_EQ(GetNumber("sprite_xoffset"), -48.0);
    EXPECT_EQ(GetNumber("sprite_yoffset"), 9.0);
    Sprite_FreeAll();
}

// argument0 .. argument15, argument[i] and argument_count read the
// arguments the running script was given, and write them back.
TEST_F(BuiltinVariables, ArgumentRowsReadAndWriteTheRunningScriptsArguments)
{
    EXPECT_EQ(GetNumber("argument_count"), 0.0);
    RValue arguments[2] = {};
    RValue_FromReal(&arguments[0], 7.0);
    arguments[1].kind = VALUE_UNDEFINED;
    // Storing at position 2 turns the undefined argument into an array, which is why it has to be
    // destroyed at the end of the test.
    RValue_ArraySetValue(&arguments[1], Num(30).get(), nullptr, 2);
    {
        // Makes the two values the current arguments until the closing brace, where its destructor
        // restores the empty set from before.
        const CurrentArgumentsScope scope(2, arguments);
        EXPECT_EQ(GetNumber("argument_count"), 2.0);
        EXPECT_EQ(GetNumber("argument0"), 7.0);
        EXPECT_EQ(GetNumber("argument1", 2), 30.0) << "an element of the argument";
        EXPECT_EQ(Get("argument3")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
        EXPECT_EQ(GetNumber("argument", 0), 7.0);
        TestValue out;
        // The forms differ for an argument that was not given: argument3 quietly reads undefined,
        // while argument[3] raises an error. A negative position raises one too.
        EXPECT_EQ(ReportedError([&] {
                      Variable_BuiltIn_Get(m_instance, Variable_BuiltIn_Find("argument"), 3, out.get());
                  }),
                  "illegal access of argument, argument is not provided to script");
        EXPECT_TRUE(RaisedWhileSilenced([&] {
            EXPECT_FALSE(Variable_BuiltIn_Get(m_instance, Variable_BuiltIn_Find("argument"), -1, out.get()));
        }));

        // Writes go into the array handed to the scope, not into a copy, so the test can look for
        // them in the arguments themselves.
        EXPECT_TRUE(Set("argument0", 8));
        EXPECT_EQ(arguments[0].real, 8.0);
        EXPECT_TRUE(Set("argument1", 31, 2));
        EXPECT_EQ(arguments[1].pArray->ElementAt(2)->real, 31.0);
        EXPECT_TRUE(Set("argument", 9, 40)) << "positions past 15 write argument 0";
        EXPECT_EQ(arguments[0].real, 9.0);
        EXPECT_TRUE(Set("argument5", 1)) << "an argument not given has no place: dropped";
        EXPECT_EQ(GetNumber("argument_count"), 2.0);
    }
    EXPECT_EQ(GetNumber("argument_count"), 0.0) << "the caller's arguments come back";
    EXPECT_EQ(Get("argument0")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    RValue_Destroy(&arguments[1]);
}

// Keys and buttons are rounded and filtered; keyboard_lastchar takes only
// a string's first byte.
TEST_F(BuiltinVariables, InputRowsRoundFilterAndTakeCharactersFromStrings)
{
    IO_Clear();
    struct Case
    {
        const char* row;
        double value;
        double expected;
    };
    // Order matters, because a refused value is seen by the earlier one staying: 300 and -1 leave
    // key 66, 7 leaves button 2, and 0 leaves button 3. Halves round to the even neighbour, so
    // 37.5 gives 38 but 2.5 gives 2.
    const Case cases[] = {
        {"keyboard_key", 65.6, 66}, {"keyboard_key", 300, 66}, {"keyboard_key", -1, 66},
        {"keyboard_lastkey", 37.5, 38}, {"mouse_button", 2.5, 2}, {"mouse_button", 7, 2},
        {"mouse_lastbutton", 3.4, 3}, {"mouse_lastbutton", 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(c.row, c.value));
        EXPECT_EQ(GetNumber(c.row), c.expected) << c.row << " " << c.value;
    }
    const int32_t lastchar = Variable_BuiltIn_Find("keyboard_lastchar");
    EXPECT_TRUE(Variable_BuiltIn_Set(m_instance, lastchar, kWhole, Str("qz").get()));
    EXPECT_STREQ(RValue_GetStringText(Get("keyboard_lastchar").get()), "q");
    // The write reports success although it stores nothing, so its return value does not tell
    // whether the character changed.
    EXPECT_TRUE(Set("keyboard_lastchar", 65));
    EXPECT_TRUE(Variable_BuiltIn_Set(m_instance, lastchar, kWhole, Str("").get()));
    EXPECT_STREQ(RValue_GetStringText(Get("keyboard_lastchar").get()), "q") << "numbers and empty text change nothing";
    IO_Clear();
}

TEST_F(BuiltinVariables, HeaderDisplayAndDispatchStateRows)
{
    const uint8_t marker = g_GameHeader.markerByte;
    // The row is the reverse of the header byte: 0 reads as 1, and 3 reads as 0. The byte is put
    // back because the header is shared.
    g_GameHeader.markerByte = 0;
    EXPECT_EQ(GetNumber("debug_mode"), 1.0);
    g_GameHeader.markerByte = 3;
    EXPECT_EQ(GetNumber("debug_mode"), 0.0);
    g_GameHeader.markerByte = marker;

    const uint32_t levels = g_GraphicsDisplay.msaaSupported;
    // The row gives the bit mask as it stands, so levels 2 and 8 together read as 10.
    g_GraphicsDisplay.msaaSupported = 2 | 8;
    EXPECT_EQ(GetNumber("display_aa"), 10.0);
    g_GraphicsDisplay.msaaSupported = levels;

    EXPECT_EQ(GetNumber("event_data"), -1.0);
    g_EventDataMapId = 4;
    EXPECT_EQ(GetNumber("event_data"), 4.0);
    g_EventDataMapId = -1;

    // The transition rows accept a write and still read 0 afterwards.
    EXPECT_TRUE(Set("transition_kind", 5));
    EXPECT_EQ(GetNumber("transition_kind"), 0.0);
    EXPECT_TRUE(Set("transition_steps", 5));
    EXPECT_EQ(GetNumber("transition_steps"), 0.0);
    EXPECT_EQ(GetNumber("event_action"), 0.0);
}

TEST_F(BuiltinVariables, RealFrameRateIsTheLastFramesLength)
{
    // A frame is timed from DebugTiming_BeginFrame to DebugOverlay_Frame. The sleep lasts at least
    // 2 ms, so the rate is at most 1000 / 2 = 500. It may last much longer on a busy machine, so
    // the lower bound is only above zero.
    DebugTiming_BeginFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    DebugOverlay_Frame();
    const double rate = GetNumber("fps_real");
    EXPECT_GT(rate, 0.0);
    EXPECT_LE(rate, 500.0) << "a frame of at least 2 ms";
}

TEST_F(BuiltinVariables, RegistrationStopsAtFiveHundredRows)
{
    // Borrows the getter of row 0, since the extra rows are never read. They are named after their
    // row number, from extra222 to extra499, so the last name must be found at 499.
    const BuiltinVariableGetter getter = g_BuiltinVariables[0].getter;
    for (int32_t i = g_BuiltinVariableCount; i < BUILTIN_VARIABLE_MAX_ROWS; ++i)
        Variable_BuiltIn_Add(("extra" + std::to_string(i)).c_str(), getter, nullptr);
    ASSERT_EQ(g_BuiltinVariableCount, BUILTIN_VARIABLE_MAX_ROWS);
    EXPECT_EQ(Variable_BuiltIn_Find("extra499"), 499);
}

} // namespace

namespace {

// Legacy pacing (no layer system) unless a test says otherwise: the room
// rows then read and write the room itself.
class RoomBuiltinVariables : public BuiltinVariables
{
protected:
    void SetUp() override
    {
        BuiltinVariables::SetUp();
        // Saved before it is overwritten and restored in TearDown, so a test that turns the flag
        // on cannot affect later ones.
        m_format2 = g_fFormat2;
        g_fFormat2 = false;
    }
    void TearDown() override
    {
        // m_room dies with the fixture, so the global pointer has to be cleared before that.
        Run_CurrentRoom = nullptr;
        g_fFormat2 = m_format2;
        BuiltinVariables::TearDown();
    }
    CRoom m_room;
    bool m_format2 = false;
};

TEST_F(RoomBuiltinVariables, WithoutARoomReadsMinusOneAndWritesNothing)
{
    // The missing room is answered before the index is looked at, so even slot 9 reads -1, while
    // view_camera answers 0. Once a room is set, background_x is still 0, which proves the write
    // of 5 was not kept for later.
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
    // Index 9 lies past the slots and falls back to slot 0. The port width is rounded, 320.6 to
    // 321, and view_visible takes only values above one half, so -1 clears it.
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
    // Each pair is written through one spelling and read through the other, which would fail if
    // the two had separate storage.
    EXPECT_TRUE(Set("background_colour", 255));
    EXPECT_EQ(GetNumber("background_color"), 255.0);
    EXPECT_TRUE(Set("background_showcolor", 0));
    EXPECT_EQ(GetNumber("background_showcolour"), 0.0);
}

TEST_F(RoomBuiltinVariables, RoomSpeedRefusesValuesThatRoundToZero)
{
    Run_CurrentRoom = &m_room;
    // The check looks at the rounded value: 0.4 and 0.5 both round to 0, the half going to the
    // even side. A refused write leaves the default of 30 in the room.
    for (double refused : {0.4, 0.5, 0.0, -3.0}) {
        EXPECT_EQ(ReportedError([&] { Set("room_speed", refused); }), "Trying to set the room speed to a value <= 0.")
            << refused;
        EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_FALSE(Set("room_speed", refused)); }));
    }
    EXPECT_EQ(m_room.m_speed, 30);
    // Passes the check as 31 but is stored cut to 30.
    EXPECT_TRUE(Set("room_speed", 30.7));
    EXPECT_EQ(GetNumber("room_speed"), 30.0);
    EXPECT_TRUE(Set("room_speed", 1.5)) << "rounds to 2, stored cut to 1";
    EXPECT_EQ(m_room.m_speed, 1);
}

// In game-clock mode the speed scripts read and write is the game clock's.
TEST_F(RoomBuiltinVariables, RoomSpeedIsTheGameClocksRateInGameClockMode)
{
    Run_CurrentRoom = &m_room;
    g_fFormat2 = true;
    Run_SetGameSpeed(60.0f);
    EXPECT_EQ(GetNumber("room_speed"), 60.0);
    // With the flag on and a clock rate set, the write goes to the clock and the room stays at 30.
    // Zero is still refused by the same check.
    EXPECT_TRUE(Set("room_speed", 45));
    EXPECT_EQ(g_GameClock.fixedRate, 45.0);
    EXPECT_EQ(GetNumber("room_speed"), 45.0);
    EXPECT_EQ(m_room.m_speed, 30) << "the room keeps its own speed";
    EXPECT_EQ(ReportedError([&] { Set("room_speed", 0.2); }), "Trying to set the room speed to a value <= 0.");
    EXPECT_EQ(g_GameClock.fixedRate, 45.0);
    // A clock rate of 0 makes the row fall back to the speed of the room, which is still 30.
    Run_SetGameSpeed(0.0f);
    EXPECT_EQ(GetNumber("room_speed"), 30.0) << "a clock without a rate leaves the room to pace";
    g_fFormat2 = false;
}

TEST_F(RoomBuiltinVariables, AssigningRoomAsksForTheRoomChange)
{
    Room_ResetTables();
    const int32_t stage = Room_Add();
    // The number is rounded to the room index. Assigning only leaves a request in g_NewRoom; the
    // test sees no change of the current room.
    EXPECT_TRUE(Set("room", stage + 0.4));
    EXPECT_EQ(g_NewRoom, stage);
    EXPECT_EQ(ReportedError([&] { Set("room", stage + 5); }),
              "Unexisting room number: " + std::to_string(stage + 5));
    // The request is global, so it is withdrawn here or it would still be pending in later tests.
    g_NewRoom = ROOM_CHANGE_NONE;
    Room_FreeAll();
}

// Views moved or resized mark the views changed even without a room; the
// other view rows do not.
TEST_F(RoomBuiltinVariables, ViewGeometryWritesMarkTheViewsChanged)
{
    // Taking the mark also clears it. This first call drops one left over from earlier tests, and
    // the call after each write then reports that write alone.
    Graphics_TakeViewsChanged();
    struct Case
    {
        const char* row;
        bool marks;
    };
    const Case cases[] = {
        {"view_xview", true}, {"view_wview", true}, {"view_hport", true}, {"view_angle", true},
        {"view_hborder", false}, {"view_visible", false}, {"view_object", false}, {"view_camera", false},
    };
    for (bool withRoom : {false, true}) {
        Run_CurrentRoom = withRoom ? &m_room : nullptr;
        for (const Case& c : cases) {
            EXPECT_TRUE(Set(c.row, 2));
            EXPECT_EQ(Graphics_TakeViewsChanged(), c.marks) << c.row << (withRoom ? " in a room" : "");
        }
    }
    EXPECT_EQ(m_room.m_pViews[0]->wview, 2.0f);
}

TEST_F(RoomBuiltinVariables, InstanceIdCountsFromTheListHead)
{
    Run_CurrentRoom = &m_room;
    // Lives on the stack, so it must be taken off the active list before the test ends.
    CInstance second(0, 0, 100009, 0, false);
    m_room.m_active.Append(m_instance);
    m_room.m_active.Append(&second);
    EXPECT_EQ(GetNumber("instance_count"), 2.0);
    // Positions count from 0 in order of appending: m_instance is 0, second is 1, and 2 is already
    // past the end.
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
    // The string is a temporary that ends with this statement, so the caption read next must not
    // depend on it.
    EXPECT_TRUE(Variable_BuiltIn_Set(m_instance, Variable_BuiltIn_Find("room_caption"), kWhole, Str("Round 1").get()));
    EXPECT_STREQ(RValue_GetStringText(Get("room_caption").get()), "Round 1");
    EXPECT_TRUE(Set("room_caption", 3));
    EXPECT_EQ(m_room.m_pCaption, nullptr);
}

} // namespace

namespace {

// Works without an instance and leaves registering the rows to the test, which does so after
// loading its game data.
class BackgroundSizeVariables : public GameDataTest
{
protected:
    void TearDown() override
    {
        // The room is a local of the test and already gone by now, so the pointer is cleared
        // before anything else is freed.
        Run_CurrentRoom = nullptr;
        Background_FreeAll();
        Variable_BuiltIn_Free();
        GameDataTest::TearDown();
    }

    static double Read(const char* name, int32_t index)
    {
        TestValue out;
        // Passes no object, since background sizes come from the current room and the loaded
        // backgrounds alone.
        EXPECT_TRUE(Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find(name), index, out.get()));
        return out->real;
    }
};

TEST_F(BackgroundSizeVariables, SizeOfTheBackgroundASlotNames)
{
    gamedata::GameDataWriter w;
    gamedata::HeaderDesc header;
    header.version = 15;
    gamedata::WriteHeader(w, header);
    gamedata::BackgroundDesc sky;
    sky.name = "sky";
    sky.width = 320;
    sky.height = 240;
    // The only background written, so it gets index 0, and the 7 used further down names nothing.
    gamedata::WriteBackgrounds(w, {sky});
    ASSERT_TRUE(Load(w.Build())) << m_output;
    Variable_BuiltIn_Init();

    EXPECT_EQ(Read("background_width", 0), 0.0) << "no room";
    CRoom room;
    Run_CurrentRoom = &room;
    // The size is found in two steps: the array index picks a slot of the room, and the index held
    // there picks the background. Slot 2 therefore reads 320 by 240.
    room.m_pBackgrounds[2]->index = 0;
    EXPECT_EQ(Read("background_width", 2), 320.0);
    EXPECT_EQ(Read("background_height", 2), 240.0);
    room.m_pBackgrounds[3]->index = 7;
    EXPECT_EQ(Read("background_width", 3), 0.0) << "names no background";
    ASSERT_TRUE(Variable_BuiltIn_Set(nullptr, Variable_BuiltIn_Find("background_index"), 9, Num(0).get()));
    EXPECT_EQ(Read("background_height", 9), 240.0) << "index 9 is slot 0";
}

} // namespace
