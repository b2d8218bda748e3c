/*
 * Serves a draw request by copying the player's latest frame into a byte buffer and from there
 * onto a surface, whose id goes back to the script. Surface and buffer are kept between calls in
 * s_draw and replaced together when the video's size changes. Once there is no player or the video
 * has finished, both are freed and the state starts afresh.
 */
#include "platform/video/Video_Draw.h"

#include "base/console/Console.h"
#include "graphics/backend/SurfaceDepth.h"
#include "graphics/backend/SurfaceTable.h"
#include "library/builtins/Array_Build.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/Video_Main.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"

namespace {

constexpr int32_t kSurfaceFormatRgba8 = 6;

// The ids are -1 while nothing is held; width and height are the size that the present pair was
// made for.
struct DrawState
{
    int32_t surface = -1;
    int32_t buffer = -1;
    int32_t width = -1;
    int32_t height = -1;
};
DrawState s_draw;

void FreeSurface(const char* note)
{
    // The id is checked against the surface table first, since a stored id may no longer name a
    // live surface. It is forgotten in either case.
    if (s_draw.surface >= 0 && GR_Surface_Exists(s_draw.surface)) {
        GR_Surface_Free(s_draw.surface, true);
        if (note != nullptr)
            g_pDebugConsole->Output("%s", note);
    }
    s_draw.surface = -1;
}

void FreeBuffer(const char* note)
{
    if (s_draw.buffer >= 0 && BufferManager_Get(s_draw.buffer) != nullptr) {
        BufferManager_Free(s_draw.buffer);
        if (note != nullptr)
            g_pDebugConsole->Output("%s", note);
    }
    s_draw.buffer = -1;
}

// Video surfaces never have a depth buffer.
int32_t CreateSurface(int32_t width, int32_t height)
{
    // The depth setting is shared with other surfaces, so the old value is put back after the
    // creation.
    const bool depth = GR_Surface_GetDepthBufferEnabled();
    GR_Surface_SetDepthBufferEnabled(false);
    const int32_t id = GR_Surface_Create(width, height, -1, kSurfaceFormatRgba8);
    GR_Surface_SetDepthBufferEnabled(depth);
    return id;
}

void Result(RValue& result, double status, double surface)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    const double values[] = {status, surface, -1.0};
    for (const double v : values) {
        RValue element;
        RValue_FromReal(&element, v);
        array->Push(&element);
    }
}

void FitToVideo(const VideoPlayer& player)
{
    // A 1x1 pair with a 4-byte buffer comes first. If the player already reports a real size, such
    // as 1280x720, the code below replaces it within the same call.
    if (s_draw.surface < 0) {
        s_draw.surface = CreateSurface(1, 1);
        g_pDebugConsole->Output("Surface Created!!! %d", s_draw.surface);
        FreeBuffer(nullptr);
        s_draw.buffer = BufferManager_Create(4, BUFFER_FIXED, 1);
        g_pDebugConsole->Output("CreateBuffer!!! %d", s_draw.buffer);
        s_draw.width = s_draw.height = 1;
    }
    const int32_t width = player.width;
    const int32_t height = player.height;
    // A size of zero is not known yet, so the present pair stays in use.
    if (width == 0 || height == 0 || (width == s_draw.width && height == s_draw.height))
        return;
    s_draw.width = width;
    s_draw.height = height;
    FreeSurface("Surface Free");
    FreeBuffer("Buffer delete");
    s_draw.surface = CreateSurface(width, height);
    // Four bytes per RGBA pixel: 1280 * 720 * 4 = 3686400.
    const int32_t size = width * height * 4;
    s_draw.buffer = BufferManager_Create(size, BUFFER_FIXED, 1);
    g_pDebugConsole->Output("Surface Created!!! %d; W: %d H: %d\n", s_draw.surface, width, height);
    g_pDebugConsole->Output("CreateBuffer!!! %d; size: %d\n", s_draw.buffer, size);
}

} // namespace

void Video_Draw(RValue& result)
{
    const VideoPlayer* player = Video_Player();
    if (player == nullptr || player->state == VIDEO_FINISHED) {
        FreeSurface(nullptr);
        FreeBuffer(nullptr);
        s_draw = DrawState{};
        Result(result, -1, -1);
        return;
    }
    FitToVideo(*player);
    IBuffer* buffer = BufferManager_Get(s_draw.buffer);
    // This also fails before the first decoded frame, so a fitted surface may exist while the
    // script still gets -1.
    if (buffer == nullptr || !Video_GetFrame(buffer->m_pData, s_draw.width, s_draw.height)) {
        Result(result, -1, -1);
        return;
    }
    buffer->SetSurface(s_draw.surface, 0);
    Result(result, 0, s_draw.surface);
}
