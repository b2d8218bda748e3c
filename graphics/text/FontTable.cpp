/*
 * Owns the fonts and their names in two parallel vectors indexed by font id. Fonts enter from the
 * game data chunk or through the add and replace calls, which construct a font first and then
 * check its valid flag. Lookups return null, a placeholder or -1 for ids and names that are not
 * there.
 */
#include "graphics/text/FontTable.h"

#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontModule.h"
#include "graphics/text/FontSDF.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/encoding/Utf8.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Both vectors must keep the same length. A null font marks an empty slot, and a font may have a
// null name.
std::vector<CFontVr*> s_fonts;
std::vector<char*> s_names;


void DeleteAll()
{
    for (CFontVr* font : s_fonts)
        delete font;
    for (char* name : s_names)
        MemoryManager::Free(name);
    s_fonts.clear();
    s_names.clear();
    s_fonts.shrink_to_fit();
    s_names.shrink_to_fit();
}

// Takes ownership of the font. An invalid one is deleted and gives -1 without using up an id.
int32_t Append(CFontVr* font)
{
    if (s_fonts.size() == s_fonts.capacity())
    {
        // Makes room for five more at a time, in both vectors together.
        s_fonts.reserve(s_fonts.size() + 5);
        s_names.reserve(s_names.size() + 5);
    }
    if (!font->valid)
    {
        delete font;
        return -1;
    }
    const auto id = static_cast<int32_t>(s_fonts.size());
    char name[256];
    std::snprintf(name, sizeof name, "__newfont%d", id);
    s_fonts.push_back(font);
    s_names.push_back(MemoryManager_StrDup(name));
    return id;
}

// The new font is already built when the old one is deleted, so a failed replacement leaves the
// old font in place. The slot keeps its name.
bool Replace(int32_t id, CFontVr* font)
{
    if (!font->valid)
    {
        delete font;
        return false;
    }
    delete s_fonts[static_cast<size_t>(id)];
    s_fonts[static_cast<size_t>(id)] = font;
    return true;
}

// The characters first, first + 1, ... one per frame of the sprite, as UTF-8.
std::string CharactersFrom(int32_t sprite, int32_t first)
{
    std::string text;
    const CSprite* s = Sprite_Data(sprite);
    const int32_t frames = s ? s->frameCount : 0;
    for (int32_t i = 0; i < frames; ++i)
    {
        // Four bytes are enough because the mask keeps 21 bits, the most a four-byte UTF-8
        // sequence can carry. Starting at 65, three frames give "ABC".
        char buffer[4];
        char* cursor = buffer;
        Utf8_PutChar(cursor, static_cast<uint32_t>(first + i) & 0x1FFFFF);
        text.append(buffer, static_cast<size_t>(cursor - buffer));
    }
    return text;
}
} // namespace

void Font_Init()
{
    Font_InitFreeType();
    // The shaders of the previous game go with it.
    Font_ForgetSDFShader();
    DeleteAll();
}

bool Font_LoadChunk(const ChunkReader& chunk)
{
    uint32_t count = 0;
    // Checked before anything is deleted, so a damaged header leaves the present table untouched.
    if (!chunk.U32(0, count, "font count") || !chunk.Table(4, count, 4, "font"))
        return false;
    DeleteAll();
    s_fonts.assign(count, nullptr);
    s_names.assign(count, nullptr);
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        // A zero offset is an empty slot; it still takes up an id, so the fonts after it keep
        // theirs.
        if (at == 0)
            continue;
        const char* name = nullptr;
        // The record's first four bytes are checked before they are read as the offset of the
        // name.
        if (!chunk.ImageRecord(at, 4, "font record") ||
            !chunk.StringAtImageOffset(image.ReadU32(at), name, "font name", true))
            return false;
        auto* font = new CFontVr;
        // Stored before loading, so that if the record is damaged the table still owns the font
        // and the next DeleteAll releases it.
        s_fonts[i] = font;
        if (!font->LoadFromChunk(chunk, at))
            return false;
        s_names[i] = name ? MemoryManager_StrDup(name) : nullptr;
    }
    return true;
}

CFontVr* Font_Data(int32_t id)
{
    if (id < 0 || id >= static_cast<int32_t>(s_fonts.size()))
        return nullptr;
    return s_fonts[static_cast<size_t>(id)];
}

bool Font_Exists(int32_t id)
{
    return Font_Data(id) != nullptr;
}

const char* Font_GetName(int32_t id)
{
    if (!Font_Exists(id))
        return "<undefined>";
    const char* name = s_names[static_cast<size_t>(id)];
    return name ? name : "";
}

int32_t Font_FindByName(const char* name)
{
    // The lowest matching id wins; empty slots and unnamed fonts are skipped.
    for (size_t i = 0; i < s_fonts.size(); ++i)
        if (s_fonts[i] && s_names[i] && std::strcmp(s_names[i], name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t Font_Count()
{
    return static_cast<int32_t>(s_fonts.size());
}

int32_t Font_AddFile(const char* name, float size, bool bold, bool italic, int32_t first, int32_t last)
{
    return Append(new CFontVr(name, size, bold, italic, first, last));
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    // The temporary string lives until the whole expression ends, so the pointer stays valid while
    // the constructor runs.
    return Append(new CFontVr(sprite, CharactersFrom(sprite, first).c_str(), proportional, separation));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    return Append(new CFontVr(sprite, characters, proportional, separation));
}

bool Font_ReplaceSprite(int32_t id, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    // Replace indexes without a check of its own, so the range is tested here. An empty slot
    // within the range is accepted.
    if (id < 0 || id >= Font_Count())
        return false;
    return Replace(id, new CFontVr(sprite, CharactersFrom(sprite, first).c_str(), proportional, separation));
}

bool Font_ReplaceSpriteExt(int32_t id, int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    if (id < 0 || id >= Font_Count())
        return false;
    return Replace(id, new CFontVr(sprite, characters, proportional, separation));
}

bool Font_Delete(int32_t id)
{
    if (!Font_Exists(id))
        return false;
    delete s_fonts[static_cast<size_t>(id)];
    // Clearing the slot instead of erasing it keeps every other id pointing at its font.
    s_fonts[static_cast<size_t>(id)] = nullptr;
    MemoryManager::Free(s_names[static_cast<size_t>(id)]);
    s_names[static_cast<size_t>(id)] = nullptr;
    return true;
}

void Font_Shutdown()
{
    // Textures are released while the font objects still exist; empty slots are passed over.
    for (CFontVr* font : s_fonts)
        if (font)
            font->FreeTexture();
    DeleteAll();
}
