/*
 * Checks the view set-up and the matrix builders by sending known points through them and
 * comparing with values worked out by hand. The fixture tests set a view or matrix in shared
 * graphics state and then read what is derived from it, so the setting call has to come before the
 * getter.
 */
#include "graphics/backend/Matrices.h"
#include "tests/graphics/backend/GraphicsFixture.h"

#include <cmath>

namespace
{
// Multiplies the row vector (x, y, z, 1) by m, so a translation sits in m[12..14]. The result is
// not divided; callers divide by out[3] where they need clip coordinates.
void Transform(const float m[16], float x, float y, float z, float out[4])
{
    const float v[4] = {x, y, z, 1};
    for (int c = 0; c < 4; ++c)
        out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
}

using MatricesTest = GraphicsFixture;

TEST_F(MatricesTest, View2DMapsTheRoomCornersToClipCorners)
{
    Graphics_SetView2D(0, 0, 1280, 720, 0);
    float wvp[16];
    Graphics::GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, wvp);
    float p[4];
    Transform(wvp, 0, 0, 0, p);
    EXPECT_NEAR(p[0] / p[3], -1.0f, 1e-5);
    EXPECT_NEAR(p[1] / p[3], 1.0f, 1e-5);
    EXPECT_NEAR(p[2] / p[3], (0 + 16000 - 1) / 31999.0f, 1e-5);
    Transform(wvp, 1280, 720, 0, p);
    EXPECT_NEAR(p[0] / p[3], 1.0f, 1e-5);
    EXPECT_NEAR(p[1] / p[3], -1.0f, 1e-5);
}

TEST_F(MatricesTest, RotatedViewCullingRectangle)
{
    // The turned box keeps its centre (640, 360) and swaps its half sizes, so x runs 640 ± 360 and
    // y runs 360 ± 640.
    Graphics::CalcViewBounds(0, 0, 1280, 720, 90);
    const CullingRect& r = Graphics_GetCullingRect();
    EXPECT_NEAR(r.left, 280, 1e-3);
    EXPECT_NEAR(r.top, -280, 1e-3);
    EXPECT_NEAR(r.right, 1000, 1e-3);
    EXPECT_NEAR(r.bottom, 1000, 1e-3);
    Graphics::CalcViewBounds(10, 20, 100, 50, 0);
    // r is a reference, so it now shows the second call's bounds, 0.999 outside the unrotated box.
    EXPECT_NEAR(r.left, 10 - 0.999f, 1e-4);
    EXPECT_NEAR(r.bottom, 70 + 0.999f, 1e-4);
}

TEST_F(MatricesTest, OnlyViewAndProjectionMakeThePlanesStale)
{
    // Fetching the planes brings them up to date; otherwise the EXPECT_FALSE would depend on
    // earlier state.
    Graphics_GetCullingPlanes();
    float m[16];
    Matrix_Identity(m);
    Graphics::SetMatrix(MATRIX_WORLD, m);
    EXPECT_FALSE(Graphics_PlanesStale());
    Graphics::SetMatrix(MATRIX_VIEW, m);
    EXPECT_TRUE(Graphics_PlanesStale());
}

TEST_F(MatricesTest, PlanesOfTheOrthoViewBoundTheRoom)
{
    Graphics_SetView2D(0, 0, 100, 50, 0);
    const CullingPlanes& planes = Graphics_GetCullingPlanes();
    // Signed plane equation at z 0: zero on the plane, positive towards the room, negative
    // outside.
    auto side = [&](int plane, float x, float y) {
        const float* p = planes.planes[plane];
        return p[0] * x + p[1] * y + p[2] * 0 + p[3];
    };
    EXPECT_NEAR(side(0, 0, 25), 0, 1e-3);  // left edge
    EXPECT_NEAR(side(1, 100, 25), 0, 1e-3); // right edge
    EXPECT_GT(side(0, 50, 25), 0);
    EXPECT_GT(side(1, 50, 25), 0);
    EXPECT_GT(side(2, 50, 25), 0);
    EXPECT_GT(side(3, 50, 25), 0);
    EXPECT_LT(side(0, -10, 25), 0);
}

TEST(MatrixBuilders, DegenerateCasesAndInverse)
{
    float m[16], identity[16];
    Matrix_Identity(identity);
    Matrix_BuildOrtho(m, 0, 10, 1, 100);
    EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);
    Matrix_BuildPerspective(m, 10, 10, 5, 5);
    EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);

    // The second row is zero, so no inverse exists, and the failed call has to leave its input as
    // it was.
    float zeroRow[16] = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3};
    float copy[16];
    std::memcpy(copy, zeroRow, sizeof copy);
    EXPECT_FALSE(Matrix_Inverse(zeroRow));
    EXPECT_EQ(std::memcmp(zeroRow, copy, sizeof copy), 0);

    float r[16], inv[16], product[16];
    Matrix_BuildRotationZ(r, 30);
    r[12] = 5, r[13] = -3;
    std::memcpy(inv, r, sizeof r);
    ASSERT_TRUE(Matrix_Inverse(inv));
    Matrix_Multiply(product, r, inv);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], identity[i], 1e-5) << i;
    EXPECT_NEAR(r[1], -std::sin(30 * 3.14159265f / 180), 1e-6);

    float a[16];
    Matrix_BuildRotationZ(a, 90);
    Matrix_MultiplyTo(a, a, a); // in place: 180 degrees
    EXPECT_NEAR(a[0], -1.0f, 1e-6);
    EXPECT_NEAR(a[5], -1.0f, 1e-6);
}

TEST(MatrixBuilders, PerspectiveFovAndLookAt)
{
    float p[16];
    // With a 90 degree field 1 / tan(45) gives p[5] = 1, and the aspect of 2 halves p[0]. The
    // depth scale is 101 / (101 - 1).
    Matrix_BuildPerspectiveFov(p, 3.14159265f / 2, 2.0f, 1, 101);
    EXPECT_NEAR(p[5], 1.0f, 1e-6);
    EXPECT_NEAR(p[0], 0.5f, 1e-6);
    EXPECT_NEAR(p[10], 101.0f / 100.0f, 1e-6);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_NEAR(p[14], -101.0f / 100.0f, 1e-6);

    const float eye[3] = {0, 0, -10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    float v[16], out[4];
    Matrix_BuildLookAt(v, eye, target, up);
    Transform(v, 0, 0, 0, out);
    EXPECT_NEAR(out[2], 10.0f, 1e-5); // the target lies 10 in front of the eye
}
} // namespace
