// Writes the sample game made of bytecode listings to the given path; run it
// with "brawlmark -game PATH".
#include "runner/layerhooks/LayerHooks.h"
#include "tools/bytecode/BytecodeSampleGame.h"
#include "tools/cli/ToolUsage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 2,
                         "usage: make_listing_game OUTPUT.win\n"
                         "Writes the sample game made of bytecode listings to OUTPUT.win.\n",
                         exitCode))
        return exitCode;
    const std::string error = Bytecode_WriteGame(Bytecode_SampleGame(), argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
