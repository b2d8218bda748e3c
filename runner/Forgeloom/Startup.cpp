/*
 * Carries the runner through one turn: user interface, main window, input, and later the teardown
 * and an optional relaunch. The window handle ties the steps together, as start-up goes on only if
 * it is set and clean-up destroys only what it names.
 */
#include "runner/Forgeloom/Startup.h"

#include "platform/input/IO_Main.h"
#include "runner/Base/Console.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runner/Runner/GameData_Header.h"
#include "runner/Win32/ForgeloomM/MainWindow.h"
#include "runner/Win32/ForgeloomM/MessagePump.h"
#include "runner/Win32/ForgeloomM/PlatformServices.h"
#include "runner/Win32/ForgeloomM/ProcessState.h"
#include "runner/Win32/ForgeloomM/SaveArea.h"

namespace {
// Window size until the game header gives one.
constexpr int32_t kDefaultWindowWidth = 640;
constexpr int32_t kDefaultWindowHeight = 480;
} // namespace

bool InitRunner()
{
    Platform_InitUI();
    ProcessMessages();
    return true;
}

void Runner_Startup()
{
    g_pDebugConsole->Output("Create Window\n");
    // Each side falls back on its own: a header with 800 by 0 opens a window of 800 by 480.
    const int32_t width = g_GameHeader.windowWidth > 0 ? g_GameHeader.windowWidth : kDefaultWindowWidth;
    const int32_t height = g_GameHeader.windowHeight > 0 ? g_GameHeader.windowHeight : kDefaultWindowHeight;
    Window_Create(width, height);
    // Without a window there is nothing to run the game in: start-up ends here.
    if (g_MainWindow.handle == nullptr)
        return;
    g_pDebugConsole->Output("IO Init\n");
    IO_Init();
    g_pDebugConsole->Output("Process Messages\n");
    ProcessMessages();
    // Set last, so a start-up that ended early for lack of a window never marks the process as
    // running.
    g_RunnerProcess.running = 1;
}

void Runner_Shutdown()
{
    IO_Shutdown();
}

void Runner_FreeAll()
{
    if (g_MainWindow.handle != nullptr) {
        Window_Destroy(g_MainWindow.handle);
        // Clearing the handle makes a second call do nothing instead of destroying the window
        // twice.
        g_MainWindow.handle = nullptr;
        g_MainWindow.windowDestroyed = 1;
    }
}

void Runner_PrepareRelaunch()
{
    if (g_RunnerSettings.exitTarget.empty())
        return;
    // The quotes keep a path with spaces together as one argument. The target is copied here
    // before it is cleared below, and clearing it stops the following turn from relaunching it
    // again.
    g_RunnerProcess.commandLine = "-game \"" + g_RunnerSettings.exitTarget + "\"";
    g_RunnerProcess.restart = 1;
    g_RunnerSettings.exitTarget.clear();
    SaveArea_Reset();
}
