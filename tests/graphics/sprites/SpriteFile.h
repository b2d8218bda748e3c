// Loads the sprite chunk of a writer-made game data image into the sprite
// table, for the file format the test picks; the table and the format are
// put back when the scope ends.
#pragma once

#include "graphics/sprites/SpriteTable.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "graphics/textures/Texture_LoadChunks.h"
#include "tools/gamedata/GameDataSprites.h"

#include <vector>

class SpriteFile
{
public:
    explicit SpriteFile(bool format2 = true) : m_keepFormat2(g_fFormat2) { g_fFormat2 = format2; }
    ~SpriteFile()
    {
        Sprite_FreeAll();
        GameData_ClearDamage();
        g_fFormat2 = m_keepFormat2;
    }
    SpriteFile(const SpriteFile&) = delete;
    SpriteFile& operator=(const SpriteFile&) = delete;

    // Reads the image's SPRT chunk; false when the reader refuses it.
    bool Load(const gamedata::GameDataWriter& writer)
    {
        image = writer.Build();
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        bool ok = true;
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
            if (cursor.Tag() == GameData_Tag("SPRT"))
                ok = Sprite_LoadChunk(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length())) && ok;
        return ok;
    }

    std::vector<uint8_t> image;

private:
    bool m_keepFormat2;
};
