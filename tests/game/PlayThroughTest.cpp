// Scripted play-throughs of the demo game's first round, on the keyboard
// alone with a fixed seed: from the boot logo through the title and the
// character select into the round's three rooms, the boss, the round
// banner and the between-stage screen, for each hero alone and for two
// pairs of players (PlayBot.h plays the heroes). Each run keeps pictures
// of its screens as references and runs in a process of its own, as
// picture checks do. A last run loses every life and takes the continue.
#include "base/test/TestHooks.h"
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "tests/game/PlayBot.h"
#include "tests/game/ShellRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kLogoSteps = 200;
// Frames a round may take before the run counts as stuck; the runs take
// 13000 to 21000.
constexpr int32_t kRoundLimit = 40000;
// Frames a player who has stopped may take to lose every life.
constexpr int32_t kLosingLimit = 30000;
// Frames of drawing kept before a picture, after a stretch without pixels.
constexpr int32_t kPixelsBefore = 5;
constexpr int kPictureTolerance = 8;
constexpr int32_t kBossStep = 4; // r_stage0c's director during the boss fight
constexpr int32_t kBannerStep = 6;

// One play-through: the heroes of the players and the character select's
// keys that pick them from the new game's [0, 1].
struct PlayCase
{
    const char* name; // of its reference pictures
    std::vector<int32_t> heroes;
    std::vector<int32_t> selectKeys;
};

const PlayCase kTarren = {"tarren", {0}, {}};
const PlayCase kKesh = {"kesh", {1}, {'S'}};
const PlayCase kBrulo = {"brulo", {2}, {'S', 'S'}};
// Player 2 takes Brulo first, so that player 1's move to the next hero
// lands on Kesh.
const PlayCase kTarrenKesh = {"tarren_kesh", {0, 1}, {}};
const PlayCase kKeshBrulo = {"kesh_brulo", {1, 2}, {HostVk::Down, 'S'}};

// A picture of the run, taken so many frames after the moment it names.
struct Shot
{
    const char* name;
    int32_t after;
};

// The texts of a frame are watched only around the banner.
bool& BannerSeen()
{
    static bool seen = false;
    return seen;
}

// The banner stands under the play field, centred on the view.
void WatchBanner(const TestTextDraw& draw)
{
    if (std::string(draw.text) == "ROUND 1 CLEAR" && draw.y == 216)
        BannerSeen() = true;
}

class PlayThroughTest : public ShellRoomTest
{
protected:
    double CameraX() { return RunNumber(tsl_Script_cam_x, m_spawner, {}); }

    static int32_t Director()
    {
        const std::vector<int32_t> ids = TestGame::Find(OBJ_o_stage);
        return ids.empty() ? -1 : ids.front();
    }
    static double DirectorVar(const char* name)
    {
        const int32_t d = Director();
        return d < 0 ? -12345 : Var(d, name);
    }
    std::vector<int32_t> RoomsEntered() const
    {
        std::vector<int32_t> rooms;
        for (const TestRecordEntry& e : m_game.RoomsEntered())
            rooms.push_back(e.index);
        return rooms;
    }

    // The drawn frame against its reference picture, in a run that takes
    // them.
    void Picture(const std::string& name)
    {
        if (!m_pictures)
            return;
        ExpectMatchesReference(Surface(), kDemoSurfaceWidth, kDemoSurfaceHeight, "game/play_" + name + ".png",
                               kPictureTolerance);
    }
    // Runs frames with no pixels kept, then draws the last few for real and
    // takes the picture.
    void StepToPicture(int32_t frames, const std::string& name)
    {
        if (!m_pictures) {
            ASSERT_TRUE(m_game.Step(frames));
            return;
        }
        m_game.DiscardPixels(true);
        ASSERT_TRUE(m_game.Step(std::max(0, frames - kPixelsBefore)));
        m_game.DiscardPixels(false);
        ASSERT_TRUE(m_game.Step(std::min(frames, kPixelsBefore)));
        Picture(name);
    }

    // The boot logo for its 200 steps, then the title.
    void Boot()
    {
        ASSERT_EQ(m_game.Room(), ROOM_r_logo);
        ASSERT_EQ(m_game.Frame(), 1);
        StepToPicture(59, "logo");
        ASSERT_EQ(StepsUntilRoomChanges(kLogoSteps), kLogoSteps - 60);
        ASSERT_EQ(m_game.Room(), ROOM_r_title);
    }

    // The prompt, the main menu's row of one or two players and the story.
    void Title(bool two)
    {
        ASSERT_TRUE(m_game.Step(45)); // the logo rises
        Tap({HostVk::Return});
        ASSERT_TRUE(m_game.Step(45)); // the main menu
        if (two)
            Tap({'S'});
        StepToPicture(10, two ? "title_two" : "title");
        Tap({HostVk::Return});
        Tap({HostVk::Return}); // story
        ASSERT_GT(StepsUntilRoomChanges(60), 0);
        ASSERT_EQ(m_game.Room(), ROOM_r_select);
        EXPECT_EQ(Global("two"), two ? 1 : 0);
        EXPECT_EQ(Global("pk"), 0);
        EXPECT_EQ(Global("mode"), 0);
        EXPECT_EQ(Global("stage"), 0);
    }

    // The heroes of the case, confirmed; the between-stage screen before
    // stage 1 and into its first room.
    void Select(const PlayCase& play)
    {
        ASSERT_TRUE(m_game.Step(5));
        for (int32_t key : play.selectKeys)
            Tap({key});
        StepToPicture(10, std::string(play.name) + "_select");
        for (size_t i = 0; i < play.heroes.size(); ++i)
            EXPECT_EQ(Global("role", static_cast<int>(i)), play.heroes[i]) << "player " << i + 1;
        Tap({HostVk::Return});
        ASSERT_GT(StepsUntilRoomChanges(120), 0);
        ASSERT_EQ(m_game.Room(), ROOM_r_between);
        ASSERT_GT(StepsUntilRoomChanges(200), 0);
        ASSERT_EQ(m_game.Room(), ROOM_r_stage0a);
    }

    // Bots for the players of the case.
    std::vector<std::unique_ptr<PlayBot>> Bots(size_t players)
    {
        std::vector<std::unique_ptr<PlayBot>> bots;
        for (size_t i = 0; i < players; ++i)
            bots.push_back(std::make_unique<PlayBot>(m_game, static_cast<int32_t>(i), i == 0 ? kPlayer1Keys : kPlayer2Keys,
                                                     [this] { return CameraX(); },
                                                     [] { return DirectorVar("max_x"); }));
        return bots;
    }

    // What the round showed on its way.
    struct RoundSeen
    {
        bool boss = false, bossDown = false, banner = false;
        int32_t frames = 0, pictures = 0;
    };

    // The bots play until the between-stage screen; the pictures are taken
    // on the way: a fight of the first room, the boss fight and the banner.
    RoundSeen PlayRound(const PlayCase& play)
    {
        RoundSeen seen;
        std::vector<std::unique_ptr<PlayBot>> bots = Bots(play.heroes.size());
        // The moment each picture counts from, once it came.
        const Shot fight = {"fight", 150}, boss = {"boss", 240}, banner = {"banner", 60};
        int32_t shotAt = -1;
        const Shot* shot = nullptr;
        int32_t lastStep = -1, lastRoom = m_game.Room();
        m_game.DiscardPixels(true);
        BannerSeen() = false;
        for (int32_t i = 0; i < kRoundLimit && m_game.Room() != ROOM_r_between; ++i) {
            for (auto& bot : bots)
                EXPECT_TRUE(bot->Act());
            if (!m_game.Step()) {
                ADD_FAILURE() << "the game ended at frame " << m_game.Frame() << " in room " << m_game.Room();
                return seen;
            }
            ++seen.frames;
            const int32_t room = m_game.Room();
            const int32_t step = static_cast<int32_t>(DirectorVar("step"));
            if (room != lastRoom || step != lastStep) {
                const Shot* next = room == ROOM_r_stage0a && step == 1 && lastStep == 0 ? &fight
                                   : room == ROOM_r_stage0c && step == kBossStep  ? &boss
                                   : room == ROOM_r_stage0c && step == kBannerStep ? &banner
                                                                                    : nullptr;
                if (next != nullptr) {
                    shot = next;
                    shotAt = m_game.Frame() + shot->after;
                }
                if (room == ROOM_r_stage0c && step == kBannerStep)
                    TestHooks_SetTextDrawObserver(WatchBanner);
                if (room != lastRoom)
                    TestHooks_SetTextDrawObserver(nullptr);
                lastRoom = room;
                lastStep = step;
            }
            if (room == ROOM_r_stage0c)
                for (int32_t theBoss : TestGame::Find(OBJ_o_enemy04a)) {
                    seen.boss = true;
                    seen.bossDown = seen.bossDown || Var(theBoss, "hp") <= 0;
                }
            if (shot != nullptr && m_game.Frame() == shotAt - kPixelsBefore)
                m_game.DiscardPixels(!m_pictures);
            if (shot != nullptr && m_game.Frame() == shotAt) {
                Picture(std::string(play.name) + "_" + shot->name);
                ++seen.pictures;
                m_game.DiscardPixels(true);
                shot = nullptr;
            }
        }
        TestHooks_SetTextDrawObserver(nullptr);
        seen.banner = BannerSeen();
        for (auto& bot : bots)
            bot->Release();
        return seen;
    }

    // The whole run of the case, timed.
    void PlayThrough(const PlayCase& play)
    {
        const auto start = std::chrono::steady_clock::now();
        Boot();
        if (HasFatalFailure())
            return;
        Title(play.heroes.size() > 1);
        if (HasFatalFailure())
            return;
        Select(play);
        if (HasFatalFailure())
            return;
        const RoundSeen seen = PlayRound(play);
        ASSERT_EQ(m_game.Room(), ROOM_r_between) << "stuck in room " << m_game.Room() << " at step "
                                                 << DirectorVar("step") << " after " << seen.frames << " frames";
        EXPECT_TRUE(seen.boss);
        EXPECT_TRUE(seen.bossDown);
        EXPECT_TRUE(seen.banner);
        EXPECT_EQ(seen.pictures, 3) << "the fight, the boss and the banner";
        EXPECT_EQ(Global("stage"), 1);
        const std::vector<int32_t> rooms = {ROOM_r_logo,    ROOM_r_title,    ROOM_r_select,   ROOM_r_between,
                                            ROOM_r_stage0a, ROOM_r_stage0b,  ROOM_r_stage0c,  ROOM_r_between};
        EXPECT_EQ(RoomsEntered(), rooms);
        StepToPicture(20, std::string(play.name) + "_between");
        std::printf("%s: the round in %d frames, %d in all; rooms from frame", play.name, seen.frames, m_game.Frame());
        for (const TestRecordEntry& e : m_game.RoomsEntered())
            std::printf(" %d", e.frame);
        std::printf("; lives left");
        for (size_t i = 0; i < play.heroes.size(); ++i)
            std::printf(" %g", Global("rest", static_cast<int>(i)));
        std::printf(", %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    // The failures of this process on its error output, which the death
    // test shows.
    static void ReportFailures()
    {
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.failed())
                std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                             part.message());
        }
    }

    // Reference pictures are taken (only in a process of the run's own).
    bool m_pictures = false;

private:
    // The software rasterizer draws on the game's own thread: its workers
    // meet at a barrier every frame, which on a busy machine costs these
    // long runs more than the drawing does (the pictures are the same). A
    // value given from outside wins.
    static const char* RasterThreads()
    {
        const char* given = std::getenv("LP_NUM_THREADS");
        return given != nullptr ? given : "0";
    }
    ScopedEnv m_rasterThreads{"LP_NUM_THREADS", RasterThreads()};
};

// A run with pictures, in a process of its own: the glyphs' edges depend on
// what earlier runs in the same process left in the font caches. Only that
// process starts the game.
class PlayThroughDeathTest : public PlayThroughTest
{
protected:
    void SetUp() override
    {
        if (!GTEST_FLAG_GET(internal_run_death_test).empty())
            PlayThroughTest::SetUp();
    }

    void InOwnProcess(const PlayCase& play)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                m_pictures = true;
                PlayThrough(play);
                m_game.Stop();
                ReportFailures();
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(PlayThroughDeathTest, TarrenAloneClearsTheFirstRound)
{
    InOwnProcess(kTarren);
}

TEST_F(PlayThroughDeathTest, KeshAloneClearsTheFirstRound)
{
    InOwnProcess(kKesh);
}

TEST_F(PlayThroughDeathTest, BruloAloneClearsTheFirstRound)
{
    InOwnProcess(kBrulo);
}

TEST_F(PlayThroughDeathTest, TarrenAndKeshClearTheFirstRound)
{
    InOwnProcess(kTarrenKesh);
}

TEST_F(PlayThroughDeathTest, KeshAndBruloClearTheFirstRound)
{
    InOwnProcess(kKeshBrulo);
}

// One player walks into the first area and stops there: the enemies take
// every life, the continue prompt comes, and its first choice gives a new
// set of lives at the character select, at the stage reached.
TEST_F(PlayThroughTest, APlayerWhoStopsLosesEveryLifeAndTheContinueGivesFiveAtTheSelect)
{
    m_game.DiscardPixels(true);
    Boot();
    if (HasFatalFailure())
        return;
    Title(false);
    if (HasFatalFailure())
        return;
    Select(kTarren);
    if (HasFatalFailure())
        return;
    const std::vector<std::unique_ptr<PlayBot>> bots = Bots(1);
    PlayBot& bot = *bots.front();
    while (DirectorVar("step") < 1 && m_game.Frame() < kRoundLimit) {
        ASSERT_TRUE(bot.Act());
        ASSERT_TRUE(m_game.Step());
    }
    ASSERT_EQ(m_game.Room(), ROOM_r_stage0a);
    ASSERT_EQ(DirectorVar("step"), 1) << "the first area";
    ASSERT_EQ(CameraX(), 192);
    bot.Release();
    const int32_t stopped = m_game.Frame();
    const int32_t frames = StepsUntilRoomChanges(kLosingLimit);
    ASSERT_GT(frames, 0) << "still playing after " << kLosingLimit << " frames";
    ASSERT_EQ(m_game.Room(), ROOM_r_over);
    EXPECT_EQ(Global("rest", 0), 0);
    EXPECT_EQ(Global("play"), 0);
    std::printf("every life lost %d frames after the stop (frame %d)\n", frames, stopped + frames);

    // The prompt: "YES" chosen, "NO" not.
    ASSERT_TRUE(m_game.Step(5));
    const std::vector<DrawnText> texts = TextsOfFrames(m_game);
    const DrawnText* yes = TextAt(texts, 160, 112);
    const DrawnText* no = TextAt(texts, 160, 128);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->text, "YES");
    EXPECT_EQ(no->text, "NO");
    EXPECT_EQ(yes->colour, 65280u);
    EXPECT_EQ(no->colour, 16777215u);

    Tap({HostVk::Return});
    ASSERT_GT(StepsUntilRoomChanges(60), 0);
    EXPECT_EQ(m_game.Room(), ROOM_r_select);
    EXPECT_EQ(Global("rest", 0), 5);
    EXPECT_EQ(Global("hp", 0), 125);
    EXPECT_EQ(Global("mp", 0), 60);
    EXPECT_EQ(Global("rest", 1), 0);
    EXPECT_EQ(Global("stage"), 0);
    EXPECT_EQ(Global("mode"), 0);
    const std::vector<int32_t> rooms = {ROOM_r_logo,    ROOM_r_title, ROOM_r_select, ROOM_r_between,
                                        ROOM_r_stage0a, ROOM_r_over,  ROOM_r_select};
    EXPECT_EQ(RoomsEntered(), rooms);
}

} // namespace
