/*
 * Measures each frame, reads taps and draws the debug views chosen by the bits of g_DebugFlags.
 * DebugOverlay_Init prepares timing and font metrics; DebugOverlay_Frame then closes the frame's
 * timing, updates the rates, handles a tap, draws, and starts the next timing period. Taps change
 * the same flags that Draw reads, so a tap shows in the frame that took it. Rates, frame counter
 * and tap progress live in one shared state that the small getters expose.
 */
#include "runner/debug/DebugOverlay.h"

#include "audio/Audio_SyncGroup.h"
#include "audio/mixer/Mixer_DebugOverlay.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "base/options/RunnerVersion.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/debug/DebugDraw.h"
#include "graphics/debug/DebugTiming.h"
#include "graphics/textures/BuiltinImages_Table.h"
#include "graphics/textures/TextureGroupDebug.h"
#include "net/debugger/Debug_Poll.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_FrameState.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cmath>
#include <cstdlib>

// Corners, then the centre: the panel.
const uint32_t kDebugPanelTaps[7] = {
    DebugOverlay_TapStep(0, 0, 1), DebugOverlay_TapStep(9, 0, 1), DebugOverlay_TapStep(9, 9, 1),
    DebugOverlay_TapStep(0, 9, 1), DebugOverlay_TapStep(0, 0, 1), DebugOverlay_TapStep(9, 9, 1),
    DebugOverlay_TapStep(5, 5, 1),
};
// Twice round the other way: the buttons.
const uint32_t kDebugButtonTaps[8] = {
    DebugOverlay_TapStep(0, 0, 1), DebugOverlay_TapStep(0, 9, 1), DebugOverlay_TapStep(9, 9, 1),
    DebugOverlay_TapStep(9, 0, 1), DebugOverlay_TapStep(0, 0, 1), DebugOverlay_TapStep(0, 9, 1),
    DebugOverlay_TapStep(9, 9, 1), DebugOverlay_TapStep(9, 0, 1),
};

namespace {

// A fifteenth of a second spans the bar; each quarter is one 60 Hz frame.
constexpr float kFrameBudget = 66666.664f;
// Colours carry alpha in the top byte: white and black are opaque, while the backdrop is black at
// 0xC0 of 0xFF, about 75 percent.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kBackdrop = 0xC0000000u;
constexpr float kPanelHeight = 100.0f;

struct OverlayState
{
    // The measured rate and the displayed one are kept apart, because the display runs one frame
    // behind.
    float realFrameRate = 0.0f;
    float shownFrameRate = 0.0f;
    int32_t frameCounter = 0;
    // One counter serves both tap sequences, and Tap uses it directly as an index. It has to stay
    // below the length of the sequence being matched.
    int32_t tapProgress = 0;
};
OverlayState s_overlay;

struct Pointer
{
    int32_t x, y;
};

// The pointer in the coordinates the panel's hit boxes use: the window's
// mouse position scaled from the back buffer to the room (or to view 0's
// port when the room shows views and view 0).
Pointer PointerPosition()
{
    // At least 1, so the divisions below cannot divide by zero before the back buffer has a size.
    const int32_t bw = std::max(g_GraphicsDisplay.backBufferWidth, 1);
    const int32_t bh = std::max(g_GraphicsDisplay.backBufferHeight, 1);
    int32_t w = bw;
    int32_t h = bh;
    if (const CRoom* room = Run_CurrentRoom) {
        const RoomView& view0 = *room->m_pViews[0];
        const bool byView = room->m_viewsEnabled != 0 && view0.visible != 0;
        w = byView ? view0.wport : room->m_width;
        h = byView ? view0.hport : room->m_height;
    }
    // The product is formed in 64 bits, so a large room times a large mouse position does not
    // overflow before the division. A 640-wide room on a 1280-wide buffer maps mouse x 320 to 160.
    return {static_cast<int32_t>(int64_t{w} * g_InputFrame.mouseX / bw),
            static_cast<int32_t>(int64_t{h} * g_InputFrame.mouseY / bh)};
}

// Feeds a tap to a sequence; true when it completes it. Taps off the grid
// neither advance nor reset it.
bool Tap(const uint32_t* sequence, int32_t length, Pointer p)
{
    const float ww = static_cast<float>(std::max(Window_GetWindowedWidth(), 1));
    const float wh = static_cast<float>(std::max(Window_GetWindowedHeight(), 1));
    // With a window 800 wide, x 790 gives 9.875 and so column 9, while x 800 gives column 10 and
    // is ignored. Truncation is toward zero, so a position slightly left of the window still
    // counts as column 0.
    const auto column = static_cast<int32_t>(std::trunc(static_cast<float>(p.x) / ww * 10.0f));
    const auto row = static_cast<int32_t>(std::trunc(static_cast<float>(p.y) / wh * 10.0f));
    if (column < 0 || column > 9 || row < 0 || row > 9)
        return false;
    int32_t& progress = s_overlay.tapProgress;
    const uint32_t step = sequence[progress];
    const auto tolerance = static_cast<int32_t>((step >> 16) & 0xFF);
    // Row and column are checked separately against the tolerance. A step for column 9, row 0 with
    // tolerance 1 accepts columns 8 and 9 and rows 0 and 1.
    if (std::abs(column - static_cast<int32_t>(step & 0xFF)) > tolerance ||
        std::abs(row - static_cast<int32_t>((step >> 8) & 0xFF)) > tolerance) {
        // A wrong tap sends the sequence back to its start and is not itself tried as the first
        // step.
        progress = 0;
        return false;
    }
    if (++progress < length)
        return false;
    // Cleared on completion, so the next sequence begins at its first step and the index stays in
    // range.
    progress = 0;
    return true;
}

bool Between(int32_t low, int32_t value, int32_t high)
{
    return low <= value && value <= high;
}

// Acts on the release of the button, so holding it does not repeat. While the panel is closed,
// taps feed only the opening sequence and the hit boxes are not tested.
void TakeTap()
{
    if (!IO_Button_Released(1, 0))
        return;
    const Pointer p = PointerPosition();
    // A reference to the global, so each change below takes effect at once, including for the
    // tests that follow.
    int32_t& flags = g_DebugFlags;
    if ((flags & kDebugOverlayPanel) == 0) {
        if (Tap(kDebugPanelTaps, 7, p))
            flags |= kDebugOverlayPanel;
        return;
    }
    const int32_t ww = Window_GetWindowedWidth();
    // In a window 800 wide this covers x 721 to 783 and y 81 to 95, over the CLOSE text that
    // DrawPanel puts at 720, 80. Move both together.
    if (ww - 80 < p.x && p.x < ww - 16 && Between(81, p.y, 95))
        flags &= ~(kDebugOverlayPanel | kDebugOverlayButtons);
    if ((flags & kDebugOverlayButtons) == 0) {
        if (Tap(kDebugButtonTaps, 8, p))
            flags |= kDebugOverlayButtons;
    } else if (Between(11, p.x, 73)) {
        // The two boxes lie over the FPS and AUDIO lines that DrawPanel writes at y 10 and 30. XOR
        // flips one bit and leaves the other views alone.
        if (Between(11, p.y, 25))
            flags ^= kDebugOverlayFps;
        else if (Between(31, p.y, 45))
            flags ^= kDebugOverlayAudio;
    }
}

void DrawTimingBar()
{
    if (g_DebuggerPaused)
        return;
    const float ww = static_cast<float>(Window_GetWindowedWidth());
    const int64_t start = DebugTiming_FrameStart();
    const DebugTimingSpan* spans = DebugTiming_Spans();
    for (int32_t i = 0; i < DebugTiming_SpanCount(); ++i) {
        // Span times are microseconds relative to the frame start. In a window 1200 wide, a span
        // ending 16667 after the start reaches about x 300, the first quarter. Longer frames run
        // past the right edge.
        const float x0 = static_cast<float>(spans[i].start - start) / kFrameBudget * ww;
        const float x1 = static_cast<float>(spans[i].end - start) / kFrameBudget * ww;
        DebugDraw_FillRect(x0, 10.0f, x1 - x0, 10.0f, spans[i].colour);
    }
    // Tick marks at every quarter of the window.
    struct LineVertex
    {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    // Ten vertices make five lines, one for each k from 0 to 4. The field order of LineVertex is
    // the memory layout handed to the batch, so it must match the vertex format for this stride.
    auto* v = static_cast<LineVertex*>(
        Graphics::AllocVerts(PRIM_LINELIST, g_GraphicsDisplay.whiteTexture, sizeof(LineVertex), 10));
    if (v == nullptr)
        return;
    // Integer division drops the remainder: at width 1366 the quarter is 341 and the last tick
    // stands at 1364.
    const auto quarter = static_cast<float>(Window_GetWindowedWidth() / 4);
    for (int k = 0; k <= 4; ++k) {
        const float x = static_cast<float>(k) * quarter;
        v[2 * k] = {0.0f, 0.0f, kWhite, x, 8.0f, 0.4f};
        v[2 * k + 1] = {0.0f, 0.0f, kWhite, x, 20.0f, 0.4f};
    }
}

void DrawPanel()
{
    const auto ww = static_cast<float>(Window_GetWindowedWidth());
    // The backdrop is submitted first so that the texts come on top of it.
    DebugDraw_FillRect(0.0f, 0.0f, ww, kPanelHeight, kBackdrop);
    DebugDraw_TextCentred(40.0f, ww, kWhite, "%s v%d.%d(%d)[%s]%c", kRunnerName, kRunnerVersionYear,
                          kRunnerVersionMonth, kRunnerVersionPatch, kRunnerBuildText,
                          g_SpriteIndexMarker != 0 ? '*' : ' ');
    if (g_GameHeader.projectName != nullptr)
        DebugDraw_TextCentred(54.0f, ww, kWhite, "Game : %s v%d.%d", g_GameHeader.projectName,
                              g_Options.versionMajor, g_Options.versionMinor);
    DebugDraw_Text(ww - 80.0f, 80.0f, kWhite, "CLOSE");
    if ((g_DebugFlags & kDebugOverlayButtons) != 0) {
        DebugDraw_Text(10.0f, 10.0f, kWhite, "FPS : %s", (g_DebugFlags & kDebugOverlayFps) != 0 ? "ON" : "OFF");
        DebugDraw_Text(10.0f, 30.0f, kWhite, "AUDIO : %s", (g_DebugFlags & kDebugOverlayAudio) != 0 ? "ON" : "OFF");
    }
}

// Each view has its own bit, so several can show in one frame. All drawing stays between Begin and
// End, which run even when no bit is set.
void Draw()
{
    const int32_t flags = g_DebugFlags;
    DebugDraw_Begin();
    if ((flags & kDebugOverlayFps) != 0) {
        DrawTimingBar();
        const GraphicsFrameCounters& counters = g_GraphicsFrameCounters;
        DebugDraw_TextOutlined(0.0f, 0.0f, kBlack, kWhite, "%dfps\t\t(%d)(%d)",
                               static_cast<int32_t>(s_overlay.shownFrameRate), counters.textureBinds,
                               counters.vertexBatches);
    }
    if ((flags & kDebugOverlayPanel) != 0)
        DrawPanel();
    if ((flags & kDebugOverlayAudio) != 0)
        Mixer_DrawDebugOverlay();
    if ((flags & kDebugOverlaySyncGroups) != 0)
        Audio_DrawSyncGroupDebug();
    if ((flags & kDebugOverlayTextureGroups) != 0)
        TextureGroup_DrawDebugInfo();
    DebugDraw_End();
}

} // namespace

void DebugOverlay_Init()
{
    DebugTiming_EndFrame();
    if (g_GraphicsDisplay.device != nullptr)
        DebugFont_Texture();
    DebugFontGlyph at{};
    // The height of '@' plus 2 pixels sets the line spacing for debug text. This needs no graphics
    // device, unlike the font texture above.
    BuiltinImages_DebugGlyph('@', &at);
    g_DebugLineHeight = static_cast<float>(at.height + 2);
}

void DebugOverlay_Frame()
{
    // The timing has to be ended before span 0 is read, as its end time is needed for the rate.
    DebugTiming_EnsureFrame();
    DebugTiming_End();
    // The first span is the frame's "Total"; a frame shorter than the
    // clock's resolution keeps the last rate.
    const DebugTimingSpan& total = DebugTiming_Spans()[0];
    // Copied before the new rate is computed, so the screen shows the previous frame's rate. A
    // span of 16667 microseconds gives 59.99, which the overlay cuts to 59.
    s_overlay.shownFrameRate = s_overlay.realFrameRate;
    if (total.end > total.start)
        s_overlay.realFrameRate = 1000000.0f / static_cast<float>(total.end - total.start);
    ++s_overlay.frameCounter;
    // Taps and the frame counter go on without a graphics device; only the drawing needs one.
    TakeTap();
    if (g_GraphicsDisplay.device != nullptr)
        Draw();
    // Comes last, after the drawing has read this frame's spans for the timing bar.
    DebugTiming_EndFrame();
}

float DebugOverlay_RealFrameRate()
{
    return s_overlay.realFrameRate;
}

int32_t DebugOverlay_FrameCounter()
{
    return s_overlay.frameCounter;
}

int32_t DebugOverlay_TapProgress()
{
    return s_overlay.tapProgress;
}
