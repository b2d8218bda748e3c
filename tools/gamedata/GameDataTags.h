// Writers of the asset tags chunk ("TAGS": the version, the tag names, then
// the tagged assets with their tags) and the language chunk ("LANG": entry
// keys, then per language two names and a text per key). Equal texts share
// one string-table offset, as the runner's tag comparison needs.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamedata {

struct TaggedAssetDesc
{
    int32_t index = 0;
    int32_t kind = 0; // the asset kinds of asset_get_type: 0 object, 1 sprite...
    std::vector<std::string> tags;
};

struct TagsDesc
{
    uint32_t version = 1;
    std::vector<std::string> names;
    std::vector<TaggedAssetDesc> assets;
};

ChunkBuilder& WriteTags(GameDataWriter& w, const TagsDesc& tags);

struct LanguageDesc
{
    std::string firstName;
    std::string secondName;
    std::vector<std::optional<std::string>> strings; // one per key; none: offset 0
};

struct LanguagesDesc
{
    std::vector<std::string> keys;
    std::vector<LanguageDesc> languages;
};

ChunkBuilder& WriteLanguages(GameDataWriter& w, const LanguagesDesc& languages);

} // namespace gamedata
