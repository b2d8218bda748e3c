/*
 * Brings the game from prepared data to a running main loop, and offers shutdown and restart a few
 * thin calls into the modules that own the state. Run_PrepareTiming has to come before Run_Start,
 * which enters the first room. Run_Start then sets the clocks only after that room has loaded, so
 * that loading time does not count as play time.
 */
#include "runner/run/Run_Lifecycle.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/time/FrameTiming.h"
#include "base/time/Timing.h"
#include "base/window/ProcessMessages.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/RenderStateManager.h"
#include "net/debugger/Debug_Poll.h"
#include "runner/run/Run_Frame.h"
#include "runner/run/Run_RoomChange.h"
#include "runner/run/Run_Step.h"
#include "runtime/debug/Profiler.h"
#include "runtime/registry/GameState.h"
#include "world/instances/ObjectChangeList.h"
#include "world/rooms/LayerMoveList.h"
#include "world/rooms/Room_Life.h"

void Run_PrepareTiming()
{
    if (g_fFormat2) {
        g_DrawColour = g_DefaultDrawColour;
        Run_SetGameSpeed(g_GameHeader.gameSpeed);
    }
    // Outside the condition: the frame count and the filtering are set for every game, whether or
    // not the game clock's header fields apply.
    g_DrawFrameCount = 0;
    // The game's texture filtering, as its display flags gave it at start-up.
    Graphics::SetInterpolation(g_GraphicsDisplay.interpolate != 0);
}

void Run_ClearPendingLists()
{
    ObjectChange_Clear();
    g_LayerMoves.Clear();
}

void Run_InitGameState()
{
    Variable_GameState_Reset();
}

void Run_FreeGameState()
{
    Variable_GameState_Free();
}

void Run_Start()
{
    // A quit taken from the queue during start-up ends the run before it
    // begins.
    if (g_RunnerProcess.running == 0 && g_RunnerProcess.quitReceived == 0) {
        g_RunnerProcess.running = 1;
        StartGame();
    }
    // From here on the code runs even when the start above was skipped. The timing reset follows
    // StartGame, so the first frame's wait is not measured from before loading.
    g_DebuggerPaused = 0;
    Run_ResetFrameTiming(Timing_GetTime());
    ProcessMessages();
    g_pSecondMainConsole->Output("**********************************.\n");
    g_pSecondMainConsole->Output("Entering main loop.\n");
    g_pSecondMainConsole->Output("**********************************.\n");
    // Taken last, so the first step's delta covers neither the loading nor the message handling
    // above.
    g_LastStepTime = Timing_GetTime();
    if (g_GameHeader.markerByte == 0)
    {
        // An empty file name is passed on as null, not as an empty string.
        const std::string& dumpFile = g_RunnerSettings.profileDumpFile;
        Profiler::Init(dumpFile.empty() ? nullptr : dumpFile.c_str(), g_RunnerSettings.profileDumpInterval);
    }
}

void Run_FreePersistentStore()
{
    Room_FreeRunning();
}
