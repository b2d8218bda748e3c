// The shared script move_x on a character of the demo game's running first
// room, written in the game code's expression layer (the subject) against
// two peers on the plain calling layer, each with the coll_rect it calls:
// - "peer": move_x as the game's code was before the layer (copied here),
//   which read x, hw, by and xspd once into C++ numbers;
// - "same_reads": the same calls made for every read the script makes, as
//   the layer reads (x three times, xspd four times on a free move).
// Two cases: a free move (one wall test) and a move stopped by a wall it
// already touches (two wall tests and the floor builtin). "ratio" is the
// layer's time over the peer's, in the thread's CPU time.
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/test/TestHooks.h"
#include "bench/PairedTiming.h"
#include "game/Module/GameAssets.h"
#include "game/Module/GameCode_FillDescriptor.h"
#include "game/Module/GameCall.h"
#include "game/Module/GameScripts_Code.h"
#include "library/builtins/Math_Aggregate.h"
#include "library/builtins/Math_Elementary.h"
#include "runner/startup/Startup.h"
#include "runner/run/Run_Frame.h"
#include "runner/scripts/Script_Binding.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tools/demogame/DemoGame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// ---- The peer: move_x on the plain calling layer ----

RValue* PeerCollRect(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_coll_rect", self, result);
    frame.Line(143);
    const RValue notme = GameCall_Real(1);
    return GameCall_Builtin(self, other, result, g_fn_collision_rectangle,
                            {GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), GameCall_Arg(argc, argv, 2),
                             GameCall_Arg(argc, argv, 3), GameCall_Arg(argc, argv, 4), GameCall_Arg(argc, argv, 5),
                             &notme});
}

double Own(ZqObjectBase* self, const VariableSlotRecord& slot)
{
    return RValue_ToReal(GameCall_Var(self, slot));
}

double Builtin(ZqObjectBase* self, const VariableSlotRecord& slot)
{
    ScopedValue v;
    GameCall_GetBuiltin(self, slot, &v.value);
    return RValue_ToReal(&v.value);
}

void SetBuiltin(ZqObjectBase* self, const VariableSlotRecord& slot, double value)
{
    const RValue v = GameCall_Real(value);
    GameCall_SetBuiltin(self, slot, &v);
}

double Round(ZqObjectBase* self, ZqObjectBase* other, const FunctionSlotRecord& function, double v)
{
    const RValue arg = GameCall_Real(v);
    ScopedValue out;
    GameCall_Builtin(self, other, &out.value, function, {&arg});
    return RValue_ToReal(&out.value);
}

bool Wall(ZqObjectBase* self, ZqObjectBase* other, double l, double t, double r, double b)
{
    RValue args[] = {GameCall_Real(l), GameCall_Real(t), GameCall_Real(r), GameCall_Real(b),
                     GameCall_Real(OBJ_o_block), GameCall_Real(1)};
    RValue* argv[] = {&args[0], &args[1], &args[2], &args[3], &args[4], &args[5]};
    ScopedValue found;
    PeerCollRect(self, other, &found.value, 6, argv);
    return GameCall_True(&found.value);
}

double Probe(const RValue* speed)
{
    const RValue magnitude = GameCall_Real(Math_Abs(RValue_ToReal(speed)));
    const RValue one = GameCall_Real(1);
    const RValue* pair[] = {&magnitude, &one};
    ScopedValue larger;
    Math_Max(larger.value, 2, const_cast<RValue* const*>(pair));
    return Math_Sign(RValue_ToReal(speed)) * RValue_ToReal(&larger.value);
}

RValue* ReturnNumber(RValue* result, double n)
{
    const RValue v = GameCall_Real(n);
    RValue_Assign(result, &v);
    return result;
}

template <typename Touching>
void StopAtWall(GameFrame& frame, int32_t line, ZqObjectBase* self, ZqObjectBase* other,
                const FunctionSlotRecord& rounding, double step, Touching touching)
{
    frame.Line(line);
    double v = Round(self, other, rounding, Builtin(self, g_var_x));
    SetBuiltin(self, g_var_x, v);
    frame.Line(line + 1);
    while (!touching(v)) {
        v = Builtin(self, g_var_x) + step;
        SetBuiltin(self, g_var_x, v);
    }
}

__attribute__((noinline)) RValue* PeerMoveX(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_move_x", self, result);
    frame.Line(50);
    const RValue zero = GameCall_Real(0);
    ScopedValue xspd(GameCall_Var(self, g_var_xspd));
    if (GameCall_Equal(&xspd.value, &zero))
        return ReturnNumber(result, 0);
    frame.Line(51);
    const double d = Probe(&xspd.value);
    const double hw = Own(self, g_var_hw), by = Own(self, g_var_by);
    const double x = Builtin(self, g_var_x);
    frame.Line(52);
    if (d > 0) {
        frame.Line(53);
        if (Wall(self, other, x - hw, by - 2, x + hw - 1 + d, by + 1)) {
            StopAtWall(frame, 55, self, other, g_fn_floor, 1,
                       [&](double at) { return Wall(self, other, at - hw, by - 2, at + hw, by + 1); });
            frame.Line(57);
            return ReturnNumber(result, 1);
        }
    } else {
        frame.Line(60);
        if (Wall(self, other, x - hw + d, by - 2, x + hw - 1, by + 1)) {
            StopAtWall(frame, 62, self, other, g_fn_ceil, -1,
                       [&](double at) { return Wall(self, other, at - hw - 1, by - 2, at + hw - 1, by + 1); });
            frame.Line(64);
            return ReturnNumber(result, 1);
        }
    }
    frame.Line(67);
    SetBuiltin(self, g_var_x, x + RValue_ToReal(&xspd.value));
    frame.Line(68);
    return ReturnNumber(result, 0);
}

// ---- The same reads as the script's, on the plain calling layer ----

bool WallAt(ZqObjectBase* self, ZqObjectBase* other, double dl, double t, double dr, double b)
{
    return Wall(self, other, Builtin(self, g_var_x) - Own(self, g_var_hw) + dl, t,
                Builtin(self, g_var_x) + Own(self, g_var_hw) + dr, b);
}

__attribute__((noinline)) RValue* SameReadsMoveX(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_move_x", self, result);
    frame.Line(50);
    const RValue zero = GameCall_Real(0);
    if (GameCall_Equal(GameCall_Var(self, g_var_xspd), &zero))
        return ReturnNumber(result, 0);
    frame.Line(51);
    const RValue magnitude = GameCall_Real(Math_Abs(Own(self, g_var_xspd)));
    const RValue one = GameCall_Real(1);
    const RValue* pair[] = {&magnitude, &one};
    ScopedValue larger;
    Math_Max(larger.value, 2, const_cast<RValue* const*>(pair));
    const double d = Math_Sign(Own(self, g_var_xspd)) * RValue_ToReal(&larger.value);
    frame.Line(52);
    if (d > 0) {
        frame.Line(53);
        if (WallAt(self, other, 0, Own(self, g_var_by) - 2, -1 + d, Own(self, g_var_by) + 1)) {
            frame.Line(55);
            SetBuiltin(self, g_var_x, Round(self, other, g_fn_floor, Builtin(self, g_var_x)));
            frame.Line(56);
            while (!WallAt(self, other, 0, Own(self, g_var_by) - 2, 0, Own(self, g_var_by) + 1))
                SetBuiltin(self, g_var_x, Builtin(self, g_var_x) + 1);
            frame.Line(57);
            return ReturnNumber(result, 1);
        }
    } else {
        frame.Line(60);
        if (WallAt(self, other, d, Own(self, g_var_by) - 2, -1, Own(self, g_var_by) + 1)) {
            frame.Line(62);
            SetBuiltin(self, g_var_x, Round(self, other, g_fn_ceil, Builtin(self, g_var_x)));
            frame.Line(63);
            while (!WallAt(self, other, -1, Own(self, g_var_by) - 2, -1, Own(self, g_var_by) + 1))
                SetBuiltin(self, g_var_x, Builtin(self, g_var_x) - 1);
            frame.Line(64);
            return ReturnNumber(result, 1);
        }
    }
    frame.Line(67);
    SetBuiltin(self, g_var_x, Builtin(self, g_var_x) + Own(self, g_var_xspd));
    frame.Line(68);
    return ReturnNumber(result, 0);
}

// ---- The demo game's first room with a character and a wall ----

class DemoRoom
{
public:
    DemoRoom()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "bmbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_folder = pattern;
        g_RunnerSettings.gameFile = (m_folder / "data.win").string();
        Script_SetGameDescriptor(GameCode_FillDescriptor);
        if (!DemoGame_Write(g_RunnerSettings.gameFile) || !InitRunner())
            return;
        Runner_Startup();
        TestHooks_SetUnpacedFrames(true);
        Run_PacedFrame();
        CInstance* spawner = Instance_FindById(100001);
        character = Spawn(spawner, OBJ_o_enemy00a);
        wall = Spawn(spawner, OBJ_o_block);
        // A demo sprite with a rectangle mask: the wall's box runs from
        // x - 8 to x + 8 and from y - 39 to y + 1.
        SetBuiltin(wall, g_var_mask_index, 36);
        GameCall_SetVarReal(character, g_var_hw, 8);
        GameCall_SetVarReal(character, g_var_by, 100);
    }
    ~DemoRoom()
    {
        if (m_folder.empty())
            return;
        TestHooks_SetUnpacedFrames(false);
        Runner_Shutdown();
        Runner_FreeAll();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    DemoRoom(const DemoRoom&) = delete;
    DemoRoom& operator=(const DemoRoom&) = delete;

    bool Ready() const { return character != nullptr && wall != nullptr; }

    CInstance* character = nullptr;
    CInstance* wall = nullptr;

private:
    static CInstance* Spawn(CInstance* spawner, int32_t object)
    {
        RValue args[] = {GameCall_Real(0), GameCall_Real(0), GameCall_Real(object)};
        ScopedValue made;
        GameCall_Script(tsl_Script_create, spawner, spawner, &made.value, {&args[0], &args[1], &args[2]});
        return Instance_FindById(RValue_ToInt32(&made.value));
    }

    std::filesystem::path m_folder;
};

constexpr int kCallsPerRun = 200;

// Runs kCallsPerRun calls of each form in turn, starting each run at x.
void Compare(benchmark::State& state, TSLScriptFunction peer, const char* peerName, double x, double xspd, double wallX)
{
    static DemoRoom room;
    if (!room.Ready()) {
        state.SkipWithError("the demo game did not start");
        return;
    }
    ZqObjectBase* c = room.character;
    SetBuiltin(room.wall, g_var_x, wallX);
    SetBuiltin(room.wall, g_var_y, 110);
    GameCall_SetVarReal(c, g_var_xspd, xspd);
    const auto run = [&](TSLScriptFunction moveX) {
        SetBuiltin(c, g_var_x, x);
        ScopedValue result;
        for (int i = 0; i < kCallsPerRun; ++i)
            benchmark::DoNotOptimize(moveX(c, c, &result.value, 0, nullptr));
    };
    // The order alternates, so that neither form always runs on what the
    // other left in the caches and predictors.
    PairedTiming timing(PairedClock::ThreadCpu);
    bool peerFirst = true;
    for (auto _ : state) {
        if (peerFirst)
            timing.Baseline([&] { run(peer); });
        timing.Subject([&] { run(tsl_Script_move_x); });
        if (!peerFirst)
            timing.Baseline([&] { run(peer); });
        peerFirst = !peerFirst;
    }
    timing.Report(state, peerName, "layer", kCallsPerRun);
}

void BM_MoveXFree(benchmark::State& state)
{
    Compare(state, PeerMoveX, "peer", 0, 0.25, -5000);
}
BENCHMARK(BM_MoveXFree);

// Already touching the wall: floored, no step, result 1.
void BM_MoveXAtWall(benchmark::State& state)
{
    Compare(state, PeerMoveX, "peer", 110.4, 1, 116);
}
BENCHMARK(BM_MoveXAtWall);

void BM_MoveXFreeSameReads(benchmark::State& state)
{
    Compare(state, SameReadsMoveX, "same_reads", 0, 0.25, -5000);
}
BENCHMARK(BM_MoveXFreeSameReads);

void BM_MoveXAtWallSameReads(benchmark::State& state)
{
    Compare(state, SameReadsMoveX, "same_reads", 110.4, 1, 116);
}
BENCHMARK(BM_MoveXAtWallSameReads);

} // namespace
