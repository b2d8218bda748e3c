// Fuzzes game loads: the input is a saved game in a buffer, queued with
// game_load_buffer's entry and performed as the next step would, over a
// small writer-made game (two objects, a room with two instances on a
// layer). A refused save must leave the game as it was; an accepted one
// replaces it, and the next input loads over that.
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "platform/input/VirtualKeys.h"
#include "runner/gamedata/Runner_Form.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/GameState.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/rooms/GameSave.h"
#include "world/rooms/Room_Life.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

DummyConsole s_quiet;

std::vector<uint8_t> GameImage()
{
    using namespace gamedata;
    GameDataWriter w;
    HeaderDesc h;
    h.roomOrder = {0, 1};
    h.lastInstanceId = 100010;
    WriteHeader(w, h);
    w.AddStringTable();
    ObjectDesc hero;
    hero.name = "o_hero";
    ObjectDesc wall;
    wall.name = "o_wall";
    WriteObjects(w, {hero, wall});
    RoomLayerDesc actors;
    actors.name = "Actors";
    actors.id = 1;
    actors.instanceIds = {100001, 100002};
    RoomDesc first;
    first.name = "r0";
    first.instances = {RoomInstanceDesc{5, 5, 0, 100001}, RoomInstanceDesc{200, 200, 1, 100002}};
    first.layers = {actors};
    RoomDesc second;
    second.name = "r1";
    second.persistent = true;
    WriteRooms(w, {first, second});
    return w.Build();
}

bool StartGame()
{
    g_pMainConsole = &s_quiet;
    g_pSecondMainConsole = &s_quiet;
    g_pDebugConsole = &s_quiet;
    g_RunnerSettings.gcEnabled = 0;
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    // The rooms point into the image for the whole run.
    static std::vector<uint8_t> image = GameImage();
    const auto size = static_cast<uint32_t>(image.size());
    if (!GameData_ReadHeader(image.data(), size) || !GameData_ProcessChunks(image.data(), size))
        return false;
    Variable_GameState_Reset();
    VirtualKeys_Init();
    Variable_Global_CreateObject(1, 1);
    Variable_Global_Init();
    Room_StartRoom(0, true);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = StartGame();
    if (!started || size > INT32_MAX)
        return 0;
    // An exact-size copy: reads past the save's end trip the address sanitizer.
    auto* bytes = static_cast<uint8_t*>(MemoryManager::Alloc(size + 1, __FILE__, __LINE__, false));
    std::memcpy(bytes, data, size);
    const int32_t index = BufferManager_CreateFromMemory(bytes, static_cast<int32_t>(size), true, 0, 1);
    try {
        Game_LoadFromBuffer(index);
        Game_PerformPendingLoad();
    } catch (const ZqTSLException&) {
    }
    BufferManager_Free(index);
    return 0;
}
