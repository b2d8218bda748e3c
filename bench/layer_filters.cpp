// One room frame at 1280 x 720 on the offscreen video driver with five
// filtered layers (three filtered alone through an invert filter, two
// filtering everything below them through a tint filter), against the same
// room without filters ("plain"). Each frame steps the effects, draws the
// room and reads one pixel of the application surface back, so the time
// includes the device's work; "ratio" compares the two.
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "bench/PairedTiming.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "host/window/HostWindow.h"
#include "runtime/code/Code_Variable.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataShaders.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLayers = 5;
constexpr int kSprite = 256;

using namespace gamedata;

// Open brings up video, device, sprite and rooms, Frame draws either room, and Close takes it all
// down. The sprite's page entry points at the entry member, so a scene must not be moved or copied
// after Open and must live until Close has freed the sprites.
struct FilterScene
{
    HostWindow* window = nullptr;
    std::vector<uint8_t> image;
    std::unique_ptr<CRoom> filtered;
    std::unique_ptr<CRoom> plain;
    TexturePageEntry entry{};

    // Returns false as soon as video, window or graphics cannot start. The order matters: the
    // texture needs the device, and Load comes last because its rooms refer to sprite 0, the one
    // added here.
    bool Open()
    {
        // The final 0 keeps a driver already chosen in the environment. This has to be set before
        // video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!HostVideo_Init())
            return false;
        window = HostWindow_Create("layer filters", 0, 0, kWidth, kHeight, HostWindowStyle{}, nullptr);
        if (window == nullptr || !Graphics_Init(window, kWidth, kHeight, 0))
            return false;
        // With vsync on, a frame's time could include waiting for the display.
        g_DisplaySettings.vsync = 0;
        g_fFormat2 = true;
        Code_Variable_Init(0, 0, 0);
        Sprite_Init();
        std::vector<uint32_t> texels(static_cast<size_t>(kSprite) * kSprite, 0xFF3080F0u);
        const int page = Texture_CreateFromPixels(kSprite, kSprite, reinterpret_cast<const uint8_t*>(texels.data()),
                                                  static_cast<uint32_t>(texels.size() * 4));
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        entry = TexturePageEntry{0, 0, kSprite, kSprite, 0, 0, kSprite, kSprite, kSprite, kSprite,
                                 static_cast<int16_t>(page)};
        sprite->width = sprite->height = kSprite;
        sprite->frameCount = 1;
        sprite->pageEntries =
            static_cast<TexturePageEntry**>(MemoryManager::Alloc(sizeof(TexturePageEntry*), __FILE__, __LINE__, true));
        sprite->pageEntries[0] = &entry;
        sprite->ComputeCullingRadius();
        Load();
        return filtered != nullptr && plain != nullptr;
    }

    // Room 0 with the filters, room 1 the same without. The even layers draw
    // the sprite at a place of their own; the odd ones are effect layers,
    // which draw nothing and filter what lies below them.
    void Load()
    {
        // Builds a small game data image in memory and feeds it back through the chunk loaders, so
        // rooms and effects are set up from data rather than by hand.
        GameDataWriter w;
        w.AddStringTable();
        WriteShaders(w, {InvertFilterShader("invert_shader"), TintFilterShader("tint_shader")});
        WriteEffects(w, {EffectDesc{"tint", R"({"type": "filter", "parameters": [
            {"name": "g_Tint", "type": "float", "elements": 4, "defaults": [0.5, 1, 0.5, 1]}]})"}});
        std::vector<std::optional<RoomDesc>> rooms;
        for (bool withFilters : {true, false}) {
            RoomDesc desc;
            desc.name = withFilters ? "filtered" : "plain";
            desc.width = kWidth;
            desc.height = kHeight;
            // Layers 0 to 4 get ids 1 to 5 and depths 100, 90, 80, 70 and 60. The sprites of
            // layers 0, 2 and 4 go to (0, 0), (400, 160) and (800, 320), further apart than their
            // width of 256, so they do not overlap.
            for (int i = 0; i < kLayers; ++i) {
                const bool alone = i % 2 == 0;
                RoomLayerDesc layer;
                layer.name = "layer" + std::to_string(i);
                layer.id = i + 1;
                layer.type = alone ? 3 : 6;
                layer.depth = 100 - 10 * i;
                if (alone) {
                    LayerSpriteDesc s;
                    s.sprite = 0;
                    s.x = 200 * i;
                    s.y = 80 * i;
                    layer.sprites = {s};
                }
                // Apart from the room's name, only the effect differs between the two rooms, so
                // the gap between their times is the cost of filtering.
                if (withFilters)
                    layer.effectType = alone ? "invert" : "tint";
                desc.layers.push_back(layer);
            }
            rooms.push_back(desc);
        }
        WriteRooms(w, rooms);
        image = w.Build();
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        // Chunks with other tags are passed over, and the loop ends at the first step that is not
        // a chunk.
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next()) {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            if (cursor.Tag() == GameData_Tag("SHDR"))
                Shader_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("FEDS"))
                Effects_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("ROOM"))
                Room_LoadChunk(chunk);
        }
        CameraManager().DestroyAll();
        Camera_CreateDefault();
        // Keep this between loading the shader and effect chunks and preparing the layers, which
        // name those effects.
        EffectsManager::Init();
        filtered = Running(0);
        plain = Running(1);
    }

    // Makes a separate copy of the table's room, owned by the caller; the table keeps its own
    // until Room_FreeAll.
    static std::unique_ptr<CRoom> Running(int32_t index)
    {
        auto room = std::make_unique<CRoom>();
        room->CopyFrom(Room_Data(index), false, false);
        room->PrepareLayers();
        return room;
    }

    // One frame of the room, waited for on the device.
    static void Frame(CRoom* room)
    {
        // Room_StepLayers and DrawRoom take no room argument, so the current room must be set
        // before they run.
        Run_CurrentRoom = room;
        Graphics::StartFrame();
        Room_StepLayers();
        EffectsManager::Step(room);
        DrawRoom();
        Graphics::Flush();
        // The flush comes first so that batched drawing is submitted; the read then has to wait
        // for the device to finish it. A single pixel keeps the copy itself small. The returned
        // buffer is the caller's to free.
        uint8_t* pixel = GR_Surface_Read(GR_Surface_GetTextureRecord(GR_Surface_GetApplicationSurface()), 0, 0, 1, 1);
        benchmark::DoNotOptimize(pixel);
        MemoryManager::Free(pixel);
        Graphics::EndFrame(false);
    }

    // The current-room pointer is cleared before the rooms it may point at are destroyed. Rooms,
    // effects and sprites go before the device, and the window and video go last.
    void Close()
    {
        Run_CurrentRoom = nullptr;
        filtered.reset();
        plain.reset();
        EffectsManager::Clear();
        Room_FreeAll();
        CameraManager().DestroyAll();
        Sprite_FreeAll();
        Graphics_Shutdown();
        HostWindow_Destroy(window);
        HostVideo_Quit();
    }
};

void BM_LayerFilters(benchmark::State& state)
{
    FilterScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    // Untimed warm-up for both rooms, so that one-time work in the first frames does not count
    // against either side.
    for (int frame = 0; frame < 3; ++frame) {
        FilterScene::Frame(scene.filtered.get());
        FilterScene::Frame(scene.plain.get());
    }
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] { FilterScene::Frame(scene.plain.get()); });
        timing.Subject([&] { FilterScene::Frame(scene.filtered.get()); });
    }
    // The count is 1 because each timed call draws one frame.
    timing.Report(state, "plain", "filtered", 1);
    scene.Close();
}
BENCHMARK(BM_LayerFilters)->Unit(benchmark::kMillisecond);
} // namespace
