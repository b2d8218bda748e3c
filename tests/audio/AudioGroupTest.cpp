#include "audio/AudioGroupTable.h"
#include "tests/audio/AudioEngineSupport.h"
#include "tests/audio/OggSupport.h"

#include <chrono>
#include <thread>

namespace
{
constexpr int32_t kDefaultSound = 0;
constexpr int32_t kFirstMusic = 1; // sounds 1 to 4 are in group 1
constexpr int32_t kBadFileSound = 5;  // group 2, whose file is malformed
constexpr int32_t kNoFileSound = 6;   // group 3, which has no file

class AudioGroupTest : public AudioEngineTest
{
protected:
    static gamedata::GameDataWriter GroupGame()
    {
        using gamedata::SoundDesc;
        const std::string folder = oggtest::GameFolder();
        const std::vector<uint8_t> ogg = oggtest::Encode(gamedata::WaveTone(300.0, 0.25, 0.5, 44100), "group_ogg");
        oggtest::WriteFile(folder + "audiogroup1.dat",
                           gamedata::AudioGroupFile({gamedata::WaveTone(200.0, 0.5, 0.5), ogg,
                                                     gamedata::WaveTone(400.0, 0.5, 0.5), ogg}));
        std::vector<uint8_t> bad = gamedata::AudioGroupFile({gamedata::WaveTone(200.0, 0.1, 0.5)});
        bad[8] = 'X';
        oggtest::WriteFile(folder + "audiogroup2.dat", bad);
        std::filesystem::remove(folder + "audiogroup3.dat");
        gamedata::GameDataWriter w;
        gamedata::OptionsDesc options;
        options.flags = 1u << 2;
        gamedata::WriteOptions(w, options);
        gamedata::WriteSounds(w, {SoundDesc{"snd_default", 101, "d.wav", 1.0f, 0, 0},
                                  SoundDesc{"snd_m1", 101, "m1.wav", 1.0f, 1, 0},
                                  SoundDesc{"snd_m2", 103, "m2.ogg", 1.0f, 1, 1},
                                  SoundDesc{"snd_m3", 101, "m3.wav", 1.0f, 1, 2},
                                  SoundDesc{"snd_m4", 102, "m4.ogg", 1.0f, 1, 3},
                                  SoundDesc{"snd_bad", 101, "b.wav", 1.0f, 2, 0},
                                  SoundDesc{"snd_nofile", 101, "n.wav", 1.0f, 3, 0}});
        // The group names come before the audio data, as in the runner's own files.
        gamedata::WriteAudioGroups(w, {"audiogroup_default", "music_group", "bad_group", "lost_group", "empty_group"});
        gamedata::WriteAudio(w, {gamedata::WaveTone(1000.0, 0.5, 0.5)});
        return w;
    }

    // Frames until the group is loaded (the load thread runs meanwhile).
    static bool TickUntilLoaded(int32_t group)
    {
        for (int i = 0; i < 500; ++i) {
            Tick(16000);
            if (Real("audio_group_is_loaded", {Num(group)}) != 0.0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};
} // namespace

// A group loads from its file on its thread: it is loaded, and its one
// completion event posted, at the frame after the last sound is prepared;
// its sounds play only then.
TEST_F(AudioGroupTest, LoadsFromItsFileAndPostsItsEventOnce)
{
    Start(GroupGame());
    ConsoleCapture output(g_pMainConsole);
    {
        ConsoleCapture debug(g_pDebugConsole);
        EXPECT_EQ(Play(kFirstMusic), -1);
        EXPECT_EQ(debug.Text(), "Error: Audio group for snd_m1 (1) is not loaded\n");
    }
    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_EQ(Real("audio_group_load", {Num(1)}), 1.0);
    EXPECT_EQ(Real("audio_group_load", {Num(1)}), 0.0);
    EXPECT_EQ(Real("audio_group_unload", {Num(1)}), 0.0);
    ASSERT_TRUE(TickUntilLoaded(1));
    EXPECT_EQ(Real("audio_group_load_progress", {Num(1)}), 100.0);
    EXPECT_EQ(capture.Text(), "Audio group 1 -> Loading...\n"
                              "Decoding ogg snd_m2 ...\n"
                              "Audio group 1 -> Loaded\n");
    EXPECT_EQ(output.Text(), "");
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 72);
    EXPECT_EQ(events[0].Text("type"), "audiogroup_load");
    EXPECT_EQ(events[0].Number("group_id"), 1.0);
    Tick(16000);
    EXPECT_TRUE(TakePostedEvents().empty());

    EXPECT_NEAR(Real("audio_sound_length", {Num(kFirstMusic)}), 0.5, 1e-3);
    EXPECT_NEAR(Real("audio_sound_length", {Num(kFirstMusic + 1)}), 0.25, 1e-3);
    EXPECT_GE(Play(kFirstMusic), 400001);
    EXPECT_GE(Play(kFirstMusic + 1), 400001);
    EXPECT_GE(Play(kFirstMusic + 3), 400001);
    TestValue assets = Call("audio_group_get_assets", {Num(1)});
    ASSERT_EQ(RValue_GetKind(assets.get()), VALUE_ARRAY);
    ASSERT_EQ(assets.v.pArray->Length(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RValue_GetKind(assets.v.pArray->ElementAt(i)), VALUE_INT32);
        EXPECT_EQ(assets.v.pArray->ElementAt(i)->v32, kFirstMusic + i);
    }
}

// A game whose sound records carry group numbers but that names no groups
// has only the default group: its sounds are bound to the game's own audio
// data, prepared with it and play at once.
TEST_F(AudioGroupTest, WithoutGroupNamesEverySoundIsOfTheDefaultGroup)
{
    using gamedata::SoundDesc;
    gamedata::GameDataWriter w;
    gamedata::OptionsDesc options;
    options.flags = 1u << 2;
    gamedata::WriteOptions(w, options);
    gamedata::WriteSounds(
        w, {SoundDesc{"snd_grouped", 101, "g.wav", 1.0f, 2, 0}, SoundDesc{"snd_other", 101, "o.wav", 1.0f, 5, 1}});
    gamedata::WriteAudio(w, {gamedata::WaveTone(1000.0, 0.5, 0.5), gamedata::WaveTone(500.0, 0.25, 0.5)});
    Start(w);
    for (const int32_t sound : {0, 1}) {
        EXPECT_EQ(Call("audio_sound_get_audio_group", {Num(sound)}).v.v32, 0) << sound;
        EXPECT_GE(Play(sound), 400001) << sound;
        EXPECT_EQ(Real("audio_is_playing", {Num(sound)}), 1.0) << sound;
    }
    EXPECT_NEAR(Real("audio_sound_length", {Num(1)}), 0.25, 1e-3);
}

// Unloading stops the group's voices softly and completes at the first
// frame at which none of them sounds; the mixer buffers go with it.
TEST_F(AudioGroupTest, UnloadsOnceItsVoicesAreSilent)
{
    Start(GroupGame());
    Call("audio_group_load", {Num(1)});
    ASSERT_TRUE(TickUntilLoaded(1));
    const int32_t voice = Play(kFirstMusic);
    ASSERT_GE(voice, 400001);
    ConsoleCapture output(g_pMainConsole);
    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_EQ(Real("audio_group_unload", {Num(1)}), 1.0);
    Tick(16000);
    EXPECT_EQ(g_AudioGroups.Get(1)->state, AudioGroup::kUnloading);
    for (int i = 0; i < 4; ++i)
        Tick(16000);
    EXPECT_EQ(g_AudioGroups.Get(1)->state, AudioGroup::kUnloaded);
    EXPECT_EQ(capture.Text(), "Audio group 1 -> Unloading...\nAudio group 1 -> Unloaded\n");
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(Real("audio_group_is_loaded", {Num(1)}), 0.0);
    EXPECT_EQ(Play(kFirstMusic), -1);
}

// A sync group decodes its tracks straight from the group's file data, and
// keeps them open while stopped: the unload completes only once no sync
// group holds one of the group's sounds.
TEST_F(AudioGroupTest, UnloadWaitsWhileASyncGroupHoldsItsSounds)
{
    Start(GroupGame());
    Call("audio_group_load", {Num(1)});
    ASSERT_TRUE(TickUntilLoaded(1));
    const double sync = Real("audio_create_sync_group", {Num(1)});
    ASSERT_EQ(Real("audio_play_in_sync_group", {Num(sync), Num(kFirstMusic + 3)}), 0.0);
    Call("audio_start_sync_group", {Num(sync)});
    for (int i = 0; i < 200 && Real("audio_sync_group_is_playing", {Num(sync)}) == 0.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Real("audio_sync_group_is_playing", {Num(sync)}), 1.0);

    EXPECT_EQ(Real("audio_group_unload", {Num(1)}), 1.0);
    for (int i = 0; i < 5; ++i)
        Tick(16000);
    EXPECT_EQ(g_AudioGroups.Get(1)->state, AudioGroup::kUnloading);
    Call("audio_stop_sync_group", {Num(sync)});
    for (int i = 0; i < 200 && Real("audio_sync_group_is_playing", {Num(sync)}) != 0.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Tick(16000);
    EXPECT_EQ(g_AudioGroups.Get(1)->state, AudioGroup::kUnloading) << "a stopped group's tracks stay open";
    Call("audio_destroy_sync_group", {Num(sync)});
    Tick(16000);
    EXPECT_EQ(g_AudioGroups.Get(1)->state, AudioGroup::kUnloaded);
}

// Refused loads: group 0 and a group without sounds silently, a missing
// file and a malformed file with their messages.
TEST_F(AudioGroupTest, RefusedLoadsAndTheirMessages)
{
    Start(GroupGame());
    ConsoleCapture output(g_pMainConsole);
    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_EQ(Real("audio_group_load", {Num(0)}), 0.0);
    EXPECT_EQ(Real("audio_group_is_loaded", {Num(0)}), 1.0);
    EXPECT_EQ(Real("audio_group_load_progress", {Num(0)}), 100.0);
    EXPECT_EQ(Real("audio_group_load", {Num(4)}), 0.0);
    EXPECT_EQ(Real("audio_group_load", {Num(9)}), 0.0);
    EXPECT_EQ(Real("audio_group_load", {Num(3)}), 0.0);
    EXPECT_EQ(Real("audio_group_load", {Num(2)}), 0.0);
    EXPECT_EQ(capture.Text(), "Failed to load audiogroup3.dat\nFormat error loading audiogroup2.dat\n");
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(Real("audio_group_is_loaded", {Num(2)}), 0.0);
    EXPECT_EQ(Real("audio_group_load_progress", {Num(3)}), 0.0);
    EXPECT_EQ(Play(kBadFileSound), -1);
    EXPECT_EQ(Play(kNoFileSound), -1);
    EXPECT_EQ(Play(kDefaultSound), 400001);
}

// Names, gains and progress of the records.
TEST_F(AudioGroupTest, NamesGainsAndProgress)
{
    Start(GroupGame());
    EXPECT_EQ(Text("audio_group_name", {Num(1)}), "music_group");
    EXPECT_EQ(Text("audio_group_name", {Num(5)}), "<undefined>");
    EXPECT_EQ(Real("audio_group_get_gain", {Num(7)}), 1.0);

    Call("audio_group_set_gain", {Num(0), Num(-1), Num(-5)});
    EXPECT_EQ(Real("audio_group_get_gain", {Num(0)}), 0.0);
    Call("audio_group_set_gain", {Num(0), Num(0.5), Num(0)});
    const int32_t voice = Play(kDefaultSound);
    ASSERT_GE(voice, 400001);
    Tick(16000);
    EXPECT_FLOAT_EQ(SourceGain(g_pAudioSources[0]), 0.5f);

    // Four sounds: each one prepared moves the progress a quarter.
    AudioGroup* group = g_AudioGroups.Get(1);
    group->state = AudioGroup::kLoading;
    std::vector<double> progress;
    for (int i = 0; i < 4; ++i) {
        group->AdvanceProgress();
        progress.push_back(Real("audio_group_load_progress", {Num(1)}));
    }
    EXPECT_EQ(progress, (std::vector<double>{25, 50, 75, 100}));
    group->state = AudioGroup::kUnloaded;
}
