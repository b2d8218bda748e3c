// The stage directors of round 1 played in the running demo game: the
// heroes they create, the camera locks, the spawn log of their waves, the
// rolling objects, the kill counts (placed enemies included) and the boss
// fight to the round banner and the between-stage screen. The test moves
// the camera and kills enemies through their get_hurt; everything else is
// the game's own frames.
#include "game/Module/GameAssets.h"
#include "game/Module/GameLayer.h"
#include "tests/game/DemoRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const GameString kStand("stand");
const GameString kLie("lie");

constexpr int kSurfaceWidth = 960;
constexpr int kSurfaceHeight = 720;

// One spawn the director made: object, column ('L' or 'R') and frame.
struct Spawned
{
    int32_t object;
    char side;
    int32_t frame;
    bool operator==(const Spawned&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Spawned& s)
{
    return out << "{" << s.object << " " << s.side << " @" << s.frame << "}";
}

// One rolling object as the director left it.
struct Rolled
{
    char side;
    double y, item, xscale;
    int32_t frame;
};

// Texts drawn in the last frame.
struct DrawnText
{
    float x, y;
    std::string text;
    int32_t halign;
};
std::vector<DrawnText> s_texts;

void NoteText(const TestTextDraw& draw)
{
    s_texts.push_back({draw.x, draw.y, draw.text, draw.halign});
}

class StageDirectorTest : public DemoRoomTest
{
protected:
    void SetUp() override
    {
        DemoRoomTest::SetUp();
        TestHooks_SetTextDrawObserver(&NoteText);
        // Whole rounds are played; only the banner's test looks at a picture.
        m_game.DiscardPixels(true);
    }
    void TearDown() override
    {
        TestHooks_SetTextDrawObserver(nullptr);
        m_game.OnFrame(nullptr);
        DemoRoomTest::TearDown();
    }

    // Enters the room; the enemies placed there are not spawns.
    void Enter(const char* room)
    {
        ASSERT_TRUE(m_game.GotoRoom(room));
        const std::vector<int32_t> directors = TestGame::Find(OBJ_o_stage);
        ASSERT_EQ(directors.size(), 1u);
        m_director = directors.front();
        for (int32_t id : TestGame::Find(OBJ_o_enemy))
            m_seen.insert(id);
        m_game.OnFrame([this](int32_t frame) { Note(frame); });
    }

    double D(const char* name, int index = -1) const
    {
        return TestGame::Real(m_director, name, index).value_or(-12345);
    }
    void SetD(const char* name, double v) { ASSERT_TRUE(TestGame::Set(m_director, name, v)) << name; }
    CInstance* Director() const { return Instance_FindById(m_director); }
    static double V(int32_t id, const char* name) { return TestGame::Real(id, name).value_or(-12345); }
    // The boss the director keeps (an instance reference).
    int32_t Boss() const
    {
        ScopedValue boss;
        EXPECT_TRUE(TestGame::Get(m_director, "boss", &boss.value));
        return RValue_ToInt32(&boss.value);
    }
    static std::string Anim(int32_t id) { return TestGame::Text(id, "anim").value_or("<none>"); }

    // The camera's left edge, set between frames as a scroll would leave it.
    double CamX() { return Call(g_var_cam_x, {}); }
    void CamTo(double x) { Call(g_var_cam_set_pos, {x, 0}); }

    void Step(int frames = 1) { ASSERT_TRUE(m_game.Step(frames)); }
    // Runs frames until done holds (checked after each); false when it
    // never did.
    bool StepUntil(const std::function<bool()>& done, int frames = 2000)
    {
        for (int i = 0; i < frames; ++i) {
            if (!m_game.Step())
                return false;
            if (done())
                return true;
        }
        return false;
    }

    // An enemy the test brings in, fighting at once: not a spawn.
    int32_t Fighter(int32_t object, double x, double y)
    {
        const GameValue e = Method(Director(), g_var_come,
                                   {GameCall_Real(x), GameCall_Real(y), GameCall_Real(y), GameCall_Real(object), kStand.Value()});
        m_seen.insert(e.Int());
        return e.Int();
    }
    // The enemy loses its health through get_hurt and drops to die where
    // it lies; its death reaches the director when the dying ends.
    void Kill(int32_t id)
    {
        CInstance* e = Instance_FindById(id);
        ASSERT_NE(e, nullptr) << id;
        Method(e, g_var_get_hurt, {GameCall_Real(V(id, "hp"))});
        ScopedValue ignored;
        const RValue lie = kLie.Value();
        Run(tsl_Script_anim_switch, e, {&lie}, &ignored.value);
    }
    // Every placed enemy of the locked area, by where it was placed (a
    // woken one may have walked off).
    void KillPlacedOfArea()
    {
        for (int32_t id : m_placed)
            if (TestGame::ObjectOf(id) >= 0 && V(id, "hp") > 0 && V(id, "xstart") >= D("min_x") && V(id, "xstart") <= D("min_x") + 320)
                Kill(id);
    }
    // Kills each spawn of the current step as it comes and, with the
    // first, the area's placed enemies (they are gone before the next
    // tick), until the step's list of n spawns is out; then waits for the
    // step to change.
    void FightArea(size_t spawns)
    {
        const double step = D("step");
        const size_t before = m_log.size();
        bool placedKilled = false;
        ASSERT_TRUE(StepUntil([&] {
            KillNewSpawns();
            if (!placedKilled && m_log.size() > before) {
                KillPlacedOfArea();
                placedKilled = true;
            }
            return m_log.size() >= before + spawns;
        }));
        ASSERT_TRUE(StepUntil([&] { return D("step") != step; }));
    }
    void KillNewSpawns()
    {
        for (; m_killed < m_log.size(); ++m_killed)
            Kill(m_logIds[m_killed]);
    }
    // Moves the camera to the lock and runs the frame that locks it; the
    // frame number of the lock.
    int32_t LockAt(double x)
    {
        CamTo(x);
        EXPECT_TRUE(m_game.Step());
        EXPECT_TRUE(GameEqual(D("min_x"), x));
        return m_game.Frame();
    }

    // The spawn log: every enemy new after a frame, with its column by where
    // it was created.
    void Note(int32_t frame)
    {
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            if (!m_seen.insert(id).second)
                continue;
            const double x = V(id, "xstart");
            m_log.push_back({TestGame::ObjectOf(id), GameEqual(x, D("min_x") - 16) ? 'L' : GameEqual(x, D("min_x") + 336) ? 'R' : '?', frame});
            m_logIds.push_back(id);
        }
        for (int32_t id : TestGame::Find(OBJ_o_blt_e00)) {
            if (!m_seen.insert(id).second)
                continue;
            m_rolled.push_back({GameEqual(V(id, "xstart"), D("min_x") - 16) ? 'L' : 'R', V(id, "ystart"), V(id, "item"), V(id, "image_xscale"), frame});
        }
    }
    void MarkPlaced()
    {
        m_placed = TestGame::Find(OBJ_o_enemy);
    }

    // Expected spawns of one area: entry i comes at first + 80 i.
    static std::vector<Spawned> Wave(std::vector<std::vector<std::pair<int32_t, char>>> ticks, int32_t first)
    {
        std::vector<Spawned> out;
        for (size_t i = 0; i < ticks.size(); ++i)
            for (const auto& [object, side] : ticks[i])
                out.push_back({object, side, first + 80 * static_cast<int32_t>(i)});
        return out;
    }

    static std::vector<DrawnText> TextsLike(const std::string& text)
    {
        std::vector<DrawnText> found;
        for (const DrawnText& t : s_texts)
            if (t.text == text)
                found.push_back(t);
        return found;
    }
    void StepDrawn()
    {
        s_texts.clear();
        Step();
    }

    // The heroes: (x, y, n) of each o_player.
    static std::vector<std::vector<double>> Heroes()
    {
        std::vector<std::vector<double>> out;
        for (int32_t id : TestGame::Find(OBJ_o_player))
            out.push_back({V(id, "x"), V(id, "y"), V(id, "n")});
        return out;
    }

    // The boss room to the boss's entrance: the first area's wave beaten,
    // the camera at the room's end; the frame of the entrance.
    int32_t BossEntrance()
    {
        Enter("r_stage0c");
        MarkPlaced();
        LockAt(128);
        FightArea(4);
        EXPECT_TRUE(GameEqual(D("step"), 2));
        const int32_t lock = LockAt(960);
        EXPECT_TRUE(GameEqual(D("step"), 3));
        EXPECT_TRUE(StepUntil([&] { return D("step") == 4; }));
        EXPECT_EQ(m_game.Frame(), lock + 30);
        return m_game.Frame();
    }
    // The boss falls: its hit points to 0 through get_hurt; the frame in
    // which the director sees it.
    int32_t BeatBoss()
    {
        Kill(Boss());
        EXPECT_TRUE(m_game.Step());
        EXPECT_TRUE(GameEqual(D("step"), 5));
        return m_game.Frame();
    }
    // The drawn frame, opaque.
    std::vector<uint8_t> Picture()
    {
        std::vector<uint8_t> rgba = Surface();
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        return rgba;
    }

    int32_t m_director = -1;
    std::set<int32_t> m_seen;
    std::vector<int32_t> m_placed;
    std::vector<Spawned> m_log;
    std::vector<int32_t> m_logIds;
    size_t m_killed = 0;
    std::vector<Rolled> m_rolled;
};

using StageDirectorDeathTest = StageDirectorTest;

// The first room of a round creates every player, whatever their lives;
// a later room skips a player with none left.
TEST_F(StageDirectorTest, HeroesStandAtTheLeftEndAndLaterRoomsSkipPlayersWithoutLives)
{
    const struct
    {
        const char* room;
        bool two;
        double rest1;
        std::vector<std::vector<double>> heroes;
    } cases[] = {
        {"r_stage0a", true, 3, {{64, 168, 0}, {40, 184, 1}}},
        {"r_stage0a", true, 0, {{64, 168, 0}, {40, 184, 1}}},
        {"r_stage0a", false, 3, {{64, 168, 0}}},
        {"r_stage0b", true, 3, {{64, 152, 0}, {40, 168, 1}}},
        {"r_stage0b", true, 0, {{64, 152, 0}}},
        {"r_stage0c", true, 0, {{64, 168, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.two ? " two" : " one") + " rest " + std::to_string(c.rest1));
        NewGame(c.two);
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", c.rest1, 1));
        ASSERT_TRUE(m_game.GotoRoom(c.room));
        EXPECT_EQ(Heroes(), c.heroes);
    }
}

// The walls of each room leave its director's depth band free, and no
// depth line beyond it.
TEST_F(StageDirectorTest, TheWallsBoundEachRoomsDepthBand)
{
    const struct
    {
        const char* room;
        double first, last;
    } rooms[] = {{"r_stage0a", 160, 196}, {"r_stage0b", 144, 180}, {"r_stage0c", 160, 196}};
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        Enter(r.room);
        EXPECT_TRUE(GameEqual(D("min_y"), r.first));
        EXPECT_TRUE(GameEqual(D("max_y"), r.last));
        for (double x : {100.0, 640.0, 1200.0}) {
            const auto blocked = [&](double by) {
                return RunNumber(tsl_Script_coll_rect, m_spawner, {x - 4, by - 2, x + 4, by + 1, OBJ_o_block, 1}) != -4;
            };
            EXPECT_TRUE(blocked(r.first - 1)) << x;
            EXPECT_FALSE(blocked(r.first)) << x;
            EXPECT_FALSE(blocked(r.last)) << x;
            EXPECT_TRUE(blocked(r.last + 1)) << x;
        }
    }
}

// The whole first room: three locks, each wave one entry per 80 steps from
// 10 steps after its lock, the GO prompt at each opening, and the leave
// with its fade into room 12.
TEST_F(StageDirectorTest, TheFirstRoomRunsItsThreeWavesAndFadesIntoTheSecondRoom)
{
    NewGame(true);
    Enter("r_stage0a");
    MarkPlaced();
    EXPECT_EQ(TestGame::Real(TestGame::Object("o_audio"), "PrimaryTrack", 4).value_or(-1), 38);
    EXPECT_TRUE(GameEqual(D("last"), 5));
    EXPECT_TRUE(GameEqual(D("min_y"), 160));
    EXPECT_TRUE(GameEqual(D("max_y"), 196));
    Step();
    EXPECT_TRUE(GameEqual(D("step"), 0));

    const int32_t lock1 = LockAt(192);
    EXPECT_TRUE(GameEqual(D("step"), 1));
    EXPECT_TRUE(GameEqual(D("ei"), 0));
    FightArea(3);
    EXPECT_TRUE(GameEqual(D("step"), 2));
    EXPECT_TRUE(GameEqual(D("last"), 6));
    EXPECT_TRUE(GameEqual(D("max_x"), 512));
    EXPECT_EQ(TestGame::Find(OBJ_o_go).size(), 1u);

    const int32_t lock2 = LockAt(512);
    EXPECT_TRUE(GameEqual(D("step"), 3));
    // Locked: the camera does not go back.
    CamTo(300);
    Step();
    EXPECT_TRUE(GameEqual(CamX(), 512));
    FightArea(3);
    EXPECT_TRUE(GameEqual(D("step"), 4));
    EXPECT_TRUE(GameEqual(D("last"), 10));
    EXPECT_TRUE(GameEqual(D("max_x"), 960));
    EXPECT_FALSE(TestGame::Find(OBJ_o_go).empty());
    // Walking on, the camera follows the heroes left behind no further
    // back than the last lock.
    CamTo(300);
    Step(30);
    EXPECT_TRUE(GameEqual(CamX(), 512));

    // The third area's placed enemies would all wake at its lock and hold
    // its wave back; they fall on the way, lowering its count.
    for (int32_t id : m_placed)
        if (V(id, "xstart") > 960)
            Kill(id);
    Step(31);
    EXPECT_TRUE(GameEqual(D("last"), 6));

    const int32_t lock3 = LockAt(960);
    EXPECT_TRUE(GameEqual(D("step"), 5));
    FightArea(6);
    EXPECT_TRUE(GameEqual(D("step"), 6));
    const int32_t cleared = m_game.Frame();

    std::vector<Spawned> expected = Wave({{{109, 'L'}}, {{105, 'R'}}, {{10, 'L'}}}, lock1 + 10);
    for (const Spawned& s : Wave({{{109, 'R'}}, {{105, 'L'}}, {{89, 'R'}}}, lock2 + 10))
        expected.push_back(s);
    for (const Spawned& s : Wave({{{105, 'R'}}, {{10, 'L'}}, {{81, 'R'}}, {{109, 'L'}}, {{89, 'L'}, {0, 'R'}}}, lock3 + 10))
        expected.push_back(s);
    EXPECT_EQ(m_log, expected);

    // 50 steps after the last kill the heroes freeze; 50 steps of fade.
    ASSERT_TRUE(StepUntil([&] { return D("step") == 7; }));
    EXPECT_EQ(m_game.Frame(), cleared + 50);
    EXPECT_TRUE(GameEqual(D("lock"), 1));
    EXPECT_TRUE(GameEqual(*TestGame::Real(TestGame::kGlobal, "play"), 0));
    Step(48);
    EXPECT_EQ(m_game.Room(), ROOM_r_stage0a);
    Step();
    EXPECT_EQ(m_game.Room(), ROOM_r_stage0b);
}

// Four fighting enemies hold a tick back; the same entry comes one period
// later once one of them is gone. Waiting placed enemies do not count.
TEST_F(StageDirectorTest, FourActiveEnemiesHoldTheWaveBackForAPeriod)
{
    NewGame(false);
    Enter("r_stage0a");
    const int32_t lock = LockAt(192);
    std::vector<int32_t> fighters;
    for (int i = 0; i < 4; ++i)
        fighters.push_back(Fighter(OBJ_o_enemy00a, 300 + 30 * i, 180));
    Step(lock + 10 - m_game.Frame());
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(GameEqual(D("ei"), 0));
    Kill(fighters[0]);
    Step(80);
    const std::vector<Spawned> expected = {{109, 'L', lock + 90}};
    EXPECT_EQ(m_log, expected);
    EXPECT_TRUE(GameEqual(D("ei"), 1));
}

// Deaths while walking to the second area lower its count; the area after
// it opens once the second wave is beaten even when the walk took the
// count to its end before the fight began.
TEST_F(StageDirectorTest, KillsWhileWalkingDoNotKeepTheNextAreaShut)
{
    const struct
    {
        int leftovers; // enemies besides the area's three placed ones
        double lastAtLock;
        size_t spawnsToOpen;
    } cases[] = {{0, 3, 3}, {3, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftovers);
        m_log.clear();
        m_logIds.clear();
        m_killed = 0;
        NewGame(true);
        Enter("r_stage0a");
        MarkPlaced();
        LockAt(192);
        FightArea(3);
        ASSERT_TRUE(GameEqual(D("step"), 2));
        // The second area's placed enemies and the leftovers fall during
        // the walk.
        std::vector<int32_t> walkers;
        for (int32_t id : m_placed)
            if (TestGame::ObjectOf(id) >= 0 && V(id, "xstart") > 512 && V(id, "xstart") < 832)
                walkers.push_back(id);
        ASSERT_EQ(walkers.size(), 3u);
        for (int i = 0; i < c.leftovers; ++i)
            walkers.push_back(Fighter(OBJ_o_enemy00a, 300 + 40 * i, 180));
        for (int32_t id : walkers)
            Kill(id);
        Step(40);
        ASSERT_TRUE(GameEqual(D("step"), 2));
        EXPECT_TRUE(GameEqual(D("last"), c.lastAtLock));

        LockAt(512);
        const size_t before = m_log.size();
        ASSERT_TRUE(StepUntil([&] {
            KillNewSpawns();
            return D("step") == 4;
        }));
        EXPECT_EQ(m_log.size() - before, c.spawnsToOpen);
        EXPECT_TRUE(GameEqual(D("max_x"), 960));
    }
}

// The second room: three at once, then five rolling objects one per 80
// steps with their drops, those from the right facing left; 80 steps after
// the fifth the second area opens.
TEST_F(StageDirectorTest, RollingObjectsComeOnePerPeriodWithTheirDrops)
{
    NewGame(true);
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", 0.0, 1));
    Enter("r_stage0b");
    MarkPlaced();
    EXPECT_EQ(TestGame::Find(OBJ_o_player).size(), 1u);
    const int32_t lock = LockAt(192);
    FightArea(3);
    const std::vector<Spawned> burst = {{105, 'L', lock + 10}, {109, 'R', lock + 10}, {81, 'L', lock + 10}};
    EXPECT_EQ(m_log, burst);
    ASSERT_TRUE(GameEqual(D("step"), 2));
    const int32_t opened = m_game.Frame();
    ASSERT_TRUE(StepUntil([&] { return D("step") == 4; }));
    const struct
    {
        char side;
        double y, item, xscale;
    } expected[] = {{'R', 148, 2, -1}, {'L', 168, 0, 1}, {'L', 152, 1, 1}, {'R', 168, 3, -1}, {'L', 156, 6, 1}};
    ASSERT_EQ(m_rolled.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_rolled[i].side, expected[i].side);
        EXPECT_TRUE(GameEqual(m_rolled[i].y, expected[i].y));
        EXPECT_TRUE(GameEqual(m_rolled[i].item, expected[i].item));
        EXPECT_TRUE(GameEqual(m_rolled[i].xscale, expected[i].xscale));
        EXPECT_EQ(m_rolled[i].frame, opened + 60 + 80 * static_cast<int32_t>(i));
    }
    EXPECT_EQ(m_game.Frame(), opened + 60 + 80 * 5);
    EXPECT_TRUE(GameEqual(D("max_x"), 512));
    EXPECT_TRUE(GameEqual(D("last"), 7));
    EXPECT_FALSE(TestGame::Find(OBJ_o_go).empty());
}

// The third area of the second room: its second group is called once,
// 10 steps after the death that leaves three kills missing.
TEST_F(StageDirectorTest, TheSplitWaveCallsItsSecondGroupOnceAtThreeMissing)
{
    NewGame(false);
    Enter("r_stage0b");
    MarkPlaced();
    SetD("step", 6);
    SetD("last", 9);
    SetD("max_x", 960);
    const int32_t lock = LockAt(960);
    ASSERT_TRUE(StepUntil([&] { return m_log.size() == 3; }));
    EXPECT_EQ(m_game.Frame(), lock + 10);
    // Six deaths in one step leave three missing; a seventh before the group
    // comes does not call it again.
    KillNewSpawns();
    std::vector<int32_t> placed;
    for (int32_t id : m_placed)
        if (V(id, "xstart") > 960)
            placed.push_back(id);
    ASSERT_EQ(placed.size(), 4u);
    for (int i = 0; i < 3; ++i)
        Kill(placed[i]);
    Step(5);
    Kill(placed[3]);
    ASSERT_TRUE(StepUntil([&] { return D("last") <= 3; }));
    const int32_t threeMissing = m_game.Frame();
    EXPECT_TRUE(GameEqual(D("last"), 3));
    Step(9);
    EXPECT_EQ(m_log.size(), 3u);
    Step();
    const std::vector<Spawned> second = {{105, 'R', threeMissing + 10}, {89, 'L', threeMissing + 10}};
    EXPECT_EQ(std::vector<Spawned>(m_log.begin() + 3, m_log.end()), second);
    EXPECT_TRUE(GameEqual(D("last"), 2));
    Step(40);
    EXPECT_EQ(m_log.size(), 5u);
    KillNewSpawns();
    ASSERT_TRUE(StepUntil([&] { return D("step") == 8; }));
    EXPECT_EQ(m_log.size(), 5u);
}

// The boss room: the boss walks in with its bar; with it and two fighters
// no reinforcement comes; its defeat sweeps the others away unreported,
// the jingle and banner follow 120 steps later, and 270 steps after them
// the fade takes the game to the between-stage screen in round 2.
TEST_F(StageDirectorTest, TheBossFightEndsTheRoundWithTheBannerAndTheBetweenStageScreen)
{
    NewGame(false);
    const int32_t entrance = BossEntrance();
    EXPECT_EQ(TestGame::Real(TestGame::Object("o_audio"), "PrimaryTrack", 4).value_or(-1), 19);
    const int32_t boss = Boss();
    EXPECT_EQ(TestGame::ObjectOf(boss), 121);
    EXPECT_EQ(Anim(boss), "come");
    EXPECT_TRUE(GameEqual(V(boss, "by"), 160));
    EXPECT_TRUE(GameEqual(V(boss, "xstart"), 960 + 336));
    StepDrawn();
    const std::vector<DrawnText> name = TextsLike(TestGame::Text(boss, "name").value_or("?"));
    ASSERT_EQ(name.size(), 1u);
    EXPECT_TRUE(GameEqual(name[0].x, CamX() + 26));
    EXPECT_TRUE(GameEqual(name[0].y, 205));

    const int32_t a = Fighter(OBJ_o_enemy00a, 1100, 180);
    const int32_t b = Fighter(OBJ_o_enemy00a, 1150, 170);
    Step(entrance + 200 - m_game.Frame());
    EXPECT_EQ(m_log.size(), 5u); // the first area's four and the boss
    Kill(a);
    Step(180);
    ASSERT_EQ(m_log.size(), 6u);
    EXPECT_EQ(m_log.back(), (Spawned{109, 'L', entrance + 380}));

    const double last = D("last");
    const int32_t beaten = BeatBoss();
    for (int32_t id : {b, m_logIds.back()})
        EXPECT_TRUE(GameEqual(V(id, "autodie"), 1)) << id;
    StepDrawn();
    EXPECT_TRUE(TextsLike(TestGame::Text(boss, "name").value_or("?")).empty());
    Step(beaten + 119 - m_game.Frame() - 1);
    StepDrawn();
    EXPECT_TRUE(TextsLike("ROUND 1 CLEAR").empty());
    EXPECT_TRUE(TestGame::Find(OBJ_o_enemy).empty());
    EXPECT_TRUE(GameEqual(D("last"), last));
    const size_t sounds = m_game.SoundPlays().size();

    StepDrawn();
    EXPECT_EQ(m_game.Frame(), beaten + 120);
    EXPECT_TRUE(GameEqual(D("step"), 6));
    EXPECT_TRUE(GameEqual(D("lock"), 1));
    ASSERT_GT(m_game.SoundPlays().size(), sounds);
    EXPECT_EQ(m_game.SoundPlays()[sounds].index, 33);
    const std::vector<DrawnText> banner = TextsLike("ROUND 1 CLEAR");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_TRUE(GameEqual(banner[0].x, CamX() + 160));
    EXPECT_TRUE(GameEqual(banner[0].y, 216));
    EXPECT_EQ(banner[0].halign, 1);
    Step(2);
    EXPECT_EQ(TestGame::Real(TestGame::Object("o_audio"), "PrimaryTrack", 4).value_or(-1), -4);

    ASSERT_TRUE(StepUntil([&] { return D("step") == 7; }));
    EXPECT_EQ(m_game.Frame(), beaten + 390);
    EXPECT_TRUE(GameEqual(*TestGame::Real(TestGame::kGlobal, "play"), 0));
    Step(48);
    EXPECT_EQ(m_game.Room(), ROOM_r_stage0c);
    Step();
    EXPECT_EQ(m_game.Room(), ROOM_r_between);
    EXPECT_TRUE(GameEqual(*TestGame::Real(TestGame::kGlobal, "stage"), 1));
}

// The banner frame against its reference picture; in a process of its own,
// as the glyphs' edges depend on what earlier runs left in the font caches.
TEST_F(StageDirectorDeathTest, TheRoundClearBannerFrameMatchesItsPicture)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            m_game.DiscardPixels(false);
            NewGame(false);
            BossEntrance();
            const int32_t beaten = BeatBoss();
            Step(beaten + 120 - m_game.Frame());
            ExpectMatchesReference(Picture(), kSurfaceWidth, kSurfaceHeight, "game/stage_round_clear_banner.png", 8);
            m_game.Stop();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
