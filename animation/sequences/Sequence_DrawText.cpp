/*
 * Draws one text key at the origin of the track's space, under a font, colour and alpha that it
 * sets globally and puts back afterwards. The text is first laid out into a line list, and the
 * measured size then decides between a plain draw and a clipped one. The clipped path puts
 * stencil-only frame passes around the text, with a flush wherever queued vertices must be drawn
 * before the render states change.
 */
#include "animation/sequences/Sequence_DrawText.h"

#include "animation/sequences/SequenceKeys.h"
#include "animation/sequences/TrackEvalNode.h"
#include "graphics/backend/BatchVertices.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/debug/DebugTiming.h"
#include "graphics/text/TextLayout.h"
#include "graphics/text/TextLines.h"
#include "graphics/text/TextState.h"
#include "world/rooms/Sequence_Stencil.h"

namespace
{
// A laid-out text this much larger than its frame is clipped.
constexpr float kFrameSlack = 2.0f;

// The frame of the text in the track's space, stencil only.
void DrawFrame(float width, float height)
{
    // The strip reaches one unit past the frame on the right and bottom, so a 100 by 20 frame
    // covers 0..101 by 0..21. The flush draws it under the states the caller has just set, before
    // they change again.
    const float z = GR_GetDepth();
    auto* v = static_cast<BatchVertex16*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, nullptr, 16, 4));
    v[0] = {0.0f, 0.0f, z, 0xFFFFFFFFu};
    v[1] = {0.0f, height + 1.0f, z, 0xFFFFFFFFu};
    v[2] = {width + 1.0f, 0.0f, z, 0xFFFFFFFFu};
    v[3] = {width + 1.0f, height + 1.0f, z, 0xFFFFFFFFu};
    Graphics::Flush();
}

void Set(int state, uint32_t value)
{
    RenderStateManager::SetRenderState(state, value);
}

// The frame marks the stencil, the text draws where it is marked, and a
// second frame pass clears the mark again.
void DrawClipped(const TStringList& list, float width, float height, float letterSpacing)
{
    constexpr int kSaved[] = {RS_STENCILREF,   RS_STENCILENABLE,   RS_STENCILFUNC, RS_STENCILPASS, RS_COLORWRITEENABLE,
                              RS_ZWRITEENABLE, RS_ALPHATESTENABLE, RS_ALPHAREF,    RS_ALPHAFUNC};
    // Indexed by state number, so just the slots named in kSaved hold real values.
    uint32_t saved[kRenderStateCount] = {};
    for (int state : kSaved)
        saved[state] = RenderStateManager::GetRenderState(state);
    const bool alphaTestWasOff = saved[RS_ALPHATESTENABLE] == 0;
    // Vertices queued earlier must go out before the stencil test is on, or they would be drawn
    // under it.
    Graphics::Flush();
    Set(RS_STENCILENABLE, 1);

    // With reference 1, GREATER passes where the stencil holds 0, and REPLACE writes the 1 there.
    Set(RS_STENCILREF, 1);
    Set(RS_STENCILFUNC, SEQ_COMPARE_GREATER);
    Set(RS_STENCILPASS, SEQ_STENCIL_REPLACE);
    Set(RS_COLORWRITEENABLE, 0);
    Set(RS_ZWRITEENABLE, 0);
    if (alphaTestWasOff)
        Sequence_AlphaTestOn();
    DrawFrame(width, height);

    // The reference is still 1, so LESS_EQUAL keeps the text to pixels holding 1 or more. Colour
    // and depth writes return to the caller's settings, otherwise the text would stay invisible.
    Set(RS_STENCILPASS, SEQ_STENCIL_INCREMENT);
    Set(RS_STENCILFUNC, SEQ_COMPARE_LESS_EQUAL);
    Set(RS_COLORWRITEENABLE, saved[RS_COLORWRITEENABLE]);
    Set(RS_ZWRITEENABLE, saved[RS_ZWRITEENABLE]);
    if (alphaTestWasOff)
    {
        Set(RS_ALPHATESTENABLE, 0);
        Set(RS_ALPHAREF, saved[RS_ALPHAREF]);
        Set(RS_ALPHAFUNC, saved[RS_ALPHAFUNC]);
    }
    Text_DrawLayout(0.0f, 0.0f, list, letterSpacing);
    Graphics::Flush();

    if (alphaTestWasOff)
        Sequence_AlphaTestOn();
    Set(RS_STENCILPASS, SEQ_STENCIL_ZERO);
    Set(RS_STENCILFUNC, SEQ_COMPARE_EQUAL);
    Set(RS_COLORWRITEENABLE, 0);
    Set(RS_ZWRITEENABLE, 0);
    DrawFrame(width, height);

    for (int state : kSaved)
        Set(state, saved[state]);
}

// A node value that a parameter track set, else the fallback.
float NodeValue(const TrackEvalNode& node, int32_t parameter, float value, float fallback)
{
    return (node.setMask & ParameterBit(parameter)) != 0 ? value : fallback;
}
} // namespace

void Sequence_DrawTextKey(const CTextTrackKey& key, const TrackEvalNode& node, uint32_t colour, float alpha)
{
    if (key.text == nullptr)
        return;
    const int32_t savedFont = Text_GetFont();
    const uint32_t savedColour = GR_Draw_Get_Colour();
    const float savedAlpha = GR_Draw_Get_Alpha();
    Text_SetFont(key.fontIndex);
    GR_Draw_Set_Alpha(alpha);
    GR_Draw_Set_Colour(static_cast<int32_t>(colour));
    // One mask bit covers both sizes, so they are either both set or both -1.
    const float width = NodeValue(node, PARAM_FRAME_SIZE, node.frameSizeX, -1.0f);
    const float height = NodeValue(node, PARAM_FRAME_SIZE, node.frameSizeY, -1.0f);
    const float letterSpacing = NodeValue(node, PARAM_CHARACTER_SPACING, node.characterSpacing, 0.0f);
    const float lineSpacing = NodeValue(node, PARAM_LINE_SPACING, node.lineSpacing, 0.0f);
    const float paragraphSpacing = NodeValue(node, PARAM_PARAGRAPH_SPACING, node.paragraphSpacing, 0.0f);
    {
        const DebugTimingScope timing(0x00FFFF00u, "Text");
        Text_SelectFont();
        TStringList list;
        float laidWidth = 0.0f;
        float laidHeight = 0.0f;
        Text_LayoutParagraphs(key.text, list, static_cast<int32_t>(width), static_cast<int32_t>(height),
                              key.alignment, key.wrap, letterSpacing, lineSpacing, paragraphSpacing, &laidWidth,
                              &laidHeight);
        // At width 200, a laid-out width of 201.5 draws plainly and 202.5 is clipped. Unwrapped
        // text is not clipped, whatever its size.
        if (key.wrap && (laidWidth > width + kFrameSlack || laidHeight > height + kFrameSlack))
            DrawClipped(list, width, height, letterSpacing);
        else
            Text_DrawLayout(0.0f, 0.0f, list, letterSpacing);
    }
    Text_SetFont(savedFont);
    GR_Draw_Set_Alpha(savedAlpha);
    // Just the low 24 bits go back as the colour; the alpha has its own call above.
    GR_Draw_Set_Colour(static_cast<int32_t>(savedColour & 0xFFFFFFu));
}
