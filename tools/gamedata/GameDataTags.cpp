/*
 * Writes the asset tags and language chunks from plain descriptions. Texts go through the shared
 * string pool as references, so a tag listed by an asset resolves to the same offset as the equal
 * name in the tag list.
 */
#include "tools/gamedata/GameDataTags.h"

namespace gamedata {

ChunkBuilder& WriteTags(GameDataWriter& w, const TagsDesc& tags)
{
    ChunkBuilder& c = w.AddChunk("TAGS");
    c.U32(tags.version);
    c.U32(static_cast<uint32_t>(tags.names.size()));
    for (const std::string& name : tags.names)
        c.StringOffset(name);
    c.U32(static_cast<uint32_t>(tags.assets.size()));
    const uint32_t table = c.Position();
    c.Zeros(4 * tags.assets.size());
    for (size_t i = 0; i < tags.assets.size(); ++i) {
        const TaggedAssetDesc& asset = tags.assets[i];
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        // The kind takes the top byte and the index the low 24 bits: kind 1 with index 5 gives
        // 0x01000005. The mask keeps a negative index from overwriting the kind.
        c.U32(static_cast<uint32_t>(asset.kind) << 24 | (static_cast<uint32_t>(asset.index) & 0xFFFFFFu));
        c.U32(static_cast<uint32_t>(asset.tags.size()));
        for (const std::string& tag : asset.tags)
            c.StringOffset(tag);
    }
    return c;
}

ChunkBuilder& WriteLanguages(GameDataWriter& w, const LanguagesDesc& languages)
{
    ChunkBuilder& c = w.AddChunk("LANG");
    c.U32(1);
    c.U32(static_cast<uint32_t>(languages.languages.size()));
    c.U32(static_cast<uint32_t>(languages.keys.size()));
    for (const std::string& key : languages.keys)
        c.StringOffset(key);
    for (const LanguageDesc& language : languages.languages) {
        c.StringOffset(language.firstName);
        c.StringOffset(language.secondName);
        // The loop runs over the keys, so every language gets the same number of fields: a short
        // list is filled up with 0 and surplus strings are ignored.
        for (size_t k = 0; k < languages.keys.size(); ++k) {
            if (k < language.strings.size() && language.strings[k].has_value())
                c.StringOffset(*language.strings[k]);
            else
                c.U32(0);
        }
    }
    return c;
}

} // namespace gamedata
