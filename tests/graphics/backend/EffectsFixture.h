// Layer effects on the offscreen test device: a writer-made game data image
// whose shaders, effect descriptions and rooms are read by their chunk
// readers, the effects set up as at game start, and room 0 running as the
// current room, drawn into a 64 x 64 window through the application surface.
#pragma once

#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/EffectDescription.h"
#include "graphics/backend/EffectInstance.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/FilterHost.h"
#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/ShaderDevice.h"
#include "graphics/backend/ShaderProgram.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/TempSurfacePool.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/Variable_Global.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"
#include "tests/support/CapturingConsole.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataShaders.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Builtins_Effects.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <memory>
#include <string>
#include <vector>

class EffectsFixture : public SpriteDrawFixture<64>
{
protected:
    static constexpr int kRoomSize = 64;

    void SetUp() override
    {
        SpriteDrawFixture<64>::SetUp();
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
        m_savedApp = g_AppSurface;
        g_AppSurface.width = g_AppSurface.height = kRoomSize;
        CameraManager().DestroyAll();
        Camera_CreateDefault();
        Variable_Global_CreateObject(1, 4);
        EffectsManager::ForgetDescriptions();
    }

    void TearDown() override
    {
        Graphics::Flush();
        while (GR_Surface_GetStackDepth() > 0)
            GR_Surface_ResetTarget();
        Shader_Set(-1);
        Run_CurrentRoom = nullptr;
        m_room.reset();
        EffectsManager::Clear();
        EffectsManager::ForgetDescriptions();
        Layer_FreeScriptInstance();
        Room_FreeAll();
        ObjectLists_Free();
        Object_FreeAll();
        Shader_FreeAll();
        Shader_ReleaseDeviceObjects();
        CameraManager().DestroyAll();
        GR_Surface_FreeAll();
        Variable_Global_Release();
        g_AppSurface = m_savedApp;
        g_fFormat2 = m_savedFormat2;
        SpriteDrawFixture<64>::TearDown();
    }

    // A writer with the invert and tint filters as the shaders of those
    // names, and the string table.
    static gamedata::GameDataWriter Game(std::vector<std::optional<gamedata::ShaderDesc>> shaders = {})
    {
        gamedata::GameDataWriter w;
        w.AddStringTable();
        if (shaders.empty())
            shaders = {gamedata::InvertFilterShader("invert_shader"), gamedata::TintFilterShader("tint_shader")};
        gamedata::WriteShaders(w, shaders);
        return w;
    }

    // Reads the image's shaders, effects and rooms, sets the effects up as
    // game start does and runs room 0 (when there is one).
    void Load(const gamedata::GameDataWriter& w)
    {
        m_image = w.Build();
        const GameDataImage view{m_image.data(), static_cast<uint32_t>(m_image.size())};
        ChunkCursor cursor(m_image.data(), static_cast<uint32_t>(m_image.size()));
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
        {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            bool ok = true;
            if (cursor.Tag() == GameData_Tag("SHDR"))
                ok = Shader_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("FEDS"))
                ok = Effects_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("ROOM"))
                ok = Room_LoadChunk(chunk);
            ASSERT_TRUE(ok);
        }
        EffectsManager::Init();
        if (Room_Data(0) == nullptr)
            return;
        m_room = std::make_unique<CRoom>();
        m_room->CopyFrom(Room_Data(0), false, false);
        Run_CurrentRoom = m_room.get();
        m_room->PrepareLayers();
    }

    // A room of the window's size with these layers.
    static void WriteRoom(gamedata::GameDataWriter& w, std::vector<gamedata::RoomLayerDesc> layers)
    {
        gamedata::RoomDesc room;
        room.name = "r";
        room.width = room.height = kRoomSize;
        room.layers = std::move(layers);
        gamedata::WriteRooms(w, {room});
    }

    static gamedata::RoomLayerDesc Layer(const char* name, int32_t id, int32_t depth, int32_t type = 3)
    {
        gamedata::RoomLayerDesc l;
        l.name = name;
        l.id = id;
        l.type = type;
        l.depth = depth;
        return l;
    }

    // A solid sprite of that size, placed on the layer at (x, y).
    gamedata::LayerSpriteDesc Solid(int size, uint32_t colour, int x = 0, int y = 0)
    {
        CSprite* sprite = AddSprite(size, size, 0, 0, {WholeEntry(SolidPage(size, size, colour), size, size)});
        gamedata::LayerSpriteDesc s;
        s.sprite = sprite->index;
        s.x = x;
        s.y = y;
        return s;
    }

    CLayer* RoomLayer(const char* name) { return Layer_FindByName(m_room.get(), name); }

    static EffectInstance* EffectOf(const CLayer* layer)
    {
        return EffectsManager::IsEffectInstance(&layer->effect) ? static_cast<EffectInstance*>(layer->effect.pObj)
                                                               : nullptr;
    }

    static TestValue Fx(const char* name, std::initializer_list<TestValue> args)
    {
        return CallBuiltin(Builtins_EffectTable(), name, nullptr, args);
    }

    static EffectInstance* AsEffect(const TestValue& value)
    {
        return EffectsManager::IsEffectInstance(value.get()) ? static_cast<EffectInstance*>(value.v.pObj) : nullptr;
    }

    // Sets a global variable as a script's global assignment does.
    static void SetGlobal(const char* name, const TestValue& value)
    {
        Variable_Global_SetValue(Code_Variable_FindAlloc_Slot_From_Name(nullptr, name), ARRAY_INDEX_WHOLE_VALUE,
                                 value.get());
    }

    // A float of the current shader's uniform, at a byte offset into it.
    static float UniformFloat(const Shader* shader, const char* name, uint32_t at = 0)
    {
        const int32_t uniform = Shader_GetUniform(shader, name);
        EXPECT_GE(uniform, 0) << name;
        float v = -1.0f;
        if (uniform >= 0)
            std::memcpy(&v, ShaderProgram_Get(shader->program)->uniforms[size_t(uniform)].data + at, sizeof v);
        return v;
    }

    std::vector<uint8_t> m_image;
    std::unique_ptr<CRoom> m_room;
    AppSurfaceState m_savedApp;
    bool m_savedFormat2 = false;
};
