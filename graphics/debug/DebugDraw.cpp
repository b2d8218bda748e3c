/*
 * Draws flat boxes and debug-font text as vertex-coloured quads in window pixels. DebugDraw_Begin
 * saves the current draw state in s_saved and switches to pixel coordinates; the drawing calls
 * then reserve vertices from the batcher and fill them through PutQuad, and DebugDraw_End flushes
 * the batch before restoring. There is one s_saved, so Begin and End must come in pairs and must
 * not nest. The formatted text calls expand their arguments into a stack buffer and hand it to
 * DebugFont_DrawText, which also measures when there is no device.
 */
#include "graphics/debug/DebugDraw.h"

#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/BuiltinImages_Table.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

float g_DebugLineHeight = 15.0f;

namespace
{
// Includes the terminator, so formatted text is cut at 2047 characters.
constexpr int32_t kTextCapacity = 2048;
constexpr int32_t kWholeText = 0x7FFFFFFF;
constexpr float kTabStop = 64.0f;
constexpr float kFontImageWidth = 256.0f;
constexpr float kFontImageHeight = 128.0f;
// The overlay's view adds kViewDepth to these depths, so a glyph lies at 16000.7 and a box at
// 16000.5, both well inside kNear to kFar.
constexpr float kGlyphDepth = 0.7f;
constexpr float kBoxDepth = 0.5f;
constexpr float kNear = 1.0f;
constexpr float kFar = 32000.0f;
constexpr float kViewDepth = 16000.0f;
// The render states the overlay switches off (culling, depth test, lighting,
// fog) and puts back.
constexpr int kSavedStates[] = {RS_CULLMODE, RS_ZTESTENABLE, RS_LIGHTING, RS_FOGENABLE};

// The batcher receives this as raw memory with sizeof(OverlayVertex) as the stride, so the order
// and size of the fields are part of the vertex layout.
struct OverlayVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

TextureRecord* s_fontTexture = nullptr;

struct SavedDrawState
{
    // Entry i belongs to kSavedStates[i]; Begin and End both walk that array, so the two stay
    // matched when a state is added to it.
    uint32_t states[std::size(kSavedStates)];
    float projection[16];
    float view[16];
};
SavedDrawState s_saved;

bool CanDraw()
{
    return g_GraphicsDisplay.device != nullptr;
}

// Two triangles from (x1, y1) to (x2, y2), top-left, top-right,
// bottom-right and bottom-right, bottom-left, top-left, with the texture's
// corners u1 v1 to u2 v2.
void PutQuad(OverlayVertex* v, const float xy[4], const float uv[4], uint32_t colour, float z)
{
    // Each pair indexes xy and uv alike: 0 or 2 picks the horizontal value, 1 or 3 the vertical.
    // With xy {10, 20, 30, 40}, the pair {2, 1} gives the top-right corner (30, 20).
    const int corners[6][2] = {{0, 1}, {2, 1}, {2, 3}, {2, 3}, {0, 3}, {0, 1}};
    for (int i = 0; i < 6; ++i)
        v[i] = {uv[corners[i][0]], uv[corners[i][1]], colour, xy[corners[i][0]], xy[corners[i][1]], z};
}

// The glyph box of a code that draws or advances; false for codes outside
// the font (below 32, above 137).
bool Glyph(unsigned char code, DebugFontGlyph& g)
{
    return BuiltinImages_DebugGlyph(code, &g);
}

// What the text draws: characters that make a quad.
int32_t QuadCount(const unsigned char* text, int32_t count)
{
    int32_t quads = 0;
    DebugFontGlyph g;
    // This test must stay the same as the one in DebugFont_DrawText, which writes six vertices for
    // each quad counted here. Counting too few would let it write past the reservation; counting
    // too many would leave vertices unfilled.
    for (int32_t i = 0; i < count; ++i)
        if (text[i] != ' ' && Glyph(text[i], g) && g.width > 0)
            ++quads;
    return quads;
}

int32_t FormatInto(char (&text)[kTextCapacity], const char* format, va_list args)
{
    std::vsnprintf(text, sizeof text, format, args);
    // vsnprintf returns the length the text would have had uncut, so the stored length is measured
    // instead.
    return static_cast<int32_t>(std::strlen(text));
}
} // namespace

TextureRecord* DebugFont_Texture()
{
    // A failed creation leaves the pointer null, and the next call tries again.
    if (s_fontTexture == nullptr)
        s_fontTexture = EmbeddedImage_CreateTexture(kDebugFontImage);
    return s_fontTexture;
}

void DebugFont_Release()
{
    if (s_fontTexture != nullptr)
        Graphics::FreeTexture(s_fontTexture);
    // Clearing the pointer lets DebugFont_Texture build a new texture after the old one is freed.
    s_fontTexture = nullptr;
}

void DebugDraw_Begin()
{
    RenderStateManager::PushStates();
    for (size_t i = 0; i < std::size(kSavedStates); ++i)
        s_saved.states[i] = RenderStateManager::GetRenderState(kSavedStates[i]);
    Graphics::GetMatrix(MATRIX_PROJECTION, s_saved.projection);
    Graphics::GetMatrix(MATRIX_VIEW, s_saved.view);
    // At least 1, because both sizes are divisors below.
    const float bw = static_cast<float>(std::max(g_GraphicsDisplay.backBufferWidth, 1));
    const float bh = static_cast<float>(std::max(g_GraphicsDisplay.backBufferHeight, 1));
    float projection[16];
    // The negative height turns the vertical axis over, so that y grows downwards as window pixels
    // do.
    Matrix_BuildOrtho(projection, bw, -bh, kNear, kFar);
    float world[16];
    Matrix_Identity(world);
    // Pixel (0, 0) at the back buffer's top-left corner.
    float view[16];
    Matrix_Identity(view);
    // For a 1280 x 720 back buffer this moves pixel (0, 0) to about (-640, -360), the top-left
    // corner under the flipped projection. The integer division keeps the main shift a whole
    // number of pixels for odd sizes too.
    view[12] = -static_cast<float>(static_cast<int32_t>(bw) / 2) - 1.0f / bw;
    view[13] = 1.0f / bh - static_cast<float>(static_cast<int32_t>(bh) / 2);
    view[14] = kViewDepth;
    Graphics::SetMatrices(world, view, projection);
    for (int state : kSavedStates)
        RenderStateManager::SetRenderState(state, 0);
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 1);
    RenderStateManager::SetStageTexture(0, CanDraw() ? DebugFont_Texture() : nullptr);
}

void DebugDraw_End()
{
    // Must come first: quads still in the batch need the overlay's texture, states and matrices,
    // which the following lines replace.
    Graphics::Flush();
    RenderStateManager::SetStageTexture(0, nullptr);
    for (size_t i = 0; i < std::size(kSavedStates); ++i)
        RenderStateManager::SetRenderState(kSavedStates[i], s_saved.states[i]);
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 1);
    Graphics::SetMatrix(MATRIX_VIEW, s_saved.view);
    Graphics::SetMatrix(MATRIX_PROJECTION, s_saved.projection);
    RenderStateManager::PopStates(true);
}

void DebugDraw_FillRect(float x, float y, float width, float height, uint32_t colour)
{
    if (!CanDraw())
        return;
    auto* v = static_cast<OverlayVertex*>(
        Graphics::AllocVerts(PRIM_TRIANGLELIST, g_GraphicsDisplay.whiteTexture, sizeof(OverlayVertex), 6));
    if (v == nullptr)
        return;
    const float xy[4] = {x, y, x + width, y + height};
    // Any one point of the white texture will do, so the vertex colour alone decides the result.
    const float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PutQuad(v, xy, uv, colour, kBoxDepth);
}

int32_t DebugFont_DrawText(float x, float y, float xscale, float yscale, uint32_t colour, const char* text,
                           int32_t n)
{
    if (text == nullptr)
        return 0;
    const auto* chars = reinterpret_cast<const unsigned char*>(text);
    // A negative n is raised to 0 before the cast, which would otherwise turn it into a huge
    // count. kWholeText simply loses to the string's length.
    const auto count = static_cast<int32_t>(std::min<size_t>(std::strlen(text), static_cast<size_t>(std::max(n, 0))));
    // One reservation for the whole string.
    const int32_t quads = CanDraw() ? QuadCount(chars, count) : 0;
    OverlayVertex* v = nullptr;
    if (quads > 0)
        v = static_cast<OverlayVertex*>(
            Graphics::AllocVerts(PRIM_TRIANGLELIST, DebugFont_Texture(), sizeof(OverlayVertex), 6 * quads));
    // The start is taken after truncation, so the returned width does not include the fraction
    // dropped from x.
    const float start = x = std::trunc(x);
    y = std::trunc(y);
    DebugFontGlyph g;
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char c = chars[i];
        if (c == '\t') {
            // Tab stops are counted from the window's left edge, not from the start of the text.
            // From x = 10 this gives trunc(73 / 64) * 64 = 64, while an x of exactly 64 stays
            // there.
            x = std::trunc((x + kTabStop - 1.0f) / kTabStop) * kTabStop;
            continue;
        }
        if (!Glyph(c, g))
            continue;
        const float w = static_cast<float>(g.width) * xscale;
        // Without a device or a reservation v is null, and the loop still advances x, so the width
        // is the same as when drawing. A space advances too but makes no quad.
        if (c != ' ' && g.width > 0 && v != nullptr) {
            const float xy[4] = {x, y, x + w, y + static_cast<float>(g.height) * yscale};
            const float uv[4] = {static_cast<float>(g.x) / kFontImageWidth, static_cast<float>(g.y) / kFontImageHeight,
                                 static_cast<float>(g.x + g.width) / kFontImageWidth,
                                 static_cast<float>(g.y + g.height) / kFontImageHeight};
            PutQuad(v, xy, uv, colour, kGlyphDepth);
            v += 6;
        }
        x += w;
    }
    return static_cast<int32_t>(std::trunc(x - start));
}

int32_t DebugDraw_Text(float x, float y, uint32_t colour, const char* format, ...)
{
    if (format == nullptr)
        return 0;
    char text[kTextCapacity];
    va_list args;
    va_start(args, format);
    FormatInto(text, format, args);
    va_end(args);
    return DebugFont_DrawText(x, y, 1.0f, 1.0f, colour, text, kWholeText);
}

void DebugDraw_TextCentred(float y, float width, uint32_t colour, const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[kTextCapacity];
    va_list args;
    va_start(args, format);
    FormatInto(text, format, args);
    va_end(args);
    // With a width of 200 and text 51 wide, x is (201 - 51) / 2 = 75. DebugFont_DrawText drops any
    // half pixel.
    const float x = (width + 1.0f - static_cast<float>(DebugFont_StringWidth(text, kWholeText))) * 0.5f;
    DebugFont_DrawText(x, y, 1.0f, 1.0f, colour, text, kWholeText);
}

float DebugDraw_TextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    if (format == nullptr)
        return 0.0f;
    char text[kTextCapacity];
    va_list args;
    va_start(args, format);
    FormatInto(text, format, args);
    va_end(args);
    constexpr float kAround[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The outline goes first so that the final pass covers it where they overlap. The 2 added to
    // the width is one outline pixel on either side.
    for (const auto& d : kAround)
        DebugFont_DrawText(x + d[0], y + d[1], 1.0f, 1.0f, outline, text, kWholeText);
    return static_cast<float>(DebugFont_DrawText(x, y, 1.0f, 1.0f, colour, text, kWholeText) + 2);
}

int32_t DebugFont_StringWidth(const char* text, int32_t n)
{
    if (text == nullptr)
        return 0;
    int32_t width = 0;
    DebugFontGlyph g;
    // The cast keeps codes above 127 from turning negative where char is signed. A tab has no
    // glyph and adds nothing here, whereas DebugFont_DrawText moves it to a stop.
    for (int32_t i = 0; i < n && text[i] != 0; ++i)
        if (Glyph(static_cast<unsigned char>(text[i]), g))
            width += g.width;
    return width;
}
