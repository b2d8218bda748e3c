// A room region seen through a camera: a 320 x 240 camera view drawn into a
// 960 x 720 target shows exactly that region, scaled three times, the
// right way up.
#include "graphics/camera/CCamera.h"
#include "tests/graphics/backend/GraphicsFixture.h"

namespace
{
// Each constant is 0xAABBGGRR, so on a little-endian machine its bytes lie in memory as R, G, B,
// A. That is the byte order of the RGBA8 read-back that At copies from.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kWidth = 960;
constexpr int kHeight = 720;

class CameraViewTest : public GraphicsFixture
{
protected:
    // The fixture's own target is flushed and unbound before it is freed. The larger one goes into
    // the same member, so the tests keep drawing to and reading from target.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Graphics::Flush();
        Graphics_SetTarget(0, nullptr);
        Graphics::FreeTexture(target);
        target = Graphics::CreateTexture(kWidth, kHeight, 1, TEXCREATE_RENDER_TARGET, kTextureFormatRGBA8);
        Graphics_SetTarget(0, target);
        Graphics::SetViewport(0, 0, kWidth, kHeight);
        Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR);
    }

    // A room rectangle in one colour.
    static void Rect(float x1, float y1, float x2, float y2, uint32_t colour)
    {
        // Two triangles share the diagonal from (x2, y1) to (x1, y2).
        const float corners[6][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y1}, {x2, y2}, {x1, y2}};
        auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 6));
        for (int i = 0; i < 6; ++i)
            v[i] = {corners[i][0], corners[i][1], 0, colour};
    }

    uint32_t At(const std::vector<uint8_t>& rgba, int x, int y) const
    {
        uint32_t p;
        // The four bytes are copied because a byte buffer may not be read through a uint32_t
        // pointer.
        std::memcpy(&p, &rgba[static_cast<size_t>(y * kWidth + x) * 4], 4);
        return p;
    }
};

TEST_F(CameraViewTest, CameraRegionFillsTheTargetScaled)
{
    CCamera camera;
    camera.m_viewX = 100;
    camera.m_viewY = 50;
    camera.m_viewWidth = 320;
    camera.m_viewHeight = 240;
    camera.Rebuild();
    camera.Apply();
    // Red top-left quarter of the region, green bottom-right, blue outside.
    Rect(100, 50, 260, 170, kRed);
    // Room point (260, 170) lands on ((260 - 100) * 3, (170 - 50) * 3) = (480, 360), the centre of
    // the target.
    Rect(260, 170, 420, 290, kGreen);
    // The region ends at x = 100 + 320 = 420, so this rectangle starts exactly one pixel column
    // past the target.
    Rect(420, 0, 800, 600, kBlue);
    Rect(0, 290, 100, 600, kBlue);
    Graphics::Flush();
    const std::vector<uint8_t> image = gpu.ReadBack(target->part->texture);
    struct Probe
    {
        int x, y;
        uint32_t colour;
    };
    // The probes at 479,359 and 480,360 straddle the centre and catch an error of one pixel. The
    // two black ones lie in the undrawn quarters, where a flipped image would show red or green.
    for (const Probe p : {Probe{0, 0, kRed}, Probe{479, 359, kRed}, Probe{480, 360, kGreen},
                          Probe{959, 719, kGreen}, Probe{480, 100, kBlack}, Probe{100, 400, kBlack}})
        EXPECT_EQ(At(image, p.x, p.y), p.colour) << p.x << "," << p.y;
}
} // namespace
