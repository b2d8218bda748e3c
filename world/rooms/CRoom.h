// A room: size, speed, caption and clear colour, eight legacy background
// slots, eight view slots, its instance and legacy tile records, its layers
// with their id maps, and its physics settings. Defined rooms (templates)
// are read from the "ROOM" chunk; running rooms are copies of them.
#pragma once

#include "base/containers/HashMap.h"
#include "base/gamedata/GameData_Reader.h"
#include "graphics/camera/RoomView.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/RoomInstanceList.h"

#include <cstdint>
#include <vector>

class CInstance;
class CPhysicsWorld;
class IBuffer;
struct SavedRoom;

constexpr int32_t ROOM_BACKGROUND_SLOTS = 8;
constexpr int32_t ROOM_VIEW_SLOTS = 8;
constexpr uint32_t ROOM_DEFAULT_COLOUR = 12632256; // 0xC0C0C0

struct RoomBackground
{
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t index = -1;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t htiled = 1;
    uint8_t vtiled = 1;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

struct RoomTile
{
    float x = 0.0f;
    float y = 0.0f;
    int32_t backgroundIndex = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    float depth = 0.0f;
    int32_t id = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    uint8_t visible = 1;
};

// An instance record: what a room makes an instance from when it starts.
// Code fields hold code-table indices (-1 for none).
struct RoomInstanceRecord
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t object = -1;
    int32_t id = 0;
    int32_t creationCode = -1;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float angle = 0.0f;
    int32_t preCreateCode = -1;
};

// A legacy tile record as the room data holds it.
struct RoomTileRecord
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t background = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

// Layer and element ids hash as key x 0x1E3779B1 + 1.
struct HashLayerKey
{
    static uint32_t Hash(int32_t key) { return static_cast<uint32_t>(key) * 0x1E3779B1u + 1u; }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};

// Sizes of the room record's lists and entries.
constexpr uint32_t ROOM_INSTANCE_RECORD_SIZE = 48;
constexpr uint32_t ROOM_TILE_RECORD_SIZE = 48;

class CRoom
{
public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    void Clear();
    // Fills the room from its record at an image offset; false when the
    // record or a list it names lies outside the image.
    bool LoadFromChunk(const ChunkReader& chunk, uint32_t recordOffset);

    // Makes this room a copy of source (world/rooms/Room_Copy.cpp).
    void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
    // A room made at run time: a record of its own with speed 30 and empty
    // instance and tile lists.
    void CreateBlankRecord();
    // room_instance_add: appends a record and returns its new instance id.
    int32_t AddInstanceRecord(float x, float y, int32_t object);
    void ClearInstanceRecords();
    void AddEffectLayer(int32_t layerId);
    void RemoveEffectLayer(int32_t layerId);
    void ClearEffectLayers() { m_effectLayers.clear(); }
    void AddSequenceElement(int32_t elementId) { m_sequenceElements.push_back(elementId); }
    void RemoveSequenceElement(int32_t elementId);

    bool HasInstanceRecordList() const { return m_hasInstanceRecordList; }

    // Layers and elements (world/rooms/Layer_*.cpp).
    void DestroyLayer(int32_t layerId);
    void AddElementToLayer(CLayer* layer, CLayerElement* element, bool append);
    void RemoveElement(CLayer* layer, CLayerElement* element, bool destroyInstance);
    void RemoveInstanceFromLayer(CInstance* instance);
    void PrepareLayers();

    // Instances (world/rooms/Room_Instances.cpp). Creation refuses an object
    // index that names no object before anything is made, and gives null.
    CInstance* AddInstance(float x, float y, int32_t object);
    CInstance* CreateInstanceDepth(float x, float y, int32_t depth, int32_t object);
    CInstance* CreateLayerInstance(float x, float y, CLayer* layer, int32_t object);
    void AddExistingInstance(CInstance* instance);
    // Removes the destroyed instances of both lists; more than 250 at once
    // rebuild the collision tree after the removal instead of taking each
    // entry out.
    void RemoveDeadInstances(bool atRoomEnd);
    // Takes the instance out of the room: with dropRoot it is released (freed,
    // or left to the collector when that is on), else detached.
    void RemoveInstance(CInstance* instance, bool dropRoot);
    // Takes the instance out of the room's lists, layers, id map and the
    // collision tree, keeping it alive and linked to its object (persistent
    // instances leaving with their room).
    void DetachInstance(CInstance* instance);
    void UnlinkInstance(CInstance* instance);
    void UpdateActiveLists();
    void FreeActiveInstances();
    void FreeInactiveInstances();
    // The world of a room record with physics on (world/rooms/Room_Physics.cpp).
    void CreatePhysicsWorld();
    // A fresh world with the settings of the source room's world, if any.
    void CopyPhysicsWorld(const CRoom* source);
    void DeletePhysicsWorld();
    // The room's record in a saved game, and a new running room made from
    // a record read back (world/rooms/GameSave_Rooms.cpp); the current room's
    // instances join the id map and their layers.
    void Serialise(IBuffer* buffer) const;
    void Deserialise(SavedRoom& record, bool current);
    // Per step: legacy background scrolling, layer scrolling and animation.
    void ScrollBackgrounds();
    void UpdateLayers();

    int32_t m_lastTileIndex = -1;
    CRoom* m_pSelf;
    char* m_pCaption = nullptr;
    int32_t m_speed = 30;
    int32_t m_width = 640;
    int32_t m_height = 480;
    uint8_t m_persistent = 0;
    uint32_t m_colour = ROOM_DEFAULT_COLOUR;
    uint8_t m_showColour = 1;
    RoomBackground* m_pBackgrounds[ROOM_BACKGROUND_SLOTS];
    uint8_t m_viewsEnabled = 0;
    uint8_t m_clearViewBackground = 0;
    uint8_t m_clearDisplayBuffer = 0;
    RoomView* m_pViews[ROOM_VIEW_SLOTS];
    int32_t m_creationCodeId = -1; // code-table index, -1 for none
    bool m_hasCreationCodeText = false;
    uint8_t m_physicsWorld = 0;
    int32_t m_gravityX = 0;
    int32_t m_gravityY = 0;
    float m_pixelsToMetres = 0.0f;
    // Owned; null when the room has no physics world.
    CPhysicsWorld* m_pPhysicsWorld = nullptr;
    int16_t m_recordVersion = 0;
    std::vector<RoomTile> m_tiles;
    RoomInstanceList m_active;
    RoomInstanceList m_inactive;
    std::vector<int32_t> m_createdIds;
    char* m_pName = nullptr;

    // Layers, sorted by ascending depth, and the id maps.
    LayerList<CLayer> m_layers;
    CHashMap<int32_t, CLayer*, HashLayerKey> m_layerMap{128};
    CHashMap<int32_t, CLayerElement*, HashLayerKey> m_elementMap{128};
    CHashMap<int32_t, CLayerInstanceElement*, HashLayerKey> m_instanceElementMap{128};
    CLayerElement* m_pLastElementHit = nullptr;
    std::vector<int32_t> m_sequenceElements;
    // The sequences the room record lists; each gets an element on a layer
    // of their own when the room starts.
    std::vector<int32_t> m_sequenceIndices;
    std::vector<int32_t> m_effectLayers;

private:
    bool ReadBackgrounds(const ChunkReader& chunk, uint32_t listOffset);
    bool ReadViews(const ChunkReader& chunk, uint32_t listOffset);
    bool ReadInstanceRecords(const ChunkReader& chunk, uint32_t listOffset);
    bool ReadTileRecords(const ChunkReader& chunk, uint32_t listOffset);
    bool ReadSequenceList(const ChunkReader& chunk, uint32_t listOffset);

public:
    std::vector<RoomInstanceRecord> m_instanceRecords;
    std::vector<RoomTileRecord> m_tileRecords;
    bool m_hasInstanceRecordList = false;
    bool m_hasRoomRecord = false;
    uint8_t m_ownsRecords = 0;
};
