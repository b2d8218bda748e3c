#include "world/Debug/DebugDraw.h"

#include "graphics/d3d11/GraphicsDisplay.h"
#include "graphics/d3d11/VertexBatch.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextState.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

// The overlays write their text in the runner's built-in default font.
float g_DebugLineHeight = 14.0f;

namespace
{
constexpr int32_t kTextCapacity = 2048;
constexpr float kTabStop = 64.0f;

struct OverlayVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// Overlay colours are 0xAABBGGRR; the font takes the colour and the alpha
// apart.
float AlphaOf(uint32_t colour)
{
    return static_cast<float>(colour >> 24) / 255.0f;
}

// Without a device the overlays only measure.
bool CanDraw()
{
    return g_GraphicsDisplay.device != nullptr;
}

// Draws one line at whole pixels, a tab moving on to the next multiple of
// 64; returns its width.
float DrawLine(float x, float y, uint32_t colour, const char* text)
{
    CFontVr& font = *Text_CreateDefaultFont();
    const bool draw = CanDraw();
    const uint32_t rgb = colour & 0xFFFFFF;
    const float alpha = AlphaOf(colour);
    uint32_t run[kTextCapacity + 1];
    int32_t n = 0;
    const float start = x = std::trunc(x);
    y = std::trunc(y);
    auto drawRun = [&] {
        run[n] = 0;
        if (n > 0)
        {
            if (draw)
                font.DrawTextColour(x, y, run, rgb, rgb, rgb, rgb, alpha);
            x += font.GetRunWidth(run, n, 0.0f);
        }
        n = 0;
    };
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        if (*p == '\t')
        {
            drawRun();
            x = std::ceil(x / kTabStop) * kTabStop;
        }
        else
            run[n++] = *p;
    }
    drawRun();
    return std::trunc(x - start);
}
} // namespace

void DebugDraw_FillRect(float x, float y, float width, float height, uint32_t colour)
{
    if (!CanDraw())
        return;
    auto* v = static_cast<OverlayVertex*>(
        Graphics::AllocVerts(PRIM_TRIANGLELIST, g_GraphicsDisplay.whiteTexture, sizeof(OverlayVertex), 6));
    if (v == nullptr)
        return;
    const float x2 = x + width, y2 = y + height;
    const float corners[6][2] = {{x, y}, {x2, y}, {x2, y2}, {x2, y2}, {x, y2}, {x, y}};
    for (int i = 0; i < 6; ++i)
        v[i] = {0.0f, 0.0f, colour, corners[i][0], corners[i][1], 0.5f};
}

float DebugDraw_TextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    if (format == nullptr)
        return 0.0f;
    char text[kTextCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    constexpr float kAround[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& d : kAround)
        DrawLine(x + d[0], y + d[1], outline, text);
    return DrawLine(x, y, colour, text) + 2.0f;
}

int32_t DebugFont_StringWidth(const char* text, int32_t n)
{
    if (text == nullptr)
        return 0;
    CFontVr& font = *Text_CreateDefaultFont();
    int32_t width = 0;
    for (int32_t i = 0; i < n && text[i] != 0; ++i)
        width += font.GetGlyphShift(static_cast<unsigned char>(text[i]));
    return width;
}
