// The probe game's module is this program's game: it is installed after the
// layer hooks, as a game's own entry (game/main.cpp) installs its module.
#include "runner/layerhooks/LayerHooks.h"
#include "runner/scripts/Script_Binding.h"
#include "tests/gamerun/ProbeGame.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    Script_SetGameDescriptor(ProbeGame_FillDescriptor);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
