// One room frame at 640 x 480 on the offscreen video driver: the room's
// per-step layer upkeep and its whole draw pass (application surface,
// events over the layers, a full-screen tilemap of 40 x 30 tiles, 1,000
// instances of a 16 x 16 sprite on two layers, the copy to the window) -
// CPU time per frame, the present left out. The limit ("plain") is writing
// the same 2,200 quads into an array with plain C++; "ratio" compares.
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "bench/PairedTiming.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "host/window/HostWindow.h"
#include "runtime/objects/CInstance.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTile = 16;
constexpr int kColumns = kWidth / kTile;
constexpr int kRows = kHeight / kTile;
constexpr int kInstances = 1000;
// 1,000 sprites and 40 * 30 = 1,200 tiles make 2,200 quads, the amount of work given to the plain
// side.
constexpr int kQuads = kInstances + kColumns * kRows;

using namespace gamedata;

struct RoomScene
{
    HostWindow* window = nullptr;
    // The chunk readers in Load work directly on these bytes. As a member the buffer outlives Load
    // and stays until after Close.
    std::vector<uint8_t> image;
    std::unique_ptr<CRoom> room;
    // The sprite keeps a pointer to this member, so the scene must not be moved or copied once
    // Open has run, and must outlive the sprite table's use of it.
    TexturePageEntry spriteEntry{};

    bool Open()
    {
        // The last argument, 0, keeps a driver already named in the environment. The variable has
        // to be set before the video start, which is when SDL reads it.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!HostVideo_Init())
            return false;
        window = HostWindow_Create("room frame", 0, 0, kWidth, kHeight, HostWindowStyle{}, nullptr);
        if (window == nullptr || !Graphics_Init(window, kWidth, kHeight, 0))
            return false;
        g_DisplaySettings.vsync = 0;
        g_fFormat2 = true;
        const int page = SolidPage(64, 64, 0xFF3080F0u);
        Sprite_Init();
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        spriteEntry = TexturePageEntry{0, 0, kTile, kTile, 0, 0, kTile, kTile, kTile, kTile, static_cast<int16_t>(page)};
        sprite->width = sprite->height = kTile;
        sprite->frameCount = 1;
        // Only the array of one pointer is allocated here; the entry it points to belongs to the
        // scene.
        sprite->pageEntries =
            static_cast<TexturePageEntry**>(MemoryManager::Alloc(sizeof(TexturePageEntry*), __FILE__, __LINE__, true));
        sprite->pageEntries[0] = &spriteEntry;
        sprite->ComputeCullingRadius();
        Load(page);
        return room != nullptr;
    }

    static int SolidPage(int width, int height, uint32_t colour)
    {
        std::vector<uint32_t> texels(static_cast<size_t>(width) * height, colour);
        return Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(texels.data()),
                                        static_cast<uint32_t>(texels.size() * 4));
    }

    // A tileset of four 16 x 16 tiles on the page, one object with the
    // sprite, a room with a tile layer and two instance layers.
    void Load(int page)
    {
        // The scene is written as a game data image in memory and read back through the chunk
        // loaders, so the room is built from loaded data and not by filling the tables by hand.
        GameDataWriter w;
        BackgroundDesc tiles;
        tiles.name = "ts";
        tiles.width = tiles.height = 32;
        tiles.tileWidth = tiles.tileHeight = kTile;
        // Two columns of 16 pixels fill the width of 32, and two rows the height, which gives the
        // four tiles.
        tiles.tileColumns = 2;
        tiles.frameCount = 1;
        tiles.tileCount = 4;
        tiles.frames = {0, 1, 2, 3};
        WriteBackgrounds(w, {tiles});
        ObjectDesc thing;
        thing.name = "thing";
        thing.spriteField = 0;
        WriteObjects(w, {thing}, g_GameHeader.version);
        RoomDesc desc;
        desc.name = "r";
        desc.width = kWidth;
        desc.height = kHeight;
        RoomLayerDesc tilemap;
        tilemap.name = "tiles";
        tilemap.id = 1;
        tilemap.type = 4;
        tilemap.depth = 200;
        tilemap.tileset = 0;
        tilemap.tilemapWidth = kColumns;
        tilemap.tilemapHeight = kRows;
        // The low bits run through tiles 1 to 3, so tile 0 is never placed, and every fifth cell
        // also has the high bit set. Cell 5 becomes 3 | 0x10000000 = 0x10000003, cell 6 just 1.
        for (int i = 0; i < kColumns * kRows; ++i)
            tilemap.tileData.push_back((1 + static_cast<uint32_t>(i % 3)) | (i % 5 == 0 ? 0x10000000u : 0u));
        RoomLayerDesc near, far;
        near.name = "near";
        near.id = 2;
        far.name = "far";
        far.id = 3;
        far.depth = 100;
        desc.layers = {near, far, tilemap};
        WriteRooms(w, {desc});
        image = w.Build();
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        // The walk stops at the first step that is not a chunk, whatever the reason, and chunks
        // with other tags are passed over.
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next()) {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            if (cursor.Tag() == GameData_Tag("BGND"))
                Background_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("OBJT"))
                Object_Load(chunk);
            else if (cursor.Tag() == GameData_Tag("ROOM"))
                Room_LoadChunk(chunk);
        }
        // The tileset's own entry names page 0: the benchmark's page.
        auto* entry = const_cast<uint8_t*>(static_cast<const uint8_t*>(Background_Data(0)->GetTexturePageEntry()));
        const auto pageIndex = static_cast<int16_t>(page);
        // Ten 2-byte fields come before the page index, in the same order as in spriteEntry, which
        // puts it at byte 20. It is copied as bytes because the entry is only known as a byte
        // pointer.
        std::memcpy(entry + 20, &pageIndex, 2);
        ObjectLists_Rebuild();
        CameraManager().DestroyAll();
        Camera_CreateDefault();
        room = std::make_unique<CRoom>();
        // The benchmark draws its own copy of room 0; the loaded one stays in the room table until
        // Room_FreeAll.
        room->CopyFrom(Room_Data(0), false, false);
        Run_CurrentRoom = room.get();
        room->PrepareLayers();
        // The fixed seed places the instances alike in every run. Positions stay below 640 - 16 =
        // 624 across and 480 - 16 = 464 down, so each sprite lies wholly inside the view and none
        // drops out of the workload.
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(0, kWidth - kTile), y(0, kHeight - kTile);
        // Odd numbers go to "near" and even ones to "far", 500 each. The layers are looked up by
        // name, so they must have been copied into the room by now.
        for (int i = 0; i < kInstances; ++i)
            room->CreateLayerInstance(x(random), y(random), Layer_FindByName(room.get(), i % 2 ? "near" : "far"), 0);
    }

    // The caller has to put this between Graphics::StartFrame and Graphics::EndFrame.
    void Frame() const
    {
        Room_StepLayers();
        DrawRoom();
        // Quads still waiting in the batch are flushed here, so that their cost falls inside the
        // timed part and not into EndFrame.
        Graphics::Flush();
    }

    void Close()
    {
        // The current room is cleared before the room is freed, so that the global never points at
        // a dead room. The loaded tables go next, then the graphics device, and the window it
        // draws to after that.
        Run_CurrentRoom = nullptr;
        room.reset();
        Room_FreeAll();
        Background_FreeAll();
        ObjectLists_Free();
        Object_FreeAll();
        CameraManager().DestroyAll();
        Sprite_FreeAll();
        Graphics_Shutdown();
        HostWindow_Destroy(window);
        HostVideo_Quit();
    }
};

struct PlainVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// The limit: the frame's quads written by plain C++ into an array.
void WritePlain(std::vector<PlainVertex>& plain)
{
    PlainVertex* v = plain.data();
    for (int i = 0; i < kQuads; ++i) {
        // The positions are spread by wrapping: quad 100 lands at 700 % 640 = 60 and 1300 % 480 =
        // 340.
        const auto left = static_cast<float>((i * 7) % kWidth), top = static_cast<float>((i * 13) % kHeight);
        v[0] = {0, 0, 0xFFFFFFFF, left, top, 0};
        v[1] = {1, 0, 0xFFFFFFFF, left + kTile, top, 0};
        v[2] = {0, 1, 0xFFFFFFFF, left, top + kTile, 0};
        // The quad is two triangles of three vertices each; the second reuses the corners v[2] and
        // v[1], the shared diagonal.
        v[3] = v[2];
        v[4] = v[1];
        v[5] = {1, 1, 0xFFFFFFFF, left + kTile, top + kTile, 0};
        v += 6;
    }
    // Nothing reads the array afterwards, so without these two calls the compiler could drop the
    // writes and the baseline would measure nothing.
    benchmark::DoNotOptimize(plain.data());
    benchmark::ClobberMemory();
}

void BM_RoomFrameCpu(benchmark::State& state)
{
    RoomScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    // Three whole frames run untimed first, so that work done only on first use stays out of the
    // figures.
    for (int frame = 0; frame < 3; ++frame) {
        Graphics::StartFrame();
        scene.Frame();
        Graphics::EndFrame(true);
    }
    // 2,200 * 6 = 13,200 vertices, allocated once so that the baseline pays for the writes alone.
    std::vector<PlainVertex> plain(static_cast<size_t>(kQuads) * 6);
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] { WritePlain(plain); });
        timing.Subject([&] {
            Graphics::StartFrame();
            scene.Frame();
        });
        // Each started frame is ended before the next round, but outside the timed part.
        Graphics::EndFrame(false);
    }
    timing.Report(state, "plain", "room", kQuads);
    // RoomScene has no destructor that does this, so the global tables, the device and the window
    // are released only by this call, while the scene's members still exist.
    scene.Close();
}
BENCHMARK(BM_RoomFrameCpu)->Unit(benchmark::kMillisecond);
} // namespace
