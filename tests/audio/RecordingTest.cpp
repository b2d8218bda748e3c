/*
 * Drives the recording builtins on a running engine. One test asks for devices that were never
 * listed and checks the refusals; the other gives SDL a file of constant samples as its
 * microphone, lists the devices, records through repeated ticks and collects the posted events.
 * The order of calls matters throughout: environment, start of the engine, device count, start,
 * ticks, stop.
 */
#include "tests/audio/AudioEngineSupport.h"

#include "tests/audio/DiskRecording.h"
#include "tests/support/ScopedTempDir.h"

#include <fstream>

namespace
{
using RecordingTest = AudioEngineTest;

TEST_F(RecordingTest, DevicesMustBeListedBeforeTheyCanBeUsed)
{
    Start();
    ConsoleCapture output(g_pDebugConsole);
    // No device count has been asked for yet, so even index 0 is refused, with another message
    // than index 1.
    EXPECT_EQ(Real("audio_start_recording", {Num(0)}), -1.0);
    EXPECT_EQ(Real("audio_start_recording", {Num(1)}), -1.0);
    EXPECT_EQ(Real("audio_stop_recording", {Num(3)}), -1.0);
    EXPECT_EQ(output.Text(), "audio_start_recording: device 0 not available\n"
                             "audio_start_recording: device 1 out of range\n"
                             "audio_stop_recording : recorder 3 is not currently recording\n");
}

// SDL's disk driver lists one recording device and reads its samples from
// a file at the pace of real time.
TEST_F(RecordingTest, DiskCaptureFeedsRecordingEventsOfWholeSamples)
{
    ScopedTempDir folder;
    const std::string file = folder / "microphone.raw";
    {
        // The inner scope closes the stream, so all 48000 * 4 = 192000 bytes are written out
        // before the driver opens the file.
        std::vector<float> input(48000, 0.25f);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * 4));
    }
    // SDL chooses its audio driver from the environment when it is initialised, so these must be
    // set before Start.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv input("SDL_DISKAUDIOFILEIN", file.c_str());
    ScopedEnv output("SDL_DISKAUDIOFILE", (folder / "speaker.raw").c_str());
    Start();

    const double count = Real("audio_get_recorder_count", {});
    ASSERT_GE(count, 1.0);
    {
        ConsoleCapture console(g_pDebugConsole);
        // Index count is one past the last device; with one device, 1 is "no longer attached" and
        // 2 "not available".
        EXPECT_EQ(Real("audio_get_recorder_info", {Num(count)}), -1.0);
        EXPECT_EQ(Real("audio_get_recorder_info", {Num(count + 1)}), -1.0);
        EXPECT_EQ(console.Text(), "audio_get_recorder_info: device " + std::to_string(int(count)) +
                                      " no longer attached\naudio_get_recorder_info: device " +
                                      std::to_string(int(count) + 1) + " not available\n");
    }
    Async_PostMapEvent(static_cast<int32_t>(Real("audio_get_recorder_info", {Num(0)})), 0);
    const std::vector<PostedEvent> info = TakePostedEvents();
    ASSERT_EQ(info.size(), 1u);
    EXPECT_FALSE(info[0].Text("name").empty());
    EXPECT_EQ(info[0].Number("index"), 0.0);
    EXPECT_EQ(info[0].Number("data_format"), 4.0);
    EXPECT_EQ(info[0].Number("sample_rate"), 16000.0);
    EXPECT_EQ(info[0].Number("channels"), 0.0);

    EXPECT_EQ(Real("audio_start_recording", {Num(0)}), 0.0);
    {
        ConsoleCapture console(g_pDebugConsole);
        EXPECT_EQ(Real("audio_start_recording", {Num(0)}), -1.0);
        EXPECT_EQ(console.Text(), "audio_start_recording: device 0 already recording\n");
    }

    std::vector<PostedEvent> events;
    ASSERT_TRUE(WaitFor([&] {
        Tick();
        const std::vector<PostedEvent> posted = TakePostedEvents();
        // EXPECT, because gtest's fatal checks return void and this lambda returns bool.
        EXPECT_LE(posted.size(), 1u) << "one event per recorder and tick";
        events.insert(events.end(), posted.begin(), posted.end());
        return events.size() >= 2;
    }));
    for (const PostedEvent& e : events) {
        EXPECT_EQ(e.subtype, 73);
        EXPECT_EQ(e.Number("channel_index"), 0.0);
        const auto length = static_cast<int64_t>(e.Number("data_len"));
        EXPECT_EQ(length % 2, 0) << "whole 16-bit samples";
        // A tenth of a second at 16000 samples of 2 bytes is 1600 * 2 = 3200 bytes.
        EXPECT_GT(length, 3200) << "more than a tenth of a second";
        EXPECT_GE(e.Number("buffer_id"), 0.0);
    }

    EXPECT_EQ(Real("audio_stop_recording", {Num(0)}), 0.0);
    EXPECT_EQ(Real("audio_stop_recording", {Num(0)}), -1.0);
    EXPECT_EQ(Real("audio_start_recording", {Num(0)}), 0.0) << "a stopped device starts again";
}
} // namespace
