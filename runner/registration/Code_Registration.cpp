#include "runner/registration/Code_Registration.h"

#include "animation/particles/Builtins_Particles.h"
#include "audio/Builtins_Sound.h"
#include "graphics/backend/Builtins_GpuGroups.h"
#include "library/builtins/Builtins_Library.h"
#include "library/highscore/HighScore_File.h"
#include "net/network/Builtins_Network.h"
#include "platform/input/Builtins_Gamepad.h"
#include "platform/system/Builtins_Platform.h"
#include "base/console/Console.h"
#include "runtime/registry/Code_Function.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "runner/run/Builtins_TimeSources.h"
#include "runtime/buffers/Buffer_RegisterBuiltins.h"
#include "runtime/datastructures/Ds_RegisterBuiltins.h"
#include "world/builtins/Builtins_World.h"
#include "world/camera/Builtins_Camera.h"

namespace {

void Nothing() {}

void RegisterBuffers()
{
    Buffer_RegisterBuiltins();
    Builtins_RegisterVertexBuffers();
}

void RegisterShaders()
{
    Builtins_RegisterShaders();
    Builtins_RegisterVertexFormats();
}

void RegisterTallow()
{
    Tallow_RegisterBuiltins();
    Builtins_RegisterPlatformShell();
    Builtins_RegisterLayers();
}

void RegisterMultiplayer()
{
    Builtins_RegisterRollback();
    Builtins_RegisterWallpaper();
}

struct RegistrationGroup
{
    const char* label;
    void (*run)();
};

// The order is part of the runner's interface: a builtin's index is its
// position in this sequence.
constexpr RegistrationGroup kGroups[] = {
    {"HighScore..", HighScore_Load},
    {"Game..", Builtins_RegisterGame},
    {"Math..", Builtins_RegisterMath},
    {"Graphic..", Builtins_RegisterGraphics},
    {"Action..", Nothing},
    {"File..", Builtins_RegisterFile},
    {"Resource..", Builtins_RegisterResource},
    {"Interaction..", Builtins_RegisterInteraction},
    {"3D..", Builtins_Register3D},
    {"Particle..", Builtins_RegisterParticles},
    {"Misc..", Builtins_RegisterMisc},
    {"Time..", TimeSource_RegisterBuiltins},
    {"DS..", DS_RegisterBuiltins},
    {"Sound..", Builtins_RegisterSound},
    {"Physics..", Builtins_RegisterPhysics},
    {"Gamepad..", Gamepad_RegisterBuiltins},
    {"Buffers..", RegisterBuffers},
    {"Networking..", Builtins_RegisterNetworking},
    {"Shaders..", RegisterShaders},
    {"Tallow..", RegisterTallow},
    {"Multiplayer..", RegisterMultiplayer},
};

} // namespace

void InitTSLFunctions()
{
    // A second header read in the same turn registers afresh rather than
    // appending duplicates behind the first set.
    Function_Clear();
    for (const RegistrationGroup& group : kGroups) {
        g_pDebugConsole->Output("%s", group.label);
        group.run();
    }
    // The clear above also dropped the camera builtins that runner
    // initialisation registered; the game calls them by number too.
    Camera_RegisterBuiltins();
    g_pDebugConsole->Output("Fini\n");
}
