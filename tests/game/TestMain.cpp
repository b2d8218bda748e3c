// The game's tests run the runner as the game's own entry (game/main.cpp)
// does: the layer hooks, then the game's module, installed before any
// fixture, death test or whole run of the program.
#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/layerhooks/LayerHooks.h"
#include "runner/scripts/Script_Binding.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    Script_SetGameDescriptor(GameCode_FillDescriptor);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
