#include "world/rooms/Run_Command_Room.h"

#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/registry/Run_NewRoom.h"
#include "runtime/registry/Script_CodeList.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

namespace {

constexpr int32_t kMarkerGameFlow = 2;

bool s_gameEndCodeRunning = false;
bool s_gameEndCodeDone = false;

bool GameIsEnding()
{
    return g_NewRoom == ROOM_CHANGE_END_GAME || g_NewRoom == ROOM_CHANGE_ABORT;
}

// A failed room request ends the game once the report returns; a caught
// script error leaves the code as it was.
void Refuse(const char* message)
{
    ReportError_Plain(message);
    g_NewRoom = ROOM_CHANGE_ABORT;
}

} // namespace

void Command_RoomGoto(int32_t index)
{
    if (GameIsEnding()) {
        g_pMainConsole->Output("Unable to change room when exiting the game\n");
        return;
    }
    if (!Room_Exists(index)) {
        ReportError("Unexisting room number: %d", index);
        g_NewRoom = ROOM_CHANGE_ABORT;
        return;
    }
    g_NewRoom = index;
}

void Command_RoomGotoNext()
{
    const int32_t current = Room_CurrentIndex();
    if (current == Room_Last()) {
        Refuse("Moving to next room after the last room.");
        return;
    }
    Command_RoomGoto(Room_Next(current));
}

void Command_RoomGotoPrevious()
{
    const int32_t current = Room_CurrentIndex();
    if (current == Room_First()) {
        Refuse("Moving to previous room before the first room.");
        return;
    }
    Command_RoomGoto(Room_Previous(current));
}

void Command_GameEnd()
{
    // The debugger's restart is under way: ending now would lose it. A room
    // request that replaced the restart leaves the mark set until the next
    // restart, so the mark alone must not keep the game from ending.
    if (Debug_RestartPending() && g_NewRoom == ROOM_CHANGE_RESTART)
        return;
    s_gameEndCodeRunning = true;
    if (!s_gameEndCodeDone) {
        // Marked done first: an error in the code must not run it again.
        s_gameEndCodeDone = true;
        CodeIndexList_Run(g_GameEndCode, false);
    }
    s_gameEndCodeRunning = false;
    g_NewRoom = ROOM_CHANGE_END_GAME;
}

void Command_GameRestart()
{
    g_NewRoom = ROOM_CHANGE_RESTART;
    if (g_fFormat2 && g_GameHeader.markerByte == 0)
        Debug_AddMarker(kMarkerGameFlow, "Game restarted");
}

bool Command_GameEndCodeRunning()
{
    return s_gameEndCodeRunning;
}

void Command_ResetGameEndCode()
{
    s_gameEndCodeRunning = false;
    s_gameEndCodeDone = false;
}
