// A test that runs the demo game file for real through the test interface's
// game under test (runner/run/TestGame.h): start-up, one unpaced frame into
// its first room, then scripted input, rooms, steps and calls of the game's
// native functions on instances of the room.
#pragma once

#include "game/Module/GameAssets.h"
#include "game/Module/GameCall.h"
#include "game/Module/GameValue.h"
#include "game/Module/GameScripts_Code.h"
#include "runtime/registry/Code_Function.h"
#include "runner/run/TestGame.h"
#include "base/test/TestHooks.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/game/DemoPicture.h"
#include "tests/support/RegisteredBuiltin.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/demogame/DemoGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// The game's font files, which the build puts beside the runner, copied
// beside a game data file in folder.
inline void DemoRoom_CopyFonts(const std::filesystem::path& folder)
{
    for (const char* name : {"dat1", "dat2"})
        std::filesystem::copy_file(std::filesystem::path(BM_BINARY_DIR) / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

// The demo game run from its start for frames frames in this process, one
// code entry of its own replaced by code (a test's staging of the room),
// and the picture of the last frame; empty when the run fails.
inline std::vector<uint8_t> DemoRoom_RunAndPicture(int32_t codeEntry, void* code, int32_t frames)
{
    ScopedTempDir dir;
    TestRunPlan plan;
    plan.gameFile = (dir.Path() / "data.win").string();
    EXPECT_TRUE(DemoGame_Write(plan.gameFile));
    DemoRoom_CopyFonts(dir.Path());
    plan.seed = 1;
    plan.frames = frames;
    plan.pictures = {{frames, (dir.Path() / "frame").string()}};
    CodeTableEntry& entry = g_GameCodeTable[codeEntry];
    void* const original = entry.function;
    entry.function = code;
    const TestRunResult run = TestHooks_RunGame(plan);
    entry.function = original;
    EXPECT_TRUE(run.started);
    if (run.pngFiles.size() != 1) {
        ADD_FAILURE() << "the run wrote " << run.pngFiles.size() << " pictures, not 1";
        return {};
    }
    return DemoPicture_Read(run.pngFiles[0]);
}

class DemoRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string file = (m_dir.Path() / "data.win").string();
        ASSERT_TRUE(DemoGame_Write(file));
        DemoRoom_CopyFonts(m_dir.Path());
        ASSERT_TRUE(m_game.Start(file, 0));
        if (m_runFirstFrame) {
            ASSERT_TRUE(m_game.Step());
        }
        m_global = Variable_GlobalObject();
        ASSERT_NE(m_global, nullptr);
        m_spawner = Instance_FindById(100001); // the first persistent object
        ASSERT_NE(m_spawner, nullptr);
    }
    void TearDown() override { m_game.Stop(); }

    // The globals a new game has set when a stage runs (the stage's HUD
    // reads them every Draw): one or two players on their own heroes, each
    // with `lives`, full health and power, no weapon, at step 1000.
    static void NewGame(bool two, double lives = 3)
    {
        const auto set = [](const char* name, double v, int index = -1) {
            EXPECT_TRUE(TestGame::Set(TestGame::kGlobal, name, v, index)) << name;
        };
        set("time", 1000);
        set("two", two ? 1 : 0);
        set("pk", 0);
        for (int i = 0; i < 2; ++i) {
            set("role", i, i);
            set("rest", lives, i);
            set("hp", 125, i);
            set("mp", 60, i);
            set("sp", 0, i);
            set("wpn", 0, i);
        }
    }

    // The stage room's director, its Create done, left idle for a test that
    // stages the room itself: the heroes it made are gone, its script sits
    // at a step it has no part for with its alarm off, heroes take their
    // controls and the camera may go over the whole room.
    static void QuietStage()
    {
        for (int32_t hero : TestGame::Find(OBJ_o_player))
            if (CInstance* h = Instance_FindById(hero))
                CallRegistered("instance_destroy", h, h, {});
        for (int32_t director : TestGame::Find(OBJ_o_stage)) {
            EXPECT_TRUE(TestGame::Set(director, "step", -1));
            EXPECT_TRUE(TestGame::Set(director, "alarm", -1, 0));
            EXPECT_TRUE(TestGame::Set(director, "lock", 0));
            EXPECT_TRUE(TestGame::Set(director, "min_x", 0));
            EXPECT_TRUE(TestGame::Set(director, "max_x", TestGame::Real(director, "room_width").value_or(320) - 320));
        }
    }

    // Number arguments as the runtime's calls take them.
    struct Numbers
    {
        explicit Numbers(std::initializer_list<double> numbers) : Numbers(std::vector<double>(numbers)) {}
        explicit Numbers(const std::vector<double>& numbers)
        {
            for (double n : numbers)
                values.push_back(GameCall_Real(n));
            for (RValue& v : values)
                pointers.push_back(&v);
        }
        int Count() const { return static_cast<int>(pointers.size()); }
        std::vector<RValue> values;
        std::vector<RValue*> pointers;
    };

    // A number result; -12345 stands for undefined.
    static double Answer(const RValue* result)
    {
        return RValue_GetKind(result) == VALUE_UNDEFINED ? -12345.0 : RValue_ToReal(result);
    }

    // Calls the global function through its method value, as code calling
    // it by name does (the method runs as the global struct it is bound to).
    double Call(const VariableSlotRecord& function, std::initializer_list<double> numbers)
    {
        Numbers args(numbers);
        ScopedValue result;
        CallInto(&result.value, function, args.pointers);
        return Answer(&result.value);
    }
    // The same with any arguments and result; a runtime error fails the test.
    void CallInto(RValue* result, const VariableSlotRecord& function, std::vector<RValue*> args)
    {
        try {
            CallMethodValue(m_global, m_global, result, static_cast<int>(args.size()),
                            m_global->GetVarSlot(function.id), args.data());
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }

    // Calls a native script function directly with self as self and other,
    // as the game's own functions call each other.
    void Run(TSLScriptFunction function, ZqObjectBase* self, std::initializer_list<const RValue*> args, RValue* result)
    {
        std::vector<RValue*> argv;
        for (const RValue* a : args)
            argv.push_back(const_cast<RValue*>(a));
        RunArgs(function, self, static_cast<int>(argv.size()), argv.data(), result);
    }
    double RunNumber(TSLScriptFunction function, ZqObjectBase* self, std::initializer_list<double> numbers)
    {
        Numbers args(numbers);
        ScopedValue result;
        RunArgs(function, self, args.Count(), args.pointers.data(), &result.value);
        return Answer(&result.value);
    }
    void RunArgs(TSLScriptFunction function, ZqObjectBase* self, int argc, RValue** argv, RValue* result)
    {
        try {
            function(self, self, result, argc, argv);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }

    // A builtin of the runner by name, with number arguments.
    double RunnerBuiltin(const char* name, std::initializer_list<double> numbers)
    {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, id)) << name;
        Numbers args(numbers);
        ScopedValue result;
        CallBuiltinByIndex(m_spawner, m_spawner, &result.value, args.Count(), id, args.pointers.data());
        return Answer(&result.value);
    }

    // Calls a method that an instance keeps in a variable, as other objects
    // call it; a runtime error fails the test.
    GameValue Method(ZqObjectBase* holder, const VariableSlotRecord& name, std::vector<RValue> args = {})
    {
        std::vector<RValue*> argv;
        for (RValue& a : args)
            argv.push_back(&a);
        ScopedValue result;
        try {
            CallMethodValue(holder, holder, &result.value, static_cast<int>(argv.size()), holder->GetVarSlot(name.id),
                            argv.data());
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
        return GameValue(&result.value);
    }

    // create(x, y, object) as the game's scripts spawn instances.
    CInstance* Spawn(int32_t object, double x, double y)
    {
        ScopedValue made;
        RValue args[] = {GameCall_Real(x), GameCall_Real(y), GameCall_Real(object)};
        Run(tsl_Script_create, m_spawner, {&args[0], &args[1], &args[2]}, &made.value);
        // A new instance has an id of its own, after those the rooms place.
        CInstance* instance = Instance_FindById(RValue_ToInt32(&made.value));
        EXPECT_TRUE(instance != nullptr && instance->m_objectIndex == object);
        return instance;
    }

    // A stage room emptied of its own director, heroes and enemies, and
    // directed by the stage parent, so that a test places the fighters
    // itself; a new game for one player.
    CInstance* BareStage(const std::string& room)
    {
        EXPECT_TRUE(m_game.GotoRoom(room)) << room;
        for (int32_t object : {OBJ_o_stage, OBJ_o_player, OBJ_o_enemy})
            for (int32_t id : TestGame::Find(object))
                RunnerBuiltin("instance_destroy", {static_cast<double>(id)});
        EXPECT_TRUE(TestGame::Find(OBJ_o_stage).empty());
        NewGame(false);
        return Spawn(OBJ_o_stage, 0, 0);
    }

    // The drawn frame (the application surface), 960 x 720 RGBA.
    std::vector<uint8_t> Surface() { return DemoPicture_Surface(m_dir.Path()); }

    ScopedTempDir m_dir;
    TestGame m_game;
    ZqObjectBase* m_global = nullptr;
    CInstance* m_spawner = nullptr;
    // False: SetUp ends after the start-up, before the first frame.
    bool m_runFirstFrame = true;
};

// Variables of an instance as numbers: builtin and own.
inline double Builtin(ZqObjectBase* o, const VariableSlotRecord& slot)
{
    ScopedValue v;
    GameCall_GetBuiltin(o, slot, &v.value);
    return RValue_ToReal(&v.value);
}

inline void SetBuiltin(ZqObjectBase* o, const VariableSlotRecord& slot, double value)
{
    const RValue v = GameCall_Real(value);
    GameCall_SetBuiltin(o, slot, &v);
}

inline double Own(ZqObjectBase* o, const VariableSlotRecord& slot)
{
    return RValue_ToReal(GameCall_Var(o, slot));
}

// Numbers compared as the game compares them: equal within the runtime's
// comparison epsilon.
inline ::testing::AssertionResult GameEqual(double actual, double expected)
{
    if (GameValue(actual) == GameValue(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " within the comparison epsilon";
}
