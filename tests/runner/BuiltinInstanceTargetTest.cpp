// Bytecode reading and writing builtin variables through the builtin
// instance (-6): game-wide rows reach the registry's getters and setters,
// per-instance ids and named variables are self's, declared globals the
// global object's.
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/ValueTestSupport.h"

#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "runner/registration/Code_Registration.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/registry/Run_NewRoom.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs short bytecode listings that read and write variables through an instance number, and
// compares the outcome with the builtin registry, the room and the global object. Read and Write
// build a listing around one reference and pass it to Run, which executes it with a chosen self
// and sixteen arguments; Registry asks the same row without bytecode. Two tests walk the registry
// from g_InstanceBuiltinBoundary upwards, so a new game-wide row is either compared or reported as
// having no case.
constexpr int32_t kArguments = 16;

// Holds the two kinds of self that the tests switch between: an instance, whose builtins are
// fields such as m_x, and a plain struct, which has only members. The arguments stay 100 to 115
// from one call to the next, because Write puts argument 0 back.
class BuiltinInstanceTarget : public BytecodeTest
{
protected:
    void SetUp() override
    {
        ::testing::internal::CaptureStdout();
        // The listings call builtins by name, so these have to be registered before a block runs.
        // Whatever this prints is captured and dropped.
        InitTSLFunctions();
        ::testing::internal::GetCapturedStdout();
        BytecodeTest::SetUp();
        Variable_Global_CreateObject(1, 16);
        Object_Init();
        // The object is added first, so that the instance refers to an entry of the table. Its x
        // of 3 is read back by the last test.
        m_instance = new CInstance(3, 4, 100000, Object_Add(), false);
        JS_NewObject(&m_struct.v);
        // The game clock paces: room_speed is its rate.
        m_format2 = g_fFormat2;
        // The flag is shared by the whole program, so its old value is kept for TearDown.
        g_fFormat2 = true;
        Run_SetGameSpeed(60.0f);
        Room_ResetTables();
        // This index serves as a valid value to assign to room. The current room is the separate
        // m_room, which receives the room, view and background writes.
        m_stage = Room_Add();
        Run_CurrentRoom = &m_room;
        // The values all differ, so reading the wrong argument shows: argument15 has to be 115.
        for (int32_t i = 0; i < kArguments; ++i)
            RValue_FromReal(&m_args.emplace_back(), 100 + i);
    }

    void TearDown() override
    {
        // The room is a member of the fixture, so the global pointer to it must not outlive the
        // test.
        Run_CurrentRoom = nullptr;
        Room_FreeAll();
        // Assigning room leaves a change pending, which must not reach the next test.
        g_NewRoom = ROOM_CHANGE_NONE;
        Run_SetGameSpeed(0.0f);
        g_fFormat2 = m_format2;
        // The instance goes before the object table that its object index refers to.
        delete m_instance;
        Object_FreeAll();
        Variable_Global_Release();
        BytecodeTest::TearDown();
        Function_Clear();
    }

    // A block run with self and the sixteen numbered arguments 100, 101, ...
    TestValue Run(const std::string& listing, ZqObjectBase* self)
    {
        BytecodeBlock block(listing, kArguments);
        TestValue result;
        result.v = block.Run(m_args, self);
        // Keeps the arguments as the block left them, replacing those of the run before, so that a
        // write to an argument row can be checked.
        m_written = block.Arguments();
        return result;
    }

    // Builds the operand of a push or pop. A negative index gives the plain form. Otherwise the
    // index is pushed on a line of its own and the name gets brackets: background_x at 2 becomes
    // "push.i.i 2" followed by "$background_x$[] #-6".
    static std::string Indexed(const std::string& name, int32_t index, const char* instance)
    {
        if (index < 0)
            return "$" + name + "$ " + instance;
        return "push.i.i " + std::to_string(index) + "\n$" + name + "$[] " + instance;
    }

    // "push.v" of the row through the instance (-6 unless given).
    TestValue Read(const std::string& name, ZqObjectBase* self, int32_t index = -1, const char* instance = "#-6")
    {
        const std::string reference = Indexed(name, index, instance);
        // An indexed reference has two lines and the instruction belongs in front of the second,
        // hence the split at the last newline. view_xview at 1 gives "push.i.i 1", "push.v
        // $view_xview$[] #-6" and "ret.v".
        const size_t split = reference.rfind('\n');
        const std::string listing = split == std::string::npos
                                        ? "push.v " + reference + "\nret.v"
                                        : reference.substr(0, split) + "\npush.v " + reference.substr(split + 1) + "\nret.v";
        return Run(listing, self);
    }

    // "pop.v.v" of argument 0 into the row; the value is passed as argument 0.
    void Write(const std::string& name, const TestValue& value, ZqObjectBase* self, int32_t index = -1,
               const char* instance = "#-6")
    {
        // Passing the value as an argument lets strings, integers and reals share one listing,
        // with no literal to format.
        RValue_Assign(&m_args[0], value.get());
        const std::string reference = Indexed(name, index, instance);
        const size_t split = reference.rfind('\n');
        // The value is pushed before the index, so the index lies on top of it when the pop runs.
        const std::string listing =
            "push.v $argument0$ #-15\n" +
            (split == std::string::npos ? "pop.v.v " + reference
                                        : reference.substr(0, split) + "\npop.v.v " + reference.substr(split + 1)) +
            "\nexit.i";
        Run(listing, self);
        // The value may be a string and has to be released; 100 is what later reads of argument0
        // expect.
        RValue_Destroy(&m_args[0]);
        RValue_FromReal(&m_args[0], 100);
    }

    // The registry row's own answer for self.
    static TestValue Registry(const char* name, ZqObjectBase* self, int32_t index = ARRAY_INDEX_WHOLE_VALUE)
    {
        TestValue out;
        // A getter that reports failure fails the test here, so rows that do so by design have to
        // be skipped by the caller.
        EXPECT_TRUE(Variable_BuiltIn_Get(self, Variable_BuiltIn_Find(name), index, out.get())) << name;
        return out;
    }

    // The result of a builtin called from bytecode with number arguments.
    TestValue Call(const char* function, std::vector<double> args = {})
    {
        std::string listing;
        // Arguments are pushed from last to first, which leaves the first on top, and the call
        // names their count. A call of device_mouse_x with 0 becomes "push.d 0.000000",
        // "conv.d.v", "call.i device_mouse_x #1" and "ret.v".
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            listing += "push.d " + std::to_string(*it) + "\nconv.d.v\n";
        listing += std::string("call.i ") + function + " #" + std::to_string(args.size()) + "\nret.v";
        return Run(listing, m_instance);
    }

    CInstance* m_instance = nullptr;
    TestValue m_struct;
    CRoom m_room;
    int32_t m_stage = 0;
    std::vector<RValue> m_args;
    std::vector<RValue> m_written;
    bool m_format2 = false;
};

// The prefix takes in argument, argument0 to argument15, argument_count and argument_relative.
// Their values belong to a running block, so a direct registry call has nothing to compare them
// with.
bool IsArgumentRow(const std::string& name)
{
    return name.rfind("argument", 0) == 0;
}

// Time passes between two readings of these rows, so comparing them for equality could fail now
// and then.
bool IsClockRow(const std::string& name)
{
    return name.rfind("current_", 0) == 0;
}

// Reports failure until the game declares its wallpaper configuration.
bool IsUndeclaredRow(const std::string& name)
{
    return name == "wallpaper_config";
}

// Every game-wide row read through -6, with an instance or a struct as self,
// is the registry row's value; the argument rows read the running block's
// arguments.
TEST_F(BuiltinInstanceTarget, EveryGameWideRowReadsItsRegistryRow)
{
    // Ids below the boundary are the per-instance batch, which the last test samples.
    for (int32_t id = g_InstanceBuiltinBoundary; id < g_BuiltinVariableCount; ++id)
    {
        const std::string name = Variable_BuiltIn_GetName(id);
        if (IsArgumentRow(name) || IsClockRow(name) || IsUndeclaredRow(name))
            continue;
        for (ZqObjectBase* self : {static_cast<ZqObjectBase*>(m_instance), m_struct->pObj})
        {
            TestValue read = Read(name, self);
            EXPECT_TRUE(SameValue(read.get(), Registry(name.c_str(), self).get())) << name;
        }
    }
    // The argument rows skipped above are checked against known values: argument n holds 100 + n,
    // so index 7 of the array gives 107.
    EXPECT_EQ(Read("argument0", m_instance)->real, 100.0);
    EXPECT_EQ(Read("argument15", m_struct->pObj)->real, 115.0);
    EXPECT_EQ(Read("argument", m_instance, 7)->real, 107.0);
    EXPECT_EQ(Read("argument_count", m_instance)->real, kArguments);
    EXPECT_EQ(Read("argument_relative", m_instance)->real, 0.0);
}

// Rows that a builtin also reads agree with it; the clock rows lie between
// two readings of their builtin.
TEST_F(BuiltinInstanceTarget, GameWideRowsAgreeWithTheBuiltinsThatReadThem)
{
    // This differs from the 60 set in SetUp, so a rate that was not updated would show.
    Run_SetGameSpeed(45.0f);
    EXPECT_EQ(Read("room_speed", m_instance)->real, Call("game_get_speed", {0})->real);
    EXPECT_EQ(Read("room_speed", m_instance)->real, 45.0);
    EXPECT_EQ(Read("mouse_x", m_instance)->real, Call("device_mouse_x", {0})->real);
    EXPECT_EQ(Read("mouse_y", m_instance)->real, Call("device_mouse_y", {0})->real);

    // Dividing by 1000 brings the timer to the unit of current_time, and the floor matches its
    // whole numbers. With the timer at 5900 and current_time at 5, an unfloored 5.9 would wrongly
    // count as later.
    const double before = std::floor(Call("get_timer")->real / 1000);
    const double now = Read("current_time", m_instance)->real;
    const double after = std::floor(Call("get_timer")->real / 1000);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    struct Clock
    {
        const char* row;
        const char* function;
    };
    const Clock clocks[] = {
        {"current_year", "date_get_year"},     {"current_month", "date_get_month"},
        {"current_day", "date_get_day"},       {"current_weekday", "date_get_weekday"},
        {"current_hour", "date_get_hour"},     {"current_minute", "date_get_minute"},
        {"current_second", "date_get_second"},
    };
    // The first call leaves the current date on the stack, where it becomes the one argument of
    // the call that follows.
    const std::string today = "call.i date_current_datetime #0\ncall.i ";
    for (const Clock& c : clocks)
    {
        const double first = Run(today + c.function + " #1\nret.v", m_instance)->real;
        const double value = Read(c.row, m_instance)->real;
        const double second = Run(today + c.function + " #1\nret.v", m_instance)->real;
        // The clock may tick between the readings, so either neighbour will do. A range check
        // would fail when it wraps, as from second 59 to 0.
        EXPECT_TRUE(value == first || value == second) << c.row << " " << value << " " << first << " " << second;
    }
}

// Every writable game-wide row written through -6 reads back what its
// setter made of the value; read-only rows refuse the write by name.
TEST_F(BuiltinInstanceTarget, EveryGameWideRowIsWrittenThroughItsSetter)
{
    // An index of -1 marks a row that is not an array. The expected value is kept apart from the
    // written one because a setter may change it.
    struct Row
    {
        const char* name;
        int32_t index;
        TestValue value;
        TestValue expected;
    };
    // Where the two values differ, the setter or getter has a rule of its own: score rounds 120.6
    // to 121 and view_xport 4.6 to 5, while health keeps 50.5. The transition rows read 0 after
    // any of these writes, keyboard_lastchar keeps the first character of "xy", and
    // font_texture_page_size comes back as a 64-bit integer.
    const Row rows[] = {
        {"transition_kind", -1, Num(3), Num(0)},
        {"transition_steps", -1, Num(5), Num(0)},
        {"score", -1, Num(120.6), Num(121)},
        {"lives", -1, Num(3), Num(3)},
        {"health", -1, Num(50.5), Num(50.5)},
        {"room_width", -1, Num(800.4), Num(800)},
        {"room_height", -1, Num(600), Num(600)},
        {"room_caption", -1, Str("Round 1"), Str("Round 1")},
        {"room_speed", -1, Num(30), Num(30)},
        {"room_persistent", -1, Num(1), Num(1)},
        {"background_color", -1, Num(255), Num(255)},
        {"background_showcolor", -1, Num(0), Num(0)},
        {"background_colour", -1, Num(65280), Num(65280)},
        {"background_showcolour", -1, Num(1), Num(1)},
        {"background_visible", 2, Num(1), Num(1)},
        {"background_foreground", 2, Num(1), Num(1)},
        {"background_index", 2, Num(4.4), Num(4)},
        {"background_x", 2, Num(12.5), Num(12.5)},
        {"background_y", 3, Num(7), Num(7)},
        {"background_htiled", 2, Num(1), Num(1)},
        {"background_vtiled", 2, Num(1), Num(1)},
        {"background_xscale", 2, Num(2), Num(2)},
        {"background_yscale", 2, Num(3), Num(3)},
        {"background_hspeed", 2, Num(-1), Num(-1)},
        {"background_vspeed", 2, Num(1.5), Num(1.5)},
        {"background_blend", 2, Num(128), Num(128)},
        {"background_alpha", 2, Num(0.5), Num(0.5)},
        {"view_enabled", -1, Num(1), Num(1)},
        {"view_visible", 1, Num(1), Num(1)},
        {"view_xview", 1, Num(12), Num(12)},
        {"view_yview", 1, Num(13), Num(13)},
        {"view_wview", 1, Num(320), Num(320)},
        {"view_hview", 1, Num(240), Num(240)},
        {"view_xport", 1, Num(4.6), Num(5)},
        {"view_yport", 1, Num(6), Num(6)},
        {"view_wport", 1, Num(640), Num(640)},
        {"view_hport", 1, Num(480), Num(480)},
        {"view_angle", 1, Num(90), Num(90)},
        {"view_hborder", 1, Num(32), Num(32)},
        {"view_vborder", 1, Num(24), Num(24)},
        {"view_hspeed", 1, Num(-1), Num(-1)},
        {"view_vspeed", 1, Num(2), Num(2)},
        {"view_object", 1, Num(7), Num(7)},
        {"view_surface_id", 1, Num(3), Num(3)},
        {"view_camera", 1, Num(2), Num(2)},
        {"mouse_button", -1, Num(2), Num(2)},
        {"mouse_lastbutton", -1, Num(3), Num(3)},
        {"keyboard_key", -1, Num(65), Num(65)},
        {"keyboard_lastkey", -1, Num(66), Num(66)},
        {"keyboard_lastchar", -1, Str("xy"), Str("x")},
        {"keyboard_string", -1, Str("typed"), Str("typed")},
        {"cursor_sprite", -1, Num(2), Num(2)},
        {"show_score", -1, Num(0), Num(0)},
        {"show_lives", -1, Num(1), Num(1)},
        {"show_health", -1, Num(1), Num(1)},
        {"caption_score", -1, Str("S:"), Str("S:")},
        {"caption_lives", -1, Str("L:"), Str("L:")},
        {"caption_health", -1, Str("H:"), Str("H:")},
        {"error_occurred", -1, Num(1), Num(1)},
        {"error_last", -1, Str("oops"), Str("oops")},
        {"font_texture_page_size", -1, Num(2048), Raw(VALUE_INT64, 2048)},
    };
    // The write to room is checked on its own below, by the change it requests, so its name is
    // entered here to satisfy the final sweep.
    std::set<std::string> covered{"room"};
    for (const Row& row : rows)
    {
        covered.insert(row.name);
        Write(row.name, row.value, m_instance, row.index);
        // The instance writes and the struct reads, so a value stored on the writer would not be
        // found.
        EXPECT_TRUE(SameValue(Read(row.name, m_struct->pObj, row.index).get(), row.expected.get())) << row.name;
        // The instance must not gain a member under the row's id as a side effect.
        EXPECT_EQ(m_instance->FindMemberById(Variable_BuiltIn_Find(row.name)), nullptr) << row.name;
    }
    // The writes reached what builtins and the room read.
    EXPECT_EQ(Call("game_get_speed", {0})->real, 30.0);
    EXPECT_EQ(m_room.m_pViews[1]->xview, 12.0f);
    EXPECT_EQ(m_room.m_pBackgrounds[2]->x, 12.5f);
    EXPECT_EQ(m_room.m_width, 800);
    Write("room", Num(m_stage), m_instance);
    EXPECT_EQ(g_NewRoom, m_stage) << "assigning room asks for the room change";

    // The argument rows write the running block's arguments.
    for (int32_t n = 0; n < kArguments; ++n)
    {
        const std::string name = "argument" + std::to_string(n);
        covered.insert(name);
        // Each numbered row gets a run of its own, and Run's copy of the arguments shows which one
        // changed.
        Run("push.d 7\nconv.d.v\npop.v.v $" + name + "$ #-6\nexit.i", m_instance);
        EXPECT_EQ(m_written[static_cast<size_t>(n)].real, 7.0) << name;
    }
    covered.insert("argument");
    // The value 8 is pushed first and the index 3 after it, the same order that Write uses.
    Run("push.d 8\nconv.d.v\npush.i.i 3\npop.v.v $argument$[] #-6\nexit.i", m_instance);
    EXPECT_EQ(m_written[3].real, 8.0);

    // Goes by the registry instead of the list above: a writable row without a case fails here,
    // and every other row has to refuse a write.
    for (int32_t id = g_InstanceBuiltinBoundary; id < g_BuiltinVariableCount; ++id)
    {
        const std::string name = Variable_BuiltIn_GetName(id);
        if (g_BuiltinVariables[id].writable != 0)
        {
            EXPECT_TRUE(covered.count(name) != 0) << name << " is writable but has no row here";
            continue;
        }
        // The whole message is compared, including the variable's name and the line end.
        EXPECT_EQ(ReportedError([&] { Write(name, Num(1), m_instance); }),
                  "unable to set built in variable " + name + "\n");
        EXPECT_EQ(m_instance->FindMemberById(id), nullptr) << name;
    }
}

// Per-instance ids and named variables through -6 are self's: an instance's
// builtins, a struct's members. A declared global goes to the global object.
TEST_F(BuiltinInstanceTarget, InstanceIdsAndNamedVariablesAreSelfsAndDeclaredGlobalsGlobal)
{
    EXPECT_EQ(Read("x", m_instance)->real, 3.0);
    Write("x", Num(40), m_instance);
    // For an instance, x is backed by this field, so the write has to arrive there and not in a
    // member.
    EXPECT_EQ(m_instance->m_x, 40.0f);
    // The game-wide rows of the per-instance batch read through the instance.
    for (const char* name : {"async_load", "event_data", "display_aa", "delta_time", "webgl_enabled"})
    {
        EXPECT_TRUE(SameValue(Read(name, m_instance).get(), Registry(name, m_instance).get())) << name;
        // Here -1 addresses self directly and has to give the same value as -6.
        EXPECT_TRUE(SameValue(Read(name, m_instance, -1, "#-1").get(), Registry(name, m_instance).get())) << name;
    }
    ZqObjectBase* plain = m_struct->pObj;
    // A struct has no builtin field behind x, so the same name makes an ordinary member and leaves
    // the instance's 40 alone.
    Write("x", Num(5), plain);
    EXPECT_EQ(Read("x", plain, -1, "#-1")->real, 5.0) << "a struct's x is a member";
    EXPECT_EQ(m_instance->m_x, 40.0f);
    // No builtin has this name, so the write through -6 creates a variable on self, which -1 then
    // finds.
    Write("hp", Num(9), m_instance);
    EXPECT_EQ(Read("hp", m_instance, -1, "#-1")->real, 9.0);

    Variable_Global_Init();
    const int32_t declared = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "shared");
    // The slot is found or made by name first and then marked as declared; without the mark, a
    // write through -6 would go to self as hp did.
    Variable_Global_SetDeclared(declared, true);
    Write("shared", Num(11), m_instance);
    // Here -5 addresses the global object. The instance made the write, yet the struct sees 11
    // both this way and through -6.
    EXPECT_EQ(Read("shared", plain, -1, "#-5")->real, 11.0);
    EXPECT_EQ(Read("shared", plain)->real, 11.0);
    EXPECT_EQ(m_instance->FindMemberById(declared), nullptr);
    // Local-then-self writes a declared global, but reads self.
    Run("push.d 12\nconv.d.v\npop.v.v $shared$ #-8\nexit.i", m_instance);
    // The 11 has become 12 in the global object, so the pop through -8 did not stop at self.
    EXPECT_EQ(Read("shared", plain, -1, "#-5")->real, 12.0);
    // The instance has no member of this name, so the read raises an error instead of falling back
    // on the global's 12.
    EXPECT_TRUE(RaisedWhileSilenced([&] { Read("shared", m_instance, -1, "#-8"); }));
}

} // namespace
