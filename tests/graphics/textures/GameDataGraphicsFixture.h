// The graphics test device with the texture, shader and sprite readers fed
// from a writer-made game data image: its chunks are read in file order as
// the loader's chunk walk does, and a texture load manager serves the pages.
#pragma once

#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/backend/ShaderDevice.h"
#include "graphics/backend/Shaders.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/EmbeddedImages.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/Texture_LoadChunks.h"
#include "graphics/textures/TexturePages.h"
#include "base/gamedata/GameData_Container.h"
#include "runner/gamedata/GameData_Textures.h"
#include "base/threads/JobManager_Startup.h"
#include "tests/graphics/backend/GraphicsFixture.h"
#include "tools/gamedata/GameDataChunks.h"

#include <chrono>
#include <thread>
#include <vector>

class GameDataGraphicsFixture : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Pages another test left (a debug font, a surface) would shift this
        // file's page numbers: start from the table a fresh start has.
        Texture_FreeAll();
        Texture_CreateFallback();
        JobManager_Start();
        manager = new TextureLoadManager;
        manager->Init();
        g_pTextureLoadManager = manager;
    }

    void TearDown() override
    {
        Sprite_FreeAll();
        Shader_FreeAll();
        // Programs outlive their shaders, as on a device reset; their device
        // objects go with the test's device.
        Shader_ReleaseDeviceObjects();
        Texture_FreeAll();
        Texture_CreateFallback(); // forgets this file's page map
        g_pTextureLoadManager = nullptr;
        delete manager;
        GraphicsFixture::TearDown();
    }

    // Reads the image's texture and shader chunks; false when one fails.
    bool Load(const gamedata::GameDataWriter& writer)
    {
        image = writer.Build();
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        bool ok = true;
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
        {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            if (cursor.Tag() == GameData_Tag("TXTR"))
                ok = TXTR_Check(chunk) && TXTR_Load(chunk) && ok;
            else if (cursor.Tag() == GameData_Tag("TPAG"))
                ok = TPAG_Check(chunk) && TPAG_Load(chunk) && ok;
            else if (cursor.Tag() == GameData_Tag("TGIN"))
                ok = TextureGroup_LoadChunk(chunk) && ok;
            else if (cursor.Tag() == GameData_Tag("EMBI"))
                ok = EmbeddedImage_LoadChunk(chunk) && ok;
            else if (cursor.Tag() == GameData_Tag("SHDR"))
                ok = Shader_LoadChunk(chunk) && ok;
            else if (cursor.Tag() == GameData_Tag("SPRT"))
                ok = Sprite_LoadChunk(chunk) && ok;
        }
        Texture_CreateFallback();
        return ok;
    }

    // Reads every chunk of the loaded image with this tag; false when one fails.
    bool ReadChunks(const char (&tag)[5], bool (*read)(const ChunkReader&))
    {
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        bool ok = true;
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
            if (cursor.Tag() == GameData_Tag(tag))
                ok = read(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length())) && ok;
        return ok;
    }

    // Runs frames of the load manager until `done` holds; the bound is
    // against a hang, not a timing requirement.
    template <typename Done>
    bool RunFramesUntil(Done done)
    {
        for (int frame = 0; frame < 20000 && !done(); ++frame)
        {
            manager->Update();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    // Entry i of the loaded TPAG chunk, in place in the image.
    TexturePageEntry* EntryAt(size_t i)
    {
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
            if (cursor.Tag() == GameData_Tag("TPAG"))
                return reinterpret_cast<TexturePageEntry*>(image.data() + GameData_ReadU32(cursor.Data() + 4 + 4 * i));
        return nullptr;
    }

    TextureLoadManager* manager = nullptr;
    std::vector<uint8_t> image;
};
