/*
 * Owns the game's sprites and their names in two parallel vectors indexed by sprite id, with a
 * hash map from name to id beside them. Loading sizes both vectors to the chunk's count and fills
 * the slots that have a record; run-time additions append a slot at the end. Deleting empties a
 * slot but keeps it, so the ids of other sprites do not move. Functions that change a slot have to
 * keep the vectors, the map and the sprite's own index and name in step. Initialising clears all
 * of it and registers the table as the collision code's mask source.
 */
#include "graphics/sprites/SpriteTable.h"

#include "graphics/backend/Primitives.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/Textures.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/TBitmap.h"
#include "graphics/sprites/SpriteMasks.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/Texture_LoadChunks.h"
#include "graphics/textures/Texture_Startup.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/containers/HashMap.h"
#include "base/memory/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr const char* kSourcePath = "graphics/sprites/SpriteTable.cpp";

// Names compare by text: two names with the same hash stay apart.
std::vector<CSprite*> s_sprites;
// Each text is a copy from MemoryManager and is freed there; a sprite's name field only borrows
// the pointer.
std::vector<char*> s_names;
CHashMap<const char*, int32_t> s_nameIndex(128);

char* CopyName(const char* text)
{
    const size_t length = std::strlen(text);
    // One byte more than the length, so the memcpy below takes the terminating zero along.
    auto* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, kSourcePath, __LINE__, false));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void Place(int32_t index, CSprite* sprite, char* name)
{
    // The old name leaves the map before its text is freed, because the map finds an entry by
    // reading that text. A sprite already in the slot is not deleted here, so the slot should hold
    // none.
    if (s_names[index] != nullptr)
    {
        s_nameIndex.Delete(s_names[index]);
        MemoryManager::Free(s_names[index]);
    }
    s_names[index] = name;
    s_nameIndex.Insert(name, index);
    s_sprites[index] = sprite;
    sprite->index = index;
    sprite->name = name;
}
} // namespace

void Sprite_Init()
{
    Sprite_FreeAll();
    MaskSprite_SetSource(SpriteMasks_Source());
}

void Sprite_FreeAll()
{
    for (CSprite* sprite : s_sprites)
        delete sprite;
    for (char* name : s_names)
        MemoryManager::Free(name);
    s_sprites.clear();
    s_names.clear();
    s_nameIndex.Init();
}

bool Sprite_Load(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "sprite count") || !chunk.Table(4, count, 4, "sprite"))
        return false;
    // Slots start out null, and records with offset 0 leave them so. Ids therefore match positions
    // in the chunk even when there are gaps.
    s_sprites.resize(count, nullptr);
    s_names.resize(count, nullptr);
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i)
    {
        // The offsets follow the 4-byte count, so the one for sprite 2 is read at Start() + 12.
        const uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        if (at == 0)
            continue;
        const char* name = nullptr;
        if (!chunk.ImageRecord(at, 4, "sprite record") ||
            !chunk.StringAtImageOffset(image.ReadU32(at), name, "sprite name"))
            return false;
        auto* sprite = new CSprite;
        // The sprite goes into the table before its record is read. If reading fails the table
        // already owns it, and Sprite_FreeAll deletes it with the ones loaded earlier.
        Place(static_cast<int32_t>(i), sprite, CopyName(name));
        if (!sprite->LoadFromChunk(chunk, at))
            return false;
    }
    return true;
}

bool Sprite_LoadChunk(const ChunkReader& chunk)
{
    Sprite_Init();
    return Sprite_Load(chunk);
}

void Sprite_FreeAllAtShutdown()
{
    Sprite_FreeAll();
}

CSprite* Sprite_Data(int32_t index)
{
    // Negative and too large indices give null just like an empty slot, so callers need a single
    // check.
    return index >= 0 && index < static_cast<int32_t>(s_sprites.size()) ? s_sprites[index] : nullptr;
}

bool Sprite_Exists(int32_t index)
{
    return Sprite_Data(index) != nullptr;
}

int32_t Sprite_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    const auto* e = s_nameIndex.Find(name);
    return e != nullptr ? e->value : -1;
}

const char* Sprite_GetName(int32_t index)
{
    const CSprite* sprite = Sprite_Data(index);
    return sprite != nullptr && sprite->name != nullptr ? sprite->name : "<undefined>";
}

int32_t Sprite_Count()
{
    int32_t n = 0;
    // Counts filled slots only; the result can be smaller than the highest id plus one.
    for (const CSprite* sprite : s_sprites)
        n += sprite != nullptr;
    return n;
}

int32_t Sprite_AddEmpty()
{
    // The new id is the old table size: with 12 slots the sprite gets id 12 and the name
    // "__newsprite12".
    const auto index = static_cast<int32_t>(s_sprites.size());
    s_sprites.push_back(nullptr);
    s_names.push_back(nullptr);
    char name[256];
    std::snprintf(name, sizeof name, "__newsprite%d", index);
    Place(index, new CSprite, CopyName(name));
    return index;
}

std::array<int32_t, 5> Sprite_AddForExtension(int32_t* index, int32_t a, int32_t b, int32_t c, int32_t d)
{
    const int32_t added = Sprite_AddEmpty();
    if (index != nullptr)
        *index = added;
    // The arguments change places: a=1, b=2, c=3, d=4 gives {added, 3, 1, 2, 4}.
    return {added, c, a, b, d};
}

bool Sprite_Assign(int32_t destination, int32_t source)
{
    const CSprite* from = Sprite_Data(source);
    // An empty source or a destination outside the table has nothing to copy
    // from or into.
    if (from == nullptr || destination < 0 || destination >= static_cast<int32_t>(s_sprites.size()))
        return false;
    CSprite* to = Sprite_FillSlot(destination);
    to->Assign(*from);
    // Index and name are set after the copy, so the destination keeps its own identity and not the
    // source's.
    to->index = destination;
    to->name = s_names[destination];
    return true;
}

int32_t Sprite_Duplicate(int32_t index)
{
    const CSprite* source = Sprite_Data(index);
    if (source == nullptr)
        return -1;
    const int32_t added = Sprite_AddEmpty();
    // Appending may move the vector's storage, but it holds pointers, so source still points at
    // the same sprite.
    CSprite& copy = *s_sprites[added];
    copy.Assign(*source);
    // A game-data sprite's copy gets frames of its own, read back from the
    // pages it shares.
    if (copy.bitmaps.empty() && copy.GenerateBitmapData())
        copy.OwnFrames();
    return added;
}

int32_t Sprite_SetPlaceholderImage(int32_t index)
{
    constexpr int32_t kSize = 64;
    CSprite* sprite = Sprite_Data(index);
    if (sprite == nullptr)
        return -1;
    const int32_t surface = GR_Surface_Create(kSize, kSize, -1, kTextureFormatRGBA8);
    if (surface < 0)
        return -1;
    if (!GR_Surface_SetTarget(0, surface))
    {
        GR_Surface_Free(surface, false);
        return -1;
    }
    // Centre 32, 32 with radius 32: the disc touches all four sides of the surface.
    GR_Draw_Circle(kSize / 2.0f, kSize / 2.0f, kSize / 2.0f, false);
    const std::unique_ptr<TBitmap> disc(GR_Surface_Screenshot_Part(surface, 0, 0, kSize, kSize));
    GR_Surface_ResetTarget();
    // The pixels were read into disc beforehand, so the surface can go before the sprite is built
    // from them.
    GR_Surface_Free(surface, false);
    if (disc != nullptr)
        sprite->CreateFromBitmap(disc.get(), true, true, true, false, 0, 0, false);
    return index;
}

void Sprite_PrepareAll()
{
    for (CSprite* sprite : s_sprites)
        if (sprite != nullptr)
        {
            sprite->CreateTextures();
            sprite->CreateTexturePageEntries();
        }
}

bool Sprite_InitTextures()
{
    Sprite_PrepareAll();
    return true;
}

bool Sprite_Delete(int32_t index)
{
    CSprite* sprite = Sprite_Data(index);
    if (sprite == nullptr)
        return false;
    // Load jobs go by sprite index, so they are cancelled while the sprite still exists.
    if (g_pTextureLoadManager)
        g_pTextureLoadManager->CancelSpriteJobs(index);
    delete sprite;
    s_sprites[index] = nullptr;
    s_nameIndex.Delete(s_names[index]);
    MemoryManager::Free(s_names[index]);
    s_names[index] = nullptr;
    return true;
}

void Sprite_DropLast()
{
    if (s_sprites.empty())
        return;
    const auto last = static_cast<int32_t>(s_sprites.size()) - 1;
    // Sprite_Delete only empties the slot; the two pops below then remove it from both vectors,
    // and the next sprite added gets this id again.
    Sprite_Delete(last);
    s_sprites.pop_back();
    s_names.pop_back();
}

void Sprite_Rebind(int32_t index)
{
    CSprite* sprite = Sprite_Data(index);
    if (sprite == nullptr)
        return;
    sprite->index = index;
    sprite->name = s_names[index];
    if (s_names[index] == nullptr)
        return;
    // Removed first so that inserting does not leave two entries for one name.
    s_nameIndex.Delete(s_names[index]);
    s_nameIndex.Insert(s_names[index], index);
}

CSprite* Sprite_FillSlot(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(s_sprites.size()))
        return nullptr;
    // The new sprite has no index or name from the table yet; Sprite_Assign and Sprite_Rebind set
    // them.
    if (s_sprites[index] == nullptr)
        s_sprites[index] = new CSprite;
    return s_sprites[index];
}
