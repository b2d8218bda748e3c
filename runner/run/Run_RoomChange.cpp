#include "runner/run/Run_RoomChange.h"

#include "audio/Audio_VoiceControl.h"
#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryUsage.h"
#include "base/options/Options.h"
#include "base/support/ProcessState.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/text/TextState.h"
#include "net/debugger/DebugServer.h"
#include "platform/extension/Extension_Lifecycle.h"
#include "platform/input/Gamepad_Devices.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/builtins/InstanceSnapshots.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectLists.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

#include <cstdio>

namespace {

constexpr int32_t kMarkerGameFlow = 2;

// The game's end frees the instances its last room carried out, before its
// collection runs; the next start reports them where it empties the store.
bool s_persistentFreed = false;

bool IsEndCode(int32_t code)
{
    return code == ROOM_CHANGE_END_GAME || code == ROOM_CHANGE_ABORT;
}

// An abort ends the run after a failure: the process must not report
// success, whatever the game set as its exit code before.
void StopRunning(int32_t code)
{
    g_RunnerProcess.running = 0;
    if (code == ROOM_CHANGE_ABORT && g_RunnerProcess.exitCode == 0)
        g_RunnerProcess.exitCode = 1;
}

} // namespace

bool Run_ProcessRoomChange()
{
    const int32_t code = g_NewRoom;
    if (IsEndCode(code)) {
        StopRunning(code);
        return true;
    }
    if (code == ROOM_CHANGE_NONE)
        return false;
    if (code == ROOM_CHANGE_RESTART) {
        Run_EndGame();
        StartGame();
        // The restarted game hears again of the pads already there.
        Gamepad_ReportAllConnected();
        // A debugger's restart keeps its breakpoints in the new game.
        Debug_ReapplyBreakpoints();
        return false;
    }
    SwitchRoom(code);
    return false;
}

void StartGame()
{
    EffectsManager::Init();
    g_pSecondMainConsole->Output("Done g_EffectsManager.Init()\n");
    // Back to the state that game preparation pushed (the game's texture
    // filtering among it), kept again for a restart.
    RenderStateManager::PopStates(false);
    RenderStateManager::PushStates();
    g_pSecondMainConsole->Output("Done RenderStateManager\n");
    ObjectLists_Rebuild();
    g_pSecondMainConsole->Output("Done ObjectLists\n");
    // Without its extensions the game does not start; the main loop runs on
    // without a room.
    if (!Extension_Initialize())
        return;
    g_pSecondMainConsole->Output("Done Extension_Initialize\n");
    if (s_persistentFreed) {
        g_pSecondMainConsole->Output("Doing Persistent Instances\n");
        s_persistentFreed = false;
        g_pSecondMainConsole->Output("Done Persistent Instances\n");
    }

    const int32_t code = g_NewRoom;
    if (IsEndCode(code)) {
        g_pMainConsole->Output("Game ended before loading first room\n");
        StopRunning(code);
        return;
    }
    const int32_t first = (code == ROOM_CHANGE_RESTART || code == ROOM_CHANGE_NONE) ? Room_First() : code;
    g_pSecondMainConsole->Output("About to startroom\n");
    Room_StartRoom(first, true);
    InstanceSnapshots_MarkStale();
    // The first room's own events may already ask for another room.
    if (g_NewRoom >= 0)
        SwitchRoom(g_NewRoom);
    uint64_t total = 0;
    uint64_t freeBytes = 0;
    uint64_t peak = 0;
    Debug_GetMemoryUsage(total, freeBytes, peak);
    MemoryUsage_Print(total, freeBytes, peak);
}

void SwitchRoom(int32_t index)
{
    if (g_fFormat2 && g_GameHeader.markerByte == 0) {
        char marker[512];
        std::snprintf(marker, sizeof marker, "Room switch from %s to %s", Room_Name(Room_CurrentIndex()),
                      Room_Name(index));
        Debug_AddMarker(kMarkerGameFlow, marker);
    }
    MemoryTrace_Event("SwitchRoom to %s", Room_Name(index));
    Room_EndRoom(false);
    InstanceSnapshots_MarkStale();
    Room_StartRoom(index, false);
    InstanceSnapshots_MarkStale();
}

void Run_EndGame()
{
    Room_EndRoom(true);
    s_persistentFreed = Room_CarriedCount() > 0;
    Room_FreeRunning();
    InstanceSnapshots_MarkStale();
    if (!Extension_Finalize())
        return;
    // The next game starts silent, from the default drawing state and an
    // empty collision tree.
    Audio_StopAll(true);
    g_DrawColour = g_DefaultDrawColour;
    Text_ResetState();
    RenderStateManager::Reset();
    CollisionTree_Reset();
    EffectsManager::Shutdown();
    GC_Collect(4);
}
