// A saved game read into memory but not yet applied. A load reads the whole
// save into these records first and changes the running game only when every
// part was read: a damaged or hostile save leaves the game as it was.
#pragma once

#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "platform/input/VirtualKeys.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/InstanceRecord.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SaveReader;

// The game-wide values of the header part.
struct SavedHeader
{
    int32_t gameId = 0;
    int32_t room = -1;
    int32_t newRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    bool showScore = false;
    bool showScoreSet = false;
    std::optional<std::string> captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::optional<std::string> captionLives;
    double health = 0.0;
    bool showHealth = false;
    std::optional<std::string> captionHealth;
    int32_t cursorSprite = -1;
    int32_t stepCounter = 0;
    bool drawEvents = true;
};

struct SavedTilemap
{
    int32_t tileset = -1;
    std::optional<std::string> name;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float frame = 0.0f;
    std::vector<uint32_t> cells;
    uint32_t mask = 0;
};

struct SavedLayer
{
    int32_t id = -1;
    std::optional<std::string> name;
    int32_t depth = 0;
    float x = 0.0f;
    float y = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    bool visible = true;
    bool dynamic = false;
    int32_t beginScript = -1;
    int32_t endScript = -1;
    int32_t shader = -1;
    std::vector<LayerBackgroundSettings> backgrounds;
    std::vector<SavedTilemap> tilemaps;
    std::vector<CLayerSpriteElement> sprites;
    std::vector<CLayerTileElement> tiles;
};

struct SavedRoom
{
    std::optional<std::string> caption;
    int32_t width = 0;
    int32_t height = 0;
    int32_t speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = false;
    bool hasCreationCode = false;
    RoomBackground backgrounds[ROOM_BACKGROUND_SLOTS];
    bool viewsEnabled = false;
    RoomView views[ROOM_VIEW_SLOTS];
    std::vector<RoomTile> tiles;
    std::vector<SavedLayer> layers;
    std::vector<InstanceSaveRecord> active;
    std::vector<InstanceSaveRecord> inactive;
};

struct SavedRooms
{
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    // One entry per running-room slot; null where no room was kept.
    std::vector<std::unique_ptr<SavedRoom>> slots;
};

struct SavedGame
{
    SavedHeader header;
    SavedGlobals globals;
    CCameraManager::SavedCameras cameras;
    SavedRooms rooms;
    SavedVirtualKeys virtualKeys;
};

// The parts' readers; each leaves its reason in the reader when it fails.
bool GameSave_ReadHeader(SaveReader& reader, SavedHeader& header);
bool GameSave_ReadRooms(SaveReader& reader, SavedRooms& rooms);
// The text of a text field: none for the text that stands for an absent one.
std::optional<std::string> GameSave_ReadText(SaveReader& reader);
