// Scripted play-throughs of the demo game on the keyboard alone with a
// fixed seed, from the boot logo through the title and the character
// select (PlayBot.h plays the heroes):
// - the first round's three rooms, the boss, the round banner and the
//   between-stage screen, for each hero alone, two pairs of players in
//   mode "A" and one in mode "B";
// - the story's first four rounds, taking the continue when every life is
//   lost: Tarren alone, Tarren and Kesh, and Kesh alone and Brulo alone
//   with the bot that fights as the survival bot does (StoryFightBot.h);
// - the whole story to the ending and back to the title: Tarren and Kesh
//   (PairBot.h plays each), and Tarren alone, Kesh alone and Brulo alone
//   with the title's twenty lives (Kesh's last round is played by
//   KeshStoryBot.h);
// - the rivals' battle picked at the title, to the ending, for Brulo alone
//   and Tarren alone (the Tarren runs are played by LastRoundBot.h);
// - a training session with each hero, and Tarren and Kesh in the survival
//   challenge (SurvivalBot.h plays it).
// The runs with pictures keep them as references and run in a process of
// their own, as picture checks do. A last run loses every life and takes
// the continue.
#include "base/test/TestHooks.h"
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "tests/game/KeshStoryBot.h"
#include "tests/game/LastRoundBot.h"
#include "tests/game/PairBot.h"
#include "tests/game/PlayBot.h"
#include "tests/game/ShellRoom.h"
#include "tests/game/StoryFightBot.h"
#include "tests/game/SurvivalBot.h"
#include "tests/graphics/backend/ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int32_t kLogoSteps = 200;
// The rows of the title's mode menu, as the global `mode` numbers them.
constexpr int32_t kStory = 0, kTraining = 1, kSurvival = 2;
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
// Frames the whole story may take, and frames without a step of the
// director, a kill, a move of the camera or a blow to a boss before the
// run counts as stuck.
constexpr int32_t kStoryLimit = 400000;
constexpr int32_t kStuckLimit = 6000;
// More hit points than any enemy but a boss.
constexpr double kBossHp = 125;
// Frames from the banner's first showing to its picture.
constexpr int32_t kBannerShotAfter = 60;
// The rivals' battle: r_stage4d's director while the three fight, and the
// frames from its start to the picture.
constexpr int32_t kBattleStep = 4;
constexpr int32_t kBattleShotAfter = 30;
// The ending's frames before its picture, and between the two presses of
// Enter that lead back to the title (the second within 30).
constexpr int32_t kEndingShotAfter = 120;
constexpr int32_t kEndingPresses = 10;
// The stage the title's story row picks with one press right per stage:
// the last is the rivals' battle alone.
constexpr int32_t kRivalsStage = 5;
// The story's rounds.
constexpr int32_t kRounds = 5;
// A training session's length.
constexpr int32_t kTrainingFrames = 3000;
// The survival run: the floor it climbs to, and the frames it may take (it
// gets there in about 46000).
constexpr int32_t kSurvivalFloor = 11;
constexpr int32_t kSurvivalLimit = 120000;
// Frames from the fifth floor's boss coming to its picture: it has walked
// in and the fight is on.
constexpr int32_t kBossShotAfter = 240;

// One play-through: the heroes of the players and the character select's
// keys that pick them from the new game's [0, 1].
struct PlayCase
{
    const char* name; // of its reference pictures
    std::vector<int32_t> heroes;
    std::vector<int32_t> selectKeys;
    bool pk = false; // the main menu's "B" row: the heroes' attacks hit each other
};

const PlayCase kTarren = {"tarren", {0}, {}};
const PlayCase kKesh = {"kesh", {1}, {'S'}};
const PlayCase kBrulo = {"brulo", {2}, {'S', 'S'}};
// Player 2 takes Brulo first, so that player 1's move to the next hero
// lands on Kesh.
const PlayCase kTarrenKesh = {"tarren_kesh", {0, 1}, {}};
const PlayCase kKeshBrulo = {"kesh_brulo", {1, 2}, {HostVk::Down, 'S'}};
// A case shows its name in the test's name and messages.
void PrintTo(const PlayCase& play, std::ostream* out)
{
    *out << play.name;
}

const PlayCase kTarrenKeshB = {"tarren_kesh_b", {0, 1}, {}, true};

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

// The round of the last clear banner drawn, from 1, or 0.
int32_t& BannerRound()
{
    static int32_t round = 0;
    return round;
}

void WatchAnyBanner(const TestTextDraw& draw)
{
    const std::string text = draw.text;
    if (draw.y == 216 && text.size() == 13 && text.rfind("ROUND ", 0) == 0 && text.substr(7) == " CLEAR")
        BannerRound() = text[6] - '0';
}

// How many rounds a story run plays: all five, or fewer where
// BRAWLMARK_STORY_ROUNDS says so (the sanitizer build plays one, several
// times slower).
int32_t StoryRounds()
{
    const char* rounds = std::getenv("BRAWLMARK_STORY_ROUNDS");
    return rounds != nullptr ? std::clamp(std::atoi(rounds), 1, kRounds) : kRounds;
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

    // The prompt, the main menu's row of one or two players and the mode's
    // row of the next menu: the story (from the stage m_stage), training or
    // survival.
    void Title(const PlayCase& play, int32_t mode = kStory)
    {
        const bool two = play.heroes.size() > 1;
        ASSERT_TRUE(m_game.Step(45)); // the logo rises
        // Up held as the prompt is confirmed: the title's twenty lives.
        Tap(m_twentyLives ? std::vector<int32_t>{kPlayer1Keys.up, HostVk::Return}
                          : std::vector<int32_t>{HostVk::Return});
        EXPECT_EQ(Global("cheat"), m_twentyLives ? 1 : 0);
        ASSERT_TRUE(m_game.Step(45)); // the main menu
        if (two)
            Tap({'S'});
        if (play.pk)
            Tap({'S'});
        StepToPicture(10, play.pk ? "title_two_b" : two ? "title_two" : "title");
        Tap({HostVk::Return});
        for (int32_t row = 0; row < mode; ++row)
            Tap({'S'});
        for (int32_t stage = 0; stage < m_stage; ++stage)
            Tap({'D'});
        Tap({HostVk::Return});
        ASSERT_GT(StepsUntilRoomChanges(60), 0);
        ASSERT_EQ(m_game.Room(), ROOM_r_select);
        EXPECT_EQ(Global("two"), two ? 1 : 0);
        EXPECT_EQ(Global("pk"), play.pk ? 1 : 0);
        EXPECT_EQ(Global("mode"), mode);
        EXPECT_EQ(Global("stage"), m_stage);
    }

    // The heroes of the case, confirmed; in the story the between-stage
    // screen before the stage picked and into its first room, else the
    // mode's room.
    void Select(const PlayCase& play, int32_t mode = kStory)
    {
        ASSERT_TRUE(m_game.Step(5));
        for (int32_t key : play.selectKeys)
            Tap({key});
        StepToPicture(10, std::string(play.name) + "_select");
        for (size_t i = 0; i < play.heroes.size(); ++i)
            EXPECT_EQ(Global("role", static_cast<int>(i)), play.heroes[i]) << "player " << i + 1;
        Tap({HostVk::Return});
        ASSERT_GT(StepsUntilRoomChanges(120), 0);
        if (mode != kStory) {
            ASSERT_EQ(m_game.Room(), mode == kTraining ? ROOM_r_training : ROOM_r_survival);
            return;
        }
        ASSERT_EQ(m_game.Room(), ROOM_r_between);
        ASSERT_GT(StepsUntilRoomChanges(200), 0);
        ASSERT_EQ(m_game.Room(), m_stage == kRivalsStage ? ROOM_r_stage4d : ROOM_r_stage0a);
    }

    // From the boot logo through the title's menus and the character
    // select into the mode's first room.
    void StartGame(const PlayCase& play, int32_t mode = kStory)
    {
        Boot();
        if (HasFatalFailure())
            return;
        Title(play, mode);
        if (HasFatalFailure())
            return;
        Select(play, mode);
    }

    // Bots for the heroes of the case: the story's own (LastRoundBot.h),
    // or with m_reactive the one that fights as the survival bot does, in
    // the last round Kesh's own (KeshStoryBot.h).
    std::vector<std::unique_ptr<PlayBot>> Bots(const std::vector<int32_t>& heroes)
    {
        std::vector<std::unique_ptr<PlayBot>> bots;
        for (size_t i = 0; i < heroes.size(); ++i) {
            const int32_t n = static_cast<int32_t>(i);
            const PlayerKeys& keys = i == 0 ? kPlayer1Keys : kPlayer2Keys;
            const auto camera = [this] { return CameraX(); };
            const auto scrollEnd = [] { return DirectorVar("max_x"); };
            if (m_pair)
                bots.push_back(std::make_unique<PairBot>(m_game, n, keys, camera, scrollEnd));
            else if (m_reactive && heroes[i] == kKesh.heroes.front())
                bots.push_back(std::make_unique<KeshStoryBot>(m_game, n, keys, camera, scrollEnd));
            else if (m_reactive)
                bots.push_back(std::make_unique<StoryFightBot>(m_game, n, keys, camera, scrollEnd));
            else
                bots.push_back(std::make_unique<LastRoundBot>(m_game, n, keys, camera, scrollEnd));
        }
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
        std::vector<std::unique_ptr<PlayBot>> bots = Bots(play.heroes);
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
        StartGame(play);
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

    // The rooms of the story in order, from the first stage room to the
    // ending, with the between-stage screen after each round but the last.
    static std::vector<int32_t> StoryRooms()
    {
        return {ROOM_r_stage0a, ROOM_r_stage0b, ROOM_r_stage0c, ROOM_r_between, ROOM_r_stage1a, ROOM_r_stage1b,
                ROOM_r_stage1c, ROOM_r_between, ROOM_r_stage2a, ROOM_r_stage2b, ROOM_r_stage2c, ROOM_r_between,
                ROOM_r_stage3a, ROOM_r_stage3b, ROOM_r_stage3c, ROOM_r_between, ROOM_r_stage4a, ROOM_r_stage4b,
                ROOM_r_stage4c, ROOM_r_stage4d, ROOM_r_end};
    }

    // What the story showed on its way.
    struct StorySeen
    {
        std::vector<int32_t> rooms;            // from the first stage room on, a round played again once
        std::vector<int32_t> bosses;           // objects of the bosses met, in order
        std::vector<int32_t> roundClears;      // the frame each round's last room ended
        int32_t livesLost = 0, continues = 0;
        // Each room's entries, lives lost and games lost, over every try.
        std::map<int32_t, int32_t> enteredIn, lostIn, outIn;
        std::vector<std::string> pictures;     // taken on the way
        std::string stuck;                     // what held the run, when it did
    };

    // Everything the bot sees when the run stops moving on.
    std::string Situation()
    {
        std::string s = "room " + std::to_string(m_game.Room()) + " frame " + std::to_string(m_game.Frame()) +
                        " step " + std::to_string(DirectorVar("step")) + " last " + std::to_string(DirectorVar("last")) +
                        " camera " + std::to_string(CameraX()) + " max_x " + std::to_string(DirectorVar("max_x")) +
                        " min_x " + std::to_string(DirectorVar("min_x")) + " lock " + std::to_string(DirectorVar("lock")) +
                 " boss " + TestGame::Text(Director(), "boss").value_or("?") + " pause " +
                 TestGame::Text(OBJ_o_game, "pause").value_or("?") + " play " + std::to_string(Global("play")) +
                 " time " + std::to_string(Global("time"));
        for (int32_t id : TestGame::Find(OBJ_o_player))
            s += "\n  hero " + std::to_string(Var(id, "n")) + " " + g_GameObjects[TestGame::ObjectOf(id)].name +
                 std::string(" x ") + std::to_string(Var(id, "x")) + " by " + std::to_string(Var(id, "by")) + " anim " +
                 TestGame::Text(id, "anim").value_or("?") + " y " + std::to_string(Var(id, "y")) + " yspd " +
                 std::to_string(Var(id, "yspd")) + " xspd " + std::to_string(Var(id, "xspd")) + " anim_time " +
                 std::to_string(Var(id, "anim_time")) + " miss " + std::to_string(Var(id, "miss")) + " event " +
                 std::to_string(Var(id, "anim_event")) + " grav " + std::to_string(Var(id, "grav")) + " tag " +
                 TestGame::Text(id, "tag").value_or("?") + " xd " + std::to_string(Var(id, "xd")) + " health " +
                 std::to_string(Global("hp", static_cast<int>(Var(id, "n"))));
        for (int32_t id : TestGame::Find(OBJ_o_enemy))
            s += std::string("\n  enemy ") + g_GameObjects[TestGame::ObjectOf(id)].name + " x " + std::to_string(Var(id, "x")) + " by " +
                 std::to_string(Var(id, "by")) + " anim " + TestGame::Text(id, "anim").value_or("?") + " hp " +
                 std::to_string(Var(id, "hp")) + " visible " + std::to_string(Var(id, "visible")) + " miss " +
                 std::to_string(Var(id, "miss"));
        for (const int32_t object : {static_cast<int32_t>(OBJ_o_item), static_cast<int32_t>(OBJ_o_bullet_e)})
            for (int32_t id : TestGame::Find(object))
                s += std::string("\n  ") + g_GameObjects[TestGame::ObjectOf(id)].name + " x " +
                     std::to_string(Var(id, "x")) + " y " + std::to_string(Var(id, "y")) + " by " +
                     std::to_string(Var(id, "by"));
        return s;
    }

    // The bots play from the first stage room to the end of the rounds
    // asked for; a lost game takes the continue and the same heroes again,
    // and the round is played once more. A picture is taken of each round's
    // banner.
    StorySeen PlayStory(const PlayCase& play, int32_t rounds)
    {
        StorySeen seen;
        seen.rooms.push_back(m_game.Room());
        ++seen.enteredIn[m_game.Room()];
        std::vector<std::unique_ptr<PlayBot>> bots = Bots(play.heroes);
        m_game.DiscardPixels(true);
        int32_t lastRoom = -1, lastStep = -1, movedAt = m_game.Frame(), shotAt = -1, banners = 0;
        bool battleShot = false; // taken once, also when a continue plays the last room again
        std::string shot;
        std::vector<int32_t> bossesHere; // the room's boss instances, in the order they came
        size_t roundBosses = 0;          // the bosses met before this round
        double lastLast = 0, lastCamera = 0, lastBossHp = 0;
        std::vector<double> rest(play.heroes.size(), 0);
        for (size_t i = 0; i < rest.size(); ++i)
            rest[i] = Global("rest", static_cast<int>(i));
        BannerRound() = 0;
        TestHooks_SetTextDrawObserver(WatchAnyBanner);
        const auto done = [&] { return static_cast<int32_t>(seen.roundClears.size()) >= rounds; };
        while (m_game.Frame() < kStoryLimit && !done()) {
            const int32_t room = m_game.Room();
            if (room == ROOM_r_over) {
                ++seen.continues;
                ++seen.outIn[seen.rooms.back()];
                for (auto& bot : bots)
                    bot->Release();
                // The round starts again: its rooms count from its start.
                const auto roundStart = std::find(seen.rooms.rbegin(), seen.rooms.rend(), ROOM_r_between);
                seen.rooms.erase(roundStart.base(), seen.rooms.end());
                seen.bosses.resize(roundBosses);
                if (!ContinueWith(play)) {
                    seen.stuck = "the continue led nowhere: " + Situation();
                    break;
                }
                continue;
            }
            for (auto& bot : bots)
                EXPECT_TRUE(bot->Act());
            if (!m_game.Step()) {
                seen.stuck = "the game ended: " + m_game.StopReason() + " in " + Situation();
                break;
            }
            const int32_t now = m_game.Room();
            if (now != room && now != ROOM_r_over && now != ROOM_r_select) {
                seen.rooms.push_back(now);
                ++seen.enteredIn[now];
                if (now == ROOM_r_between || now == ROOM_r_end) {
                    seen.roundClears.push_back(m_game.Frame());
                    roundBosses = seen.bosses.size();
                }
            }
            for (size_t i = 0; i < rest.size(); ++i) {
                const double r = Global("rest", static_cast<int>(i));
                if (r < rest[i]) {
                    seen.livesLost += static_cast<int32_t>(rest[i] - r);
                    seen.lostIn[seen.rooms.back()] += static_cast<int32_t>(rest[i] - r);
                }
                rest[i] = r;
            }
            if (now != room)
                bossesHere.clear();
            for (int32_t boss : Bosses())
                if (std::find(bossesHere.begin(), bossesHere.end(), boss) == bossesHere.end()) {
                    bossesHere.push_back(boss);
                    seen.bosses.push_back(TestGame::ObjectOf(boss));
                }
            // The pictures: each banner once, the battle once all three
            // rivals stand in it.
            if (BannerRound() > banners && shot.empty()) {
                banners = BannerRound();
                shot = StoryShot("round" + std::to_string(banners) + "_banner");
                shotAt = m_game.Frame() + kBannerShotAfter;
            }
            if (now == ROOM_r_stage4d && !battleShot && shot.empty() && DirectorVar("step") == kBattleStep) {
                battleShot = true;
                shot = StoryShot("battle");
                shotAt = m_game.Frame() + kBattleShotAfter;
            }
            if (!shot.empty() && m_game.Frame() == shotAt - kPixelsBefore)
                m_game.DiscardPixels(!m_pictures);
            if (!shot.empty() && m_game.Frame() == shotAt) {
                Picture(std::string(play.name) + "_" + shot);
                seen.pictures.push_back(shot);
                m_game.DiscardPixels(true);
                shot.clear();
            }
            const int32_t step = static_cast<int32_t>(DirectorVar("step"));
            const double last = DirectorVar("last"), camera = Director() >= 0 ? CameraX() : 0;
            const double bossHp = BossHitPoints();
            if (now != lastRoom || step != lastStep || last != lastLast || camera != lastCamera || bossHp != lastBossHp) {
                lastRoom = now;
                lastStep = step;
                lastLast = last;
                lastCamera = camera;
                lastBossHp = bossHp;
                movedAt = m_game.Frame();
            } else if (m_game.Frame() - movedAt > kStuckLimit) {
                seen.stuck = "no progress for " + std::to_string(kStuckLimit) + " frames: " + Situation();
                break;
            }
        }
        TestHooks_SetTextDrawObserver(nullptr);
        for (auto& bot : bots)
            bot->Release();
        if (seen.stuck.empty() && !done())
            seen.stuck = "out of frames: " + Situation();
        return seen;
    }

    // The name of a picture of the story: those of a run with the title's
    // twenty lives show them, and are the run's own.
    std::string StoryShot(const std::string& shot) const { return m_twentyLives ? "twenty_" + shot : shot; }

    // The continue prompt's first choice, and the same heroes again at the
    // select, into the stage reached; false when the screens did not come.
    bool ContinueWith(const PlayCase& play)
    {
        if (!m_game.Step(30))
            return false;
        Tap({HostVk::Return});
        if (StepsUntilRoomChanges(60) < 0 || m_game.Room() != ROOM_r_select || !m_game.Step(5))
            return false;
        for (size_t i = 0; i < play.heroes.size(); ++i)
            if (Global("role", static_cast<int>(i)) != play.heroes[i])
                return false;
        Tap({HostVk::Return});
        return StepsUntilRoomChanges(120) > 0 && m_game.Room() == ROOM_r_between;
    }

    // The instance a variable (or an element of it) of the target names,
    // or -1.
    static int32_t InstanceIn(int32_t target, const char* name, int index)
    {
        ScopedValue v;
        if (!TestGame::Get(target, name, &v.value, index) || RValue_GetKind(&v.value) == VALUE_ARRAY ||
            RValue_GetKind(&v.value) == VALUE_UNDEFINED)
            return -1;
        const int32_t id = RValue_ToInt32(&v.value);
        return id >= TestGame::kFirstInstance && TestGame::ObjectOf(id) >= 0 ? id : -1;
    }

    // The bosses the director holds now: one in a boss room, the rivals in
    // the last.
    static std::vector<int32_t> Bosses()
    {
        std::vector<int32_t> bosses;
        const int32_t d = Director();
        for (int i = -1; d >= 0 && i < 3; ++i) {
            const int32_t id = InstanceIn(d, "boss", i);
            if (id >= 0)
                bosses.push_back(id);
        }
        return bosses;
    }

    // The hit points of the bosses the director holds, all together.
    static double BossHitPoints()
    {
        double hp = 0;
        for (int32_t id : Bosses())
            hp += Var(id, "hp");
        return hp;
    }

    // The bosses of the story in the order they come: each round's boss
    // (the last round's in each of its first three rooms), then the three
    // rivals.
    static std::vector<int32_t> StoryBosses()
    {
        return {OBJ_o_enemy04a, OBJ_o_enemy07a, OBJ_o_enemy08a, OBJ_o_enemy07c, OBJ_o_enemy08a,
                OBJ_o_enemy07c, OBJ_o_enemy09a, OBJ_o_enemy10a, OBJ_o_enemy11a, OBJ_o_enemy12a};
    }

    // The story's first rounds for the case from the boot logo, every room
    // entered in order, each round's boss met and its banner pictured; the
    // sanitizer build plays fewer rounds (StoryRounds).
    void PlayRounds(const PlayCase& play, int32_t asked)
    {
        const auto start = std::chrono::steady_clock::now();
        m_game.DiscardPixels(true);
        StartGame(play);
        if (HasFatalFailure())
            return;
        const int32_t rounds = std::min(asked, StoryRounds());
        const StorySeen seen = PlayStory(play, rounds);
        std::printf("%s: rooms", play.name);
        for (int32_t r : seen.rooms)
            std::printf(" %s", g_GameRooms[r]);
        std::printf("; bosses");
        for (int32_t b : seen.bosses)
            std::printf(" %s", g_GameObjects[b].name);
        std::printf("\n%s: rounds cleared at frame", play.name);
        for (int32_t f : seen.roundClears)
            std::printf(" %d", f);
        std::printf("; lives lost %d, continues used %d; %.1f s\n", seen.livesLost, seen.continues,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        PrintRoomLosses(play, seen);
        ASSERT_EQ(seen.stuck, "");
        std::vector<int32_t> rooms = StoryRooms();
        if (rounds < kRounds)
            rooms.resize(static_cast<size_t>(rounds) * 4);
        EXPECT_EQ(seen.rooms, rooms);
        std::vector<int32_t> bosses = StoryBosses();
        if (rounds < kRounds)
            bosses.resize(static_cast<size_t>(rounds)); // one a round before the last
        EXPECT_EQ(seen.bosses, bosses);
        std::vector<std::string> pictures;
        for (int32_t round = 1; round <= rounds; ++round) {
            if (round == kRounds)
                pictures.push_back(StoryShot("battle"));
            pictures.push_back(StoryShot("round" + std::to_string(round) + "_banner"));
        }
        EXPECT_EQ(seen.pictures, pictures);
        if (rounds == kRounds)
            Ending(play);
    }

    // Where the lives went: each stage room's tries, lives lost and lost
    // games, in the story's order.
    static void PrintRoomLosses(const PlayCase& play, const StorySeen& seen)
    {
        std::printf("%s: entered/lives lost/games lost in", play.name);
        const auto count = [](const std::map<int32_t, int32_t>& in, int32_t room) {
            const auto it = in.find(room);
            return it == in.end() ? 0 : it->second;
        };
        for (const int32_t room : StoryRooms())
            if (room != ROOM_r_between && room != ROOM_r_end && count(seen.enteredIn, room) > 0)
                std::printf(" %s %d/%d/%d", g_GameRooms[room], count(seen.enteredIn, room), count(seen.lostIn, room),
                            count(seen.outIn, room));
        std::printf("\n");
    }

    // The rivals' battle alone, picked at the title, for the case from the
    // boot logo: the three rivals met, the battle and the banner pictured,
    // then the ending.
    void PlayRivals(const PlayCase& play)
    {
        const auto start = std::chrono::steady_clock::now();
        m_game.DiscardPixels(true);
        m_stage = kRivalsStage;
        StartGame(play);
        if (HasFatalFailure())
            return;
        const StorySeen seen = PlayStory(play, 1);
        std::printf("%s: the rivals beaten at frame %d; lives lost %d, continues used %d; %.1f s\n", play.name,
                    seen.roundClears.empty() ? -1 : seen.roundClears.front(), seen.livesLost, seen.continues,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(seen.stuck, "");
        EXPECT_EQ(seen.rooms, std::vector<int32_t>({ROOM_r_stage4d, ROOM_r_end}));
        EXPECT_EQ(seen.bosses, std::vector<int32_t>({OBJ_o_enemy10a, OBJ_o_enemy11a, OBJ_o_enemy12a}));
        EXPECT_EQ(seen.pictures, std::vector<std::string>({"battle", "round5_banner"}));
        Ending(play);
    }

    // The ending screen, pictured, and two presses of Enter back to the
    // title.
    void Ending(const PlayCase& play)
    {
        ASSERT_EQ(m_game.Room(), ROOM_r_end);
        StepToPicture(kEndingShotAfter, std::string(play.name) + "_" + StoryShot("ending"));
        const std::vector<DrawnText> texts = TextsOfFrames(m_game);
        const DrawnText* theEnd = TextAt(texts, 160, 128);
        ASSERT_NE(theEnd, nullptr) << "the ending draws no text where THE END stands";
        EXPECT_EQ(theEnd->text, "THE END");
        Tap({HostVk::Return});
        ASSERT_TRUE(m_game.Step(kEndingPresses));
        Tap({HostVk::Return});
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(m_game.Room(), ROOM_r_title) << "two presses of Enter on the ending lead back to the title";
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
    // The story's bots fight as the survival bot does (StoryFightBot).
    bool m_reactive = false;
    // Each player of a pair is played by PairBot.h.
    bool m_pair = false;
    // The stage the title's story row picks.
    int32_t m_stage = 0;
    // Player 1 holds up as the title's prompt is confirmed: twenty lives a
    // game and a continue instead of five.
    bool m_twentyLives = false;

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

    // The first round (to the between-stage screen), the story's first
    // rounds, or the rivals' battle alone (kRivalsOnly).
    static constexpr int32_t kRivalsOnly = -1;
    void InOwnProcess(const PlayCase& play, int32_t rounds = 0)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                m_pictures = true;
                if (rounds == kRivalsOnly)
                    PlayRivals(play);
                else if (rounds > 0)
                    PlayRounds(play, rounds);
                else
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

// The story's first four rounds, Tarren alone, with a picture of each
// round's clear banner.
TEST_F(PlayThroughDeathTest, TarrenAlonePlaysTheFirstFourRounds)
{
    InOwnProcess(kTarren, kRounds - 1);
}

// The story's first four rounds, Tarren and Kesh in mode "A".
TEST_F(PlayThroughDeathTest, TarrenAndKeshPlayTheFirstFourRounds)
{
    InOwnProcess(kTarrenKesh, kRounds - 1);
}

// The whole story, Tarren and Kesh in mode "A": every room and boss in
// order, the rivals' battle, the ending and back to the title.
TEST_F(PlayThroughDeathTest, TarrenAndKeshReachTheEnding)
{
    m_pair = true;
    InOwnProcess(kTarrenKesh, kRounds);
}

// The story's first four rounds, Kesh alone and Brulo alone, played by the
// bot that fights as the survival bot does (StoryFightBot.h).
TEST_F(PlayThroughDeathTest, KeshAlonePlaysTheFirstFourRounds)
{
    m_reactive = true;
    InOwnProcess(kKesh, kRounds - 1);
}

TEST_F(PlayThroughDeathTest, BruloAlonePlaysTheFirstFourRounds)
{
    m_reactive = true;
    InOwnProcess(kBrulo, kRounds - 1);
}

// The title's story row picks the rivals' battle (right, five times):
// Brulo alone beats the three rivals and reaches the ending, which leads
// back to the title.
TEST_F(PlayThroughDeathTest, BruloAloneBeatsTheRivalsPickedAtTheTitleAndReachesTheEndingScreen)
{
    m_reactive = true;
    InOwnProcess(kBrulo, kRivalsOnly);
}

// The same for Tarren alone, played by the story's own bot (LastRoundBot.h).
TEST_F(PlayThroughDeathTest, TarrenAloneBeatsTheRivalsPickedAtTheTitleAndReachesTheEndingScreen)
{
    InOwnProcess(kTarren, kRivalsOnly);
}

// The whole story, Tarren alone with the twenty lives the title gives when
// up is held as its prompt is confirmed, from the boot logo to the ending
// and back to the title, with a picture of each round's banner, of the
// rivals' battle and of the ending.
TEST_F(PlayThroughDeathTest, TarrenAloneWithTheTitlesTwentyLivesReachesTheEnding)
{
    m_twentyLives = true;
    InOwnProcess(kTarren, kRounds);
}

// The same for Kesh alone, played by the bot that fights as the survival bot
// does (StoryFightBot.h).
TEST_F(PlayThroughDeathTest, KeshAloneWithTheTitlesTwentyLivesReachesTheEnding)
{
    m_reactive = true;
    m_twentyLives = true;
    InOwnProcess(kKesh, kRounds);
}

// The same for Brulo alone, played by that bot too: against the last rival
// left alone he takes hold of it and slams it.
TEST_F(PlayThroughDeathTest, BruloAloneWithTheTitlesTwentyLivesReachesTheEnding)
{
    m_reactive = true;
    m_twentyLives = true;
    InOwnProcess(kBrulo, kRounds);
}

// Mode "B": the heroes' blows hit each other too; the first round.
TEST_F(PlayThroughTest, TarrenAndKeshInModeBClearTheFirstRound)
{
    m_game.DiscardPixels(true);
    PlayThrough(kTarrenKeshB);
}

// One player walks into the first area and stops there: the enemies take
// every life, the continue prompt comes, and its first choice gives a new
// set of lives at the character select, at the stage reached.
TEST_F(PlayThroughTest, APlayerWhoStopsLosesEveryLifeAndTheContinueGivesFiveAtTheSelect)
{
    m_game.DiscardPixels(true);
    StartGame(kTarren);
    if (HasFatalFailure())
        return;
    const std::vector<std::unique_ptr<PlayBot>> bots = Bots(kTarren.heroes);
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

// A training session with each hero, from the boot logo: the bot beats the
// sandbag, the power gauge is kept full and taken, and the pause menu's
// last row leads back to the title.
class PlayThroughTrainingTest : public PlayThroughTest, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(PlayThroughTrainingTest, TheBotBeatsTheSandbagAndThePauseMenuLeadsToTheTitle)
{
    const PlayCase& play = GetParam();
    m_game.DiscardPixels(true);
    StartGame(play, kTraining);
    if (HasFatalFailure())
        return;
    const std::vector<int32_t> bags = TestGame::Find(OBJ_o_bagwork0);
    ASSERT_EQ(bags.size(), 1u);
    const int32_t bag = bags.front();
    const std::vector<std::unique_ptr<PlayBot>> bots = Bots(play.heroes);
    double lowest = Var(bag, "maxhp");
    int32_t knockedDown = 0, supers = 0;
    std::string lastAnim, lastMove;
    bool wasLow = false;
    for (int32_t i = 0; i < kTrainingFrames; ++i) {
        ASSERT_TRUE(bots.front()->Act());
        ASSERT_TRUE(m_game.Step()) << m_game.StopReason();
        lowest = std::min(lowest, Var(bag, "hp"));
        const std::string anim = TestGame::Text(bag, "anim").value_or("");
        if (anim == "lie" && lastAnim != "lie")
            ++knockedDown;
        lastAnim = anim;
        // The gauge is full at every frame's end: a super empties it and
        // the director fills it again in the same frame or the next.
        const bool low = Global("sp", 0) < 60;
        EXPECT_FALSE(low && wasLow) << "the gauge stayed low at frame " << m_game.Frame();
        wasLow = low;
        // Each hero's moves of the full gauge are its "skill" states.
        const std::vector<int32_t> heroes = TestGame::Find(OBJ_o_player);
        ASSERT_EQ(heroes.size(), 1u);
        const std::string move = TestGame::Text(heroes.front(), "anim").value_or("");
        supers += move.rfind("skill", 0) == 0 && lastMove.rfind("skill", 0) != 0;
        lastMove = move;
    }
    bots.front()->Release();
    std::printf("%s training: sandbag down to %g, knocked down %d times, %d supers\n", play.name, lowest, knockedDown,
                supers);
    EXPECT_LT(lowest, Var(bag, "maxhp"));
    EXPECT_GT(knockedDown, 0);
    EXPECT_GT(supers, 0);
    ASSERT_TRUE(m_game.Step(30));
    Tap({HostVk::Return}); // the pause menu
    Tap({'S'});
    Tap({'S'});
    Tap({HostVk::Return}); // back to the title
    EXPECT_EQ(m_game.Room(), ROOM_r_title);
}

INSTANTIATE_TEST_SUITE_P(EachHero, PlayThroughTrainingTest, ::testing::Values(kTarren, kKesh, kBrulo),
                         [](const ::testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

// The survival challenge with one hero from the boot logo: the bot climbs
// past the tenth floor on its one life, beating the bosses of the fifth and
// the tenth; a picture is taken a while after the fifth floor's boss walks
// in. In a process of its own, as the other runs with pictures.
class PlayThroughSurvivalDeathTest : public PlayThroughDeathTest
{
protected:
    // What the climb showed: the frame each floor began, the bosses met
    // and those beaten, in order.
    struct ClimbSeen
    {
        std::vector<int32_t> floorsAt;
        std::vector<int32_t> bosses, beaten;
        int32_t livesLost = 0;
        double over = 0;
    };

    ClimbSeen Climb(const PlayCase& play, PlayBot& bot, int32_t floors)
    {
        ClimbSeen seen;
        m_game.DiscardPixels(true);
        const int32_t director = Director();
        double floor = DirectorVar("step"), rest = Global("rest", 0);
        int32_t boss = -1, shotAt = -1;
        while (m_game.Frame() < kSurvivalLimit && floor < floors && seen.over == 0) {
            EXPECT_TRUE(bot.Act());
            if (!m_game.Step()) {
                ADD_FAILURE() << "the game ended: " << m_game.StopReason() << " in " << Situation();
                break;
            }
            if (m_game.Room() != ROOM_r_survival || Director() != director) {
                ADD_FAILURE() << "the survival room was left: " << Situation();
                break;
            }
            if (DirectorVar("step") != floor) {
                floor = DirectorVar("step");
                seen.floorsAt.push_back(m_game.Frame());
            }
            const int32_t now = InstanceIn(director, "boss", -1);
            if (now >= 0 && now != boss) {
                seen.bosses.push_back(TestGame::ObjectOf(now));
                if (seen.bosses.size() == 1)
                    shotAt = m_game.Frame() + kBossShotAfter;
            }
            if (m_game.Frame() == shotAt - kPixelsBefore)
                m_game.DiscardPixels(!m_pictures);
            if (m_game.Frame() == shotAt) {
                Picture(std::string(play.name) + "_survival_boss");
                m_game.DiscardPixels(true);
            }
            if (now < 0 && boss >= 0)
                seen.beaten.push_back(seen.bosses.back()); // the director lets go of a boss only when it falls
            boss = now;
            const double r = Global("rest", 0);
            seen.livesLost += r < rest ? static_cast<int32_t>(rest - r) : 0;
            rest = r;
            seen.over = DirectorVar("over");
        }
        bot.Release();
        return seen;
    }

    // A hero's climb from the boot logo, with its summary line; the screens
    // before it are pictured by the story's runs.
    void ClimbFromTheLogo(const PlayCase& play)
    {
        const auto start = std::chrono::steady_clock::now();
        m_game.DiscardPixels(true);
        StartGame(play, kSurvival);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DirectorVar("step"), 1);
        ASSERT_EQ(Global("rest", 0), 1) << "one life";
        SurvivalBot bot(
            m_game, 0, kPlayer1Keys, [this] { return CameraX(); }, [] { return DirectorVar("max_x"); });
        m_pictures = true;
        const ClimbSeen seen = Climb(play, bot, kSurvivalFloor);
        std::printf("%s survival: floors from frame", play.name);
        for (size_t i = 0; i < seen.floorsAt.size(); ++i)
            std::printf(" %zu:%d", i + 2, seen.floorsAt[i]);
        std::printf("; bosses beaten");
        for (int32_t b : seen.beaten)
            std::printf(" %s", g_GameObjects[b].name);
        std::printf("; lives lost %d; health %g; floor %g at frame %d; %.1f s\n", seen.livesLost, Global("hp", 0),
                    DirectorVar("step"), m_game.Frame(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        EXPECT_EQ(seen.over, 0) << "the hero is out on floor " << DirectorVar("step") << ": " << Situation();
        EXPECT_EQ(DirectorVar("step"), kSurvivalFloor) << Situation();
        const std::vector<int32_t> bosses = {OBJ_o_enemy04a, OBJ_o_enemy07a};
        EXPECT_EQ(seen.bosses, bosses) << "the bosses of the fifth and tenth floors, met";
        EXPECT_EQ(seen.beaten, bosses) << "and beaten";
    }
};

TEST_F(PlayThroughSurvivalDeathTest, TarrenClimbsPastFloorTenBeatingTheBossesOfFloorsFiveAndTen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ClimbFromTheLogo(kTarren);
            m_game.Stop();
            ReportFailures();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayThroughSurvivalDeathTest, KeshClimbsPastFloorTenBeatingTheBossesOfFloorsFiveAndTen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ClimbFromTheLogo(kKesh);
            m_game.Stop();
            ReportFailures();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}


} // namespace
