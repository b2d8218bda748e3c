#include "graphics/sprites/SpriteAdd.h"

#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImageGIF.h"
#include "graphics/textures/ImageJPEG.h"
#include "graphics/textures/ImagePNG.h"
#include "library/files/LoadSave_ReadFile.h"
#include "runtime/Platform/MemoryManager.h"

#include <cstring>
#include <string>

namespace
{

bool IsWebAddress(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool Starts(const uint8_t* data, int32_t size, const char* magic, int32_t length)
{
    return size >= length && std::memcmp(data, magic, static_cast<size_t>(length)) == 0;
}

} // namespace

bool CSprite::LoadFromFile(const char* path, int32_t frames, bool precise, bool removeBackground, bool smooth,
                           int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadWholeFile(path, &size);
    if (data == nullptr)
        return false;
    int width = -1;
    int height = -1;
    uint8_t* pixels = nullptr;
    bool shared = false;
    if (Starts(data, size, "\xFF\xD8\xFF", 3))
        pixels = JPEG_Decode(data, static_cast<uint32_t>(size), &width, &height);
    else if (Starts(data, size, "GIF8", 4))
        pixels = GIF_Decode(data, static_cast<uint32_t>(size), &width, &height, false, false);
    else if (Starts(data, size, "\x89PNG", 4))
    {
        pixels = PNG_DecodeShared(data, static_cast<uint32_t>(size), &width, &height, false);
        shared = true;
    }
    const bool loaded = pixels != nullptr && LoadFromImage(pixels, width, height, frames, precise, removeBackground,
                                                           smooth, xorigin, yorigin, keepAlpha);
    if (shared)
        PNG_FreeDecoder();
    else if (pixels != nullptr)
        MemoryManager::Free(pixels);
    MemoryManager::Free(data);
    return loaded;
}

int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   int32_t xorigin, int32_t yorigin)
{
    // Downloads need the HTTP layer, which sprites do not reach yet.
    if (name == nullptr || name[0] == '\0' || IsWebAddress(name))
        return -1;
    const std::string path = LoadSave_ResolveExisting(name);
    if (path.empty())
        return -1;
    const int32_t index = Sprite_AddEmpty();
    if (!Sprite_Data(index)->LoadFromFile(path.c_str(), frames, precise, removeBackground, smooth, xorigin, yorigin,
                                          !removeBackground))
    {
        Sprite_DropLast();
        return -1;
    }
    return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                    int32_t xorigin, int32_t yorigin)
{
    if (name == nullptr || IsWebAddress(name))
        return false;
    const std::string path = LoadSave_ResolveExisting(name);
    if (path.empty())
        return false;
    CSprite* sprite = Sprite_FillSlot(index);
    if (sprite == nullptr)
        return false;
    const bool loaded = sprite->LoadFromFile(path.c_str(), frames, precise, removeBackground, smooth, xorigin, yorigin,
                                             !removeBackground);
    Sprite_Rebind(index);
    Sprite_MarkInstancesDirty(index);
    return loaded;
}
