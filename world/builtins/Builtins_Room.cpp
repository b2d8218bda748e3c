/*
 * Gives scripts control over which room runs, over ending, restarting, saving and loading the
 * game, and over sleeping and the scheduler period. The functions are thin: they unpack their
 * arguments and pass the request to the room commands, the save module or the timing code, and
 * g_RoomBuiltins pairs them with script names and argument counts. Ending the game has two
 * entries, F_GameEnd for the table and TSL_GameEnd for direct calls; both meet in GameEnd, which
 * keeps the exit code rules in one place.
 */
#include "world/builtins/Builtins_Room.h"

#include "base/console/Console.h"
#include "base/support/ProcessState.h"
#include "base/time/SchedulerResolution.h"
#include "base/time/Timing.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ValueConversion.h"
#include "world/rooms/GameSave.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Command_Room.h"

namespace {

// The exit code is stored before the running check, so a game_end called from the game-end code
// still changes the code but starts no second end. Without an argument the stored code stays:
// game_end() after game_end(3) leaves it at 3.
void GameEnd(bool hasCode, int32_t exitCode)
{
    if (hasCode)
        g_RunnerProcess.exitCode = exitCode;
    if (Command_GameEndCodeRunning())
        return;
    Command_GameEnd();
    g_pMainConsole->Output("###game_end###%d\n", g_RunnerProcess.exitCode);
}

void F_RoomGoto(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Command_RoomGoto(Arg_GetInt32(args, 0));
}

void F_RoomGotoPrevious(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Command_RoomGotoPrevious();
}

void F_RoomGotoNext(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Command_RoomGotoNext();
}

void F_RoomPrevious(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Room_Exists is asked first, so the order functions see only known rooms. An unknown room and
    // the first room both give -1.
    const int32_t room = Arg_GetInt32(args, 0);
    RValue_FromReal(&result, Room_Exists(room) && room != Room_First() ? Room_Previous(room) : -1);
}

void F_RoomNext(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t room = Arg_GetInt32(args, 0);
    RValue_FromReal(&result, Room_Exists(room) && room != Room_Last() ? Room_Next(room) : -1);
}

void F_RoomRestart(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // A restart is a request for the room that is already current, so it takes the same path as
    // room_goto.
    Command_RoomGoto(Room_CurrentIndex());
}

void F_GameEnd(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    GameEnd(argc > 0, argc > 0 ? Arg_GetInt32(args, 0) : 0);
}

void F_GameRestart(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Command_GameRestart();
}

void F_GameLoad(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Game_LoadFromFile(Arg_GetString(args, 0));
}

void F_GameSave(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Game_SaveToFile(Arg_GetString(args, 0));
}

void F_GameSaveBuffer(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Game_SaveToBuffer(Arg_GetInt32(args, 0));
}

void F_GameLoadBuffer(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Game_LoadFromBuffer(Arg_GetInt32(args, 0));
}

// The transition builtins remain for old projects and do nothing.
void F_Inert(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
}

void F_Sleep(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Widened to 64 bits before the multiplication: 3000000 * 1000 is 3000000000, which no longer
    // fits an int32_t.
    Timing_PreciseSleep(static_cast<int64_t>(Arg_GetInt32(args, 0)) * 1000, true);
}

void F_SchedulerResolutionSet(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetSchedulerResolution(Arg_GetInt32(args, 0));
}

void F_SchedulerResolutionGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Scheduler_GetPeriod());
}

} // namespace

// The header's extern declaration gives this const table external linkage. The game_end row
// carries -1 because its exit code is optional and the function looks at argc itself.
const GameFunctionRow g_RoomBuiltins[] = {
    {"room_goto", F_RoomGoto, 1},
    {"room_goto_previous", F_RoomGotoPrevious, 0},
    {"room_goto_next", F_RoomGotoNext, 0},
    {"room_previous", F_RoomPrevious, 1},
    {"room_next", F_RoomNext, 1},
    {"room_restart", F_RoomRestart, 0},
    {"game_end", F_GameEnd, -1},
    {"game_restart", F_GameRestart, 0},
    {"game_load", F_GameLoad, 1},
    {"game_save", F_GameSave, 1},
    {"game_save_buffer", F_GameSaveBuffer, 1},
    {"game_load_buffer", F_GameLoadBuffer, 1},
    {"transition_define", F_Inert, 2},
    {"transition_exists", F_Inert, 1},
    {"sleep", F_Sleep, 1},
    {"scheduler_resolution_set", F_SchedulerResolutionSet, 1},
    {"scheduler_resolution_get", F_SchedulerResolutionGet, 0},
};
const int32_t g_RoomBuiltinCount = static_cast<int32_t>(sizeof(g_RoomBuiltins) / sizeof(g_RoomBuiltins[0]));

void TSL_GameEnd(int argc, RValue** args)
{
    // Here args holds pointers to the values and not the values in a row, so args[0] is converted
    // directly instead of through Arg_GetInt32.
    GameEnd(argc > 0, argc > 0 ? RValue_ToInt32(args[0]) : 0);
}
