/*
 * Turns 2D shapes into coloured vertices and writes them straight into space reserved from the
 * vertex batch. Plain variants take the current draw colour, and many of them forward it to a
 * _Colour variant or to a shared core. The offsets kPrimitiveOffsetX and kPrimitiveOffsetY are
 * added in the function that reserves the vertices, so functions that forward pass raw
 * coordinates. The count reserved has to equal the count written, which is why the zero-length
 * checks come before an allocation. Buttons and health bars are composed from the other shapes,
 * and their drawing order decides what covers what.
 */
#include "graphics/backend/Primitives.h"

#include "graphics/backend/BatchVertices.h"
#include "graphics/backend/CircleTable.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/text/ColourConversions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
using V16 = BatchVertex16;
using V24 = BatchVertex24;

// The 16 is the vertex size in bytes and has to match BatchVertex16, because the returned memory
// is indexed as that type.
V16* Alloc16(int primitive, int count)
{
    return static_cast<V16*>(Graphics::AllocVerts(primitive, g_GraphicsDisplay.whiteTexture, 16, count));
}

// As Alloc16, but with the 24-byte layout that also carries two leading floats.
V24* Alloc24(int primitive, int count)
{
    return static_cast<V24*>(Graphics::AllocVerts(primitive, g_GraphicsDisplay.whiteTexture, 24, count));
}

// Depth is read at the moment the vertex is built, so a later depth change does not affect shapes
// already batched.
V16 Vert16(float x, float y, uint32_t colour)
{
    return {x, y, GR_GetDepth(), colour};
}

// Colour comes before position here, the reverse of Vert16, and the two leading floats stay zero
// for these untextured shapes.
V24 Vert24(float x, float y, uint32_t colour)
{
    return {0.0f, 0.0f, colour, x, y, GR_GetDepth()};
}

// A whole-number right or bottom edge moves in a little so it lands inside
// the pixel it names.
float NudgeWholeEdge(float edge)
{
    return edge == std::trunc(edge) ? edge + 0.01f : edge;
}

// Fits the ellipse into the box; the absolute differences make the corner order irrelevant. The
// colours must already carry their alpha, and an outline uses just the edge colour. The circle
// tables are read from 0 up to and including the precision, so they need one entry more than the
// number of segments.
void EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    x1 += kPrimitiveOffsetX, x2 += kPrimitiveOffsetX;
    y1 += kPrimitiveOffsetY, y2 += kPrimitiveOffsetY;
    const float rx = std::fabs(x1 - x2) / 2, ry = std::fabs(y1 - y2) / 2;
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int32_t precision = GR_Draw_Get_Circle_Precision();
    const float* cosine = GR_Draw_CircleCos();
    const float* sine = GR_Draw_CircleSin();
    auto point = [&](int32_t i) { return Vert16(cx + rx * cosine[i], cy + ry * sine[i], edge); };
    if (outline)
    {
        // The extra vertex closes the loop: a precision of 24 gives 25 points and 24 segments.
        V16* v = Alloc16(PRIM_LINESTRIP, precision + 1);
        for (int32_t i = 0; i <= precision; ++i)
            v[i] = point(i);
        return;
    }
    // The fill is a list of separate triangles, each repeating the centre, so a precision of 24
    // takes 72 vertices.
    V16* v = Alloc16(PRIM_TRIANGLELIST, 3 * precision);
    for (int32_t i = 0; i < precision; ++i)
    {
        v[3 * i] = Vert16(cx, cy, centre);
        v[3 * i + 1] = point(i);
        v[3 * i + 2] = point(i + 1);
    }
}

// The radii act as full corner widths, since the arcs are drawn with half of them. With a width of
// 100 and radiusX of 20, hx is 50 - 10 = 40 and the arc adds 10, which reaches the edge at 50.
// Expects sorted corners with the edges already nudged, and colours with their alpha.
void RoundRectCore(float x1, float y1, float x2, float y2, float radiusX, float radiusY, uint32_t centre,
                   uint32_t edge, bool outline)
{
    x1 += kPrimitiveOffsetX, x2 += kPrimitiveOffsetX;
    y1 += kPrimitiveOffsetY, y2 += kPrimitiveOffsetY;
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    // Capping at the full width or height keeps hx and hy from going negative; at the cap the arcs
    // meet and the straight edge vanishes.
    const float rx = std::min(w, radiusX), ry = std::min(h, radiusY);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const float hx = w / 2 - rx / 2, hy = h / 2 - ry / 2;
    const int32_t p = GR_Draw_Get_Circle_Precision();
    const float* cosine = GR_Draw_CircleCos();
    const float* sine = GR_Draw_CircleSin();
    // One centre, p + 4 arc points (the three inner quarter boundaries and the closing angle are
    // repeated) and one closing point make p + 6, for example 30 when p is 24.
    V24* v = Alloc24(outline ? PRIM_LINESTRIP : PRIM_TRIANGLEFAN, p + 6);
    v[0] = Vert24(cx, cy, centre);
    // Each quarter includes both its end angles, so neighbours meet in a straight edge.
    const float cornerX[4] = {cx + hx, cx - hx, cx - hx, cx + hx};
    // The corner order follows the angle sweep of the tables, so quarter 0 lies at positive x and
    // y.
    const float cornerY[4] = {cy + hy, cy + hy, cy - hy, cy - hy};
    int n = 1;
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int32_t i = quarter * p / 4; i <= (quarter + 1) * p / 4; ++i)
            v[n++] = Vert24(cornerX[quarter] + rx * 0.5f * cosine[i], cornerY[quarter] + ry * 0.5f * sine[i], edge);
    // Here n is p + 5, the last reserved slot.
    v[n] = v[1];
    // A line strip must not start at the centre, so that slot becomes a copy of the first edge
    // point and adds a segment of zero length.
    if (outline)
        v[0] = v[1];
}

// The corners run round the perimeter, an order that suits a fan and a strip alike. Writes four
// vertices and leaves any closing vertex to the caller.
void RectangleVerts(V24* v, float x1, float y1, float x2, float y2, const uint32_t (&c)[4])
{
    v[0] = Vert24(x1, y1, c[0]);
    v[1] = Vert24(x2, y1, c[1]);
    v[2] = Vert24(x2, y2, c[2]);
    v[3] = Vert24(x1, y2, c[3]);
}
} // namespace

void GR_Draw_Clear_Alpha(int32_t colour, float alpha)
{
    GR_Draw_Clear(Colour_CombineAlpha(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_Point(float x, float y)
{
    GR_Draw_Point_Colour(x, y, GR_Draw_Get_Colour());
}

void GR_Draw_Point_Colour(float x, float y, uint32_t colour)
{
    *Alloc16(PRIM_POINTLIST, 1) = Vert16(x + kPrimitiveOffsetX, y + kPrimitiveOffsetY, GR_Draw_CombineAlpha(colour));
}

void GR_Draw_Line(float x1, float y1, float x2, float y2)
{
    GR_Draw_Line_Colour(x1, y1, x2, y2, GR_Draw_Get_Colour(), GR_Draw_Get_Colour());
}

// The two ends take their own colours, each combined with the draw alpha separately.
void GR_Draw_Line_Colour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    V16* v = Alloc16(PRIM_LINELIST, 2);
    v[0] = Vert16(x1 + kPrimitiveOffsetX, y1 + kPrimitiveOffsetY, GR_Draw_CombineAlpha(colour1));
    v[1] = Vert16(x2 + kPrimitiveOffsetX, y2 + kPrimitiveOffsetY, GR_Draw_CombineAlpha(colour2));
}

void GR_Draw_Line_Width(float x1, float y1, float x2, float y2, float width)
{
    GR_Draw_Line_Width_Colour(x1, y1, x2, y2, width, GR_Draw_Get_Colour(), GR_Draw_Get_Colour());
}

// Builds the line as a quad. The vector (px, py) runs along the line with half the width as its
// length, and (-py, px) is that vector turned by 90 degrees. From (0,0) to (10,0) with width 4, px
// is 2 and py is 0, so before offsets the corners are (0,2), (10,2), (10,-2) and (0,-2).
void GR_Draw_Line_Width_Colour(float x1, float y1, float x2, float y2, float width, uint32_t colour1,
                               uint32_t colour2)
{
    x1 += kPrimitiveOffsetX, x2 += kPrimitiveOffsetX;
    y1 += kPrimitiveOffsetY, y2 += kPrimitiveOffsetY;
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A zero length has no direction and would divide by zero below.
    if (len == 0.0f)
        return;
    const float px = dx * (width / 2) / len, py = dy * (width / 2) / len;
    const uint32_t c1 = GR_Draw_CombineAlpha(colour1), c2 = GR_Draw_CombineAlpha(colour2);
    V16* v = Alloc16(PRIM_TRIANGLEFAN, 4);
    v[0] = Vert16(x1 - py, y1 + px, c1);
    v[1] = Vert16(x2 - py, y2 + px, c2);
    v[2] = Vert16(x2 + py, y2 - px, c2);
    v[3] = Vert16(x1 + py, y1 - px, c1);
}

// The head's length is the size, capped at the line's length, and its base is two thirds of that.
// From (0,0) to (30,0) with size 12, the head's base corners are (18,4) and (18,-4) and its tip is
// (30,0), before offsets.
void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        return;
    const float s = std::min(len, size);
    const float hx = dx * s / len, hy = dy * s / len;
    x1 += kPrimitiveOffsetX, x2 += kPrimitiveOffsetX;
    y1 += kPrimitiveOffsetY, y2 += kPrimitiveOffsetY;
    const uint32_t colour = GR_Draw_Get_Colour();
    V16* shaft = Alloc16(PRIM_LINELIST, 2);
    shaft[0] = Vert16(x1, y1, colour);
    shaft[1] = Vert16(x2, y2, colour);
    // The shaft is fully written before this second reservation, so its pointer is not needed
    // afterwards.
    V24* head = Alloc24(PRIM_TRIANGLELIST, 3);
    head[0] = Vert24(x2 - hx - hy / 3, y2 - hy + hx / 3, colour);
    head[1] = Vert24(x2, y2, colour);
    head[2] = Vert24(x2 - hx + hy / 3, y2 - hy - hx / 3, colour);
}

void GR_Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline)
{
    const uint32_t c = GR_Draw_Get_Colour();
    GR_Draw_Rectangle_Colour(x1, y1, x2, y2, c, c, c, c, outline);
}

// Sorting the corners does not move the colours: c1 belongs to the smallest x and y whichever
// corner was passed first, then c2, c3 and c4 follow round the perimeter.
void GR_Draw_Rectangle_Colour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4, bool outline)
{
    x2 += kPrimitiveOffsetX;
    y2 += kPrimitiveOffsetY;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Nudging comes after the offset and the sorting, because it must see the final larger edge:
    // 10 becomes 10.01, while 10.5 stays.
    x2 = NudgeWholeEdge(x2);
    y2 = NudgeWholeEdge(y2);
    const uint32_t c[4] = {GR_Draw_CombineAlpha(c1), GR_Draw_CombineAlpha(c2), GR_Draw_CombineAlpha(c3),
                           GR_Draw_CombineAlpha(c4)};
    V24* v = Alloc24(outline ? PRIM_LINESTRIP : PRIM_TRIANGLEFAN, 5);
    RectangleVerts(v, x1, y1, x2, y2, c);
    // Closes the outline strip; in the filled fan it adds a triangle of no area.
    v[4] = v[0];
    if (outline) // light the corner pixels the strip's ends may leave out
        RectangleVerts(Alloc24(PRIM_POINTLIST, 4), x1, y1, x2, y2, c);
}

void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float radiusX, float radiusY, bool outline)
{
    const uint32_t c = GR_Draw_Get_Colour();
    GR_Draw_RoundRect_Colour(x1, y1, x2, y2, radiusX, radiusY, c, c, outline);
}

// Sorts and nudges first, then RoundRectCore adds the offset.
void GR_Draw_RoundRect_Colour(float x1, float y1, float x2, float y2, float radiusX, float radiusY,
                              uint32_t centre, uint32_t edge, bool outline)
{
    RoundRectCore(std::min(x1, x2), std::min(y1, y2), NudgeWholeEdge(std::max(x1, x2)),
                  NudgeWholeEdge(std::max(y1, y2)), radiusX, radiusY, GR_Draw_CombineAlpha(centre),
                  GR_Draw_CombineAlpha(edge), outline);
}

void GR_Draw_Circle(float x, float y, float r, bool outline)
{
    EllipseCore(x - r, y - r, x + r, y + r, GR_Draw_Get_Colour(), GR_Draw_Get_Colour(), outline);
}

void GR_Draw_Circle_Colour(float x, float y, float r, uint32_t centre, uint32_t edge, bool outline)
{
    EllipseCore(x - r, y - r, x + r, y + r, GR_Draw_CombineAlpha(centre), GR_Draw_CombineAlpha(edge), outline);
}

void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline)
{
    EllipseCore(x1, y1, x2, y2, GR_Draw_Get_Colour(), GR_Draw_Get_Colour(), outline);
}

void GR_Draw_Ellipse_Colour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    EllipseCore(x1, y1, x2, y2, GR_Draw_CombineAlpha(centre), GR_Draw_CombineAlpha(edge), outline);
}

void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    const uint32_t c = GR_Draw_Get_Colour();
    GR_Draw_Triangle_Colour(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void GR_Draw_Triangle_Colour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                             uint32_t c3, bool outline)
{
    // An outline needs a fourth vertex to return to the first corner.
    V24* v = Alloc24(outline ? PRIM_LINESTRIP : PRIM_TRIANGLELIST, outline ? 4 : 3);
    v[0] = Vert24(x1 + kPrimitiveOffsetX, y1 + kPrimitiveOffsetY, GR_Draw_CombineAlpha(c1));
    v[1] = Vert24(x2 + kPrimitiveOffsetX, y2 + kPrimitiveOffsetY, GR_Draw_CombineAlpha(c2));
    v[2] = Vert24(x3 + kPrimitiveOffsetX, y3 + kPrimitiveOffsetY, GR_Draw_CombineAlpha(c3));
    if (outline)
        v[3] = v[0];
}

// Two triangles split the box along one diagonal into a light and a dark half, swapped when the
// button is down. The face in the draw colour comes last and covers all but a 2-unit rim, which is
// left as the bevel.
void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up)
{
    uint32_t light = 0xFFFFFF, dark = 0x808080;
    if (!up)
        std::swap(light, dark);
    GR_Draw_Triangle_Colour(x1, y1, x2, y1, x1, y2, light, light, light, false);
    GR_Draw_Triangle_Colour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    GR_Draw_Rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

// The background is drawn over the full box before the box is cut down to the filled part. The
// border round the full box needs showBack as well as showBorder.
void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                       uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder)
{
    if (showBack)
    {
        GR_Draw_Rectangle_Colour(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder)
            GR_Draw_Rectangle_Colour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // Out-of-range amounts count as empty or full; an empty bar still has its background.
    amount = std::clamp(amount, 0.0f, 100.0f);
    if (amount == 0.0f)
        return;
    const float f = amount / 100;
    // One edge moves while the opposite one stays as the anchor. With x from 0 to 200, an amount
    // of 25 and direction 1, x1 becomes 200 - 50 = 150, so the bar is anchored at x2.
    switch (direction)
    {
    case 1: x1 = x2 - (x2 - x1) * f; break;
    case 2: y2 = y1 + (y2 - y1) * f; break;
    case 3: y1 = y2 - (y2 - y1) * f; break;
    default: x2 = x1 + (x2 - x1) * f; break;
    }
    // Blends in two halves that meet at midColour: 75 is halfway from mid to max, and 25 is
    // halfway from min to mid.
    const uint32_t colour = amount > 50 ? Colour_Merge(midColour, maxColour, (amount - 50) / 50)
                                        : Colour_Merge(minColour, midColour, amount / 50);
    GR_Draw_Rectangle_Colour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    if (showBorder)
        GR_Draw_Rectangle_Colour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}
