/*
 * Turns the library's debug-draw callbacks into line, triangle, ellipse and point primitives.
 * DrawDebug switches on the wanted views and starts the walk; the Draw methods then convert
 * lengths with ToPixels and set the draw colour before drawing. That colour is not restored
 * afterwards.
 */
#include "world/physics/PhysicsDebugRender.h"

#include "graphics/backend/DrawState.h"
#include "graphics/backend/Primitives.h"
#include "world/physics/CPhysicsWorld.h"

namespace {

constexpr float kAxisLength = 0.4f; // metres
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;

// Runner debug bit -> library flag.
constexpr struct
{
    uint32_t bit;
    uint32_t flag;
} kFlagBits[] = {
    {0x01, b2Draw::e_shapeBit}, {0x02, b2Draw::e_jointBit}, {0x04, b2Draw::e_centerOfMassBit},
    {0x08, b2Draw::e_aabbBit},  {0x40, b2Draw::e_pairBit},
};

int32_t Channel(float component)
{
    return static_cast<int32_t>(component * 256.0f) & 0xFF;
}

} // namespace

int32_t PhysicsDebug_Colour(const b2Color& color)
{
    // Red 0.5, green 0.25 and blue 0.75 become 0x80, 0x40 and 0xC0, packed as 0xC04080.
    return Channel(color.r) | Channel(color.g) << 8 | Channel(color.b) << 16;
}

uint32_t PhysicsDebug_LibraryFlags(uint32_t flags)
{
    uint32_t library = 0;
    // Bits without a table entry are dropped: 0x41 selects shapes and pairs, 0x10 nothing.
    for (const auto& f : kFlagBits)
        library |= (flags & f.bit) != 0 ? f.flag : 0;
    return library;
}

float CPhysicsDebugRender::ToPixels(float metres) const
{
    // At 0.1 metres per pixel, 2 m becomes 20 pixels.
    return metres / m_world->Scale();
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    // The modulo joins the last vertex back to the first; with no vertices nothing is drawn.
    for (int32 i = 0; i < vertexCount; ++i)
        DrawSegment(vertices[i], vertices[(i + 1) % vertexCount], color);
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    if (vertexCount < 3)
        return;
    GR_Draw_Set_Colour(PhysicsDebug_Colour(color));
    const b2Vec2& first = vertices[0];
    // A fan from vertex 0 fills the outline only if it is convex, as library polygons are; a box
    // gives the triangles 0-1-2 and 0-2-3.
    for (int32 i = 1; i + 1 < vertexCount; ++i) {
        GR_Draw_Triangle(ToPixels(first.x), ToPixels(first.y), ToPixels(vertices[i].x), ToPixels(vertices[i].y),
                         ToPixels(vertices[i + 1].x), ToPixels(vertices[i + 1].y), false);
    }
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    GR_Draw_Set_Colour(PhysicsDebug_Colour(color));
    // The primitive takes opposite corners of the bounding box, hence the centre minus and plus
    // the radius.
    GR_Draw_Ellipse(ToPixels(center.x - radius), ToPixels(center.y - radius), ToPixels(center.x + radius),
                    ToPixels(center.y + radius), true);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& /*axis*/,
                                          const b2Color& color)
{
    GR_Draw_Set_Colour(PhysicsDebug_Colour(color));
    GR_Draw_Ellipse(ToPixels(center.x - radius), ToPixels(center.y - radius), ToPixels(center.x + radius),
                    ToPixels(center.y + radius), false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    GR_Draw_Set_Colour(PhysicsDebug_Colour(color));
    GR_Draw_Line(ToPixels(p1.x), ToPixels(p1.y), ToPixels(p2.x), ToPixels(p2.y));
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& xf)
{
    // Both axes start at the transform's origin and turn with it, x in red and y in blue, so the
    // pair shows position and rotation.
    const b2Vec2 x = xf.p + kAxisLength * xf.q.GetXAxis();
    const b2Vec2 y = xf.p + kAxisLength * xf.q.GetYAxis();
    GR_Draw_Set_Colour(kRed);
    GR_Draw_Line(ToPixels(xf.p.x), ToPixels(xf.p.y), ToPixels(x.x), ToPixels(x.y));
    GR_Draw_Set_Colour(kBlue);
    GR_Draw_Line(ToPixels(xf.p.x), ToPixels(xf.p.y), ToPixels(y.x), ToPixels(y.y));
}

void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float /*size*/, const b2Color& color)
{
    GR_Draw_Set_Colour(PhysicsDebug_Colour(color));
    GR_Draw_Point(ToPixels(p.x), ToPixels(p.y));
}

void CPhysicsWorld::DrawDebug(uint32_t flags)
{
    // The flags are on for this one walk and cleared after it, so the renderer asks for no views
    // in between.
    m_renderer->SetFlags(PhysicsDebug_LibraryFlags(flags));
    m_world->DebugDraw();
    m_renderer->SetFlags(0);
}
