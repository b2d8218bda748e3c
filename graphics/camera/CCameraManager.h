// The camera table: cameras addressed by an id that is their slot index,
// with the active camera, the nine room slots (the default camera and the
// cameras of the current room's eight views) and the script instance that
// camera scripts run as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CCamera;
class CInstance;
class IBuffer;
class SaveReader;
struct RoomView;

constexpr int32_t CAMERA_ROOM_SLOTS = 9;

class CCameraManager
{
public:
    ~CCameraManager();

    CCamera* CreateCamera();
    // index -1: the free-slot rule; else that slot (a camera there goes first).
    void AddCamera(CCamera* camera, int32_t index);
    CCamera* CreateCameraFromView(const RoomView& view);
    CCamera* CloneCamera(int32_t id);
    CCamera* GetCamera(int32_t id);
    int32_t FindIndex(int32_t id);
    void DestroyCamera(int32_t id);
    void DestroyAll();
    void SetActive(int32_t id);
    CCamera* Active() const { return m_active; }
    void BindRoomCameras();
    void RoomStart();
    void RoomEnd();
    // The camera block of a game save: the capacity, then per slot a
    // presence flag and the camera record. Loading replaces every camera.
    void Serialise(IBuffer* buffer) const;
    // Slot i of a block read but not yet applied: the camera with id i, or
    // null. A camera whose id is not its slot fails the read.
    using SavedCameras = std::vector<std::unique_ptr<CCamera>>;
    static bool ReadSaved(SaveReader& reader, SavedCameras& saved);
    // Destroys every camera, then places each saved one at its id.
    void ApplySaved(SavedCameras& saved);
    // Reads and applies a block; false (nothing changed) when it is damaged.
    bool Deserialise(IBuffer* buffer);
    CInstance* ScriptInstance() const { return m_scriptInstance; }
    int32_t Capacity() const { return static_cast<int32_t>(m_table.size()); }
    CCamera* Slot(int32_t index) const { return m_table[static_cast<size_t>(index)]; }
    // Cameras made at run time never take a slot below this.
    void SetSearchStart(int32_t start) { m_searchStart = start; }
    int32_t LastHit() const { return m_lastHit; }

private:
    int32_t PlaceInFreeSlot(CCamera* camera);
    CCamera* ScanTable(int32_t id);

    CCamera* m_active = nullptr;
    CInstance* m_scriptInstance = nullptr;
    std::vector<CCamera*> m_table = std::vector<CCamera*>(1, nullptr);
    CCamera* m_roomSlots[CAMERA_ROOM_SLOTS] = {};
    int32_t m_searchStart = 0;
    int32_t m_lastHit = -1;
};

CCameraManager& CameraManager();

// The camera id that full-window and whole-room drawing use; -1 for none.
extern int32_t g_DefaultCameraId;
