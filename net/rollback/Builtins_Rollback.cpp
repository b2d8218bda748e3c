/*
 * Connects the rollback_* script functions and read-only variables to the rollback settings, the
 * session and its backend. Most define and use functions store settings that must be in place
 * before a game is created or joined; input and info can be read only while the session runs.
 * Settings that may change later are stored and also passed to the backend if there is one. The
 * table at the end ties script names to functions, and the getters below it fill an RValue for the
 * variables.
 */
#include "net/rollback/Builtins_Rollback.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "library/files/Builtins_FileName.h"
#include "library/builtins/LibraryBuiltin.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackSession.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "world/objects/CollisionTree.h"

#include <string>

namespace
{
bool Created()
{
    return Rollback_Session().created;
}

// The define and use builtins refuse once a game was created or joined.
bool RefusedAfterCreate(const char* name)
{
    // On true the error has already been reported, and the caller has only to return without
    // changing a setting.
    if (!Created())
        return false;
    ReportError("%s must be called before rollback_create_game and rollback_join_game.", name);
    return true;
}

bool MultiplayerNotConnected()
{
    // Other session kinds have no connection to wait for, so for them this is false even when
    // connected is not set.
    return Rollback_Session().kind == ROLLBACK_MULTIPLAYER && !Rollback_Session().connected;
}

void SetNull(RValue& result)
{
    // Releases what result held before its fields are overwritten.
    RValue_Destroy(&result);
    result.v64 = 0;
    result.flags = 0;
    result.kind = VALUE_NULL;
}

CInstance* AsInstance(ZqObjectBase* self)
{
    // The kind test is what makes the cast valid; structs and a null self give null.
    return self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self) : nullptr;
}

// The player of rollback_get_input and rollback_get_info: the argument, else
// the caller's player_id.
int32_t PlayerOf(ZqObjectBase* self, int argc, RValue* args, const char* name)
{
    // An explicit argument wins, and the caller's player_id is then not looked at.
    if (argc > 0)
        return Arg_GetInt32(args, 0);
    const RValue* id = self != nullptr ? self->FindMemberByName("player_id") : nullptr;
    // A player_id that exists but was never assigned is treated like a missing one; both are
    // reported and give player 0.
    if (id == nullptr || RValue_GetKind(id) == VALUE_UNSET) {
        ReportError("Could not find player_id on this instance, you need to pass it in to %s().", name);
        return 0;
    }
    // The argument getter takes an array and an index, so the single member is read as element 0.
    return Arg_GetInt32(id, 0);
}

// On failure the result is already null and the error reported, so a caller just returns.
bool RunningOrReport(RValue& result, const char* what, const char* name)
{
    if (Rollback_Session().running)
        return true;
    ReportError("Do not read player %s before the game has started. Call to %s().", what, name);
    SetNull(result);
    return false;
}

LIBRARY_BUILTIN(F_RollbackUseManualStart)
{
    if (!RefusedAfterCreate("rollback_use_manual_start"))
        Rollback_Settings().manualStart = true;
}

LIBRARY_BUILTIN(F_RollbackUseLateJoin)
{
    if (!RefusedAfterCreate("rollback_use_late_join"))
        Rollback_Settings().lateJoinAllowed = true;
}

// No session kind of this build carries chat to anyone.
LIBRARY_BUILTIN(F_RollbackChat)
{
    if (MultiplayerNotConnected())
        ReportError("Could not call rollback_chat before fully connected to the game. Try waiting for the "
                    "rollback_game_info event.");
}

LIBRARY_BUILTIN(F_RollbackUsePlayerPrefs)
{
    if (RefusedAfterCreate("rollback_use_player_prefs"))
        return;
    // Switched on even without an argument; the argument only supplies the default preferences.
    Rollback_Settings().usePlayerPrefs = true;
    if (argc > 0)
        Rollback_PrefsFromValue(&args[0], Rollback_Settings().defaultPrefs);
}

LIBRARY_BUILTIN(F_RollbackSetPlayerPrefs)
{
    RollbackSession& s = Rollback_Session();
    if (!Rollback_Settings().usePlayerPrefs)
        ReportError("rollback_use_player_prefs must be called before rollback_set_player_prefs.");
    // Once the session runs, the preferences are fixed and the call changes nothing.
    if (s.running) {
        ReportError("rollback_set_player_prefs has to be called before rollback_start_game.");
        return;
    }
    // Converted into a local first, so that an argument that cannot be converted leaves the stored
    // defaults as they were.
    PlayerPrefs prefs;
    if (argc < 1 || !Rollback_PrefsFromValue(&args[0], prefs))
        return;
    // There is no one to hand the preferences to yet, so they are kept as the defaults, where
    // rollback_get_player_prefs finds them for the local player before a multiplayer session is
    // connected.
    if (s.backend == nullptr || MultiplayerNotConnected()) {
        Rollback_Settings().defaultPrefs = prefs;
        return;
    }
    if (s.backend->SetLocalPrefs(prefs.data, prefs.size) != ROLLBACK_OK)
        ReportError("rollback_set_player_prefs failed to set the preferences.");
}

LIBRARY_BUILTIN(F_RollbackGetPlayerPrefs)
{
    RollbackSession& s = Rollback_Session();
    if (!Rollback_Settings().usePlayerPrefs)
        ReportError("rollback_use_player_prefs must be called before rollback_get_player_prefs.");
    // Without an argument the local player is meant.
    const int32_t player = argc > 0 ? Arg_GetInt32(args, 0) : s.localPlayer;
    const PlayerPrefs& defaults = Rollback_Settings().defaultPrefs;
    // The counterpart of the early case in rollback_set_player_prefs: until the connection stands,
    // the local player's preferences are read from the defaults instead of the session's map.
    if (MultiplayerNotConnected() && player == s.localPlayer && defaults.valid != 0) {
        RValue_Destroy(&result);
        Rollback_PrefsToValue(defaults, &result);
        return;
    }
    const auto found = s.prefs.find(player);
    // With no valid entry for this player, the result stays as it was passed in.
    if (found == s.prefs.end() || found->second.valid == 0)
        return;
    RValue_Destroy(&result);
    Rollback_PrefsToValue(found->second, &result);
}

LIBRARY_BUILTIN(F_RollbackDefinePlayer)
{
    const int32_t object = Arg_GetInt32(args, 0);
    // Naming the same object again is allowed after creation. With object 5 defined, a later call
    // with 5 passes and may still change the layer, while one with 6 is reported.
    if (Created() && object != Rollback_Settings().playerObject) {
        ReportError("rollback_define_player must be called before rollback_create_game and rollback_join_game.");
        return;
    }
    Rollback_Settings().playerObject = object;
    // A layer that is left out or not a string keeps the one set earlier.
    if (argc > 1 && RValue_GetKind(&args[1]) == VALUE_STRING)
        Rollback_Settings().playerLayer = Arg_GetString(args, 1);
}

LIBRARY_BUILTIN(F_RollbackDefineInput)
{
    if (RefusedAfterCreate("rollback_define_input"))
        return;
    // Anything but a struct is ignored without an error.
    if (argc > 0 && RValue_GetKind(&args[0]) == VALUE_OBJECT && args[0].pObj != nullptr)
        RollbackInput_Define(args[0].pObj);
}

LIBRARY_BUILTIN(F_RollbackDefineMockInput)
{
    if (RefusedAfterCreate("rollback_define_mock_input"))
        return;
    // The first argument is a number passed along with the struct in the second; a call without a
    // struct there has no effect.
    if (argc > 1 && RValue_GetKind(&args[1]) == VALUE_OBJECT && args[1].pObj != nullptr)
        RollbackInput_DefineMock(Arg_GetInt32(args, 0), args[1].pObj);
}

LIBRARY_BUILTIN(F_RollbackDefineInputFrameDelay)
{
    // Allowed at any time: the setting keeps the value, and an existing backend gets it at once.
    Rollback_Settings().frameDelay = Arg_GetInt32(args, 0);
    if (Rollback_Session().backend != nullptr)
        Rollback_Session().backend->SetFrameDelay(Rollback_Settings().frameDelay);
}

LIBRARY_BUILTIN(F_RollbackDefineExtraNetworkLatency)
{
    // Handled like the frame delay, stored first and then forwarded to a backend that already
    // exists.
    Rollback_Settings().extraLatency = Arg_GetInt32(args, 0);
    if (Rollback_Session().backend != nullptr)
        Rollback_Session().backend->SetExtraLatency(Rollback_Settings().extraLatency);
}

LIBRARY_BUILTIN(F_RollbackCreateGame)
{
    // Leaving out the second argument selects the sync test.
    const bool syncTest = argc < 2 || Arg_GetBool(args, 1);
    if (argc > 2)
        Arg_GetString(args, 2);
    // A caller that is not an instance is passed as null.
    Rollback_CreateGame(AsInstance(self), Arg_GetInt32(args, 0), syncTest);
}

LIBRARY_BUILTIN(F_RollbackJoinGame)
{
    RValue_Destroy(&result);
    // Joining does not succeed here, so the result is false, yet the state below is still marked
    // as for a created game.
    RValue_FromBool(&result, false);
    // This is the flag of g_RollbackSessionState. Rollback_Session().running, which the input and
    // info functions test, is not set here, so they go on reporting that the game has not started.
    g_RollbackSessionState.running = 1;
    CollisionTree_ExcludeRollbackInstances();
    // From now on the define and use functions that call RefusedAfterCreate report an error.
    Rollback_Session().created = true;
    g_RollbackSessionState.seedLocked = 1;
    g_pMainConsole->Output("Warning: You can only join multiplayer games in the Pvxnet target.\n");
}

LIBRARY_BUILTIN(F_RollbackStartGame)
{
    RollbackSession& s = Rollback_Session();
    // Does nothing before a backend exists or when the session already runs, so a repeated call is
    // harmless.
    if (s.backend != nullptr && !s.running)
        s.backend->StartGame();
}

LIBRARY_BUILTIN(F_RollbackLeaveGame)
{
    Rollback_LeaveGame();
}

LIBRARY_BUILTIN(F_RollbackGetInput)
{
    if (!RunningOrReport(result, "input", "rollback_get_input"))
        return;
    const int32_t player = PlayerOf(self, argc, args, "rollback_get_input");
    RValue_Destroy(&result);
    // The last argument tells whether this is a sync test.
    RollbackInput_GetStruct(&result, player, Rollback_Session().kind == ROLLBACK_SYNC_TEST);
}

LIBRARY_BUILTIN(F_RollbackGetInfo)
{
    if (!RunningOrReport(result, "info", "rollback_get_info"))
        return;
    const int32_t player = PlayerOf(self, argc, args, "rollback_get_info");
    RValue_Destroy(&result);
    Rollback_InfoStruct(player, &result);
}

LIBRARY_BUILTIN(F_RollbackUseRandomInput)
{
    // Stored and forwarded like the frame delay, so it may be switched during a session.
    Rollback_Settings().useRandomInput = Arg_GetBool(args, 0);
    if (Rollback_Session().backend != nullptr)
        Rollback_Session().backend->SetRandomInput(Rollback_Settings().useRandomInput);
}

LIBRARY_BUILTIN(F_RollbackDisplayEvents)
{
    // Without an argument the display is switched on.
    Rollback_Settings().displayEvents = argc < 1 || Arg_GetBool(args, 0);
}

LIBRARY_BUILTIN(F_RollbackSyncOnFrame)
{
    RValue_Destroy(&result);
    RollbackSession& s = Rollback_Session();
    // False without a backend; the null test must come first, as the call goes through that
    // pointer.
    RValue_FromBool(&result, s.backend != nullptr && s.backend->SyncOnFrame(0) == ROLLBACK_OK);
}

// A function can be called from scripts only through its row here, so a new builtin needs both.
const LibraryBuiltinRow kRows[] = {
    {"rollback_use_manual_start", F_RollbackUseManualStart, 0},
    {"rollback_use_late_join", F_RollbackUseLateJoin, 0},
    {"rollback_chat", F_RollbackChat, 2},
    {"rollback_use_player_prefs", F_RollbackUsePlayerPrefs, 1},
    {"rollback_set_player_prefs", F_RollbackSetPlayerPrefs, 1},
    {"rollback_get_player_prefs", F_RollbackGetPlayerPrefs, 1},
    {"rollback_define_player", F_RollbackDefinePlayer, 1},
    {"rollback_define_input", F_RollbackDefineInput, 1},
    {"rollback_define_mock_input", F_RollbackDefineMockInput, 1},
    {"rollback_define_input_frame_delay", F_RollbackDefineInputFrameDelay, 1},
    {"rollback_define_extra_network_latency", F_RollbackDefineExtraNetworkLatency, 1},
    {"rollback_create_game", F_RollbackCreateGame, 1},
    {"rollback_join_game", F_RollbackJoinGame, 1},
    {"rollback_start_game", F_RollbackStartGame, 1},
    {"rollback_leave_game", F_RollbackLeaveGame, 1},
    {"rollback_get_input", F_RollbackGetInput, 1},
    {"rollback_get_info", F_RollbackGetInfo, 1},
    {"rollback_use_random_input", F_RollbackUseRandomInput, 1},
    {"rollback_display_events", F_RollbackDisplayEvents, 1},
    {"rollback_sync_on_frame", F_RollbackSyncOnFrame, 1},
};

// Writes the fields directly after releasing the old value. It returns true so that a getter can
// pass this on as its own success.
bool OutInt64(RValue* out, int64_t value)
{
    RValue_Destroy(out);
    out->v64 = value;
    out->flags = 0;
    out->kind = VALUE_INT64;
    return true;
}
} // namespace

void Rollback_RegisterBuiltins()
{
    Library_AddRows(kRows);
}

bool Rollback_GetCurrentFrame(ZqObjectBase*, int32_t, RValue* out)
{
    return OutInt64(out, Rollback_Session().currentFrame);
}

bool Rollback_GetConfirmedFrame(ZqObjectBase*, int32_t, RValue* out)
{
    return OutInt64(out, Rollback_ConfirmedFrame());
}

bool Rollback_GetEventId(ZqObjectBase*, int32_t, RValue* out)
{
    return OutInt64(out, Rollback_Session().eventId);
}

bool Rollback_GetEventParam(ZqObjectBase*, int32_t, RValue* out)
{
    // Emptied first, because the copy is constructed in place over whatever out held.
    RValue_Destroy(out);
    RValue_CopyConstruct(out, &Rollback_Session().eventParam);
    return true;
}

bool Rollback_GetGameRunning(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_Destroy(out);
    RValue_FromBool(out, Rollback_Session().running);
    return true;
}

bool Rollback_GetApiServer(ZqObjectBase*, int32_t, RValue* out)
{
    // A command-line value takes precedence over the host from the settings. The scheme is put in
    // front below, so both sources must hold the host alone.
    std::string host = Rollback_GetCommandLineValue("api_env");
    if (host.empty())
        host = Rollback_Settings().apiHost;
    RValue_Destroy(out);
    RValue_InitString(out, ("https://" + host).c_str());
    return true;
}
