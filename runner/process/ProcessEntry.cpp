#include "runner/process/ProcessEntry.h"

#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/threads/MainBiasedLock.h"
#include "base/time/SchedulerResolution.h"
#include "base/window/MainWindowState.h"
#include "base/window/ProcessMessages.h"
#include "host/time/HostTime.h"
#include "host/window/HostMessages.h"
#include "host/window/HostWindow.h"
#include "platform/input/IO_Main.h"
#include "platform/window/MainWindow.h"
#include "runner/startup/CommandLine.h"
#include "runner/startup/CommandLineUsage.h"
#include "runner/startup/Startup.h"
#include "runner/process/AtRenames.h"
#include "runner/process/CrashReport.h"
#include "runner/process/PlatformServices.h"
#include "runner/run/Run_Lifecycle.h"
#include "runner/run/Run_Main.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Asked without opening it: the open of a named pipe in its place would wait
// for a writer, with the start-up stuck before any message.
void FindGameFileBesideExecutable()
{
    const std::string path = GetExecutableFolder() + "data.win";
    if (access(path.c_str(), R_OK) == 0)
        g_RunnerSettings.gameFile = path;
}

void MakeGameFilePathAbsolute()
{
    std::string& path = g_RunnerSettings.gameFile;
    if (path.empty())
        return;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (!error)
        path = full.lexically_normal().string();
}

// A game's bundled files arrive with "@" in place of folder separators; they
// are unpacked beside the game data file, never in the folder the user
// started from.
void UnpackBundledFiles()
{
    const std::filesystem::path game(g_RunnerSettings.gameFile);
    std::error_code error;
    if (game.empty() || !std::filesystem::is_regular_file(game, error))
        return;
    MoveAtNamedFiles(game.parent_path().c_str());
}

void RunMainLoop(const RunnerTurnSteps& steps)
{
    while (g_RunnerProcess.running == 1) {
        Runner_MainLoopTurn(steps);
        if (g_RunnerSettings.headless)
            break;
    }
}

// One restart turn; false when runner initialisation failed.
bool RunTurn(const RunnerTurnSteps& steps)
{
    g_RunnerProcess.restart = 0;
    FindGameFileBesideExecutable();
    ParseCommandLine(g_RunnerProcess.commandLine.c_str());
    if (g_RunnerSettings.minidumpEnabled)
        CrashReport_Install();
    MakeGameFilePathAbsolute();
    UnpackBundledFiles();

    if (!steps.initRunner())
        return false;
    SetSchedulerResolution(HostTime_GetTimerCaps().minPeriod);
    steps.startup();
    // The save area, where reports go without "-minidumpdir", is known now.
    if (g_RunnerSettings.minidumpEnabled)
        CrashReport_Prepare();
    HostWindow_Focus(g_MainWindow.handle);

    if (!g_RunnerSettings.headless)
        RunMainLoop(steps);
    if (g_RunnerProcess.running == 0) {
        g_RunnerProcess.gameEnding = 1;
        steps.endGame();
        g_RunnerProcess.gameEnding = 0;
    }

    steps.shutdown();
    Window_PostQuit();
    steps.freeAll();
    steps.prepareRelaunch();
    Run_FreeGameState();
    return true;
}

} // namespace

void Runner_MainLoopTurn(const RunnerTurnSteps& steps)
{
    std::memcpy(g_FramePointerSlots, g_LivePointerSlots, sizeof g_FramePointerSlots);
    steps.frame();
    if (RunnerProcess_IsMainThread())
        steps.pumpMessages();
}

RunnerTurnSteps Runner_DefaultSteps()
{
    return RunnerTurnSteps{InitRunner,   Runner_Startup, Run_Frame,      ProcessMessages,
                           EndGame,      Runner_Shutdown, Runner_FreeAll, Runner_PrepareRelaunch};
}

int Runner_RunTurns(const RunnerTurnSteps& steps)
{
    do {
        if (!RunTurn(steps)) {
            g_pMainConsole->Output("Failed to initialise the runner\n");
            return 1;
        }
    } while (g_RunnerProcess.restart);
    Scheduler_EndResolution();
    return g_RunnerProcess.exitCode;
}

int Runner_Main(int argc, const char* const* argv)
{
    if (CommandLine_AnswerTextRequest(argc, argv))
        return 0;
    // The data structures' lock registers with the kernel while the process
    // has one thread: registered later, the kernel first waits out a grace
    // period (7 to 16 ms of start-up here).
    MainBiasedLock::Biased();
    // Ctrl+C at any moment, start-up included, ends the run in order.
    HostMessage_CatchQuitSignals();
    g_RunnerProcess.exitCode = 0;
    RunnerProcess_SetMainThread();
    g_RunnerProcess.commandLine = CommandLine_FromArguments(argc, argv);
    g_RunnerProcess.commandLineCopy = g_RunnerProcess.commandLine;
    const int exitCode = Runner_RunTurns(Runner_DefaultSteps());
    HostVideo_Quit();
    return exitCode;
}
