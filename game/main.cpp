// Process entry of the game: the runner, with the game's own code bound to
// its data file.
#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/LayerHooks/LayerHooks.h"
#include "runner/Process/ProcessEntry.h"
#include "runner/Script/Script_Binding.h"

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    Script_SetGameDescriptor(GameCode_FillDescriptor);
    return Runner_Main(argc, argv);
}
