// The check of a game data file against the game code: every asset index
// that the code writes as a literal (objects, sprites, sounds, rooms) must
// name an asset of that kind in the file, a named object or room
// (OBJ_<name>, ROOM_<name>) the asset of that name, and a named sound or
// sprite (SND_<name>, SPR_<name>) one at its listed index. The build runs
// it on the demo data (check_demo_game); README.md beside this file lists
// the forms it reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DemoAssetKind
{
    Object,
    Sprite,
    Sound,
    Room,
};

// One literal use of an asset index in the code.
struct DemoAssetUse
{
    DemoAssetKind kind;
    int32_t index;
    std::string name;  // the asset's name where the code names it, else empty
    std::string text;  // the literal as written
    std::string where; // file:line
};

// The asset tables of a data file: each index's name, or none where the
// table has a gap.
struct DemoAssetTables
{
    std::vector<std::optional<std::string>> objects, sprites, sounds, rooms;
};

// The uses in one source text (a .cpp, .h or the module's .def lists);
// constants are looked up in the text and in headerTexts.
std::vector<DemoAssetUse> DemoCheck_ScanSource(std::string_view text, std::string_view file,
                                               const std::vector<std::string>& headerTexts = {});
// The uses in every source file under dir, named relative to root.
std::vector<DemoAssetUse> DemoCheck_ScanTree(const std::filesystem::path& root, const std::filesystem::path& dir);
// The object, sprite, sound and room tables of a data file image; false
// when the image is no data file.
bool DemoCheck_ReadTables(const std::vector<uint8_t>& image, DemoAssetTables& tables);
// One line per use that the tables do not hold as written.
std::vector<std::string> DemoCheck_Compare(const std::vector<DemoAssetUse>& uses, const DemoAssetTables& tables);
