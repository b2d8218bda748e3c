/*
 * Redirects drawing into surfaces and brings the earlier state back. Setting slot 0 saves the
 * outer state in a stack entry, pushes a device target level and sets up a view of the whole
 * surface. The other slots take no entry: they change the current targets, and the reset of the
 * surrounding slot-0 set undoes them. A reset compares the saved slot ids with the current ones
 * and touches the device and the view only when they differ. All functions share one global state,
 * and each successful slot-0 set needs one reset.
 */
#include "graphics/backend/SurfaceTargets.h"

#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/ViewCulling.h"
#include "graphics/backend/Viewport.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "graphics/drawing/Display_Gui.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kNoCamera = -1;
// Kept apart from kNoCamera because such an entry does hold saved matrices, which
// RestoreCameraView still gives to the active camera.
constexpr int32_t kForgottenCamera = -2;

struct SurfaceStackEntry
{
    int32_t viewport[4];
    float view[5]; // x, y, width, height, angle
    float viewMatrix[16];
    float projectionMatrix[16];
    int32_t camera;
    bool noCull;
    int32_t targets[kSurfaceTargetSlots];
};

struct TargetState
{
    int32_t targets[kSurfaceTargetSlots] = {-1, -1, -1, -1};
    SurfaceStackEntry stack[kSurfaceStackSize];
    int32_t depth = 0;
};

TargetState g_Targets;

// Views of second-format games are cameras.
bool CameraMode()
{
    return g_fFormat2;
}

void SaveView(SurfaceStackEntry& entry)
{
    Graphics_GetViewport(entry.viewport);
    CCamera* camera = CameraMode() ? CameraManager().Active() : nullptr;
    if (!camera)
    {
        // The entry's matrices are not filled on this path; kNoCamera tells RestoreCameraView to
        // leave them alone.
        Graphics_GetViewRegion(entry.view);
        entry.camera = kNoCamera;
        return;
    }
    const float view[5] = {camera->m_viewX, camera->m_viewY, camera->m_viewWidth, camera->m_viewHeight,
                           camera->m_angle};
    std::memcpy(entry.view, view, sizeof view);
    std::memcpy(entry.viewMatrix, camera->m_view, sizeof entry.viewMatrix);
    std::memcpy(entry.projectionMatrix, camera->m_projection, sizeof entry.projectionMatrix);
    entry.camera = camera->m_id;
}

void RestoreCameraView(const SurfaceStackEntry& entry)
{
    CCameraManager& manager = CameraManager();
    // Negative ids stand for no camera or a destroyed one, so they are never looked up.
    CCamera* saved = entry.camera >= 0 ? manager.GetCamera(entry.camera) : nullptr;
    if (saved && entry.camera != g_DefaultCameraId)
    {
        manager.SetActive(entry.camera);
        saved->SetViewMat(entry.viewMatrix);
        saved->SetProjMat(entry.projectionMatrix);
        // Apply comes last so that it works with the restored matrices.
        saved->Apply();
        return;
    }
    // Reached when the saved camera is the default one, is gone or never was. The view is rebuilt
    // on whichever camera is active now, and the saved matrices go in after that setup so that
    // they have the last word.
    CCamera* current = manager.Active();
    CCamera_SetupView2D(entry.view[0], entry.view[1], entry.view[2], entry.view[3], entry.view[4], current);
    if (current && entry.camera != kNoCamera)
    {
        current->SetViewMat(entry.viewMatrix);
        current->SetProjMat(entry.projectionMatrix);
    }
}

void RestoreView(const SurfaceStackEntry& entry)
{
    Graphics::SetViewport(entry.viewport[0], entry.viewport[1], entry.viewport[2], entry.viewport[3]);
    if (CameraMode())
        RestoreCameraView(entry);
    else
        Graphics_SetView2D(entry.view[0], entry.view[1], entry.view[2], entry.view[3], entry.view[4]);
}

// Makes the surface the slot-0 target with a 2D view of its whole area.
bool BindSlot0(int32_t id, TextureRecord* texture)
{
    // The new level starts as a copy of the one below, so targets in slots 1 to 3 stay while slot
    // 0 changes.
    if (!Graphics_PushTargets())
    {
        ReportError("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (!Graphics_SetTarget(0, texture))
        return false;
    // GR_Surface_SetTarget has checked that the surface exists, so the record is used without a
    // test.
    const Surface* surface = GR_Surface_Get(id);
    const float w = static_cast<float>(surface->width), h = static_cast<float>(surface->height);
    Graphics::SetViewport(0, 0, surface->width, surface->height);
    if (CameraMode())
        View_SetupDefaultCamera(0.0f, 0.0f, w, h, 0.0f);
    else
        Graphics_SetView2D(0.0f, 0.0f, w, h, 0.0f);
    // Noted last: if the push above fails, the slot ids still equal those in the new stack entry,
    // and its reset pops the entry without touching the device.
    g_Targets.targets[0] = id;
    return true;
}
} // namespace

bool GR_Surface_SetTarget(int32_t slot, int32_t id)
{
    TargetState& s = g_Targets;
    if (slot < 0 || slot >= kSurfaceTargetSlots)
        return false;
    const bool changes = id != s.targets[slot];
    if (changes)
    {
        if (!g_GraphicsDisplay.device)
            return false;
        // Vertices queued so far belong to the old target and must be drawn there.
        Graphics::Flush();
    }
    if (!GR_Surface_Exists(id))
    {
        ReportError("Trying to set a surface target that does not exist.");
        return false;
    }
    TextureRecord* texture = Texture_GetGPUTexture(GR_Surface_GetTexture(id));
    if (!texture)
        return false;
    if (s.depth == kSurfaceStackSize)
    {
        ReportError("Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (slot > 0)
    {
        if (changes)
        {
            s.targets[slot] = id;
            Graphics_SetTarget(slot, texture);
        }
        return true;
    }
    // The entry is filled before BindSlot0 runs, so it holds the outer view and slot ids rather
    // than the new ones.
    SurfaceStackEntry& entry = s.stack[s.depth++];
    SaveView(entry);
    entry.noCull = Graphics_GetNoCull();
    std::copy(std::begin(s.targets), std::end(s.targets), entry.targets);
    // Setting the surface that is already in slot 0 still takes an entry, so that its reset finds
    // one to pop, but no view or binding changes.
    return !changes || BindSlot0(id, texture);
}

bool GR_Surface_ResetTarget()
{
    TargetState& s = g_Targets;
    if (s.depth == 0)
    {
        ReportError("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return false;
    }
    // The reference stays good after the depth is lowered, because the stack is a fixed array and
    // popping does not clear the entry.
    const SurfaceStackEntry& entry = s.stack[s.depth - 1];
    const bool changes = !std::equal(std::begin(s.targets), std::end(s.targets), entry.targets);
    if (changes)
    {
        // The entry stays on the stack in this case, so a loop that empties the stack has to test
        // the result, as GR_Surface_FreeAll does.
        if (!g_GraphicsDisplay.device)
            return false;
        Graphics::Flush();
        Graphics_PopTargets();
    }
    std::copy(std::begin(entry.targets), std::end(entry.targets), s.targets);
    Graphics_SetNoCull(entry.noCull);
    --s.depth;
    // Leaving the outermost surface during GUI drawing brings back the GUI transform in place of
    // the saved view.
    if (g_Gui.drawing && s.depth == 0)
    {
        GUI_RestoreTransform();
        return true;
    }
    if (changes)
        RestoreView(entry);
    return true;
}

int32_t GR_Surface_GetTarget()
{
    return g_Targets.targets[0];
}

int32_t GR_Surface_GetTargetExt(int32_t slot)
{
    return slot >= 0 && slot < kSurfaceTargetSlots ? g_Targets.targets[slot] : -1;
}

bool GR_Surface_IsCurrentTarget(int32_t id)
{
    // Empty slots hold -1, so an id of -1 is found whenever a slot is free.
    return std::find(std::begin(g_Targets.targets), std::end(g_Targets.targets), id) != std::end(g_Targets.targets);
}

bool GR_Surface_IsInUse(int32_t id)
{
    if (GR_Surface_IsCurrentTarget(id))
        return true;
    // Entries at or above the depth are leftovers of earlier sets and must not count.
    for (int32_t i = 0; i < g_Targets.depth; ++i)
        if (std::find(std::begin(g_Targets.stack[i].targets), std::end(g_Targets.stack[i].targets), id) !=
            std::end(g_Targets.stack[i].targets))
            return true;
    return false;
}

void GR_Surface_ForgetCamera(int32_t camera)
{
    for (int32_t i = 0; i < g_Targets.depth; ++i)
        if (g_Targets.stack[i].camera == camera)
            g_Targets.stack[i].camera = kForgottenCamera;
}

int32_t GR_Surface_GetStackDepth()
{
    return g_Targets.depth;
}
