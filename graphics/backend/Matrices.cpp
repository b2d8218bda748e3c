/*
 * Holds the transforms the back end draws with: three matrices that callers set, two products
 * derived from them, the view region, the viewport and the culling shapes. A matrix setter first
 * submits the batched vertices, which were meant for the old matrices, then rebuilds the products,
 * hands all five matrices to a user shader if one is current and marks the device's matrices
 * dirty. Culling planes are rebuilt only when asked for after a view or projection change. Matrix
 * and viewport setters do nothing without a device, but the view region and culling rectangle are
 * still stored.
 */
#include "graphics/backend/Matrices.h"

#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/Viewport.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

struct TransformState
{
    float matrices[MATRIX_COUNT][16];
    // Starts at 1 so that the first request computes the planes instead of returning the zeroed
    // ones.
    uint8_t planesStale = 1;
    CullingPlanes planes{};
    CullingRect cullRect{};
    float view2D[5] = {};
    int viewport[4] = {};
};

// Identity everywhere is consistent from the start, since the two products of identity matrices
// are identity too.
TransformState MakeInitialState()
{
    TransformState s;
    for (float* m : s.matrices)
        Matrix_Identity(m);
    return s;
}

TransformState g_Transform = MakeInitialState();

// World comes first because vectors are rows multiplied from the left. This must run before
// RecomputeWorldViewProjection, which reads its result.
void RecomputeWorldView()
{
    Matrix_Multiply(g_Transform.matrices[MATRIX_WORLD_VIEW], g_Transform.matrices[MATRIX_WORLD],
                    g_Transform.matrices[MATRIX_VIEW]);
}

void RecomputeWorldViewProjection()
{
    Matrix_Multiply(g_Transform.matrices[MATRIX_WORLD_VIEW_PROJECTION], g_Transform.matrices[MATRIX_WORLD_VIEW],
                    g_Transform.matrices[MATRIX_PROJECTION]);
}

void MatricesChanged()
{
    // The array goes over as one block, so the order of MatrixIndex is also the order in which the
    // matrices are passed on.
    if (Shader_IsUserShaderCurrent())
        Shader_SetUniformMatrices(&g_Transform.matrices[0][0], MATRIX_COUNT);
    StateManager::MarkDirty(SM_DIRTY_MATRICES);
}

void Normalise3(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, which avoids a division by zero.
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

void Cross(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot3(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The minor of m without row r and column c.
float Minor(const float m[16], int r, int c)
{
    float v[9];
    int k = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != r && j != c)
                v[k++] = m[4 * i + j];
    return Det3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}
} // namespace

void Matrix_Identity(float out[16])
{
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = out[5] = out[10] = out[15] = 1.0f;
}

// The output must not be one of the inputs, because elements are written while the inputs are
// still being read. Matrix_MultiplyTo goes through a temporary and allows that.
void Matrix_Multiply(float out[16], const float a[16], const float b[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] + a[4 * r + 3] * b[12 + c];
}

float* Matrix_MultiplyTo(float out[16], const float a[16], const float b[16])
{
    float result[16];
    Matrix_Multiply(result, a, b);
    std::memcpy(out, result, sizeof result);
    return out;
}

// Inverts in place by cofactors, with the determinant expanded along the top row. A determinant of
// exactly 0 returns false and leaves the matrix untouched.
bool Matrix_Inverse(float m[16])
{
    float det = 0.0f;
    for (int c = 0; c < 4; ++c)
        det += ((c & 1) ? -1.0f : 1.0f) * m[c] * Minor(m, 0, c);
    if (det == 0.0f)
        return false;
    float inverse[16];
    // Writing to [4 * c + r] transposes the cofactors as the inverse requires: the one for row 0,
    // column 1 is negated and lands in element 4, which is row 1, column 0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inverse[4 * c + r] = (((r + c) & 1) ? -1.0f : 1.0f) * Minor(m, r, c) / det;
    std::memcpy(m, inverse, sizeof inverse);
    return true;
}

// Builds a left-handed view: z runs from the eye to the target, x is up cross z, and y is z cross
// x. The last row moves the eye to the origin.
void Matrix_BuildLookAt(float out[16], const float eye[3], const float target[3], const float up[3])
{
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    Normalise3(z);
    float u[3] = {up[0], up[1], up[2]};
    Normalise3(u);
    float x[3];
    Cross(x, u, z);
    Normalise3(x);
    float y[3];
    Cross(y, z, x);
    Normalise3(y);
    const float m[16] = {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0,
                         -Dot3(x, eye), -Dot3(y, eye), -Dot3(z, eye), 1};
    std::memcpy(out, m, sizeof m);
}

// Maps a box centred on the x and y origin to clip space, with depth 0 at n and 1 at f. A negative
// height is accepted and flips y, which the 2D view relies on. Sizes that would divide by zero
// leave the identity matrix.
void Matrix_BuildOrtho(float out[16], float w, float h, float n, float f)
{
    Matrix_Identity(out);
    if (w == 0.0f || h == 0.0f || n == f)
        return;
    out[0] = 2.0f / w;
    out[5] = 2.0f / h;
    out[10] = 1.0f / (f - n);
    out[14] = n / (n - f);
    out[15] = 1.0f;
}

// Width and height are those of the view at the near plane. Element 11 copies z into w, so after
// the divide depth is 0 at z = n and 1 at z = f.
void Matrix_BuildPerspective(float out[16], float w, float h, float n, float f)
{
    Matrix_Identity(out);
    if (w == 0.0f || h == 0.0f || n == f)
        return;
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = 2.0f * n / w;
    out[5] = 2.0f * n / h;
    out[10] = f / (f - n);
    out[11] = 1.0f;
    out[14] = -n * f / (f - n);
}

void Matrix_BuildPerspectiveFov(float out[16], float fov, float aspect, float n, float f)
{
    Matrix_Identity(out);
    if (fov == 0.0f || aspect == 0.0f || n == f)
        return;
    std::memset(out, 0, 16 * sizeof(float));
    // The angle is in radians and vertical: element 5 uses it directly, and the aspect ratio only
    // narrows element 0.
    const float t = std::tan(fov / 2.0f);
    out[5] = 1.0f / t;
    out[0] = 1.0f / t / aspect;
    out[10] = f / (f - n);
    out[11] = 1.0f;
    out[14] = -n * f / (f - n);
}

// Takes degrees. With row vectors, 90 degrees sends (1, 0) to (0, -1), which is upwards where y
// grows downwards.
void Matrix_BuildRotationZ(float out[16], float angle)
{
    const float a = angle * kDegToRad;
    const float s = std::sin(a), c = std::cos(a);
    Matrix_Identity(out);
    out[0] = c;
    out[1] = -s;
    out[4] = s;
    out[5] = c;
}

void Graphics::GetMatrix(int index, float out[16])
{
    // An index out of range leaves the caller's array as it was.
    if (index >= 0 && index < MATRIX_COUNT)
        std::memcpy(out, g_Transform.matrices[index], 16 * sizeof(float));
}

void Graphics::SetMatrix(int index, const float m[16])
{
    // MATRIX_WORLD is the last index that may be set; the two after it are products and would be
    // overwritten by the next change.
    if (!g_GraphicsDisplay.device || index < 0 || index > MATRIX_WORLD)
        return;
    Graphics::Flush();
    std::memcpy(g_Transform.matrices[index], m, 16 * sizeof(float));
    RecomputeWorldView();
    RecomputeWorldViewProjection();
    MatricesChanged();
    // The planes come from view and projection alone, so a new world matrix does not invalidate
    // them.
    if (index == MATRIX_VIEW || index == MATRIX_PROJECTION)
        g_Transform.planesStale = 1;
}

void Graphics::SetMatrices(const float* world, const float* view, const float* projection)
{
    if (!g_GraphicsDisplay.device)
        return;
    Graphics::Flush();
    // A null pointer keeps the current matrix.
    if (world)
        std::memcpy(g_Transform.matrices[MATRIX_WORLD], world, 16 * sizeof(float));
    if (view)
        std::memcpy(g_Transform.matrices[MATRIX_VIEW], view, 16 * sizeof(float));
    if (projection)
        std::memcpy(g_Transform.matrices[MATRIX_PROJECTION], projection, 16 * sizeof(float));
    if (view || projection)
        g_Transform.planesStale = 1;
    // A new projection alone leaves world-view valid, but the full product depends on all three
    // and is rebuilt every time, after world-view.
    if (world || view)
        RecomputeWorldView();
    RecomputeWorldViewProjection();
    MatricesChanged();
}

void Graphics::SetViewport(int x, int y, int width, int height)
{
    if (!g_GraphicsDisplay.device)
        return;
    Graphics::Flush();
    const int values[4] = {x, y, width, height};
    std::memcpy(g_Transform.viewport, values, sizeof values);
    Graphics_SetViewport(x, y, width, height);
}

void Graphics::CalcViewBounds(float x, float y, float w, float h, float angle)
{
    CullingRect& r = g_Transform.cullRect;
    // An unrotated region gets a margin of just under one unit on each side: (0, 0, 100, 50)
    // becomes (-0.999, -0.999, 100.999, 50.999).
    if (std::fabs(angle) < 0.001f)
    {
        r = {x - 0.999f, y - 0.999f, x + w + 0.999f, y + h + 0.999f};
        return;
    }
    const float a = angle * kDegToRad;
    const float s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
    // Size of the upright box around the rotated region, which keeps its centre. A 100 x 50 region
    // at the origin turned by 90 degrees gives W = 50 and H = 100, so the rectangle is (25, -25,
    // 75, 75).
    const float W = c * w + s * h;
    const float H = s * w + c * h;
    r = {x + (w - W) / 2.0f, y + (h - H) / 2.0f, x + (w + W) / 2.0f, y + (h + H) / 2.0f};
}

// Replaces only the rectangle, not the stored view region; the next Graphics_SetViewRegion call
// overwrites it.
void Graphics_SetCullingRect(const CullingRect& rect)
{
    g_Transform.cullRect = rect;
}

void Graphics_SetViewRegion(float x, float y, float w, float h, float angle)
{
    const float values[5] = {x, y, w, h, angle};
    std::memcpy(g_Transform.view2D, values, sizeof values);
    Graphics::CalcViewBounds(x, y, w, h, angle);
}

void Graphics_GetViewRegion(float out[5])
{
    std::memcpy(out, g_Transform.view2D, sizeof g_Transform.view2D);
}

void Graphics_SetView2D(float x, float y, float w, float h, float angle)
{
    Graphics_SetViewRegion(x, y, w, h, angle);
    const float a = angle * kDegToRad;
    // The eye sits 16000 in front of the z = 0 plane, above the centre of the region. With the
    // near and far distances of 1 and 32000 below, z from -15999 to 16000 is in range.
    const float eye[3] = {x + w / 2.0f, y + h / 2.0f, -16000.0f};
    const float target[3] = {x + w / 2.0f, y + h / 2.0f, 0.0f};
    const float up[3] = {std::sin(-a), std::cos(-a), 0.0f};
    float view[16], projection[16];
    Matrix_BuildLookAt(view, eye, target, up);
    // The negative height puts the region's smallest y at the top: at angle 0 that edge lies at -h
    // / 2 from the centre, and -h / 2 x 2 / -h = +1.
    Matrix_BuildOrtho(projection, w, -h, 1.0f, 32000.0f);
    // The null world matrix leaves the caller's current one in force.
    Graphics::SetMatrices(nullptr, view, projection);
}

// Each clip coordinate is the dot product of a point with one column of m, so the limits -w <= x
// <= w turn into sums and differences of columns. A point is inside a plane when a x + b y + c z +
// d >= 0.
void Graphics_ExtractPlanes(CullingPlanes& out, const float m[16])
{
    // A negative k drops column 3, as the near plane needs because clip depth starts at 0 and not
    // at -w.
    auto column = [&](int j, float sign, int k, float (&plane)[4]) {
        for (int r = 0; r < 4; ++r)
            plane[r] = m[4 * r + 3] * (k >= 0 ? 1.0f : 0.0f) + sign * m[4 * r + j];
    };
    column(0, 1.0f, 3, out.planes[0]);   // left: C3 + C0
    column(0, -1.0f, 3, out.planes[1]);  // right: C3 - C0
    column(1, -1.0f, 3, out.planes[2]);  // top: C3 - C1
    column(1, 1.0f, 3, out.planes[3]);   // bottom: C3 + C1
    column(2, 1.0f, -1, out.planes[4]);  // near: C2
    column(2, -1.0f, 3, out.planes[5]);  // far: C3 - C2
    for (float(&plane)[4] : out.planes)
    {
        // Scaling all four numbers by the length of the normal makes the plane equation give a
        // true distance. A plane without a normal is left unscaled.
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length > 0.0f)
            for (float& v : plane)
                v *= 1.0f / length;
    }
}

const CullingPlanes& Graphics_GetCullingPlanes()
{
    // Several matrix changes between two requests cost one extraction. The world matrix is left
    // out, so the planes are in world space.
    if (g_Transform.planesStale)
    {
        float m[16];
        Matrix_MultiplyTo(m, g_Transform.matrices[MATRIX_VIEW], g_Transform.matrices[MATRIX_PROJECTION]);
        Graphics_ExtractPlanes(g_Transform.planes, m);
        g_Transform.planesStale = 0;
    }
    return g_Transform.planes;
}

const CullingRect& Graphics_GetCullingRect()
{
    return g_Transform.cullRect;
}

bool Graphics_PlanesStale()
{
    return g_Transform.planesStale != 0;
}

SavedMatrices Graphics_SetIdentityMatrices()
{
    // Copied before the change; the two products need no saving because restoring the three
    // rebuilds them. Until then the planes are stale or describe the identity view, while the
    // culling rectangle is unaffected.
    SavedMatrices saved;
    Graphics::GetMatrix(MATRIX_WORLD, saved.world);
    Graphics::GetMatrix(MATRIX_VIEW, saved.view);
    Graphics::GetMatrix(MATRIX_PROJECTION, saved.projection);
    float identity[16];
    Matrix_Identity(identity);
    Graphics::SetMatrices(identity, identity, identity);
    return saved;
}

void Graphics_RestoreMatrices(const SavedMatrices& saved)
{
    Graphics::SetMatrices(saved.world, saved.view, saved.projection);
}
