// Video playback of a clip the test encodes: the states a video passes
// through, its events, drawing before and after the first frame, looping,
// refusal of a second video and the decoded colours.
#include "audio/AudioBusManager.h"
#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALEnums.h"
#include "audio/mixer/ALSource.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/Mixer_Panning.h"
#include "base/console/Console.h"
#include "platform/video/Builtins_Video.h"
#include "platform/video/Video_Main.h"
#include "tests/graphics/backend/GraphicsFixture.h"
#include "tests/library/GameFoldersTest.h"
#include "tests/platform/TestVideoClip.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/PostedEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// A mixer context on a thread-less device, current while it lives.
class TestMixer
{
public:
    TestMixer()
    {
        Mixer_InitPanning(&m_device);
        // Overwrites the global without keeping the old value, and the destructor sets it to null,
        // so only one TestMixer may live at a time.
        g_pAudioBusManager = new AudioBusManager;
        m_context = alcCreateMixerContext(&m_device);
        alcMakeContextCurrent(m_context);
    }
    ~TestMixer()
    {
        alcDestroyMixerContext(m_context);
        delete g_pAudioBusManager;
        g_pAudioBusManager = nullptr;
        alGetError();
    }
    // A copy would destroy the same context and delete the same manager a second time.
    TestMixer(const TestMixer&) = delete;
    TestMixer& operator=(const TestMixer&) = delete;

private:
    // A member, so it is still there when the destructor's body destroys the context made on it.
    ALCdevice_struct m_device;
    ALCmixer_context* m_context = nullptr;
};

// Wall time allowed to one RunUntil: twice the ten seconds of the longest clip used here.
constexpr auto kPatience = std::chrono::seconds(20);

// Each test gets a graphics target, a fresh clip.mkv in the program folder and empty records of
// states and events. Tests call the video functions as a script would, then let RunUntil step the
// player until the awaited state, status or event count is reached.
class VideoPlayback : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        // The save area announces itself once, on first use.
        GetSavePrePend();
        m_target = GraphicsTest_Open(m_gpu, 8, 8);
        ASSERT_NE(m_target, nullptr);
        // An ASSERT inside a helper only leaves that helper; the wrapper makes SetUp stop too.
        ASSERT_NO_FATAL_FAILURE(WriteClip(m_clip, "clip.mkv"));
        // Drops what was posted during setup, so that counts in a test start from nothing.
        TakePostedEvents();
    }
    void TearDown() override
    {
        // The player outlives the video, its loop switch with it.
        TestValue off = Num(0);
        F_VideoEnableLoop(m_result.v, nullptr, nullptr, 1, &off.v);
        // Runs after every test, also where the video has already finished or was never opened;
        // state 0 or 9 then ends the wait below at once.
        F_VideoClose(m_result.v, nullptr, nullptr, 0, nullptr);
        // Closing needs further updates, which RunUntil gives. Its result is ignored, so the rest
        // of the cleanup still happens after a timeout.
        RunUntil([] { return Video_GetState() == 0 || Video_GetState() == 9; });
        Draw(); // frees the video's surface
        TakePostedEvents();
        // Comes after the last Draw, which needs the device to free the surface.
        GraphicsTest_Close(m_gpu, m_target);
        GameFoldersTest::TearDown();
    }

    // Writes the clip into the program folder under the name.
    void WriteClip(const TestVideoClip& clip, const char* name)
    {
        std::string error;
        ASSERT_TRUE(TestVideoClip_Write(clip, (Bundle() / name).string(), error)) << error;
    }
    // The script result is dropped; tests judge success by state, status, events or console text.
    static void Open(const char* name)
    {
        TestValue path = Str(name);
        TestValue result = Undefined();
        F_VideoOpen(result.v, nullptr, nullptr, 1, &path.v);
    }
    // video_draw's three numbers.
    static std::vector<double> Draw()
    {
        TestValue result = Undefined();
        F_VideoDraw(result.v, nullptr, nullptr, 0, nullptr);
        std::vector<double> numbers;
        // Any other kind of result gives an empty vector, so check the size before indexing.
        if (RValue_GetKind(result.get()) == VALUE_ARRAY)
            for (int32_t i = 0; i < result->pArray->Length(); ++i)
                numbers.push_back(result->pArray->ElementAt(i)->real);
        return numbers;
    }
    static double Status()
    {
        TestValue result = Undefined();
        F_VideoGetStatus(result.v, nullptr, nullptr, 0, nullptr);
        return result->real;
    }
    // Steps (one video update each) until done() holds; every state seen,
    // without repeats, goes to m_states and every posted event to m_events.
    template <typename Done>
    bool RunUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < end) {
            // The state is noted before and after the update, because it can also change between
            // steps, while this thread sleeps.
            Note(Video_GetState());
            // Events are collected before done() is asked, so a condition using Count sees those
            // of the last update.
            for (PostedEvent& e : TakePostedEvents())
                m_events.push_back(e);
            // Asked before the update: a condition that already holds returns without stepping the
            // video.
            if (done())
                return true;
            Video_Update();
            Note(Video_GetState());
            // Playback follows real time, so the loop yields instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void Note(int32_t state)
    {
        // Only neighbouring repeats are dropped: 2, 2, 6 is kept as 2, 6, but a state that comes
        // back later is noted again.
        if (m_states.empty() || m_states.back() != state)
            m_states.push_back(state);
    }
    // Counts since the start of the test: RunUntil only appends to m_events, so later checks
    // include earlier events.
    int Count(const char* type) const
    {
        int n = 0;
        for (const PostedEvent& e : m_events)
            n += e.subtype == 70 && e.Text("type") == type ? 1 : 0;
        return n;
    }

    GpuTestDevice m_gpu;
    TextureRecord* m_target = nullptr;
    // Left at its defaults: six frames at 30 per second, a fifth of a second. Tests that need time
    // to act copy it and raise frames to 300.
    TestVideoClip m_clip;
    TestValue m_result = Undefined();
    std::vector<int32_t> m_states;
    std::vector<PostedEvent> m_events;
};

TEST_F(VideoPlayback, PlayingToTheEndPassesTheClosingStatesAndPostsOneEnd)
{
    Open("clip.mkv");
    EXPECT_EQ(Status(), 1.0);
    // From state 6 on only this thread moves the state, so the status read
    // next belongs to the same closing state.
    std::vector<double> closing;
    // The condition also samples: whenever it finds a closing state it stores the status, and it
    // ends the run only at 9.
    ASSERT_TRUE(RunUntil([&] {
        const int32_t state = Video_GetState();
        if (state >= 6 && state <= 8)
            closing.push_back(Status());
        return state == 9;
    }));
    // Without this the next check would pass on an empty list, which equals a list of no zeros.
    EXPECT_FALSE(closing.empty());
    EXPECT_EQ(closing, std::vector<double>(closing.size(), 0.0));
    // Playing, then to be closed, closing, closed and finished in turn.
    ASSERT_GE(m_states.size(), 5u);
    // Only the last five are compared, as the states before playing are not fixed here. The size
    // check above keeps end() - 5 inside the vector.
    EXPECT_EQ(std::vector<int32_t>(m_states.end() - 5, m_states.end()), (std::vector<int32_t>{2, 6, 7, 8, 9}));
    EXPECT_EQ(Count("video_start"), 1);
    EXPECT_EQ(Count("video_end"), 1);
    EXPECT_EQ(Status(), 0.0);
    // Nothing more is posted once finished.
    RunUntil([n = 0]() mutable { return ++n > 5; });
    // The counter above holds on its sixth call, so five more updates have run by now.
    EXPECT_EQ(Count("video_end"), 1);
}

TEST_F(VideoPlayback, DrawingBeforeTheFirstFrameGivesNoneButMakesTheSurface)
{
    ConsoleCapture debug(g_pDebugConsole);
    Open("clip.mkv");
    // No update has run since Open, so the player has had no chance to take a frame.
    EXPECT_EQ(Draw(), (std::vector<double>{-1, -1, -1}));
    EXPECT_NE(debug.Text().find("Surface Created!!! "), std::string::npos) << debug.Text();
    EXPECT_NE(debug.Text().find("; W: 32 H: 24\n"), std::string::npos) << debug.Text();
}

TEST_F(VideoPlayback, ASecondVideoIsRefusedWhileOnePlays)
{
    Open("clip.mkv");
    // Begins after the first Open, so the text compared holds only what the second one prints.
    ConsoleCapture debug(g_pDebugConsole);
    Open("clip.mkv");
    EXPECT_EQ(debug.Text(), "Please close video player before attempting to play a new one\n");
    EXPECT_EQ(Status(), 1.0);
}

TEST_F(VideoPlayback, LoopingStartsAgainUntilClosed)
{
    Open("clip.mkv");
    TestValue on = Num(1);
    F_VideoEnableLoop(m_result.v, nullptr, nullptr, 1, &on.v);
    // Three starts are the first play and two loops.
    ASSERT_TRUE(RunUntil([this] { return Count("video_start") >= 3; }));
    EXPECT_EQ(Video_GetState(), 2);
    F_VideoClose(m_result.v, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(RunUntil([] { return Video_GetState() == 9; }));
    // The count covers the whole test, so the loops posted no end of their own; the only one comes
    // with closing.
    EXPECT_EQ(Count("video_end"), 1);
}

TEST_F(VideoPlayback, PauseResumeAndSeekEachStartPlayingAgain)
{
    TestVideoClip longer = m_clip;
    longer.frames = 300; // ten seconds: still playing when the test is done
    ASSERT_NO_FATAL_FAILURE(WriteClip(longer, "long.mkv"));
    Open("long.mkv");
    // Waits for real playback, so that the pause acts on a running video.
    ASSERT_TRUE(RunUntil([] { return Status() == 2.0; }));
    F_VideoPause(m_result.v, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(RunUntil([] { return Status() == 3.0; }));
    // Pausing posts no start; the second one, awaited below, comes from resuming, and the third
    // from seeking.
    EXPECT_EQ(Count("video_start"), 1);
    F_VideoResume(m_result.v, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(RunUntil([this] { return Count("video_start") == 2; }));
    EXPECT_EQ(Status(), 2.0);
    // In milliseconds, the middle of the ten-second clip.
    TestValue at = Num(5000);
    F_VideoSeekTo(m_result.v, nullptr, nullptr, 1, &at.v);
    ASSERT_TRUE(RunUntil([this] { return Count("video_start") == 3; }));
    TestValue position = Undefined();
    ASSERT_TRUE(RunUntil([&] {
        F_VideoGetPosition(position.v, nullptr, nullptr, 0, nullptr);
        return position->real >= 5000;
    }));
    // Frame 299 of 300 starts at 299 / 30 s, about 9,966.7 ms. The file keeps whole milliseconds,
    // hence the tolerance of 1.
    TestValue duration = Undefined();
    F_VideoGetDuration(duration.v, nullptr, nullptr, 0, nullptr);
    // The last frame starts a frame's time before the ten seconds are out.
    EXPECT_NEAR(duration->real, 10000.0 - 1000.0 / 30, 1.0);
}

TEST_F(VideoPlayback, TheSoundPlaysOnAMixerSourceAtTheRequestedVolume)
{
    // Made before Open, so that the video finds a current context in which to create its source.
    TestMixer mixer;
    TestVideoClip withSound = m_clip;
    withSound.sound = true;
    withSound.frames = 300;
    ASSERT_NO_FATAL_FAILURE(WriteClip(withSound, "sound.mkv"));
    Open("sound.mkv");
    TestValue half = Num(0.5);
    F_VideoSetVolume(m_result.v, nullptr, nullptr, 1, &half.v);
    // The video's source is the first of the fresh context.
    constexpr uint32_t kSource = 1;
    // Both are needed: buffers can be queued on a source that has not started yet.
    ASSERT_TRUE(RunUntil([] {
        int32_t queued = 0;
        int32_t state = 0;
        alGetSourcei(kSource, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(kSource, AL_SOURCE_STATE, &state);
        return queued > 0 && state == AL_PLAYING;
    }));
    {
        // The gain set on the source (its getter answers that of the last mix).
        ContextLock lock;
        // The source is looked up and read under the lock. The block ends it before the video
        // functions are called again.
        const ALmixer_source* source = Mixer_FindSource(lock.context(), kSource);
        ASSERT_NE(source, nullptr);
        EXPECT_FLOAT_EQ(source->gain, 0.5f);
    }
    TestValue volume = Undefined();
    F_VideoGetVolume(volume.v, nullptr, nullptr, 0, nullptr);
    // Exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(volume->real, 0.5);
    F_VideoClose(m_result.v, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(RunUntil([] { return Video_GetState() == 9; }));
    // The source goes with the video.
    int32_t state = 0;
    // The query is made for its error: a name that no longer exists sets AL_INVALID_NAME. The
    // state itself is not used.
    alGetSourcei(kSource, AL_SOURCE_STATE, &state);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
}

TEST_F(VideoPlayback, ResumingAPlayingVideoStartsItAgainFromWhereItIs)
{
    TestVideoClip longer = m_clip;
    longer.frames = 300;
    ASSERT_NO_FATAL_FAILURE(WriteClip(longer, "long.mkv"));
    Open("long.mkv");
    ASSERT_TRUE(RunUntil([this] { return Count("video_start") == 1; }));
    TestValue before = Undefined();
    F_VideoGetPosition(before.v, nullptr, nullptr, 0, nullptr);
    // Called without a pause before it; the second start event shows that it still acts.
    F_VideoResume(m_result.v, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(RunUntil([this] { return Count("video_start") == 2; }));
    EXPECT_EQ(Status(), 2.0);
    TestValue after = Undefined();
    F_VideoGetPosition(after.v, nullptr, nullptr, 0, nullptr);
    // Not equality, since playback moves on between the two readings; a restart from the beginning
    // would give a smaller position.
    EXPECT_GE(after->real, before->real);
}

TEST_F(VideoPlayback, ANewVolumeIsAppliedAtOnceAndReadBackBeforeTheNextStep)
{
    TestMixer mixer;
    TestVideoClip withSound = m_clip;
    withSound.sound = true;
    ASSERT_NO_FATAL_FAILURE(WriteClip(withSound, "sound.mkv"));
    Open("sound.mkv");
    TestValue volume = Undefined();
    // Two values, so the second round shows that a set volume is replaced. No RunUntil stands
    // between setting and reading, so no update could have applied it.
    for (const double requested : {0.25, 0.75}) {
        TestValue level = Num(requested);
        F_VideoSetVolume(m_result.v, nullptr, nullptr, 1, &level.v);
        F_VideoGetVolume(volume.v, nullptr, nullptr, 0, nullptr);
        EXPECT_EQ(volume->real, requested);
        // Lives until the end of the round, so it is released before the next volume is set.
        ContextLock lock;
        const ALmixer_source* source = Mixer_FindSource(lock.context(), 1);
        ASSERT_NE(source, nullptr);
        EXPECT_FLOAT_EQ(source->gain, static_cast<float>(requested));
    }
}

TEST_F(VideoPlayback, SeekingWithoutTheCapabilityIsReportedAndDoesNothing)
{
    TestVideoClip live = m_clip;
    live.live = true;
    // Ten seconds, so the clip does not end by itself while the test looks for a second start.
    live.frames = 300;
    ASSERT_NO_FATAL_FAILURE(WriteClip(live, "live.mkv"));
    Open("live.mkv");
    ASSERT_TRUE(RunUntil([] { return Status() == 2.0; }));
    // Begins once the video plays, so the text compared holds only the seek's own message.
    ConsoleCapture debug(g_pDebugConsole);
    TestValue at = Num(5000);
    F_VideoSeekTo(m_result.v, nullptr, nullptr, 1, &at.v);
    EXPECT_EQ(debug.Text(), "Error seeking video (No capability)\n");
    // The start event may come some frames late on a busy machine; a seek
    // that did something would start the video again after it.
    ASSERT_TRUE(RunUntil([this] { return Count("video_start") >= 1; }));
    // Twenty more updates, enough rounds for a second start event to be collected; the result does
    // not matter.
    RunUntil([n = 0]() mutable { return ++n > 20; });
    EXPECT_EQ(Count("video_start"), 1);
}

TEST_F(VideoPlayback, DecodedPixelsMatchTheEncodedColour)
{
    Open("clip.mkv");
    std::vector<uint8_t> frame(static_cast<size_t>(m_clip.width) * m_clip.height * 4);
    // Steps until a frame is handed over, which then fills the buffer of width * height * 4 bytes.
    ASSERT_TRUE(RunUntil([&] { return Video_GetFrame(frame.data(), m_clip.width, m_clip.height); }));
    for (size_t i = 0; i < frame.size(); i += 4) {
        // FFV1 loses nothing, but the way from RGB to YUV and back rounds. Red 200 may thus come
        // back as 192 to 208.
        EXPECT_NEAR(frame[i], m_clip.red, 8) << i;
        EXPECT_NEAR(frame[i + 1], m_clip.green, 8) << i;
        EXPECT_NEAR(frame[i + 2], m_clip.blue, 8) << i;
        // Exact, as the encoded YUV 4:2:0 format has no alpha to be rounded.
        ASSERT_EQ(frame[i + 3], 255) << i;
    }
    const std::vector<double> drawn = Draw();
    // Stops the test here if Draw returned no array, before the elements are read.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], 0.0);
    EXPECT_GE(drawn[1], 0.0);
}

TEST_F(VideoPlayback, AFileOutsideTheFileAreasIsNotOpened)
{
    // Directly under the test's root and not in the program folder, where WriteClip puts the other
    // clips.
    const std::string outside = (m_root.Path() / "elsewhere.mkv").string();
    std::string error;
    // The file is really written, so the refusal below comes from its place and not from its
    // absence.
    ASSERT_TRUE(TestVideoClip_Write(m_clip, outside, error)) << error;
    ConsoleCapture debug(g_pDebugConsole);
    Open(outside.c_str());
    // Still the idle state: the refused path left no video behind.
    EXPECT_EQ(Video_GetState(), 0);
    EXPECT_EQ(debug.Text(), "Video player being freed\n");
}

} // namespace
