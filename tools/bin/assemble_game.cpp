// Assembles a game written as text (directives and bytecode listings, see
// tools/bytecode/BytecodeGameText.h and README's "Make a game") into a game
// data file for the runner:
//   assemble_game SOURCE OUTPUT.win
#include "runner/layerhooks/LayerHooks.h"
#include "tools/bytecode/BytecodeGameText.h"
#include "tools/cli/ToolUsage.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: assemble_game SOURCE OUTPUT.win\n"
    "Assembles the game written in SOURCE (directives and bytecode listings) into the game data file\n"
    "OUTPUT.win; start it with brawlmark -game OUTPUT.win.\n";

} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 3, kUsage, exitCode))
        return exitCode;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assemble_game: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const ListingGame game = Bytecode_ReadGameText(text, error);
    if (error.empty())
        error = Bytecode_WriteGame(game, argv[2]);
    if (!error.empty()) {
        std::fprintf(stderr, "assemble_game: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
