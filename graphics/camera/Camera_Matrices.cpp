/*
 * Both getters share one lookup, which rebuilds a dirty camera before its matrix is copied out, so
 * the caller gets its own copy and not a pointer into the camera.
 */
#include "graphics/camera/Camera_Matrices.h"

#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"

#include <cstring>

namespace
{
CCamera* Rebuilt(int32_t cameraId)
{
    CCamera* camera = CameraManager().GetCamera(cameraId);
    if (camera != nullptr && camera->m_dirty)
        camera->Rebuild();
    return camera;
}
} // namespace

bool Camera_GetViewProjection(int32_t cameraId, float matrix[16])
{
    // On a failed lookup the output array is left untouched, so callers must test the result.
    const CCamera* camera = Rebuilt(cameraId);
    if (camera == nullptr)
        return false;
    std::memcpy(matrix, camera->m_viewProjection, 16 * sizeof(float));
    return true;
}

bool Camera_GetInvViewProjection(int32_t cameraId, float matrix[16])
{
    const CCamera* camera = Rebuilt(cameraId);
    if (camera == nullptr)
        return false;
    std::memcpy(matrix, camera->m_invViewProjection, 16 * sizeof(float));
    return true;
}
