// Debug views of a physics world drawn with the runner's primitives: the
// library walks its world and calls back with shapes in metres and colours
// as float channels; the renderer draws them in pixels in the draw colour.
#pragma once

#include <box2d/b2_draw.h>

#include <cstdint>

class CPhysicsWorld;

class CPhysicsDebugRender : public b2Draw
{
public:
    explicit CPhysicsDebugRender(const CPhysicsWorld* world) : m_world(world) {}

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    float ToPixels(float metres) const;

    const CPhysicsWorld* m_world;
};

// The draw colour of a library colour: each channel times 256, cut to its
// low 8 bits, packed 0xBBGGRR.
int32_t PhysicsDebug_Colour(const b2Color& color);
// The library's draw flags for the runner's debug bits.
uint32_t PhysicsDebug_LibraryFlags(uint32_t flags);
