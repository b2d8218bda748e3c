// The five transform matrices (row-major, row vectors: v' = v x M), the
// matrix builders, the culling planes and the 2D view set-up.
#pragma once

#include <cstdint>

enum MatrixIndex : int
{
    MATRIX_VIEW = 0,
    MATRIX_PROJECTION = 1,
    MATRIX_WORLD = 2,
    MATRIX_WORLD_VIEW = 3,
    MATRIX_WORLD_VIEW_PROJECTION = 4,
    MATRIX_COUNT = 5,
};

struct CullingPlanes
{
    float planes[6][4]; // left, right, top, bottom, near, far: (a, b, c, d)
};

struct CullingRect
{
    float left, top, right, bottom;
};

namespace Graphics
{
void GetMatrix(int index, float out[16]);
void SetMatrix(int index, const float m[16]);
void SetMatrices(const float* world, const float* view, const float* projection);
void SetViewport(int x, int y, int width, int height);
void CalcViewBounds(float x, float y, float w, float h, float angle);
} // namespace Graphics

// The culling rectangle as given (the GUI layer's).
void Graphics_SetCullingRect(const CullingRect& rect);
// The current view region and its culling rectangle.
void Graphics_SetViewRegion(float x, float y, float w, float h, float angle);
void Graphics_SetView2D(float x, float y, float w, float h, float angle);
// The current view region: x, y, width, height, angle.
void Graphics_GetViewRegion(float out[5]);

// World, view and projection as they were before a full-target pass.
struct SavedMatrices
{
    float world[16];
    float view[16];
    float projection[16];
};
// Saves the three matrices and sets them all to identity (clip-space draws).
SavedMatrices Graphics_SetIdentityMatrices();
void Graphics_RestoreMatrices(const SavedMatrices& saved);
const CullingPlanes& Graphics_GetCullingPlanes();
void Graphics_ExtractPlanes(CullingPlanes& out, const float m[16]);
const CullingRect& Graphics_GetCullingRect();
bool Graphics_PlanesStale();

void Matrix_Identity(float out[16]);
void Matrix_Multiply(float out[16], const float a[16], const float b[16]);
float* Matrix_MultiplyTo(float out[16], const float a[16], const float b[16]);
bool Matrix_Inverse(float m[16]);
void Matrix_BuildLookAt(float out[16], const float eye[3], const float target[3], const float up[3]);
void Matrix_BuildOrtho(float out[16], float width, float height, float zNear, float zFar);
void Matrix_BuildPerspective(float out[16], float width, float height, float zNear, float zFar);
void Matrix_BuildPerspectiveFov(float out[16], float fov, float aspect, float zNear, float zFar);
void Matrix_BuildRotationZ(float out[16], float angle);
