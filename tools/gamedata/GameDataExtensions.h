// The extensions chunk ("EXTN"): packages of native library files with their
// functions, and the packages' options (values stored as base64 text).
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamedata {

struct ExtensionFunctionDesc
{
    std::string name;
    int32_t id = 0;
    int32_t kind = 11;       // calling convention code (12: convention 0)
    int32_t resultKind = 2;  // 1 text, 2 number
    std::string externalName;
    std::vector<int32_t> argumentKinds; // 1 text, 2 number
};

struct ExtensionFileDesc
{
    std::string fileName;
    std::optional<std::string> finalFunction;
    std::optional<std::string> initFunction;
    int32_t kind = 1;
    std::vector<std::optional<ExtensionFunctionDesc>> functions; // none: an offset of 0
};

struct ExtensionOptionDesc
{
    std::string name;
    std::string value; // plain text, stored encoded
    int32_t kind = 2;  // 0 boolean, 1 number, 2 text
};

struct ExtensionDesc
{
    std::string folderName;
    std::string name;
    std::string version = "1.0.0";
    std::string spareText;
    std::vector<std::optional<ExtensionFileDesc>> files;     // none: an offset of 0
    std::vector<std::optional<ExtensionOptionDesc>> options; // none: an offset of 0
};

// A package of none leaves its offset 0.
ChunkBuilder& WriteExtensions(GameDataWriter& w, const std::vector<std::optional<ExtensionDesc>>& packages);

} // namespace gamedata
