/*
 * Checks the rows Mixer_DebugRows reports for sources that have been started. Each test starts the
 * audio engine, brings voices into a known state through the script-level audio calls, then
 * compares the rows' colours, buffers, names and queue markers with that state. The rows are read
 * into a local vector, so they must be fetched after the calls whose effect they should show.
 */
#include "tests/audio/AudioEngineSupport.h"

#include "audio/mixer/Mixer_DebugOverlay.h"
#include "runtime/buffers/Buffer_Manager.h"

namespace
{
using MixerDebugOverlayTest = AudioEngineTest;

TEST_F(MixerDebugOverlayTest, RowsShowStartedSourcesInTheColourOfTheirState)
{
    Start();
    EXPECT_TRUE(Mixer_DebugRows().empty()) << "sources never started have no row";
    const int32_t playing = Play(kTone);
    const int32_t paused = Play(kNoise);
    Call("audio_pause_sound", {Num(paused)});
    const int32_t stopped = Play(kBlip);
    Call("audio_stop_sound", {Num(stopped)});
    Tick();
    Tick();

    const std::vector<MixerDebugRow> rows = Mixer_DebugRows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows are expected in the order the sounds were started: playing, paused, stopped.
    EXPECT_EQ(rows[0].source, Audio_SourceOf(Audio_FindVoice(playing)));
    // The colour follows the state: 0xFFFFFFFF playing, 0xFF00FFFF paused, 0xFF0000FF stopped.
    EXPECT_EQ(rows[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].buffer, Audio_GetSound(kTone)->mixerBuffer);
    EXPECT_EQ(rows[0].name, "tone.wav");
    EXPECT_EQ(rows[1].colour, 0xFF00FFFFu);
    EXPECT_EQ(rows[1].name, "noise.wav");
    EXPECT_EQ(rows[2].colour, 0xFF0000FFu);
    EXPECT_EQ(rows[2].buffer, -1) << "a released voice shows no buffer";
    EXPECT_EQ(rows[2].name, "none");
}

TEST_F(MixerDebugOverlayTest, QueuedBuffersAreListedWithAMarkerOnTheCurrentOne)
{
    Start();
    const double queue = Real("audio_create_play_queue", {Num(1), Num(8000), Num(0)});
    for (int i = 0; i < 2; ++i) {
        const int32_t bytes = BufferManager_Create(8000, 0, 1);
        const std::vector<uint8_t> data(8000, 128);
        BufferManager_WriteBytes(bytes, data.data(), 8000);
        Call("audio_queue_sound", {Num(queue), Num(bytes), Num(0), Num(0)});
    }
    const double voice = Real("audio_play_sound", {Num(queue), Num(1), Bool(false)});
    Call("audio_pause_sound", {Num(voice)});
    const std::vector<MixerDebugRow> rows = Mixer_DebugRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].queued, 2);
    ASSERT_EQ(rows[0].queue.size(), 2u);
    EXPECT_GE(rows[0].queue[0].marker, 0.0f);
    EXPECT_LE(rows[0].queue[0].marker, 100.0f);
    // A negative marker means the buffer is not the current one; the current one's lies between 0
    // and 100.
    EXPECT_LT(rows[0].queue[1].marker, 0.0f);
    Mixer_DrawDebugOverlay();
}
} // namespace
