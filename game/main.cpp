// Process entry of the game: the runner, with the game's own code bound to
// its data file.
#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/layerhooks/LayerHooks.h"
#include "runner/process/ProcessEntry.h"
#include "runner/scripts/Script_Binding.h"

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    Script_SetGameDescriptor(GameCode_FillDescriptor);
    return Runner_Main(argc, argv);
}
