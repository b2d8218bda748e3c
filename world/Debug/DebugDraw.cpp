/*
 * Draws flat boxes and text for the overlays as textured quads, and measures text. A formatted
 * line goes through DrawLine, which looks up each character's glyph and hands it to EmitQuad. The
 * font texture is shared state, created on first use and kept until DebugFont_Release.
 */
#include "world/Debug/DebugDraw.h"

#include "graphics/d3d11/GraphicsDisplay.h"
#include "graphics/d3d11/Textures.h"
#include "graphics/d3d11/VertexBatch.h"
#include "platform/system/BuiltinImages.h"
#include "platform/system/BuiltinImages_Table.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

// The overlays write their text in the runner's built-in debug font.
float g_DebugLineHeight = 14.0f;

namespace
{
constexpr int32_t kTextCapacity = 2048;
constexpr float kTabStop = 64.0f;
constexpr float kFontImageWidth = 256.0f;
constexpr float kFontImageHeight = 128.0f;
constexpr float kGlyphDepth = 0.7f;
constexpr float kBoxDepth = 0.5f;

struct OverlayVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

TextureRecord* s_fontTexture = nullptr;

// Without a device the overlays only measure.
bool CanDraw()
{
    return g_GraphicsDisplay.device != nullptr;
}

// Two triangles from (x1, y1) to (x2, y2), top-left, top-right,
// bottom-right and bottom-right, bottom-left, top-left, with the texture's
// corners u1 v1 to u2 v2.
void EmitQuad(TextureRecord* texture, const float xy[4], const float uv[4], uint32_t colour, float z)
{
    auto* v = static_cast<OverlayVertex*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, texture, sizeof(OverlayVertex), 6));
    // Without vertex space the quad is dropped.
    if (v == nullptr)
        return;
    // Each pair indexes xy and uv alike: 0 and 2 are left and right, 1 and 3 top and bottom. So
    // {2, 1} is the top-right corner.
    const int corners[6][2] = {{0, 1}, {2, 1}, {2, 3}, {2, 3}, {0, 3}, {0, 1}};
    for (int i = 0; i < 6; ++i)
        v[i] = {uv[corners[i][0]], uv[corners[i][1]], colour, xy[corners[i][0]], xy[corners[i][1]], z};
}

// Draws one line at whole pixels, a tab moving on to the next multiple of
// 64; returns its width.
float DrawLine(float x, float y, uint32_t colour, const char* text)
{
    // A null font only suppresses the quads; x still advances, so the returned width is the same
    // without a device.
    TextureRecord* font = CanDraw() ? DebugFont_Texture() : nullptr;
    const float start = x = std::trunc(x);
    y = std::trunc(y);
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        if (*p == '\t')
        {
            // Stops count from the overlay's left edge, not from the line's start. An x of 65 goes
            // to 128, while one already at 64 stays.
            x = std::ceil(x / kTabStop) * kTabStop;
            continue;
        }
        DebugFontGlyph g;
        // A character without a glyph takes no room.
        if (!BuiltinImages_DebugGlyph(*p, &g))
            continue;
        const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
        if (*p != ' ' && font != nullptr)
        {
            const float xy[4] = {x, y, x + w, y + h};
            const float uv[4] = {static_cast<float>(g.x) / kFontImageWidth, static_cast<float>(g.y) / kFontImageHeight,
                                 (static_cast<float>(g.x) + w) / kFontImageWidth,
                                 (static_cast<float>(g.y) + h) / kFontImageHeight};
            EmitQuad(font, xy, uv, colour, kGlyphDepth);
        }
        x += w;
    }
    return std::trunc(x - start);
}
} // namespace

TextureRecord* DebugFont_Texture()
{
    if (s_fontTexture == nullptr)
        s_fontTexture = EmbeddedImage_CreateTexture(kDebugFontImage);
    return s_fontTexture;
}

void DebugFont_Release()
{
    if (s_fontTexture != nullptr)
        Graphics::FreeTexture(s_fontTexture);
    // Cleared so that the next DebugFont_Texture call makes a new texture instead of returning the
    // freed one.
    s_fontTexture = nullptr;
}

void DebugDraw_FillRect(float x, float y, float width, float height, uint32_t colour)
{
    if (!CanDraw())
        return;
    const float xy[4] = {x, y, x + width, y + height};
    // All corners share one texture position, which keeps the fill even.
    const float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    EmitQuad(g_GraphicsDisplay.whiteTexture, xy, uv, colour, kBoxDepth);
}

float DebugDraw_TextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    if (format == nullptr)
        return 0.0f;
    char text[kTextCapacity];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 2047 characters and still terminated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    constexpr float kAround[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The outline is four copies, each one pixel off diagonally, submitted before the text itself.
    for (const auto& d : kAround)
        DrawLine(x + d[0], y + d[1], outline, text);
    // The 2 covers the outline's pixel on either side.
    return DrawLine(x, y, colour, text) + 2.0f;
}

int32_t DebugFont_StringWidth(const char* text, int32_t n)
{
    if (text == nullptr)
        return 0;
    int32_t width = 0;
    DebugFontGlyph g;
    // The terminator ends the loop early, which is why a huge n means the whole text. Tab stops
    // are not applied here, unlike in DrawLine.
    for (int32_t i = 0; i < n && text[i] != 0; ++i)
        if (BuiltinImages_DebugGlyph(static_cast<unsigned char>(text[i]), &g))
            width += g.width;
    return width;
}
