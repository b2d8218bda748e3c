/*
 * Takes the four corners of clip space back into room space with the camera's inverse
 * view-projection matrix, dividing each result by its w.
 */
#include "graphics/camera/Camera_Corners.h"

#include "graphics/camera/Camera_Matrices.h"

bool Camera_GetViewCorners(int32_t cameraId, float corners[8])
{
    float m[16];
    if (!Camera_GetInvViewProjection(cameraId, m))
        return false;
    // Clip-space corners: y -1 is the top of the view in the room.
    constexpr float kClip[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const float x = kClip[i][0];
        const float y = kClip[i][1];
        // Row vector times matrix with z taken as 0, so m[8] to m[11] drop out.
        const float w = x * m[3] + y * m[7] + m[15];
        const float scale = w != 0.0f ? 1.0f / w : 1.0f;
        corners[2 * i] = (x * m[0] + y * m[4] + m[12]) * scale;
        corners[2 * i + 1] = (x * m[1] + y * m[5] + m[13]) * scale;
    }
    return true;
}
