/*
 * Owns the cameras in a table where a camera's id is also its slot index. m_lastHit remembers the
 * slot found last and speeds up repeated lookups, while m_roomSlots and m_active only borrow
 * pointers from the table. Destroying a camera must therefore clear those borrowed pointers before
 * the room slots are bound again. RoomStart creates the instance that camera scripts run on, and
 * RoomEnd drops it together with the room's cloned cameras. Loading a save first reads every
 * camera aside and replaces the table only if all were good.
 */
#include "graphics/camera/CCameraManager.h"

#include "graphics/backend/SurfaceTargets.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/RoomView.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InternalObject.h"
#include "runtime/objects/RoomQueries.h"

#include <cstdio>

// -1 means no default camera; BindRoomCameras then leaves room slot 0 empty.
int32_t g_DefaultCameraId = -1;

CCameraManager& CameraManager()
{
    static CCameraManager manager;
    return manager;
}

CCameraManager::~CCameraManager()
{
    for (CCamera*& camera : m_table) {
        delete camera;
        camera = nullptr;
    }
}

// Gives the camera the first empty slot from m_searchStart on; lower slots are filled only through
// an explicit index in AddCamera. When none is free the table doubles and the camera takes the
// first new slot: a full table of 32 grows to 64 and yields id 32.
int32_t CCameraManager::PlaceInFreeSlot(CCamera* camera)
{
    int32_t index = -1;
    for (int32_t i = m_searchStart; i < Capacity(); ++i)
        if (m_table[static_cast<size_t>(i)] == nullptr) {
            index = i;
            break;
        }
    if (index < 0) {
        index = Capacity();
        m_table.resize(m_table.size() * 2, nullptr);
    }
    m_table[static_cast<size_t>(index)] = camera;
    camera->m_id = index;
    m_lastHit = index;
    return index;
}

CCamera* CCameraManager::CreateCamera()
{
    CCamera* camera = new CCamera();
    PlaceInFreeSlot(camera);
    return camera;
}

// Takes ownership of the camera. A negative index means any free slot; otherwise the camera gets
// exactly that id, and one already there is destroyed.
void CCameraManager::AddCamera(CCamera* camera, int32_t index)
{
    if (camera == nullptr)
        return;
    if (index < 0) {
        PlaceInFreeSlot(camera);
        return;
    }
    // Doubles the table, or goes 16 past the index if doubling is not enough: from capacity 32,
    // index 40 gives 64 slots and index 100 gives 116.
    if (index >= Capacity())
        m_table.resize(static_cast<size_t>(index >= 2 * Capacity() ? index + 16 : 2 * Capacity()), nullptr);
    if (m_table[static_cast<size_t>(index)] != nullptr)
        DestroyCamera(index);
    m_table[static_cast<size_t>(index)] = camera;
    camera->m_id = index;
}

CCamera* CCameraManager::CreateCameraFromView(const RoomView& view)
{
    CCamera* camera = CreateCamera();
    // The casts through int32 drop any fraction, so the camera starts on whole room units.
    camera->m_viewX = static_cast<float>(static_cast<int32_t>(view.xview));
    camera->m_viewY = static_cast<float>(static_cast<int32_t>(view.yview));
    camera->m_viewWidth = static_cast<float>(static_cast<int32_t>(view.wview));
    camera->m_viewHeight = static_cast<float>(static_cast<int32_t>(view.hview));
    camera->m_speedX = static_cast<float>(view.hspeed);
    camera->m_speedY = static_cast<float>(view.vspeed);
    camera->m_borderX = static_cast<float>(view.hborder);
    camera->m_borderY = static_cast<float>(view.vborder);
    camera->m_target = view.object;
    // Needs the rectangle set above, since it takes the size from the camera's own fields.
    camera->BuildOrthoView(camera->m_viewX + camera->m_viewWidth / 2.0f,
                           camera->m_viewY + camera->m_viewHeight / 2.0f);
    return camera;
}

CCamera* CCameraManager::CloneCamera(int32_t id)
{
    const CCamera* source = GetCamera(id);
    if (source == nullptr)
        return nullptr;
    // Growing the table moves only pointers, so source stays valid here.
    CCamera* camera = CreateCamera();
    camera->m_viewX = source->m_viewX;
    camera->m_viewY = source->m_viewY;
    camera->m_viewWidth = source->m_viewWidth;
    camera->m_viewHeight = source->m_viewHeight;
    camera->m_speedX = source->m_speedX;
    camera->m_speedY = source->m_speedY;
    camera->m_borderX = source->m_borderX;
    camera->m_borderY = source->m_borderY;
    camera->m_angle = source->m_angle;
    camera->m_target = source->m_target;
    // The setters, unlike a plain copy, give the clone its own proxy when a script is a method.
    camera->SetBeginScript(&source->m_beginScript);
    camera->SetEndScript(&source->m_endScript);
    camera->SetUpdateScript(&source->m_updateScript);
    // Taken over as matrices rather than rebuilt from the rectangle, so a projection set by hand
    // survives cloning.
    camera->SetViewMat(source->m_view);
    camera->SetProjMat(source->m_projection);
    // Marks the clone for destruction in RoomEnd, unless the persistence flag copied below spares
    // it.
    camera->m_roomClone = 1;
    camera->m_persistentRoom = source->m_persistentRoom;
    return camera;
}

// Linear search that records the slot in m_lastHit on a hit and leaves it alone on a miss.
// FindIndex and DestroyCamera read the slot from there.
CCamera* CCameraManager::ScanTable(int32_t id)
{
    for (int32_t i = 0; i < Capacity(); ++i) {
        CCamera* camera = m_table[static_cast<size_t>(i)];
        if (camera != nullptr && camera->m_id == id) {
            m_lastHit = i;
            return camera;
        }
    }
    return nullptr;
}

CCamera* CCameraManager::GetCamera(int32_t id)
{
    if (m_lastHit != -1) {
        // The shown resizes only enlarge the table, so a remembered index stays in range; the slot
        // may be empty or hold another id, hence both tests.
        CCamera* camera = m_table[static_cast<size_t>(m_lastHit)];
        if (camera != nullptr && camera->m_id == id)
            return camera;
    }
    for (CCamera* camera : m_roomSlots)
        if (camera != nullptr && camera->m_id == id)
            return camera;
    if (id == -1)
        return nullptr;
    return ScanTable(id);
}

int32_t CCameraManager::FindIndex(int32_t id)
{
    if (id == -1)
        return -1;
    // Not through the room slots: a hit there says nothing of the index.
    if (m_lastHit != -1) {
        const CCamera* camera = m_table[static_cast<size_t>(m_lastHit)];
        if (camera != nullptr && camera->m_id == id)
            return m_lastHit;
    }
    // On a hit ScanTable has just set m_lastHit, so the second read is the new slot.
    return ScanTable(id) != nullptr ? m_lastHit : -1;
}

void CCameraManager::DestroyCamera(int32_t id)
{
    if (id == -1)
        return;
    CCamera* camera = nullptr;
    if (m_lastHit != -1 && m_table[static_cast<size_t>(m_lastHit)] != nullptr &&
        m_table[static_cast<size_t>(m_lastHit)]->m_id == id)
        camera = m_table[static_cast<size_t>(m_lastHit)];
    else
        camera = ScanTable(id);
    if (camera == nullptr)
        return;
    // Right for both branches: one tested m_lastHit, the other had ScanTable set it.
    const int32_t slot = m_lastHit;
    if (m_active == camera)
        m_active = nullptr;
    GR_Surface_ForgetCamera(id);
    // Room slots must not keep a freed camera until they are rebound.
    for (CCamera*& roomSlot : m_roomSlots)
        if (roomSlot == camera)
            roomSlot = nullptr;
    delete camera;
    // The slot must be empty before BindRoomCameras, whose scan would otherwise read the id of a
    // freed camera.
    m_table[static_cast<size_t>(slot)] = nullptr;
    m_lastHit = -1;
    BindRoomCameras();
}

// Clears the borrowed pointers in one go instead of rebinding after each camera. The table keeps
// its size, with all slots empty.
void CCameraManager::DestroyAll()
{
    for (CCamera*& camera : m_table) {
        delete camera;
        camera = nullptr;
    }
    for (CCamera*& roomSlot : m_roomSlots)
        roomSlot = nullptr;
    m_active = nullptr;
    m_scriptInstance = nullptr;
    m_lastHit = -1;
}

void CCameraManager::SetActive(int32_t id)
{
    m_active = GetCamera(id);
}

void CCameraManager::BindRoomCameras()
{
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    if (!room.hasRoom())
        return;
    // Uses ScanTable rather than GetCamera, which would consult the very room slots being
    // refilled.
    m_roomSlots[0] = g_DefaultCameraId == -1 ? nullptr : ScanTable(g_DefaultCameraId);
    // Slot 0 is the default camera, then one per view.
    for (int32_t k = 0; k + 1 < CAMERA_ROOM_SLOTS; ++k) {
        const int32_t id = room.viewCamera(k);
        m_roomSlots[k + 1] = id == -1 ? nullptr : ScanTable(id);
    }
}

void CCameraManager::RoomStart()
{
    // An instance left from an earlier call is kept, so repeated calls do not make a second one.
    if (m_scriptInstance == nullptr)
        m_scriptInstance = new CInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
    BindRoomCameras();
}

// Writes the capacity, then for each slot a 0, or a 1 followed by the camera. Empty slots are
// written too, because the position in the list is the camera's id.
void CCameraManager::Serialise(IBuffer* buffer) const
{
    auto put = [buffer](int32_t value) { buffer->WriteBlock(&value, sizeof value, 1); };
    put(Capacity());
    for (const CCamera* camera : m_table) {
        put(camera != nullptr ? 1 : 0);
        if (camera != nullptr)
            camera->Serialise(buffer);
    }
}

namespace {
// Far beyond any game's cameras; a larger table is damage.
constexpr int32_t kMaxSavedCameras = 1 << 16;
} // namespace

// Reads into saved without touching the live table. The first failure ends the loop, and whatever
// was read by then is freed with saved.
bool CCameraManager::ReadSaved(SaveReader& reader, SavedCameras& saved)
{
    reader.SetPart("cameras");
    const int32_t count = reader.Count(4, kMaxSavedCameras, "camera slot");
    saved.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && reader.Ok(); ++i) {
        if (!reader.Flag())
            continue;
        auto camera = std::make_unique<CCamera>();
        camera->ReadSaved(reader);
        // The id indexes the table: one that is not its own slot is refused
        // rather than used.
        if (reader.Ok() && camera->m_id != i) {
            char reason[96];
            std::snprintf(reason, sizeof reason, "camera id %d in slot %d", camera->m_id, i);
            reader.Fail(reason);
        }
        saved[static_cast<size_t>(i)] = std::move(camera);
    }
    return reader.Ok();
}

void CCameraManager::ApplySaved(SavedCameras& saved)
{
    // DestroyCamera also clears the active camera and room slots that pointed to the old cameras.
    for (int32_t i = 0; i < Capacity(); ++i)
        if (const CCamera* camera = m_table[static_cast<size_t>(i)])
            DestroyCamera(camera->m_id);
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != nullptr)
            AddCamera(saved[i].release(), static_cast<int32_t>(i));
}

bool CCameraManager::Deserialise(IBuffer* buffer)
{
    SaveReader reader(*buffer);
    SavedCameras saved;
    const bool ok = ReadSaved(reader, saved);
    // The position moves on even when reading fails, to where the reader stopped.
    buffer->m_position = static_cast<int32_t>(reader.Position());
    if (ok)
        ApplySaved(saved);
    return ok;
}

void CCameraManager::RoomEnd()
{
    // The collector reclaims the instance once it is no longer a root.
    if (!g_GC.enabled)
        delete m_scriptInstance;
    m_scriptInstance = nullptr;
    for (int32_t i = m_searchStart; i < Capacity(); ++i) {
        const CCamera* camera = m_table[static_cast<size_t>(i)];
        // DestroyCamera frees the camera, so the pointer must not be used after this call.
        if (camera != nullptr && camera->m_roomClone && !camera->m_persistentRoom)
            DestroyCamera(camera->m_id);
    }
    // Comes last, because each DestroyCamera above binds the slots again while there is a room.
    for (CCamera*& roomSlot : m_roomSlots)
        roomSlot = nullptr;
}
