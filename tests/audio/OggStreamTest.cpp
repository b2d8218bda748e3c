#include "audio/Audio_Stream.h"
#include "audio/Audio_SyncGroup.h"
#include "audio/Audio_Tick.h"
#include "audio/COggAudio.h"
#include "audio/OggSyncGroup.h"
#include "base/threads/Mutex.h"
#include "graphics/debug/DebugDraw.h"
#include "tests/audio/AudioEngineSupport.h"
#include "tests/audio/OggSupport.h"
#include "tests/graphics/backend/GraphicsFixture.h"

#include <algorithm>
#include <pthread.h>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace
{
constexpr int32_t kLooped = 0;   // 1 s mono tone, compressed in memory
constexpr int32_t kShort = 1;    // 0.3 s, compressed in memory
constexpr int32_t kFromFile = 2; // 1 s stereo, streamed from its own file
constexpr int32_t kDecoded = 3;  // 0.5 s, decoded on load
constexpr int32_t kMissing = 4;  // streamed from a file that is not there
constexpr int32_t kWave = 5;     // uncompressed

// New threads fail to start while this lives: their default stack is
// larger than any address space.
class ThreadsCannotStart
{
public:
    ThreadsCannotStart()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t{1} << 62);
        EXPECT_EQ(pthread_setattr_default_np(&huge), 0);
        pthread_attr_destroy(&huge);
    }
    ~ThreadsCannotStart()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    ThreadsCannotStart(const ThreadsCannotStart&) = delete;
    ThreadsCannotStart& operator=(const ThreadsCannotStart&) = delete;

private:
    pthread_attr_t m_saved;
};

class OggStreamTest : public AudioEngineTest
{
protected:
    static gamedata::GameDataWriter OggGame()
    {
        using gamedata::SoundDesc;
        const std::string folder = oggtest::GameFolder();
        oggtest::WriteFile(folder + "stream_file.ogg",
                           oggtest::Encode(oggtest::StereoTones(1.0, 44100), "stream_file"));
        gamedata::GameDataWriter w;
        gamedata::OptionsDesc options;
        options.flags = 1u << 2;
        gamedata::WriteOptions(w, options);
        gamedata::WriteSounds(w, {SoundDesc{"snd_looped", 102, "looped.ogg", 1.0f, 0, 0},
                                  SoundDesc{"snd_short", 102, "short.ogg", 1.0f, 0, 1},
                                  SoundDesc{"snd_file", 100, "stream_file.ogg", 1.0f, 0, 0},
                                  SoundDesc{"snd_decoded", 103, "decoded.ogg", 1.0f, 0, 2},
                                  SoundDesc{"snd_missing", 100, "absent.ogg", 1.0f, 0, 0},
                                  SoundDesc{"snd_wave", 101, "wave.wav", 1.0f, 0, 3}});
        gamedata::WriteAudio(w, {oggtest::Encode(gamedata::WaveTone(500.0, 1.0, 0.5, 44100), "looped"),
                                 oggtest::Encode(gamedata::WaveTone(500.0, 0.3, 0.5, 44100), "short"),
                                 oggtest::Encode(gamedata::WaveTone(500.0, 0.5, 0.5, 44100), "decoded"),
                                 gamedata::WaveTone(500.0, 0.5, 0.5, 44100)});
        return w;
    }

    // Runs frames in real time (the device consumes what the workers queue)
    // until the test says stop or the time is up.
    template <typename Frame>
    static void RunFrames(double seconds, Frame frame)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Tick(16000);
            if (!frame())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
    }
};
} // namespace

// A looping voice with loop points 0.25 s and 0.5 s plays into the loop and
// then stays in it; its position, read on the main thread while the worker
// decodes, never leaves [0, 0.5] and jumps back at least once.
TEST_F(OggStreamTest, LoopedStreamReportsPositionsWithinTheLoop)
{
    Start(OggGame());
    const int32_t voice = Play(kLooped, 1.0, true);
    ASSERT_GE(voice, 400001);
    Call("audio_sound_loop_start", {Num(voice), Num(0.25)});
    Call("audio_sound_loop_end", {Num(voice), Num(0.5)});
    std::vector<double> positions;
    int wraps = 0;
    RunFrames(6.0, [&] {
        const double position = Real("audio_sound_get_track_position", {Num(voice)});
        if (!positions.empty() && position < positions.back() - 0.1)
            ++wraps;
        positions.push_back(position);
        return wraps < 2;
    });
    ASSERT_GE(wraps, 2);
    const double highest = *std::max_element(positions.begin(), positions.end());
    EXPECT_LE(highest, 0.5 + 1e-3);
    EXPECT_GT(highest, 0.4);
    const auto firstWrap = std::adjacent_find(positions.begin(), positions.end(),
                                              [](double a, double b) { return b < a - 0.1; });
    for (auto it = firstWrap + 1; it != positions.end(); ++it)
        EXPECT_GE(*it, 0.25 - 1e-3);
    EXPECT_TRUE(Real("audio_is_playing", {Num(voice)}));
    Call("audio_stop_sound", {Num(voice)});
}

// A stream that is not looped ends with a partial buffer; the update then
// releases its voice.
TEST_F(OggStreamTest, OneShotStreamEndsAndReleasesItsVoice)
{
    Start(OggGame());
    const int32_t voice = Play(kShort, 1.0, false);
    ASSERT_GE(voice, 400001);
    bool playing = true;
    RunFrames(5.0, [&] {
        playing = Real("audio_is_playing", {Num(voice)}) != 0.0;
        return playing;
    });
    EXPECT_FALSE(playing);
    EXPECT_FALSE(g_AudioVoices[0]->inUse);
}

// Without its worker thread the Ogg layer decodes on the main thread, served
// between the update stages alone: a one-shot stream plays to its end and
// its voice is released with no frame tick at all.
TEST_F(OggStreamTest, MainThreadPollingBetweenStagesPlaysAStreamToItsEnd)
{
    Start(OggGame());
    int32_t voice = -1;
    int32_t second = -1;
    {
        ConsoleCapture output(g_pMainConsole);
        ConsoleCapture debug(g_pDebugConsole);
        ThreadsCannotStart refuse;
        voice = Play(kShort, 1.0, false);
        // The second voice's source is served by the next worker slot, whose
        // thread cannot start either: each slot says so.
        second = Play(kShort, 1.0, false);
        EXPECT_EQ(debug.Text().rfind("Error ", 0), 0u) << debug.Text();
        const std::string message = " creating ogg thread, swapping to main thread polling\n";
        const size_t first = debug.Text().find(message);
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(debug.Text().find(message, first + message.size()), std::string::npos) << debug.Text();
        EXPECT_EQ(output.Text(), "");
    }
    ASSERT_GE(voice, 400001);
    ASSERT_GE(second, 400001);
    ASSERT_TRUE(g_OggAudio.MainThreadPolling());
    bool playing = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (playing && std::chrono::steady_clock::now() < end) {
        AudioTestClock::nowUs += 16000;
        for (int stage = 0; stage < 3; ++stage)
            Audio_PollOggOnMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        playing = Real("audio_is_playing", {Num(voice)}) != 0.0 || Real("audio_is_playing", {Num(second)}) != 0.0;
    }
    EXPECT_FALSE(playing);
    EXPECT_FALSE(g_AudioVoices[0]->inUse);
    EXPECT_FALSE(g_AudioVoices[1]->inUse);
}

// A seek on a paused streamed voice refills from the new position and
// leaves the voice paused there; resuming plays on from it.
TEST_F(OggStreamTest, SeekOnAPausedVoiceKeepsItPaused)
{
    Start(OggGame());
    const int32_t voice = Play(kLooped, 1.0, true);
    ASSERT_GE(voice, 400001);
    RunFrames(3.0, [&] { return Real("audio_sound_get_track_position", {Num(voice)}) < 0.1; });
    Call("audio_pause_sound", {Num(voice)});
    EXPECT_EQ(Real("audio_is_paused", {Num(voice)}), 1.0);
    Call("audio_sound_set_track_position", {Num(voice), Num(0.6)});
    RunFrames(0.3, [] { return true; });
    EXPECT_EQ(Real("audio_is_paused", {Num(voice)}), 1.0);
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(voice)}), 0.6, 0.01);
    Call("audio_resume_sound", {Num(voice)});
    double position = 0.6;
    RunFrames(3.0, [&] {
        position = Real("audio_sound_get_track_position", {Num(voice)});
        return position < 0.7;
    });
    EXPECT_GE(position, 0.7);
}

// Sounds from their own files and decoded on load report their lengths; a
// missing file refuses to play with its message.
TEST_F(OggStreamTest, FileAndDecodedSoundsPlayAndMissingFilesAreReported)
{
    Start(OggGame());
    EXPECT_NEAR(Real("audio_sound_length", {Num(kFromFile)}), 1.0, 1e-3);
    EXPECT_NEAR(Real("audio_sound_length", {Num(kDecoded)}), 0.5, 1e-3);
    EXPECT_GE(Play(kFromFile, 1.0, false), 400001);
    EXPECT_GE(Play(kDecoded, 1.0, false), 400001);
    {
        ConsoleCapture output(g_pMainConsole);
        ConsoleCapture capture(g_pDebugConsole);
        EXPECT_EQ(Play(kMissing), -1);
        EXPECT_NE(capture.Text().find("COggAudio::PlaySound- could not find audio file for sound absent.ogg\n"),
                  std::string::npos)
            << capture.Text();
        EXPECT_EQ(output.Text(), "");
    }
    double position = 0.0;
    RunFrames(3.0, [&] {
        position = Real("audio_sound_get_track_position", {Num(400001)});
        return position < 0.2;
    });
    EXPECT_GE(position, 0.2);
}

// What goes wrong with a streamed file is told on the debug console: a
// file missing when its length is asked for names the path looked at; one
// gone by the time the worker opens it is reported by the next update,
// after the worker slot's index, and the voice is released.
TEST_F(OggStreamTest, StreamedFileFailuresAreReportedOnTheDebugConsole)
{
    Start(OggGame());
    ConsoleCapture output(g_pMainConsole);
    {
        ConsoleCapture debug(g_pDebugConsole);
        Call("audio_sound_length", {Num(kMissing)});
        EXPECT_EQ(debug.Text(), "can't find file for absent.ogg at " + oggtest::GameFolder() + "absent.ogg\n");
    }
    ASSERT_NEAR(Real("audio_sound_length", {Num(kFromFile)}), 1.0, 1e-3);
    const std::string path = g_AudioSounds[kFromFile]->resolvedPath;
    std::filesystem::remove(path);
    ConsoleCapture debug(g_pDebugConsole);
    const int32_t voice = Play(kFromFile, 1.0, false);
    ASSERT_GE(voice, 400001);
    RunFrames(3.0, [&] { return g_AudioVoices[0]->inUse; });
    EXPECT_FALSE(g_AudioVoices[0]->inUse);
    EXPECT_EQ(debug.Text(), "Error (thread index 0): Could not open Ogg file " + path + "\n");
    EXPECT_EQ(output.Text(), "");
}

// Stream ids: the next slot while a destroyed stream still has its record,
// the freed slot again once the update has deleted it; invalid ids and
// missing files fail with their messages.
TEST_F(OggStreamTest, StreamIdsAreReusedOnceTheDestroyedRecordIsGone)
{
    Start(OggGame());
    EXPECT_EQ(Real("audio_create_stream", {Str("stream_file.ogg")}), 300000.0);
    EXPECT_EQ(Real("audio_destroy_stream", {Num(300000)}), 1.0);
    EXPECT_EQ(Real("audio_exists", {Num(300000)}), 0.0);
    EXPECT_EQ(Real("audio_destroy_stream", {Num(300000)}), 1.0) << "the record is still there";
    EXPECT_EQ(Real("audio_create_stream", {Str("stream_file.ogg")}), 300001.0);
    Tick(16000);
    EXPECT_EQ(Real("audio_create_stream", {Str("stream_file.ogg")}), 300000.0);
    EXPECT_NEAR(Real("audio_sound_length", {Num(300001)}), 1.0, 1e-3);

    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_EQ(Real("audio_destroy_stream", {Num(250000)}), -1.0);
    EXPECT_EQ(Real("audio_create_stream", {Str("nowhere.ogg")}), -1.0);
    EXPECT_EQ(capture.Text().rfind("audio_destroy_stream : Invalid stream id: 250000\n", 0), 0u);
    EXPECT_NE(capture.Text().find("audio_create_stream : could not file file 'nowhere.ogg'\n"), std::string::npos);
}

// Tracks add sample by sample under a gain that glides across the block,
// clamped to +-32767.
TEST(OggSyncMix, SumsClampAndGlide)
{
    struct Case
    {
        std::vector<int16_t> in, out;
        float g0, g1;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {{32767, -32768, 16000}, {32767, -32768, 16000}, 1.0f, 1.0f, {32767, -32767, 32000}},
        {{1000, 1000, 1000, 1000}, {0, 0, 0, 0}, 1.0f, 0.0f, {1000, 750, 500, 250}},
        {{-2000, 2000}, {100, 100}, 0.5f, 0.5f, {-900, 1100}},
        // The gain at sample i is i / 25 in single precision: 5 / 25 scales
        // 30000 to 6000 where a step of 1 / 25 times 5 gives 5999, while
        // 13 / 25 falls just short of 0.52.
        {std::vector<int16_t>(25, 30000), std::vector<int16_t>(25, 0), 0.0f, 1.0f, {0,     1200,  2400,  3600,  4800,
                                                                                    6000,  7200,  8400,  9600,  10800,
                                                                                    12000, 13200, 14400, 15599, 16800,
                                                                                    18000, 19200, 20400, 21600, 22800,
                                                                                    24000, 25200, 26400, 27600, 28800}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> out = c.out;
        OggSyncGroup::MixTrack(out.data(), c.in.data(), static_cast<int32_t>(c.in.size() * 2), c.g0, c.g1);
        EXPECT_EQ(out, c.expected);
    }
}

// Two tracks play in one group: it starts, pauses (still counted as
// playing), resumes and, not looping, ends by itself once the longer track
// has drained; its position never passes the longer track's length.
TEST_F(OggStreamTest, SyncGroupPlaysPausesAndEndsTogether)
{
    Start(OggGame());
    const double group = Real("audio_create_sync_group", {Num(0)});
    ASSERT_EQ(group, 0.0);
    EXPECT_EQ(Real("audio_sync_group_get_track_pos", {Num(group)}), -1.0);
    EXPECT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kLooped)}), 0.0);
    EXPECT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kShort)}), 1.0);
    Call("audio_start_sync_group", {Num(group)});
    double position = 0.0;
    RunFrames(3.0, [&] {
        position = Real("audio_sync_group_get_track_pos", {Num(group)});
        return position < 0.2;
    });
    EXPECT_GE(position, 0.2);
    EXPECT_EQ(Real("audio_sync_group_is_playing", {Num(group)}), 1.0);

    Call("audio_pause_sync_group", {Num(group)});
    RunFrames(2.0, [&] { return Real("audio_sync_group_is_paused", {Num(group)}) == 0.0; });
    EXPECT_EQ(Real("audio_sync_group_is_paused", {Num(group)}), 1.0);
    EXPECT_EQ(Real("audio_sync_group_is_playing", {Num(group)}), 1.0);
    Call("audio_resume_sync_group", {Num(group)});

    double highest = 0.0;
    RunFrames(5.0, [&] {
        highest = std::max(highest, Real("audio_sync_group_get_track_pos", {Num(group)}));
        return Real("audio_sync_group_is_playing", {Num(group)}) != 0.0;
    });
    EXPECT_EQ(Real("audio_sync_group_is_playing", {Num(group)}), 0.0);
    EXPECT_LE(highest, 1.0 + 1e-3);
    Call("audio_destroy_sync_group", {Num(group)});
    EXPECT_EQ(Real("audio_sync_group_is_playing", {Num(group)}), 0.0);
}

// Positions read back to back while the mixer and the group's thread run
// are each one consistent reading: they only grow, except where the looping
// group wraps (a drop of the track's whole length), and never pass the
// track's length. A reading that mixes values from before and after a
// buffer finishes or is queued is one buffer (0.186 s) off, and the next
// reading drops back by that much.
TEST_F(OggStreamTest, SyncGroupPositionReadsAreConsistentWhileTheMixerRuns)
{
    Start(OggGame());
    const double group = Real("audio_create_sync_group", {Num(1)});
    ASSERT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kLooped)}), 0.0);
    Call("audio_start_sync_group", {Num(group)});
    const auto id = static_cast<int32_t>(group);
    constexpr double kLength = 1.0;
    constexpr double kSlack = 1e-3;
    double previous = -1.0;
    double highest = -1.0;
    int reads = 0;
    int wraps = 0;
    std::string firstFault;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (wraps < 3 && std::chrono::steady_clock::now() < end) {
        Tick(16000);
        const auto frameEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
        while (std::chrono::steady_clock::now() < frameEnd) {
            const double position = g_OggAudio.GetSyncGroupTrackPosition(id);
            ++reads;
            if (position == -1.0 && previous == -1.0)
                continue; // not started yet
            const double drop = previous - position;
            const bool wrapped = drop > kLength / 2 && drop < kLength + kSlack;
            wraps += wrapped ? 1 : 0;
            if (firstFault.empty() && drop > 1e-9 && !wrapped)
                firstFault = std::to_string(previous) + " then " + std::to_string(position);
            highest = std::max(highest, position);
            previous = position;
        }
    }
    EXPECT_GE(wraps, 3) << reads << " reads";
    EXPECT_EQ(firstFault, "");
    EXPECT_LE(highest, kLength + kSlack);
    Call("audio_destroy_sync_group", {Num(group)});
}

// A resume starts a new playing period: the restart that follows it is not
// a fail, so a source that then runs dry is the period's first fail.
TEST_F(OggStreamTest, SyncGroupCountsASourceRunDryAfterAResumeAsAFail)
{
    Start(OggGame());
    const double group = Real("audio_create_sync_group", {Num(1)});
    ASSERT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kLooped)}), 0.0);
    Call("audio_start_sync_group", {Num(group)});
    RunFrames(3.0, [&] { return Real("audio_sync_group_get_track_pos", {Num(group)}) < 0.1; });
    Call("audio_pause_sync_group", {Num(group)});
    RunFrames(2.0, [&] { return Real("audio_sync_group_is_paused", {Num(group)}) == 0.0; });
    ASSERT_EQ(Real("audio_sync_group_is_paused", {Num(group)}), 1.0);
    Call("audio_resume_sync_group", {Num(group)});
    RunFrames(2.0, [&] { return Real("audio_sync_group_is_paused", {Num(group)}) != 0.0; });
    ASSERT_EQ(Real("audio_sync_group_is_paused", {Num(group)}), 0.0);

    // Holding the group's lock keeps its thread from refilling until the
    // mixer has played the source dry.
    OggSyncGroup* g = g_OggAudio.SyncGroup(static_cast<int32_t>(group));
    int32_t before = 0;
    {
        ScopedLock hold(g->lock);
        before = g->underruns;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g->SourceValue(AL_SOURCE_STATE) != AL_STOPPED && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(g->SourceValue(AL_SOURCE_STATE), AL_STOPPED);
    }
    int32_t after = before;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (after == before && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ScopedLock hold(g->lock);
        after = g->underruns;
    }
    EXPECT_EQ(after, before + 1);
    Call("audio_destroy_sync_group", {Num(group)});
}

// The checks of adding a track: a 33rd track, an uncompressed sound and a
// missing sound are refused with their messages; the debug switch replaces
// the debug flags word.
TEST_F(OggStreamTest, SyncGroupRefusesWhatItCannotHold)
{
    Start(OggGame());
    const double group = Real("audio_create_sync_group", {Num(1)});
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kLooped)}), i);
    {
        ConsoleCapture output(g_pMainConsole);
        ConsoleCapture debug(g_pDebugConsole);
        EXPECT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kLooped)}), -1.0);
        EXPECT_EQ(debug.Text(), "Warning: Audio sync groups cannot contain more than 32 tracks.\n");
        EXPECT_EQ(output.Text(), "");
    }
    {
        ConsoleCapture output(g_pMainConsole);
        ConsoleCapture debug(g_pDebugConsole);
        EXPECT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kWave)}), -1.0);
        EXPECT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(77)}), -1.0);
        EXPECT_EQ(Real("audio_play_in_sync_group", {Num(5), Num(kLooped)}), -1.0);
        EXPECT_EQ(output.Text(), "");
        EXPECT_EQ(debug.Text(), "Error: cannot play uncompressed sounds in a sync group\n"
                                "Error: no sound exists for soundid 77\n");
    }
    EXPECT_EQ(Real("audio_create_sync_group", {Num(0)}), 1.0);
    Call("audio_destroy_sync_group", {Num(group)});
    EXPECT_EQ(Real("audio_create_sync_group", {Num(0)}), group);

    Call("audio_sync_group_debug", {Num(0)});
    EXPECT_EQ(g_DebugFlags, 32);
    Call("audio_sync_group_debug", {Num(-1)});
    EXPECT_EQ(g_DebugFlags, 0);

    // A group whose thread cannot start is no group.
    ConsoleCapture output(g_pMainConsole);
    ConsoleCapture debug(g_pDebugConsole);
    ThreadsCannotStart refuse;
    EXPECT_EQ(Real("audio_create_sync_group", {Num(0)}), -1.0);
    EXPECT_EQ(debug.Text().rfind("Error ", 0), 0u) << debug.Text();
    EXPECT_NE(debug.Text().find(" creating ogg thread\n"), std::string::npos) << debug.Text();
    EXPECT_EQ(output.Text(), "");
}

namespace
{
// An offscreen target as wide as the overlay's longest track line.
class OverlayCanvas
{
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 200;

    OverlayCanvas() : m_target(GraphicsTest_Open(m_gpu, kWidth, kHeight)) {}
    ~OverlayCanvas() { GraphicsTest_Close(m_gpu, m_target); }
    bool IsOpen() const { return m_target != nullptr; }

    std::vector<uint8_t> Fresh(const std::function<void()>& draw)
    {
        return GraphicsTest_DrawFresh(m_gpu, m_target, draw);
    }

private:
    GpuTestDevice m_gpu;
    TextureRecord* m_target;
};

constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kWhiteText = 0xFFFFFFFF;
constexpr uint32_t kYellowText = 0xFF00FFFF;
constexpr uint32_t kBlueText = 0xFFFF0000;
constexpr uint32_t kMagentaText = 0xFFFF00FF;

bool AllBlack(const std::vector<uint8_t>& rgba)
{
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0)
            return false;
    return true;
}
} // namespace

// The overlay of a group before it starts and while it is paused: the count
// line, the queued buffers as boxes with the playing one marked, and a line
// per track in the colour of the group's source state.
TEST_F(OggStreamTest, SyncGroupOverlayShowsTheDebugGroupAndItsTracks)
{
    Start(OggGame());
    OverlayCanvas canvas;
    ASSERT_TRUE(canvas.IsOpen());
    // Looping: however slow the run, the group has not ended by the pause.
    const double group = Real("audio_create_sync_group", {Num(1)});
    ASSERT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kLooped)}), 0.0);
    ASSERT_EQ(Real("audio_play_in_sync_group", {Num(group), Num(kShort)}), 1.0);

    EXPECT_TRUE(AllBlack(canvas.Fresh([] { Audio_DrawSyncGroupDebug(); }))) << "no debug group yet";
    Call("audio_sync_group_debug", {Num(5)});
    EXPECT_EQ(canvas.Fresh([] { Audio_DrawSyncGroupDebug(); }),
              canvas.Fresh([] { DebugDraw_TextOutlined(10, 100, kOutline, kWhiteText, "Audio Sync Count 1"); }))
        << "a group index that names no group";

    Call("audio_sync_group_debug", {Num(group)});
    const std::string never = std::to_string(INT64_MAX);
    const auto before = canvas.Fresh([] { Audio_DrawSyncGroupDebug(); });
    EXPECT_FALSE(AllBlack(before));
    EXPECT_EQ(before, canvas.Fresh([&] {
        DebugDraw_TextOutlined(10, 100, kOutline, kWhiteText, "Audio Sync Count 1 Debug 0, 2 channels, 0 fails");
        DebugDraw_TextOutlined(10, 128, kOutline, kWhiteText, "0 buffers queued");
        DebugDraw_TextOutlined(10, 156, kOutline, kYellowText,
                               "Channel 0 : snd_looped : 0 bytes 1 channels 44100 hz synclen %s (0)", never.c_str());
        DebugDraw_TextOutlined(10, 170, kOutline, kYellowText,
                               "Channel 1 : snd_short : 0 bytes 1 channels 44100 hz synclen %s (0)", never.c_str());
    }));

    Call("audio_start_sync_group", {Num(group)});
    RunFrames(3.0, [&] { return Real("audio_sync_group_get_track_pos", {Num(group)}) < 0.1; });
    Call("audio_pause_sync_group", {Num(group)});
    RunFrames(2.0, [&] { return Real("audio_sync_group_is_paused", {Num(group)}) == 0.0; });
    ASSERT_EQ(Real("audio_sync_group_is_paused", {Num(group)}), 1.0);
    // Once the group's thread has taken the pause it queues nothing more, and
    // the mixer moves neither a paused source nor one that ran dry, so what
    // is read now is what the overlay reads. A thread starved under load may
    // have let the source run dry before the pause: then it is stopped, not
    // paused, and the restart it missed may count as a fail.
    OggSyncGroup* g = g_OggAudio.SyncGroup(0);
    const int32_t sourceState = g->SourceValue(AL_SOURCE_STATE);
    const int32_t queued = g->SourceValue(AL_BUFFERS_QUEUED);
    const float offset = static_cast<float>(g->SourceValue(AL_SAMPLE_OFFSET));
    const int64_t frames[2] = {Audio_GetSound(kLooped)->sampleFrames, Audio_GetSound(kShort)->sampleFrames};
    int64_t lengths[2], position;
    int32_t fails = 0;
    {
        ScopedLock hold(g->lock);
        for (int i = 0; i < 2; ++i) {
            lengths[i] = g->tracks[i].syncLength;
        }
        position = g->syncPosition;
        fails = g->underruns;
    }
    ASSERT_TRUE(sourceState == AL_PAUSED || sourceState == AL_STOPPED) << sourceState;
    const uint32_t trackColour = sourceState == AL_PAUSED ? kBlueText : kMagentaText;
    // The encoder may pad the last block by a few frames.
    EXPECT_NEAR(static_cast<double>(frames[0]), 44100.0, 64.0);
    EXPECT_NEAR(static_cast<double>(frames[1]), 13230.0, 64.0);
    ASSERT_GT(queued, 0);
    const auto paused = canvas.Fresh([] { Audio_DrawSyncGroupDebug(); });
    const auto want = canvas.Fresh([&] {
        DebugDraw_TextOutlined(10, 100, kOutline, kWhiteText, "Audio Sync Count 1 Debug 0, 2 channels, %d fails",
                               fails);
        for (int32_t i = 0; i < queued; ++i)
            DebugDraw_FillRect(10.0f + 105.0f * static_cast<float>(i), 128, 100, g_DebugLineHeight, kWhiteText);
        DebugDraw_FillRect(10.0f + offset * 200.0f / 16384.0f, 128, 1, g_DebugLineHeight, 0xFF0000FF);
        DebugDraw_TextOutlined(10, 128, kOutline, kWhiteText, "%d buffers queued", queued);
        DebugDraw_TextOutlined(10, 156, kOutline, trackColour,
                               "Channel 0 : snd_looped : %lld bytes 1 channels 44100 hz synclen %lld (%lld)",
                               static_cast<long long>(frames[0]), static_cast<long long>(lengths[0]), static_cast<long long>(position));
        DebugDraw_TextOutlined(10, 170, kOutline, trackColour,
                               "Channel 1 : snd_short : %lld bytes 1 channels 44100 hz synclen %lld (%lld)",
                               static_cast<long long>(frames[1]), static_cast<long long>(lengths[1]), static_cast<long long>(position));
    });
    EXPECT_TRUE(paused == want);
    Call("audio_sync_group_debug", {Num(-1)});
    EXPECT_TRUE(AllBlack(canvas.Fresh([] { Audio_DrawSyncGroupDebug(); })));
    Call("audio_destroy_sync_group", {Num(group)});
}
