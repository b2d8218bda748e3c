/*
 * Puts a view on a camera and applies it. For a 2D camera the transforms come from a cached camera
 * when position, size and angle match; otherwise they are built and then stored in the cache. The
 * cache is shared by the cameras set up here, and its entries are stamped with the draw frame
 * count so that the longest unused one is replaced first.
 */
#include "graphics/camera/Camera_View2D.h"

#include "base/time/FrameTiming.h"
#include "graphics/backend/Matrices.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"

#include <cmath>
#include <memory>

namespace
{
// Floats from 128 upwards lie more than this apart, so there the comparison amounts to exact
// equality.
constexpr double kSameView = 1e-5;

struct CacheEntry
{
    std::unique_ptr<CCamera> camera;
    // -1 marks a free entry, whose camera may still be null; Find must skip it before
    // dereferencing.
    int stamp = -1;
};

CacheEntry g_Cache[CAMERA_CACHE_SIZE];

bool Near(float a, float b)
{
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= kSameView;
}

CacheEntry* Find(float x, float y, float w, float h, float angle)
{
    for (CacheEntry& entry : g_Cache) {
        if (entry.stamp == -1)
            continue;
        const CCamera& c = *entry.camera;
        if (Near(c.m_viewHeight, h) && Near(c.m_viewWidth, w) && Near(c.m_viewX, x) && Near(c.m_viewY, y) &&
            Near(c.m_angle, angle))
            return &entry;
    }
    return nullptr;
}

// The first free entry, else the one with the smallest stamp.
CacheEntry& Victim()
{
    CacheEntry* chosen = &g_Cache[0];
    for (CacheEntry& entry : g_Cache) {
        if (entry.stamp == -1)
            return entry;
        if (entry.stamp < chosen->stamp)
            chosen = &entry;
    }
    return *chosen;
}

void SetupPerspective(float x, float y, float w, float h, float angle, CCamera* camera)
{
    float projection[16];
    Matrix_BuildPerspective(projection, w / w, -h / w, 1.0f, 32000.0f);
    // A 640 by 480 view at 0, 0 passes 320, 240, -640 here: the centre of the view, set back by
    // its width.
    camera->SetLookAt(x + w / 2.0f, y + h / 2.0f, -w, angle, projection);
    camera->Apply();
    Graphics_SetViewRegion(x, y, w, h, angle);
}
} // namespace

void CCamera_SetupView2D(float x, float y, float w, float h, float angle, CCamera* camera)
{
    if (camera == nullptr)
        return;
    if (!camera->m_is2D) {
        SetupPerspective(x, y, w, h, angle, camera);
        return;
    }
    if (CacheEntry* hit = Find(x, y, w, h, angle)) {
        // A hit counts as use, which keeps views drawn in recent frames from being replaced.
        hit->stamp = g_DrawFrameCount;
        camera->CopyTransforms(*hit->camera);
        camera->Apply();
        return;
    }
    camera->m_viewX = x;
    camera->m_viewY = y;
    camera->m_viewWidth = w;
    camera->m_viewHeight = h;
    camera->m_angle = angle;
    camera->BuildOrthoView(x + w / 2.0f, y + h / 2.0f);
    camera->Apply();
    CacheEntry& entry = Victim();
    if (!entry.camera)
        entry.camera = std::make_unique<CCamera>();
    entry.stamp = g_DrawFrameCount;
    // Find compares the cached camera's own view fields, so CopyTransforms has to carry position,
    // size and angle as well as the matrices.
    entry.camera->CopyTransforms(*camera);
}

CCamera* View_SetupDefaultCamera(float x, float y, float w, float h, float angle)
{
    CCameraManager& manager = CameraManager();
    // Read before SetActive replaces it, so that the caller can restore it afterwards.
    CCamera* previous = manager.Active();
    CCamera_SetupView2D(x, y, w, h, angle, manager.GetCamera(g_DefaultCameraId));
    manager.SetActive(g_DefaultCameraId);
    return previous;
}

void Camera_CreateDefault()
{
    g_DefaultCameraId = CameraManager().CreateCamera()->m_id;
}
