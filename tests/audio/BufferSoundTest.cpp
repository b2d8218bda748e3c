/*
 * Exercises sounds made from byte buffers, and play queues fed with such buffers, through the
 * script functions called by name. The tests start the engine first and take their data from
 * FilledBuffer. Sound ids count from 100000 and queue ids from 200000, and m_inUseCount on a
 * buffer shows whether something still refers to it. A queue gives its buffers back as posted
 * events, which come either from a Tick after playback or from freeing the queue.
 */
#include "tests/audio/AudioEngineSupport.h"

#include "audio/Audio_PlayQueue.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "tests/audio/DiskRecording.h"

namespace
{
using BufferSoundTest = AudioEngineTest;

// The numeric values the script functions take. Formats other than these two, such as 2 and 8
// below, raise an error, and so does a channel value of 3.
constexpr int32_t kU8 = 1;
constexpr int32_t kS16 = 4;
constexpr int32_t kMono = 0;
constexpr int32_t kStereo = 1;

// A fixed byte buffer of size bytes, all used, holding a quiet ramp.
int32_t FilledBuffer(int32_t size, int32_t type = BUFFER_FIXED)
{
    const int32_t buffer = BufferManager_Create(size, type, 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The bytes run from 120 to 135 and repeat every 16. Read as unsigned 8-bit samples they stay
    // within 8 steps of the midpoint 128.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(120 + i % 16);
    BufferManager_WriteBytes(buffer, bytes.data(), size);
    return buffer;
}


TEST_F(BufferSoundTest, LengthFollowsFormatChannelsAndRate)
{
    Start();
    // 88200 bytes are 44100 16-bit samples: one second in mono at 44100 Hz, but half a second in
    // stereo, where a frame takes 4 bytes.
    const int32_t bytes = FilledBuffer(88200);
    const double mono = Real("audio_create_buffer_sound", {Num(bytes), Num(kS16), Num(44100), Num(0), Num(0), Num(kMono)});
    EXPECT_EQ(mono, 100000.0);
    EXPECT_NEAR(Real("audio_sound_length", {Num(mono)}), 1.0, 1e-6);
    const double stereo =
        Real("audio_create_buffer_sound", {Num(bytes), Num(kS16), Num(44100), Num(0), Num(0), Num(kStereo)});
    // Ids are handed out in sequence, so the second sound follows 100000 directly.
    EXPECT_EQ(stereo, 100001.0);
    EXPECT_NEAR(Real("audio_sound_length", {Num(stereo)}), 0.5, 1e-6);
    // 8000 bytes of u8 at a rate raised from 4000 to 8000.
    const double raised =
        Real("audio_create_buffer_sound", {Num(bytes), Num(kU8), Num(4000), Num(80200), Num(0), Num(kMono)});
    // Length 0 takes everything from the offset on: 88200 - 80200 = 8000 samples. At the requested
    // 4000 Hz they would last 2 s; the expected 1 s shows that the raised rate is the one in use.
    EXPECT_NEAR(Real("audio_sound_length", {Num(raised)}), 1.0, 1e-6);
    // Three sounds share the one buffer, and each holds its own reference to it.
    EXPECT_EQ(BufferManager_Get(bytes)->m_inUseCount, 3);

    const double queue = Real("audio_create_play_queue", {Num(kU8), Num(4000), Num(kMono)});
    EXPECT_EQ(queue, 200000.0);
    EXPECT_EQ(Audio_GetSound(200000)->sampleRate, 4000) << "queues only raise rates below 1000";

    // Played looped, so the voice cannot run out by itself and only the free below can end it.
    const double voice = Real("audio_play_sound", {Num(mono), Num(1), Bool(true)});
    EXPECT_TRUE(Real("audio_is_playing", {Num(voice)}));
    EXPECT_EQ(Real("audio_free_buffer_sound", {Num(mono)}), 1.0);
    EXPECT_FALSE(Real("audio_is_playing", {Num(voice)})) << "its voices stop";
    // The id is dead after the first free. Freeing it again returns 0, just as an id does that
    // never belonged to a buffer sound.
    EXPECT_EQ(Real("audio_free_buffer_sound", {Num(mono)}), 0.0);
    EXPECT_EQ(Real("audio_free_buffer_sound", {Num(99999)}), 0.0);
    // Only the successful free gave a reference back: 3 - 1 = 2.
    EXPECT_EQ(BufferManager_Get(bytes)->m_inUseCount, 2);
}

TEST_F(BufferSoundTest, RefusedRequestsSayWhy)
{
    Start();
    const int32_t grow = FilledBuffer(100, BUFFER_GROW);
    const int32_t empty = BufferManager_Create(100, BUFFER_FIXED, 1);
    const int32_t bytes = FilledBuffer(100);
    // A used size of 0 is what makes a buffer empty here, although it was created with room for
    // 100 bytes.
    BufferManager_Get(empty)->m_usedSize = 0;
    // Relies on no buffer having this id, which lies 50 past one created just before.
    const int32_t missing = empty + 50;
    // Each row is one request with the text it must log. The buffer holds 100 bytes, so offset 60
    // with length 50 would end at 110, and a negative length is refused with the same message.
    const struct
    {
        int32_t buffer, offset, length;
        std::string message;
    } cases[] = {
        {grow, 0, 0, "audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n"},
        {missing, 0, 0, "audio_create_buffer_sound: Invalid buffer id: " + std::to_string(missing) + "\n"},
        {empty, 0, 0, "audio_create_buffer_sound: not queueing data, buffer " + std::to_string(empty) + " is empty\n"},
        {bytes, 60, 50, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 60 length 50"},
        {bytes, 0, -2, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length -2"},
        // 99 bytes are no whole number of 16-bit samples.
        {bytes, 0, 99, "audio_create_buffer_sound: can't create buffer from this data - please check the parameters"},
    };
    for (const auto& c : cases) {
        // Constructed anew for each row, so the text searched below belongs to that row alone.
        ConsoleCapture output(g_pDebugConsole);
        EXPECT_EQ(Real("audio_create_buffer_sound",
                       {Num(c.buffer), Num(kS16), Num(8000), Num(c.offset), Num(c.length), Num(kMono)}),
                  -1.0)
            << c.message;
        // Searches for the message instead of comparing the whole output, so other console text
        // around it does not matter.
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
    }
    EXPECT_EQ(BufferManager_Get(bytes)->m_inUseCount, 0) << "no failed sound keeps a reference";

    // A wrong format or channel value raises a script error, unlike the rows above, which log a
    // message and return -1.
    EXPECT_EQ(RaisedBy("audio_create_buffer_sound", {Num(bytes), Num(2), Num(8000), Num(0), Num(0), Num(kMono)}),
              "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
    EXPECT_EQ(RaisedBy("audio_create_buffer_sound", {Num(bytes), Num(kU8), Num(8000), Num(0), Num(0), Num(3)}),
              "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
    EXPECT_EQ(RaisedBy("audio_create_play_queue", {Num(kU8), Num(8000), Num(3)}),
              "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
    EXPECT_EQ(RaisedBy("audio_create_play_queue", {Num(8), Num(8000), Num(0)}),
              "audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
    ConsoleCapture output(g_pDebugConsole);
    // No queue was created in this test, so the id is unknown. The output is compared whole here:
    // nothing else may be logged.
    EXPECT_EQ(Real("audio_queue_sound", {Num(200003), Num(bytes), Num(0), Num(0)}), -1.0);
    EXPECT_EQ(output.Text(), "audio_queue_buffer_sound: Invalid queue id: 200003\n");
}

TEST_F(BufferSoundTest, PlayedQueueBuffersComeBackOneEventEach)
{
    Start();
    ConsoleCapture output(g_pDebugConsole);
    const double queue = Real("audio_create_play_queue", {Num(kU8), Num(8000), Num(kMono)});
    EXPECT_EQ(output.Text(), "create queue 200000\n");
    std::vector<int32_t> buffers;
    double voice = -1.0;
    for (int i = 0; i < 3; ++i) {
        buffers.push_back(FilledBuffer(400)); // 50 ms each
        const double queued = Real("audio_queue_sound", {Num(queue), Num(buffers.back()), Num(0), Num(0)});
        // The first call yields the voice; later calls on the same queue have to return that same
        // one.
        EXPECT_TRUE(voice == -1.0 || queued == voice) << "one voice serves the queue";
        voice = queued;
    }
    // Nothing has played yet, so even a tick hands no buffer back.
    Tick();
    EXPECT_TRUE(TakePostedEvents().empty()) << "queued data waits for a play";

    const double played = Real("audio_play_sound", {Num(queue), Num(1), Bool(false)});
    ASSERT_NE(played, -1.0);
    // The source is fetched while the voice is known to exist. The wait and the state check then
    // work on the source alone.
    const uint32_t source = Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(played)));
    // The source stops once all three buffers, 150 ms together, have played. Ticking only after
    // that lets a single tick report all of them.
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == static_cast<int32_t>(AL_STOPPED); }));
    Tick();
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 3u) << "and no playback-ended event";
    // The events arrive in the order in which the buffers were queued. Shutdown is 0 because the
    // queue itself lives on, and the buffers are no longer in use.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].subtype, 74);
        EXPECT_EQ(events[i].Number("queue_id"), queue);
        EXPECT_EQ(events[i].Number("buffer_id"), buffers[i]);
        EXPECT_EQ(events[i].Number("queue_shutdown"), 0.0);
        EXPECT_EQ(BufferManager_Get(buffers[i])->m_inUseCount, 0);
    }
}

// A queue is where the voice that plays it is; a sound's own track position
// is only the start of later voices.
TEST_F(BufferSoundTest, AQueueIsWhereItsVoiceIs)
{
    Start();
    const double queue = Real("audio_create_play_queue", {Num(kS16), Num(8000), Num(kMono)});
    Call("audio_queue_sound", {Num(queue), Num(FilledBuffer(16000)), Num(0), Num(0)}); // 1 s
    const double voice = Real("audio_play_sound", {Num(queue), Num(1), Bool(false)});
    ASSERT_NE(voice, -1.0);
    // Paused so that the position stands still: the voice and the queue are read one after the
    // other and compared for exact equality.
    Call("audio_pause_sound", {Num(voice)});
    Call("audio_sound_set_track_position", {Num(voice), Num(0.5)});
    const double position = Real("audio_sound_get_track_position", {Num(voice)});
    EXPECT_NEAR(position, 0.5, 0.01);
    EXPECT_EQ(Real("audio_sound_get_track_position", {Num(queue)}), position);
    // No voice of this sound was started here, so the position read back is the one stored on the
    // sound itself.
    Call("audio_sound_set_track_position", {Num(kTone), Num(0.25)});
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(kTone)}), 0.25, 1e-6);
}

// Looping is for voices of sounds: a queue's voice stays unlooped, so its
// buffers play once and come back.
TEST_F(BufferSoundTest, AQueueVoiceDoesNotLoop)
{
    Start();
    const double queue = Real("audio_create_play_queue", {Num(kU8), Num(8000), Num(kMono)});
    const int32_t buffer = FilledBuffer(400); // 50 ms
    Call("audio_queue_sound", {Num(queue), Num(buffer), Num(0), Num(0)});
    const double voice = Real("audio_play_sound", {Num(queue), Num(1), Bool(false)});
    ASSERT_NE(voice, -1.0);
    const uint32_t source = Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice)));
    Call("audio_sound_loop", {Num(voice), Bool(true)});
    // The request to loop is ignored, both on the OpenAL source and in what the script reads back.
    EXPECT_EQ(SourceInt(source, AL_LOOPING), 0);
    EXPECT_EQ(Real("audio_sound_get_loop", {Num(voice)}), 0.0);
    // A looping source would never reach this state, and the wait would give up after ten seconds.
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == static_cast<int32_t>(AL_STOPPED); }));
    Tick();
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Number("buffer_id"), buffer);
}

TEST_F(BufferSoundTest, FreeingAQueueHandsBackWhatIsStillQueued)
{
    Start();
    const double queue = Real("audio_create_play_queue", {Num(kS16), Num(8000), Num(kMono)});
    // Each buffer holds one second of sound. The queue is never played, so both are still waiting
    // when it is freed.
    const int32_t first = FilledBuffer(16000);
    const int32_t second = FilledBuffer(16000);
    Call("audio_queue_sound", {Num(queue), Num(first), Num(0), Num(0)});
    Call("audio_queue_sound", {Num(queue), Num(second), Num(0), Num(0)});
    EXPECT_EQ(Real("audio_free_play_queue", {Num(queue)}), 1.0);
    EXPECT_EQ(Real("audio_free_play_queue", {Num(queue)}), 0.0);
    // Taken without a tick in between: freeing the queue posts the events itself. The second free,
    // which returned 0, added none.
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Number("buffer_id"), first);
    EXPECT_EQ(events[1].Number("buffer_id"), second);
    for (const PostedEvent& e : events) {
        EXPECT_EQ(e.Number("queue_id"), queue);
        // 1 marks a buffer returned because its queue was freed; buffers that were played out
        // carry 0.
        EXPECT_EQ(e.Number("queue_shutdown"), 1.0);
    }
    EXPECT_EQ(BufferManager_Get(first)->m_inUseCount, 0);
}
} // namespace
