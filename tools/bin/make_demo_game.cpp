// Writes the demo game's data file: make_demo_game OUTPUT.
#include "runner/layerhooks/LayerHooks.h"
#include "tools/cli/ToolUsage.h"
#include "tools/demogame/DemoGame.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    // A true result ends the run with the code left in exitCode, so argv[1] is read as the output
    // path only once the argument count has been accepted.
    if (Tool_EndsAtUsage(argc, argv, argc == 2,
                         "usage: make_demo_game OUTPUT\nWrites the demo game's data file to OUTPUT.\n", exitCode))
        return exitCode;
    if (!DemoGame_Write(argv[1])) {
        std::fprintf(stderr, "make_demo_game: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
