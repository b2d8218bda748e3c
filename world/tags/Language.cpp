/*
 * Reads the chunk into a local LanguageTables and moves it into s_tables only after the last text
 * has been read, so callers get either complete tables or empty ones. Each load clears s_tables
 * first, which means a failed load leaves nothing of the previous one. Language_Tables returns a
 * reference to that one static object, whose contents change with the next load or free.
 */
#include "world/tags/Language.h"

namespace {

LanguageTables s_tables;

// The text at the u32 image offset at a chunk position; null for 0.
bool ReadText(const ChunkReader& chunk, uint64_t at, const char*& out)
{
    return chunk.String(static_cast<uint32_t>(at), out, "language text", true);
}

} // namespace

bool Language_LoadChunk(const ChunkReader& chunk)
{
    s_tables = LanguageTables{};
    // A chunk too short for its counts holds no tables.
    if (!chunk.Has(0, 12))
        return true;
    int32_t languages = 0;
    int32_t entries = 0;
    if (!chunk.S32(4, languages, "language count") || !chunk.S32(8, entries, "language entry count"))
        return false;
    if (languages <= 0 || entries <= 0)
        return true;
    // Keys, then per language two names and a text per key.
    const uint64_t perLanguage = 8 + 4 * static_cast<uint64_t>(entries);
    // With 2 languages and 3 entries the keys start at 12, the languages at 24, and each language
    // takes 20 bytes, so the tables end at 64.
    const uint64_t keysAt = 12;
    const uint64_t languagesAt = keysAt + 4 * static_cast<uint64_t>(entries);
    // The full extent is tested before the vectors are sized, so damaged counts are turned down
    // before memory is asked for.
    if (!chunk.Has(keysAt, languagesAt - keysAt + perLanguage * static_cast<uint64_t>(languages))) {
        GameData_ReportDamage(chunk.Tag(), "the language tables run past the chunk");
        return false;
    }
    LanguageTables tables;
    tables.languageCount = languages;
    tables.entryCount = entries;
    tables.keys.resize(static_cast<size_t>(entries));
    for (int32_t k = 0; k < entries; ++k)
        if (!ReadText(chunk, keysAt + 4 * static_cast<uint64_t>(k), tables.keys[static_cast<size_t>(k)]))
            return false;
    tables.languages.resize(static_cast<size_t>(languages));
    for (int32_t l = 0; l < languages; ++l) {
        LanguageRecord& record = tables.languages[static_cast<size_t>(l)];
        // In the example above language 1 starts at 44: its names are at 44 and 48, its texts at
        // 52, 56 and 60.
        const uint64_t at = languagesAt + perLanguage * static_cast<uint64_t>(l);
        record.strings.resize(static_cast<size_t>(entries));
        if (!ReadText(chunk, at, record.firstName) || !ReadText(chunk, at + 4, record.secondName))
            return false;
        for (int32_t k = 0; k < entries; ++k)
            if (!ReadText(chunk, at + 8 + 4 * static_cast<uint64_t>(k), record.strings[static_cast<size_t>(k)]))
                return false;
    }
    tables.current = 0;
    s_tables = std::move(tables);
    return true;
}

const LanguageTables& Language_Tables()
{
    return s_tables;
}

void Language_Free()
{
    s_tables = LanguageTables{};
}
