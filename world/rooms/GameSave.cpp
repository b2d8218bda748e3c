/*
 * Saves the running game to a buffer or file and loads it back. Saving happens at once:
 * GameSave_WriteAll writes the header, global variables, cameras, rooms and virtual keys in a
 * fixed order. Loading takes two steps: a request is placed in s_pending, and
 * Game_PerformPendingLoad carries it out later. That step reads all parts into a SavedGame and
 * checks how they fit together before Apply touches the running game. The reading order must stay
 * the same as the writing order.
 */
#include "world/rooms/GameSave.h"

#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/console/ReportError.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/time/FrameTiming.h"
#include "graphics/backend/DrawState.h"
#include "graphics/camera/CCameraManager.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/VirtualKeys.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/buffers/SaveWriter.h"
#include "runtime/code/RefString.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/registry/GameState.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/GameSave_Record.h"
#include "world/rooms/GameSave_Rooms.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The first value in a save and the first one tested on loading. The error text in
// GameSave_ReadHeader spells the number out, so change both together.
constexpr int32_t kFormatTag = 852;
// Only the starting size, 131072 bytes; the buffer is created as a growing one.
constexpr int32_t kSaveBufferStart = 0x20000;
constexpr int32_t kMarkerGameFlow = 2;

// One queued load: the bytes of a file read by game_load, or the index of
// the buffer game_load_buffer named (read when the load is performed).
struct PendingLoad
{
    bool queued = false;
    bool fromFile = false;
    std::vector<uint8_t> bytes;
    int32_t buffer = -1;
};

// There is one slot, not a list: while a load is queued, further requests are dropped with a
// warning and the first one stands.
PendingLoad s_pending;

void AddMarker(const char* text)
{
    if (g_fFormat2)
        Debug_AddMarker(kMarkerGameFlow, text);
}

void WarnQueueBusy()
{
    g_pMainConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
}

void WarnNoBuffer(int32_t buffer)
{
    g_pMainConsole->Output("WARNING: No buffer available for %d\n", buffer);
}

// A caption as its text, or absent.
const char* CaptionText(const RefString* caption)
{
    return caption != nullptr ? RefString_Text(caption) : nullptr;
}

RefString* NewCaption(const std::optional<std::string>& text)
{
    // An absent caption becomes null and an empty one becomes a real, empty string, so the two
    // stay distinct.
    return text.has_value() ? RefString_Create(text->c_str()) : nullptr;
}

void ReplaceCaption(RefString*& caption, const std::optional<std::string>& text)
{
    if (caption != nullptr)
        RefString_Release(caption);
    caption = NewCaption(text);
}

// A saved game cannot hold a room's physics world, whether the room's data
// asks for one or physics_world_create made it: saving one is refused.
void RefusePhysicsRooms()
{
    for (int32_t i = 0; i < Room_RunningCount(); ++i) {
        const CRoom* room = Room_RunningData(i);
        if (room != nullptr && (room->m_physicsWorld != 0 || room->m_pPhysicsWorld != nullptr)) {
            ReportError("ERROR: game_save unavailable for rooms using physics");
            return;
        }
    }
}

bool IsRoomChangeCode(int32_t code)
{
    // Accepts the four special codes as well as the index of an existing room.
    return code == ROOM_CHANGE_NONE || code == ROOM_CHANGE_END_GAME || code == ROOM_CHANGE_RESTART ||
           code == ROOM_CHANGE_ABORT || Room_Exists(code);
}

// What ties the parts together: the current room is one of the saved rooms,
// a pending room change names a room of the game, and every view's camera
// is one of the saved camera slots.
void CheckConsistency(SaveReader& reader, const SavedGame& game)
{
    reader.SetPart("save");
    char reason[128];
    const int32_t room = game.header.room;
    const auto& slots = game.rooms.slots;
    // The sign is tested before the cast, which would turn a negative index into a huge one. A
    // slot may be null, but not the current room's.
    if (room < 0 || static_cast<size_t>(room) >= slots.size() || slots[static_cast<size_t>(room)] == nullptr) {
        std::snprintf(reason, sizeof reason, "the current room %d is not among the saved rooms", room);
        reader.Fail(reason);
        return;
    }
    if (!IsRoomChangeCode(game.header.newRoom)) {
        std::snprintf(reason, sizeof reason, "the pending room change %d names no room", game.header.newRoom);
        reader.Fail(reason);
        return;
    }
    const auto cameras = static_cast<int64_t>(game.cameras.size());
    for (const std::unique_ptr<SavedRoom>& saved : slots) {
        if (saved == nullptr)
            continue;
        for (const RoomView& view : saved->views) {
            // -1 is allowed and means no camera. With 3 saved cameras, ids -1 to 2 pass and 3
            // fails. The count is held as a signed 64-bit value so that -1 compares as less than
            // it.
            if (view.cameraId < -1 || view.cameraId >= cameras) {
                std::snprintf(reason, sizeof reason, "a view's camera id %d is outside the camera table",
                              view.cameraId);
                reader.Fail(reason);
                return;
            }
        }
    }
}

bool ReadSave(SaveReader& reader, SavedGame& game)
{
    // The parts are read in the order GameSave_WriteAll writes them, and the first failure stops
    // the chain. CheckConsistency returns nothing, so the comma expression runs it and then takes
    // the result from the reader. It comes last because it compares parts that must all have been
    // read.
    return GameSave_ReadHeader(reader, game.header) && Variable_Global_ReadSaved(reader, game.globals) &&
           CCameraManager::ReadSaved(reader, game.cameras) && GameSave_ReadRooms(reader, game.rooms) &&
           VirtualKeys_ReadSaved(reader, game.virtualKeys) && (CheckConsistency(reader, game), reader.Ok());
}

void ApplyHeader(const SavedHeader& h)
{
    g_GameHeader.gameId = h.gameId;
    // Sets only the pending room change; the current room's index is handed to GameSave_ApplyRooms
    // by Apply.
    g_NewRoom = h.newRoom;
    // Room transitions are not drawn: the kind stays 0.
    GameState& state = g_GameState;
    state.score = h.score;
    state.showScore = h.showScore ? 1 : 0;
    state.showScoreSet = h.showScoreSet ? 1 : 0;
    ReplaceCaption(state.captionScore, h.captionScore);
    state.lives = h.lives;
    state.showLives = h.showLives ? 1 : 0;
    ReplaceCaption(state.captionLives, h.captionLives);
    state.health = h.health;
    state.showHealth = h.showHealth ? 1 : 0;
    ReplaceCaption(state.captionHealth, h.captionHealth);
    state.cursorSprite = h.cursorSprite;
    g_DrawFrameCount = h.stepCounter;
    g_DrawSwitches.drawEvents = h.drawEvents;
}

void Apply(SavedGame& game)
{
    ApplyHeader(game.header);
    Variable_Global_ApplySaved(game.globals);
    // Cameras are applied before the rooms, whose views refer to them by id.
    CameraManager().ApplySaved(game.cameras);
    GameSave_ApplyRooms(game.rooms, game.header.room);
    VirtualKeys_ApplySaved(game.virtualKeys);
}

} // namespace

void GameSave_WriteHeader(IBuffer* buffer)
{
    // Order and types here define the layout that GameSave_ReadHeader expects. A field added,
    // moved or retyped must change in both.
    SaveWriter w(buffer);
    const GameState& state = g_GameState;
    w.I32(kFormatTag);
    w.I32(g_GameHeader.gameId);
    w.I32(Room_CurrentIndex());
    w.I32(g_NewRoom);
    w.I32(state.transitionKind);
    w.I32(state.score);
    w.Flag(state.showScore != 0);
    w.Flag(state.showScoreSet != 0);
    w.Text(CaptionText(state.captionScore));
    w.I32(state.lives);
    w.Flag(state.showLives != 0);
    w.Text(CaptionText(state.captionLives));
    w.F64(state.health);
    w.Flag(state.showHealth != 0);
    w.Text(CaptionText(state.captionHealth));
    w.I32(state.cursorSprite);
    w.I32(g_DrawFrameCount);
    w.Flag(g_DrawSwitches.drawEvents);
}

bool GameSave_ReadHeader(SaveReader& reader, SavedHeader& h)
{
    reader.SetPart("header");
    if (reader.I32() != kFormatTag) {
        reader.Fail("the format tag is not 852");
        return false;
    }
    h.gameId = reader.I32();
    h.room = reader.I32();
    h.newRoom = reader.I32();
    h.transitionKind = reader.I32();
    h.score = reader.I32();
    h.showScore = reader.Flag();
    h.showScoreSet = reader.Flag();
    h.captionScore = GameSave_ReadText(reader);
    h.lives = reader.I32();
    h.showLives = reader.Flag();
    h.captionLives = GameSave_ReadText(reader);
    h.health = reader.F64();
    h.showHealth = reader.Flag();
    h.captionHealth = GameSave_ReadText(reader);
    h.cursorSprite = reader.I32();
    h.stepCounter = reader.I32();
    h.drawEvents = reader.Flag();
    // The fields above are read without separate tests; this one result tells whether they can be
    // used.
    return reader.Ok();
}

void GameSave_WriteAll(IBuffer* buffer)
{
    // Comes before the first write, so the error is raised while the buffer is still unchanged.
    RefusePhysicsRooms();
    GameSave_WriteHeader(buffer);
    Variable_Global_Serialise(buffer);
    CameraManager().Serialise(buffer);
    GameSave_WriteRooms(buffer);
    VirtualKeys_Write(*buffer);
}

void Game_SaveToFile(const char* name)
{
    // Owned here, so that it goes on every path, a script error included.
    auto buffer = std::make_unique<IBuffer>(kSaveBufferStart, BUFFER_GROW, 1);
    GameSave_WriteAll(buffer.get());
    AddMarker("Save game");
    // Writes just the used bytes, not the buffer's full allocation. A failed write gives a console
    // warning and no result to the caller.
    if (!LoadSave_WriteSaveFile(name, buffer->m_pData, buffer->m_usedSize, nullptr))
        g_pMainConsole->Output("WARNING: Game save failed, %s could not be written\n", name != nullptr ? name : "");
}

bool Game_SaveToBuffer(int32_t index)
{
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        return false;
    GameSave_WriteAll(buffer);
    AddMarker("Save game");
    return true;
}

void Game_LoadFromFile(const char* name)
{
    if (name == nullptr) {
        g_pMainConsole->Output("WARNING: Game load failed, null filename passed\n");
        return;
    }
    const std::string path = LoadSave_ResolveExisting(name);
    int32_t size = 0;
    // The file is read when the load is requested, so later changes to it do not affect the queued
    // load.
    uint8_t* data = path.empty() ? nullptr : LoadSave_ReadWholeFile(path.c_str(), &size);
    if (data == nullptr) {
        g_pMainConsole->Output("WARNING: Game load failed, %s not found\n", path.c_str());
        return;
    }
    std::vector<uint8_t> bytes(data, data + size);
    // Freed before the queue test, so the early return below does not leak it.
    MemoryManager::Free(data);
    if (s_pending.queued) {
        WarnQueueBusy();
        return;
    }
    s_pending = PendingLoad{true, true, std::move(bytes), -1};
    AddMarker("Load game");
}

bool Game_LoadFromBuffer(int32_t index)
{
    if (s_pending.queued) {
        WarnQueueBusy();
        return false;
    }
    // Only the index is queued. The contents are read when the load is performed, so writes made
    // until then count, and the buffer is looked up again in case it has gone. True means queued,
    // not loaded.
    if (BufferManager_Get(index) == nullptr) {
        WarnNoBuffer(index);
        return false;
    }
    s_pending = PendingLoad{true, false, {}, index};
    AddMarker("Load game");
    return true;
}

bool Game_PerformPendingLoad()
{
    if (!s_pending.queued)
        return false;
    // The queue is empty again whatever the load does; the file's bytes go
    // with this copy.
    const PendingLoad pending = std::exchange(s_pending, PendingLoad{});
    std::unique_ptr<SaveReader> reader;
    if (pending.fromFile) {
        // The reader is given a pointer into pending.bytes, so pending has to live until reading
        // is finished.
        reader = std::make_unique<SaveReader>(pending.bytes.data(), pending.bytes.size());
    } else {
        IBuffer* buffer = BufferManager_Get(pending.buffer);
        if (buffer == nullptr) {
            WarnNoBuffer(pending.buffer);
            return false;
        }
        // Reading starts at the beginning of the buffer, wherever its position was left.
        buffer->m_position = 0;
        reader = std::make_unique<SaveReader>(*buffer);
    }
    SavedGame game;
    // Returning here skips Apply, so a save that is cut short or inconsistent is not applied in
    // part.
    if (!ReadSave(*reader, game)) {
        g_pMainConsole->Output("WARNING: Game load failed, %s\n", reader->Error().c_str());
        return false;
    }
    Apply(game);
    // Keys and buttons held before the load belong to the game that was left.
    IO_Clear();
    return true;
}

void Game_ClearPendingLoad()
{
    // Drops a queued request along with any file bytes it holds, which frees the slot for a new
    // one.
    s_pending = PendingLoad{};
}
