/*
 * Resets a room to its defaults and fills it from its record in the game data. LoadFromChunk
 * clears the room, reads the fixed fields, then follows the record's offsets to the background,
 * view, instance and tile lists and, for later record versions, to layers and sequences. The list
 * readers share ForEachRecord, which checks an entry's extent before a lambda copies its fields.
 * Width and height have to be read before the backgrounds, whose stretching depends on them. A
 * failure ends the load with false and leaves the values read so far in the room.
 */
#include "world/rooms/CRoom.h"

#include "base/gamedata/GameData_Header.h"
#include "runtime/code/CodeTable.h"
#include "base/memory/VMString.h"
#include "base/memory/MemoryManager.h"
#include "world/backgrounds/Background_Table.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/ImageCursor.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Room_ReadLayers.h"

#include <cstring>

namespace {

// Byte lengths in the game data: the room record without and with its physics fields, then one
// background and one view entry. Each must reach the end of the last field read: a view's is 4
// bytes at offset 52, which gives 56.
constexpr uint32_t kRecordBaseSize = 56;
constexpr uint32_t kRecordPhysicsSize = 88;
constexpr uint32_t kBackgroundEntrySize = 40;
constexpr uint32_t kViewEntrySize = 56;
constexpr uint32_t kFlagViewsEnabled = 0x1;
constexpr uint32_t kFlagClearViewBackground = 0x2;
constexpr uint32_t kFlagKeepDisplayBuffer = 0x4;

// A code-table index for a game code id; -1 stays none.
int32_t RegisterCode(int32_t codeId)
{
    // The test keeps -1 away from Code_Add, so a field that names no code is still -1 after
    // loading.
    return codeId == -1 ? -1 : Code_Add(codeId, 0);
}

// Calls read(cursor, record offset, index) for each of the first limit
// entries of a record list whose entries are size bytes; false on damage.
template <typename F>
bool ForEachRecord(const ChunkReader& chunk, uint32_t listOffset, uint32_t size, const char* what, int32_t limit, F read)
{
    ImageCursor c(chunk);
    // A list is a count followed by one 4-byte offset for each entry, so the offset of entry 2 is
    // at listOffset + 4 + 8. Entries from limit onwards are skipped without failing the load.
    const int32_t count = c.ListCount(listOffset, what);
    for (int32_t i = 0; i < count && i < limit; ++i) {
        const uint32_t at = c.U32(listOffset + 4 + static_cast<uint32_t>(i) * 4, what);
        // One check covers the whole entry, so the lambdas need not test each field they read.
        if (!c.Check(at, size, what))
            return false;
        read(c, at, i);
    }
    return c.Ok();
}


} // namespace

// The slot arrays start as uninitialised pointers, so the slots are allocated before Clear, which
// writes through each of them.
CRoom::CRoom() : m_pSelf(this)
{
    for (RoomBackground*& background : m_pBackgrounds)
        background = new RoomBackground;
    for (RoomView*& view : m_pViews)
        view = new RoomView;
    Clear();
}

CRoom::~CRoom()
{
    Clear();
    for (RoomBackground* background : m_pBackgrounds)
        delete background;
    for (RoomView* view : m_pViews)
        delete view;
    MemoryManager::Free(m_pCaption);
    MemoryManager::Free(m_pName);
}

// Called by the constructor, the destructor and each load, so it has to work on a new room as well
// as a full one. It keeps the room's name and the slot objects.
void CRoom::Clear()
{
    m_tileRecords.clear();
    m_instanceRecords.clear();
    m_sequenceIndices.clear();
    m_hasInstanceRecordList = false;
    m_hasRoomRecord = false;
    MemoryManager::Free(m_pCaption);
    // Needed because the destructor frees the caption once more after calling Clear.
    m_pCaption = nullptr;
    m_width = 640;
    m_height = 480;
    m_speed = 30;
    m_persistent = 0;
    m_colour = ROOM_DEFAULT_COLOUR;
    m_showColour = 1;
    m_creationCodeId = -1;
    m_hasCreationCodeText = false;
    m_physicsWorld = 0;
    for (RoomBackground* background : m_pBackgrounds)
        *background = RoomBackground{};
    for (RoomView* view : m_pViews) {
        // The surface id survives the reset. The camera id does so only with g_fFormat2 off; with
        // it on the view goes back to -1, and ReadViews assigns a new camera.
        const int32_t surface = view->surfaceId;
        const int32_t camera = view->cameraId;
        *view = RoomView{};
        view->surfaceId = surface;
        view->cameraId = g_fFormat2 ? -1 : camera;
    }
    m_viewsEnabled = 0;
    m_clearViewBackground = 0;
    m_clearDisplayBuffer = 0;
    FreeActiveInstances();
    FreeInactiveInstances();
    // After the instances, whose bodies live in it.
    DeletePhysicsWorld();
    m_createdIds.clear();
    m_tiles.clear();
    m_lastTileIndex = -1;
    Layer_FreeRoomLayers(this);
    // The maps hold plain pointers to layers and elements, so they are reset together with the
    // freeing above; old entries would point to freed memory.
    m_layerMap.Init();
    m_elementMap.Init();
    m_instanceElementMap.Init();
}

bool CRoom::ReadBackgrounds(const ChunkReader& chunk, uint32_t listOffset)
{
    return ForEachRecord(chunk, listOffset, kBackgroundEntrySize, "room background", ROOM_BACKGROUND_SLOTS,
                         [this](ImageCursor& c, uint32_t at, int32_t i) {
        RoomBackground& slot = *m_pBackgrounds[i];
        slot.visible = c.S32(at, "") != 0;
        slot.foreground = c.S32(at + 4, "") != 0;
        slot.index = c.S32(at + 8, "");
        slot.x = static_cast<float>(c.S32(at + 12, ""));
        slot.y = static_cast<float>(c.S32(at + 16, ""));
        slot.htiled = c.S32(at + 20, "") != 0;
        slot.vtiled = c.S32(at + 24, "") != 0;
        slot.hspeed = static_cast<float>(c.S32(at + 28, ""));
        slot.vspeed = static_cast<float>(c.S32(at + 32, ""));
        slot.blend = 0xFFFFFF;
        slot.alpha = 1.0f;
        const CBackground* asset = Background_Data(slot.index);
        // A nonzero word at offset 36 stretches the background over the room: 320 x 240 in a 640 x
        // 480 room gives scales of 2 and 2. Without a matching background, or for a side of length
        // 0, the scale stays at the 1.0 set by Clear, and nothing is divided by zero.
        if (c.S32(at + 36, "") != 0 && asset != nullptr) {
            if (asset->GetWidth() > 0)
                slot.xscale = static_cast<float>(m_width) / static_cast<float>(asset->GetWidth());
            if (asset->GetHeight() > 0)
                slot.yscale = static_cast<float>(m_height) / static_cast<float>(asset->GetHeight());
        }
    });
}

bool CRoom::ReadViews(const ChunkReader& chunk, uint32_t listOffset)
{
    return ForEachRecord(chunk, listOffset, kViewEntrySize, "room view", ROOM_VIEW_SLOTS,
                         [this](ImageCursor& c, uint32_t at, int32_t i) {
        RoomView& view = *m_pViews[i];
        view.visible = c.S32(at, "") != 0;
        view.xview = static_cast<float>(c.S32(at + 4, ""));
        view.yview = static_cast<float>(c.S32(at + 8, ""));
        view.wview = static_cast<float>(c.S32(at + 12, ""));
        view.hview = static_cast<float>(c.S32(at + 16, ""));
        view.xport = c.S32(at + 20, "");
        view.yport = c.S32(at + 24, "");
        view.wport = c.S32(at + 28, "");
        view.hport = c.S32(at + 32, "");
        view.hborder = c.S32(at + 36, "");
        view.vborder = c.S32(at + 40, "");
        view.hspeed = c.S32(at + 44, "");
        view.vspeed = c.S32(at + 48, "");
        view.object = c.S32(at + 52, "");
        view.angle = 0.0f;
        // Comes last because the camera is made from the finished view, whether visible or not;
        // the view keeps only its id.
        if (g_fFormat2)
            view.cameraId = CameraManager().CreateCameraFromView(view)->m_id;
    });
}

bool CRoom::ReadInstanceRecords(const ChunkReader& chunk, uint32_t listOffset)
{
    // Entries are appended, so old records must go first. INT32_MAX as the limit takes the whole
    // list.
    m_instanceRecords.clear();
    return ForEachRecord(chunk, listOffset, ROOM_INSTANCE_RECORD_SIZE, "room instance", INT32_MAX,
                         [this](ImageCursor& c, uint32_t at, int32_t) {
        RoomInstanceRecord r;
        r.x = c.S32(at, "");
        r.y = c.S32(at + 4, "");
        r.object = c.S32(at + 8, "");
        r.id = c.S32(at + 12, "");
        r.creationCode = RegisterCode(c.S32(at + 16, ""));
        r.xscale = c.F32(at + 20, "");
        r.yscale = c.F32(at + 24, "");
        r.imageSpeed = c.F32(at + 28, "");
        r.imageIndex = c.S32(at + 32, "");
        r.colour = c.U32(at + 36, "");
        r.angle = c.F32(at + 40, "");
        r.preCreateCode = RegisterCode(c.S32(at + 44, ""));
        m_instanceRecords.push_back(r);
    });
}

bool CRoom::ReadTileRecords(const ChunkReader& chunk, uint32_t listOffset)
{
    // These are the records as stored in the data; the running tiles in m_tiles are separate and
    // are not filled here.
    m_tileRecords.clear();
    return ForEachRecord(chunk, listOffset, ROOM_TILE_RECORD_SIZE, "room tile", INT32_MAX,
                         [this](ImageCursor& c, uint32_t at, int32_t) {
        RoomTileRecord t;
        t.x = c.S32(at, "");
        t.y = c.S32(at + 4, "");
        t.background = c.S32(at + 8, "");
        t.left = c.S32(at + 12, "");
        t.top = c.S32(at + 16, "");
        t.width = c.S32(at + 20, "");
        t.height = c.S32(at + 24, "");
        t.depth = c.S32(at + 28, "");
        t.id = c.S32(at + 32, "");
        t.xscale = c.F32(at + 36, "");
        t.yscale = c.F32(at + 40, "");
        t.colour = c.U32(at + 44, "");
        m_tileRecords.push_back(t);
    });
}

bool CRoom::ReadSequenceList(const ChunkReader& chunk, uint32_t listOffset)
{
    m_sequenceIndices.clear();
    // Offset 0 means the room lists no sequences, which is a success.
    if (listOffset == 0)
        return true;
    return ForEachRecord(chunk, listOffset, 4, "room sequence", INT32_MAX, [this](ImageCursor& c, uint32_t at, int32_t) {
        m_sequenceIndices.push_back(c.S32(at, ""));
    });
}

bool CRoom::LoadFromChunk(const ChunkReader& chunk, uint32_t recordOffset)
{
    Clear();
    ImageCursor c(chunk);
    if (!c.Check(recordOffset, kRecordBaseSize, "room record"))
        return false;
    m_hasRoomRecord = true;
    const uint32_t r = recordOffset;
    // Clear leaves the old name in place, so it is freed here before being replaced; the caption
    // is already null.
    MemoryManager::Free(m_pName);
    m_pName = VM_StrDup(c.Text(r, "room name"));
    m_pCaption = VM_StrDup(c.Text(r + 4, "room caption"));
    m_width = c.S32(r + 8, "");
    m_height = c.S32(r + 12, "");
    m_speed = c.S32(r + 16, "");
    m_persistent = c.S32(r + 20, "") != 0;
    m_colour = c.U32(r + 24, "");
    m_showColour = c.S32(r + 28, "") != 0;
    // Translated game code is always present: rooms get a creation code slot.
    m_hasCreationCodeText = true;
    m_creationCodeId = RegisterCode(c.S32(r + 32, ""));
    // The low bits are switches and the upper 16 bits the record version. The third switch is
    // inverted: 0x00030005 gives views enabled, m_clearDisplayBuffer 0 and version 3.
    const uint32_t flags = c.U32(r + 36, "");
    m_viewsEnabled = (flags & kFlagViewsEnabled) != 0;
    m_clearViewBackground = (flags & kFlagClearViewBackground) != 0;
    m_clearDisplayBuffer = (flags & kFlagKeepDisplayBuffer) == 0;
    m_recordVersion = static_cast<int16_t>(flags >> 16);

    if (g_GameHeader.version >= 6) {
        if (!c.Check(r, kRecordPhysicsSize, "room physics fields"))
            return false;
        m_physicsWorld = c.S32(r + 56, "") != 0;
        m_gravityX = static_cast<int32_t>(c.F32(r + 76, ""));
        m_gravityY = static_cast<int32_t>(c.F32(r + 80, ""));
        m_pixelsToMetres = c.F32(r + 84, "");
        if (m_physicsWorld != 0)
            CreatePhysicsWorld();
    }
    if (!c.Ok() || !ReadBackgrounds(chunk, c.U32(r + 40, "")) || !ReadViews(chunk, c.U32(r + 44, "")))
        return false;
    if (!ReadInstanceRecords(chunk, c.U32(r + 48, "")) || !ReadTileRecords(chunk, c.U32(r + 52, "")))
        return false;
    m_hasInstanceRecordList = !m_instanceRecords.empty();
    if (m_recordVersion >= 2) {
        // Offsets 88 and 92 lie beyond both record sizes checked above, so these reads carry names
        // of their own and Ok is tested before the offset is used.
        const uint32_t layers = c.U32(r + 88, "room layer list");
        if (!c.Ok() || !Room_ReadLayers(this, c, layers))
            return false;
    }
    if (m_recordVersion >= 3) {
        const uint32_t sequences = c.U32(r + 92, "room sequence list");
        if (!c.Ok() || !ReadSequenceList(chunk, sequences))
            return false;
    }
    return true;
}
