// Checks a game data file against the game code's literal asset indices:
// check_demo_game DATA_FILE SOURCE_ROOT. Prints each index the file lacks
// or holds as another asset and exits 1 when there is one.
#include "runner/layerhooks/LayerHooks.h"
#include "tools/cli/ToolUsage.h"
#include "tools/demogame/DemoDataCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The bytes of a file, none if it cannot be read.
std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = std::move(bytes).str();
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 3,
                         "usage: check_demo_game DATA_FILE SOURCE_ROOT\n"
                         "Checks the game code's literal asset indices against the game data file.\n",
                         exitCode))
        return exitCode;
    const std::vector<uint8_t> image = ReadFile(argv[1]);
    DemoAssetTables tables;
    if (!DemoCheck_ReadTables(image, tables)) {
        std::fprintf(stderr, "check_demo_game: %s is no game data file\n", argv[1]);
        return 1;
    }
    const std::filesystem::path root = argv[2];
    const std::vector<DemoAssetUse> uses = DemoCheck_ScanTree(root, root / "game");
    const std::vector<std::string> faults = DemoCheck_Compare(uses, tables);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s\n", fault.c_str());
    if (!faults.empty()) {
        std::fprintf(stderr, "check_demo_game: %zu asset indices of the game code do not match %s\n", faults.size(),
                     argv[1]);
        return 1;
    }
    std::printf("check_demo_game: %zu asset indices of the game code found in %s\n", uses.size(), argv[1]);
    return 0;
}
