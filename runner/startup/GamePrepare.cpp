/*
 * Brings up the graphics device with its textures, and later takes the loaded game through audio,
 * timing, scripts, timelines, objects and sequences. Both functions stop at the first step that
 * reports failure and undo nothing that ran before it. InitGraphics reports only through its
 * result, while PrepareGame has its message shown through Fail, so its caller should not show a
 * second one.
 */
#include "runner/startup/GamePrepare.h"

#include "animation/sequences/Sequence_Load.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_Startup.h"
#include "base/console/Console.h"
#include "base/console/MessageBox.h"
#include "base/gamedata/GameData_File.h"
#include "base/gamedata/GameData_Header.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/textures/Texture_Startup.h"
#include "runner/run/Run_Lifecycle.h"
#include "runner/scripts/Script_Prepare.h"
#include "world/objects/Object_Startup.h"
#include "world/rooms/Room_Startup.h"

#include <string>

namespace {

// The constant false lets a failing step show its message and leave PrepareGame in a single return
// statement.
bool Fail(const char* message)
{
    const std::string text = std::string(message) + " (game file " + g_GameData.path +
                             "). The file may be damaged or made for another version of the runner.";
    ShowFailure(text.c_str());
    return false;
}

} // namespace

bool InitGraphics()
{
    g_pDebugConsole->Output("GR_D3D_Init()\n");
    // A refused device leaves before the texture calls, which would have nothing to create their
    // textures on.
    if (!Graphics_Init(g_MainWindow.handle, g_GameHeader.windowWidth, g_GameHeader.windowHeight,
                     g_GameHeader.displayFlags))
        return false;
    g_pDebugConsole->Output("Background_InitTextures()\n");
    Background_InitTextures();
    g_pDebugConsole->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    return true;
}

bool PrepareGame()
{
    g_pSecondMainConsole->Output("Audio_Init()\n");
    Audio_Init();
    g_pSecondMainConsole->Output("Game_Prepare()\n");
    Run_PrepareTiming();
    g_pSecondMainConsole->Output("Script_Prepare() \n");
    if (!Script_Prepare())
        return Fail("Failed to compile the scripts.");
    g_pSecondMainConsole->Output("TimeLine_Prepare() \n");
    if (!TimeLine_Prepare())
        return Fail("Failed to compile the actions in the time lines.");
    g_pSecondMainConsole->Output("Object_Prepare() \n");
    // Success is exactly 1 here: any other result, a nonzero one included, counts as a failure.
    if (Object_Prepare() != 1)
        return Fail("Failed to compile the actions in the objects.");
    g_pSecondMainConsole->Output("Room_Prepare() \n");
    if (!Sequence_BindEventFunctions())
        return Fail("Failed to prepare Sequences");
    Audio_Prepare();
    RenderStateManager::PushStates();
    g_pSecondMainConsole->Output("Finished PrepareGame() \n");
    return true;
}
