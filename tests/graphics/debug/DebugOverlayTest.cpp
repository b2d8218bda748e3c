// The debug overlay drawn for real on the offscreen device: the fps line
// with "-debug", nothing without it, the tap sequences that open the panel
// and show its buttons, and the timing spans' limits.
#include "runner/debug/DebugOverlay.h"

#include "base/options/Options.h"
#include "graphics/debug/DebugDraw.h"
#include "graphics/debug/DebugTiming.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_FrameState.h"
#include "tests/graphics/backend/GraphicsFixture.h"
#include "world/rooms/Room_Table.h"

#include <functional>

namespace
{
class DebugOverlayTest : public SizedGraphicsFixture<128>
{
protected:
    // Back buffer, window and target all get the same 128 x 128 size, so a tap position can be
    // read as a target pixel. The base fixture must run first, because it sets the back buffer to
    // 64 x 64.
    void SetUp() override
    {
        SizedGraphicsFixture::SetUp();
        g_GraphicsDisplay.backBufferWidth = g_GraphicsDisplay.backBufferHeight = kSize;
        m_savedWindow = g_WindowState;
        g_WindowState.windowedWidth = g_WindowState.windowedHeight = kSize;
        m_savedFlags = g_DebugFlags;
        g_DebugFlags = 0;
        m_savedRoom = Run_CurrentRoom;
        Run_CurrentRoom = nullptr;
        g_InputFrame = InputFrameState{};
    }

    // Puts the saved globals back in reverse order, then lets the base fixture take down the
    // device. The back buffer size needs no saving, since the base resets the whole display
    // record.
    void TearDown() override
    {
        g_InputFrame = InputFrameState{};
        Run_CurrentRoom = m_savedRoom;
        g_DebugFlags = m_savedFlags;
        g_WindowState = m_savedWindow;
        SizedGraphicsFixture::TearDown();
    }

    // Runs one overlay frame, which also handles any tap waiting in g_InputFrame, and returns the
    // pixels it left.
    std::vector<uint8_t> Frame()
    {
        return GraphicsTest_DrawFresh(gpu, target, [] { DebugOverlay_Frame(); });
    }

    // Pixels of some colour in rows y0 to y1 (the panel's backdrop is a
    // translucent black).
    static int Lit(const std::vector<uint8_t>& rgba, int y0, int y1)
    {
        // Both end rows are included. The mask drops alpha, so black counts as unlit however
        // opaque it is.
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < kSize; ++x)
                n += (Pixel(rgba, x, y) & 0x00FFFFFFu) != 0 ? 1 : 0;
        return n;
    }

    // A release of the left button at a window point during one frame.
    void TapAt(int x, int y)
    {
        // The release flag is cleared after the one frame, otherwise the next Frame() would count
        // as a second tap. The mouse position stays where it was.
        g_InputFrame.mouseX = x;
        g_InputFrame.mouseY = y;
        g_InputFrame.buttonReleased[0] = 1;
        Frame();
        g_InputFrame.buttonReleased[0] = 0;
    }

    // The middle of a cell of the 10 x 10 grid.
    void TapCell(uint32_t step) { TapAt(CellCentre(step & 0xFF), CellCentre((step >> 8) & 0xFF)); }
    // Multiplying before dividing keeps the cell edge accurate: cell 3 gives 384 / 10 + 128 / 20 =
    // 38 + 6 = 44, inside its span of 38.4 to 51.2.
    static int CellCentre(uint32_t cell) { return static_cast<int>(cell) * kSize / 10 + kSize / 20; }

    // Each step gets a frame of its own, as a frame carries only one release.
    void TapSequence(const uint32_t* steps, int count)
    {
        for (int i = 0; i < count; ++i)
            TapCell(steps[i]);
    }

    WindowState m_savedWindow;
    int32_t m_savedFlags = 0;
    CRoom* m_savedRoom = nullptr;
};

TEST_F(DebugOverlayTest, WithDebugTheFpsLineIsDrawnEveryFrame)
{
    g_DebugFlags = kDebugOverlayFps;
    for (int frame = 0; frame < 3; ++frame) {
        const auto pixels = Frame();
        EXPECT_GT(Lit(pixels, 0, 9), 20) << "the fps text, frame " << frame;
        EXPECT_EQ(Lit(pixels, 60, kSize - 1), 0) << "nothing below the line";
    }
    EXPECT_GT(DebugOverlay_RealFrameRate(), 0.0f);
}

TEST_F(DebugOverlayTest, WithoutDebugNothingIsDrawnButTheTapsOpenThePanel)
{
    EXPECT_EQ(Lit(Frame(), 0, kSize - 1), 0);
    // The first six taps only move the progress on. The seventh sets the panel flag and starts the
    // count again at 0.
    for (int i = 0; i < 6; ++i) {
        TapCell(kDebugPanelTaps[i]);
        EXPECT_EQ(DebugOverlay_TapProgress(), i + 1);
        EXPECT_EQ(g_DebugFlags, 0);
    }
    TapCell(kDebugPanelTaps[6]);
    EXPECT_EQ(g_DebugFlags, kDebugOverlayPanel);
    EXPECT_EQ(DebugOverlay_TapProgress(), 0);
    const auto panel = Frame();
    EXPECT_GT(Lit(panel, 40, 52), 0) << "the banner";
    EXPECT_GT(Lit(panel, 80, 92), 0) << "CLOSE";
    EXPECT_EQ(Lit(panel, 0, 9), 0) << "no fps line";
}

TEST_F(DebugOverlayTest, ATapOffTheGridKeepsTheSequenceAndAWrongTapResetsIt)
{
    // Points right of, left of and below the window leave the three steps in place. A cell inside
    // the grid that is not the expected fourth step drops them.
    TapSequence(kDebugPanelTaps, 3);
    ASSERT_EQ(DebugOverlay_TapProgress(), 3);
    TapAt(kSize + 40, 10);
    TapAt(-30, 10);
    TapAt(10, kSize * 2);
    EXPECT_EQ(DebugOverlay_TapProgress(), 3);
    TapCell(DebugOverlay_TapStep(5, 5, 0));
    EXPECT_EQ(DebugOverlay_TapProgress(), 0);
    // A release that is no tap of the button does not count.
    g_InputFrame.mouseX = CellCentre(0);
    g_InputFrame.mouseY = CellCentre(0);
    Frame();
    EXPECT_EQ(DebugOverlay_TapProgress(), 0);
}

TEST_F(DebugOverlayTest, TheButtonsToggleAndCloseLeavesTheFpsDisplay)
{
    // The eight button taps are entered with the panel already open, and add their flag to the
    // panel's.
    TapSequence(kDebugPanelTaps, 7);
    TapSequence(kDebugButtonTaps, 8);
    ASSERT_EQ(g_DebugFlags, kDebugOverlayPanel | kDebugOverlayButtons);
    TapAt(40, 18); // "FPS"
    EXPECT_EQ(g_DebugFlags & kDebugOverlayFps, kDebugOverlayFps);
    TapAt(40, 38); // "AUDIO"
    EXPECT_EQ(g_DebugFlags & kDebugOverlayAudio, kDebugOverlayAudio);
    TapAt(40, 38);
    EXPECT_EQ(g_DebugFlags & kDebugOverlayAudio, 0);
    // Clears the panel and button flags together, so the fps flag set above is the only one left.
    TapAt(kSize - 40, 88); // "CLOSE"
    EXPECT_EQ(g_DebugFlags, kDebugOverlayFps);
}

TEST_F(DebugOverlayTest, CodesOutsideTheFontDrawNothingAndDoNotAdvance)
{
    // Codes 1, 31, 138 and 255. Where char is signed the last two are negative, so they also test
    // the glyph lookup below zero.
    const char text[] = {'\x01', '\x1f', '\x8a', '\xff', 0};
    EXPECT_EQ(DebugFont_StringWidth(text, 0x7FFFFFFF), 0);
    // Starts at -1 so that a 0 afterwards must have come from the draw call.
    int32_t width = -1;
    const auto pixels =
        GraphicsTest_DrawFresh(gpu, target, [&] { width = DebugFont_DrawText(10, 10, 1, 1, 0xFFFFFFFF, text, 99); });
    EXPECT_EQ(width, 0);
    EXPECT_EQ(Lit(pixels, 0, kSize - 1), 0);
    EXPECT_EQ(DebugFont_StringWidth("\x89", 1), 0) << "code 137 has the empty box";
}

TEST_F(DebugOverlayTest, SpansNestedPast620AreIgnored)
{
    g_DebugFlags = kDebugOverlayFps;
    // Opens "Total" as the first span, which leaves room for 619 of the 700 below; the other 81
    // are ignored.
    DebugTiming_BeginFrame();
    for (int i = 0; i < 700; ++i)
        DebugTiming_Begin(0xFF00FF00, "deep");
    EXPECT_EQ(DebugTiming_SpanCount(), kDebugTimingMaxOpen) << "Total and 619 more";
    // Ignored spans still need their ends matched: 81 of these close nothing and 619 close real
    // spans.
    for (int i = 0; i < 700; ++i)
        DebugTiming_End();
    // The ends of the ignored spans closed nothing: "Total" is still open.
    const int64_t before = DebugTiming_Spans()[0].end;
    // One more end closes "Total", which shows in its changed end time.
    DebugTiming_End();
    EXPECT_NE(DebugTiming_Spans()[0].end, before);
    EXPECT_STREQ(DebugTiming_Spans()[0].label, "Total");
    DebugTiming_EndFrame();

    // With the bar hidden only "Total" is timed.
    g_DebugFlags = 0;
    DebugTiming_BeginFrame();
    // Not recorded while the flags are 0, so the count stays at 1.
    DebugTiming_Begin(0xFF00FF00, "Update");
    DebugTiming_End();
    EXPECT_EQ(DebugTiming_SpanCount(), 1);
    DebugTiming_EndFrame();
}
} // namespace
