#include "runner/startup/Startup.h"

#include "animation/particles/ParticleDraw.h"
#include "animation/particles/Particles.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_Startup.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/TextState.h"
#include "graphics/textures/Texture_Startup.h"
#include "host/window/HostMessages.h"
#include "host/window/HostWindow.h"
#include "library/files/Files_Startup.h"
#include "library/files/TempDirectory.h"
#include "library/highscore/HighScore_File.h"
#include "library/highscore/HighScore_Table.h"
#include "net/debugger/DebugServer.h"
#include "net/http/HttpWorkers.h"
#include "net/network/Net_Startup.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_Main.h"
#include "platform/dialog/DialogQueue.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/BuiltinImages_Table.h"
#include "platform/extension/Extension_Packages.h"
#include "platform/system/Platform_Startup.h"
#include "base/support/Common.h"
#include "base/console/Console.h"
#include "base/console/MessageBox.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/debug/Profiler.h"
#include "runner/errors/Error_Form.h"
#include "runner/startup/GamePrepare.h"
#include "base/options/RunnerSettings.h"
#include "base/options/RunnerVersion.h"
#include "runner/run/Run_Lifecycle.h"
#include "base/time/Timing.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "runner/gamedata/Runner_Form.h"
#include "base/gamedata/GameData_File.h"
#include "runtime/registry/Script_Main.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "platform/window/MainWindow.h"
#include "base/window/MainWindowState.h"
#include "base/window/ProcessMessages.h"
#include "runner/process/PlatformServices.h"
#include "base/support/ProcessState.h"
#include "base/files/SaveArea.h"
#include "base/files/SaveTempFiles.h"
#include "runner/process/Splash.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "base/console/ReportError.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/VM_Init.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/InstanceTable.h"
#include "base/threads/JobManager_Startup.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/Thread.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/camera/Builtins_Camera.h"
#include "world/motion/Motion_Grid.h"
#include "world/objects/Object_Startup.h"
#include "world/paths/Path_Main.h"
#include "world/rooms/Room_Startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Window size when the game header gives none (formats before version 8).
constexpr int32_t kDefaultWindowWidth = 640;
constexpr int32_t kDefaultWindowHeight = 480;

constexpr int kSplashFrames = 5;
constexpr uint32_t kSplashClearColour = 0xFF000000u;

constexpr int kMessageSize = 1024;

void ReportOutOfMemory(const char* message, bool)
{
    ReportError_Plain(message);
}

// The game cannot start: the message (when there is one) is shown, the main
// loop will not run, and the process ends with exit code 1.
void StartupFailed(const char* message)
{
    if (message != nullptr)
        ShowFailure(message);
    g_RunnerProcess.exitCode = 1;
}

// The game data file cannot be loaded: the log line, then the user is told
// which file, what is wrong with it and what to do.
void GameLoadFailed()
{
    g_pMainConsole->Output("Failed to load the game\n");
    StartupFailed(GameData_LoadFailureText(g_GameData.path).c_str());
}

void InitSubsystems()
{
    Timing_Init();
    Crc32_InitTable();
    Platform_InitUI();
    TempDirectory_Init();
    Primitives_Init();
    WindowState_Reset();
    Particle_Reset();
    Run_InitGameState();
    Variable_BuiltIn_Init();
    Path_ResetTable();
    HighScore_Clear();
    Run_ClearPendingLists();
    Camera_RegisterBuiltins();
    ProcessMessages();
}

void MarkMainThread()
{
    if (g_MainThreadMarkerSlot < 0)
        g_MainThreadMarkerSlot = ThreadLocal_Alloc();
    ThreadLocal_SetValue(g_MainThreadMarkerSlot, reinterpret_cast<void*>(static_cast<intptr_t>(1)));
}

void StartBackgroundServices()
{
    JobManager_Start();
    if (g_pTextureLoadManager == nullptr)
        g_pTextureLoadManager = new TextureLoadManager;
    g_pTextureLoadManager->Init();
    // Allocations may come from worker threads from now on.
    MemoryManager::EnablePools();
}

void PrintBanner()
{
    g_pDebugConsole->Output("\n***************************************\n*     %s v%d.%d(%d)[r%d]    *\n"
                            "***************************************\t \n",
                            kRunnerName, kRunnerVersionYear, kRunnerVersionMonth, kRunnerVersionPatch, kRunnerVersionRevision);
}

// Without a display SDL falls back to a driver that shows nothing; a game run
// there would go on unseen, so only headless runs and runs that ask for such
// a driver go on.
bool DisplayAvailable()
{
    if (g_RunnerSettings.headless || !HostVideo_Init() || !HostVideo_FellBackToNoDisplay())
        return true;
    StartupFailed("No display found; set SDL_VIDEODRIVER=offscreen to run without one");
    return false;
}

bool CreateMainWindow()
{
    g_pDebugConsole->Output("Create Window\n");
    if (!DisplayAvailable())
        return false;
    const int32_t width = g_GameHeader.windowWidth > 0 ? g_GameHeader.windowWidth : kDefaultWindowWidth;
    const int32_t height = g_GameHeader.windowHeight > 0 ? g_GameHeader.windowHeight : kDefaultWindowHeight;
    Window_Create(width, height);
    if (g_MainWindow.handle != nullptr) {
        g_pDebugConsole->Output("Video driver: %s\n", HostVideo_DriverName());
        return true;
    }
    char message[kMessageSize];
    std::snprintf(
        message, sizeof message,
        "Unable to create the main window: %s. Unset SDL_VIDEODRIVER to let the system pick its video driver, or set "
        "it to offscreen to run without a display.",
        HostVideo_LastError());
    StartupFailed(message);
    return false;
}

// The splash frames need the graphics device; without one nothing is shown.
void ShowSplash()
{
    g_pDebugConsole->Output("Splash!\n");
    if (g_RunnerSettings.headless || !g_GraphicsDisplay.deviceReady || !Splash_Available())
        return;
    const bool interpolation = Graphics::GetInterpolation();
    Graphics::SetInterpolation(true);
    for (int frame = 0; frame < kSplashFrames; ++frame) {
        Graphics::StartFrame();
        GR_Draw_Clear(kSplashClearColour);
        Splash_Draw(frame);
        Graphics::EndFrame(true);
        ProcessMessages();
        Graphics::Flush();
    }
    Graphics::SetInterpolation(interpolation);
    Splash_Draw(-1);
}

// Reads the chunks, sets the globals up, prepares the game and enters its
// first room; a failure on the way leaves the game unstarted.
void LoadAndStartGame()
{
    g_pDebugConsole->Output("Do The Work\n");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Crc32_InitTable();
    if (!LoadGameData() || !GameData_RequireFirstRoom()) {
        GameLoadFailed();
        return;
    }
    // A problem the chunk walk got past (a call to a function this runner
    // lacks) has ended the game already; the user learns why all the same.
    if (GameData_HasProblem())
        ShowFailure(GameData_LoadFailureText(g_GameData.path).c_str());
    g_pSecondMainConsole->Output("Variable_Global_Init()\n");
    Variable_Global_Init();
    g_pSecondMainConsole->Output("PrepareGame()\n");
    if (!PrepareGame()) {
        StartupFailed(nullptr);
        return;
    }
    g_pSecondMainConsole->Output("Run_Start\n");
    Run_Start();
    Audio_PostSystemStatus();
}

void ReportSkeletonErrors()
{
    if (g_SpineErrorCount > 0)
        ReportError("Spine Errors Detected: %d errors found - last error:\n%s\n see console output for further errors",
                    g_SpineErrorCount, g_pSpineLastError);
}

void RunStartupSequence()
{
    MarkMainThread();
    g_pDebugConsole->Output("Create Error Form\n");
    ErrorForm_Create();
    PrintBanner();

    RunnerLoadGame(g_RunnerSettings.gameFile.c_str());
    g_pDebugConsole->Output("Get Resolution\n");
    // A file that is no game, or is cut short, goes no further: no window
    // opens for it.
    if (!GameData_ReadHeader(g_GameData.image, g_GameData.size) || !GameData_RequireHeader()) {
        GameLoadFailed();
        return;
    }
    // The header names the game, and so its save area.
    SaveTemp_RemoveStale(GetSavePrePend());
    // Started once the file is known to be a game: a box about a file that is
    // none is then shown by a process with no other thread, whose fork leaves
    // no lock held by a thread that does not exist in the child.
    StartBackgroundServices();

    if (!CreateMainWindow())
        return;
    g_pDebugConsole->Output("Init Graphics\n");
    if (!InitGraphics()) {
        StartupFailed("Unable to initialise the graphics device.");
        return;
    }
    g_pDebugConsole->Output("IO Init\n");
    IO_Init();
    g_pDebugConsole->Output("Process Messages\n");
    ProcessMessages();
    ShowSplash();
    g_pDebugConsole->Output("Start Frame\n");
    Graphics::StartFrame();
    g_pDebugConsole->Output("Part Create Textures\n");
    Particle_CreateTextures();
    g_pDebugConsole->Output("Debug Init Remote Interface\n");
    if (g_RunnerSettings.debuggerPort >= 0 && Debug_StartServer(g_RunnerSettings.debuggerPort) != 0)
        g_pMainConsole->Output("Debugger: cannot listen on port %d\n", g_RunnerSettings.debuggerPort);
    else if (g_RunnerSettings.debuggerPort >= 0 && g_RunnerSettings.debuggerAnnounce > 0)
        Debug_StartAnnouncing(g_RunnerSettings.debuggerAnnounce);
    g_pDebugConsole->Output("VM Init\n");
    VM_Init();
    if (g_RunnerSettings.wallpaper) {
        g_pDebugConsole->Output("Wallpaper Network\n");
        WallpaperNetwork_Start();
    }
    g_pDebugConsole->Output("Create Load Form\n");

    LoadAndStartGame();
    ReportSkeletonErrors();
}

void DestroyMainWindow()
{
    if (g_MainWindow.handle == nullptr)
        return;
    Window_Destroy(g_MainWindow.handle);
    g_MainWindow.handle = nullptr;
    g_MainWindow.windowDestroyed = 1;
}

void FreeTables()
{
    Gestures_FreeAll();
    Sockets_FreeAll();
    Http_FreeAll();
    Sequence_FreeAll();
    TimeLine_Free();
    HighScore_Save();
    HighScore_FreeAll();
    Function_Clear();
    MPGrid_FreeAll();
    Room_FreeAllAtShutdown();
    Instance_DeleteAll();
    Run_FreePersistentStore();
    Object_FreeEventLists();
    Object_FreeTable();
    Particle_FreeAll();
    Sprite_FreeAllAtShutdown();
    VertexFormat_FreeAll();
    Background_FreeAllAtShutdown();
    // Fonts release their own pages before the page table goes.
    Font_Shutdown();
    Text_Shutdown();
    Texture_FreeAll();
    Script_Free();
    // A restarted game without packages of its own must not see these.
    Extension_Reset();
    Variable_BuiltIn_Free();
    WorkingDirectory_Free();
    FileModule_Shutdown();
    Sequence_FreeCaches();
    // Sounds play straight from the game data: the device stops before the
    // data is freed.
    Audio_FreeAll();
    GameData_Unload();
    Profiler::Free();
    RenderState_FreeAll();
    DestroyMainWindow();
    BufferManager_FreeAll();
    // The statics structs go with the collector's objects below.
    VM_ClearStaticStructs();
    GC_Shutdown();
    DS_FreeAll();
    GC_CollectAll();
    GC_ResetGenerations();
}

} // namespace

bool InitRunner()
{
    // A new start-up has seen no quit yet; one posted as an earlier turn
    // ended was for that turn's window.
    HostMessage_ForgetPostedQuit();
    g_RunnerProcess.quitReceived = 0;
    MemoryManager::SetOutOfMemoryHandler(ReportOutOfMemory);
    EmbeddedImage_Register(BuiltinImages_Table());
    RunEndingOnUncaught(InitSubsystems);
    return true;
}

void Runner_Startup()
{
    RunEndingOnUncaught(RunStartupSequence);
}

void Runner_Shutdown()
{
    Dialog_CloseAll();
    IO_Shutdown();
    Profiler::Shutdown();
}

void Runner_FreeAll()
{
    RunEndingOnUncaught(FreeTables);
}

void Runner_PrepareRelaunch()
{
    if (g_RunnerSettings.exitTarget.empty())
        return;
    ErrorForm_Reset();
    g_RunnerProcess.commandLine = "-game \"" + g_RunnerSettings.exitTarget + "\"";
    SavePath_ClearOverride();
    g_RunnerProcess.restart = 1;
    g_RunnerSettings.exitTarget.clear();
    SaveArea_Reset();
}
