// Fuzzes the rollback state decoder: the input is a saved game state loaded
// onto a small writer-made game (a managed object with two instances and a
// plain one), then read as a single encoded value and diffed against
// itself. A damaged state must be refused whole; an accepted one replaces
// the managed instances' state, and the next input loads over that.
#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "net/rollback/RollbackDiff.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackListener.h"
#include "net/rollback/RollbackState.h"
#include "runner/gamedata/Runner_Form.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqTSLException.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/rooms/Room_Life.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

DummyConsole s_quiet;
std::vector<int32_t> s_ids;

std::vector<uint8_t> GameImage()
{
    using namespace gamedata;
    GameDataWriter w;
    HeaderDesc h;
    h.roomOrder = {0};
    h.lastInstanceId = 100010;
    WriteHeader(w, h);
    w.AddStringTable();
    ObjectDesc actor;
    actor.name = "o_actor";
    actor.managed = true;
    ObjectDesc prop;
    prop.name = "o_prop";
    WriteObjects(w, {actor, prop});
    RoomLayerDesc layer;
    layer.name = "Instances";
    layer.id = 1;
    layer.instanceIds = {100001, 100002, 100003};
    RoomDesc room;
    room.name = "r0";
    room.instances = {RoomInstanceDesc{5, 5, 0, 100001}, RoomInstanceDesc{9, 9, 0, 100002},
                      RoomInstanceDesc{1, 1, 1, 100003}};
    room.layers = {layer};
    WriteRooms(w, {room});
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
    static std::vector<uint8_t> image = GameImage();
    const auto size = static_cast<uint32_t>(image.size());
    if (!GameData_ReadHeader(image.data(), size) || !GameData_ProcessChunks(image.data(), size))
        return false;
    Room_StartRoom(0, true);
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(2);
    std::vector<uint8_t> state;
    return Rollback_GetListener()->SaveGameState(state, s_ids);
}

template <typename F>
void Guarded(F&& call)
{
    try {
        call();
    } catch (const ZqTSLException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = StartGame();
    if (!started)
        return 0;
    // Exact-size copies: reads past the end trip the address sanitizer.
    const std::vector<uint8_t> state(data, data + size);
    Guarded([&] { Rollback_GetListener()->LoadGameState(state, s_ids); });
    Guarded([&] {
        RValue value{};
        Rollback_DecodeValue(state.data(), state.size(), &value);
        RValue_Destroy(&value);
    });
    Guarded([&] {
        const auto n = static_cast<int32_t>(state.size());
        Rollback_StateDiff(state.data(), n, state.data(), n);
    });
    return 0;
}
