// Writes the sample room scene (a tiled background, a tilemap with turned
// tiles and instances with sprites on layers) as a game data file.
//   make_room_scene FILE
#include "runner/layerhooks/LayerHooks.h"
#include "tools/cli/ToolUsage.h"
#include "tools/gamedata/GameDataSamples.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 2,
                         "usage: make_room_scene FILE\nWrites the sample room scene as a game data file.\n",
                         exitCode))
        return exitCode;
    if (!gamedata::SampleRoomScene().WriteFile(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
