// The stage directors of rounds 2 to 5, run for real in their demo rooms:
// the camera is pushed on by moving the heroes, enemies are killed as their
// fights need, bosses fall once their reinforcements have come, and every
// enemy and rolling object that appears is logged with the director's step
// and its place beside the view.
#include "game/Module/GameAssets.h"
#include "game/Module/GameLayer.h"
#include "tests/game/DemoPicture.h"
#include "tests/game/DemoRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/support/RegisteredBuiltin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace {

// The spawn columns, from min_x.
constexpr double L = -16;
constexpr double R = 336;
// How far an object may have moved in the frame it came in.
constexpr double kMoved = 12;

struct Spawned
{
    int step;
    int object;
    double column; // x - min_x
};

bool operator==(const Spawned& a, const Spawned& b)
{
    return a.step == b.step && a.object == b.object && std::abs(a.column - b.column) <= kMoved;
}

std::ostream& operator<<(std::ostream& os, const Spawned& s)
{
    return os << "{step " << s.step << ", object " << s.object << ", at " << s.column << "}";
}

const GameString kDie("die");

class StageDirectorRoundsTest : public DemoRoomTest
{
protected:
    static double Num(int32_t target, const char* name, int index = -1)
    {
        return TestGame::Real(target, name, index).value_or(-12345);
    }
    static std::string Anim(int32_t id) { return TestGame::Text(id, "anim").value_or(""); }
    static bool Waiting(const std::string& a) { return a == "wait" || a == "wait2" || a == "wait3"; }
    // Fighting: neither waiting nor walking in as a boss.
    static bool Active(int32_t id)
    {
        const std::string a = Anim(id);
        return !Waiting(a) && a != "come" && a != "die";
    }

    int32_t Director() const { return m_director; }

    // Enters the room as a new one-player game of the round.
    void Enter(const char* room, double stage)
    {
        NewGame(false);
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "stage", stage));
        ASSERT_TRUE(m_game.GotoRoom(room));
        m_room = m_game.Room();
        const std::vector<int32_t> directors = TestGame::Find(OBJ_o_stage);
        ASSERT_EQ(directors.size(), 1u);
        m_director = directors[0];
        // The enemies the room placed are not logged; a boss its director
        // made at once is.
        m_seen.clear();
        const int32_t boss = Boss();
        for (int32_t id : Logged())
            if (id != boss)
                m_seen.insert(id);
        m_log.clear();
    }

    static std::vector<int32_t> Logged()
    {
        std::vector<int32_t> ids = TestGame::Find(OBJ_o_enemy);
        for (int32_t id : TestGame::Find(OBJ_o_blt_e00))
            ids.push_back(id);
        return ids;
    }

    // Records what came in during the last frame.
    void Note()
    {
        for (int32_t id : Logged()) {
            if (!m_seen.insert(id).second)
                continue;
            m_log.push_back({static_cast<int>(Num(m_director, "step")), TestGame::ObjectOf(id),
                             Num(id, "x") - Num(m_director, "min_x")});
            m_lastSpawn = m_game.Frame();
        }
    }

    // A normal death: the end of the enemy's "die" state.
    void Kill(int32_t id)
    {
        CInstance* e = Instance_FindById(id);
        ASSERT_NE(e, nullptr);
        Method(e, g_var_die_update, {GameCall_Real(0)});
    }

    void KeepHeroesAlive()
    {
        for (int i = 0; i < 2; ++i)
            TestGame::Set(TestGame::kGlobal, "hp", 125, i);
    }

    bool Locked()
    {
        return Num(m_director, "min_x") == Num(m_director, "max_x");
    }

    // The heroes walk on until the camera reaches the director's lock.
    void PushOn()
    {
        if (Locked())
            return;
        for (int32_t hero : TestGame::Find(OBJ_o_player))
            TestGame::Set(hero, "x", Num(m_director, "max_x") + 220);
    }

    // The boss of the room while it stands, or 0 (also for the final
    // battle's row of three).
    int32_t Boss()
    {
        ScopedValue boss;
        if (!TestGame::Get(m_director, "boss", &boss.value) || RValue_GetKind(&boss.value) == VALUE_ARRAY ||
            RValue_GetKind(&boss.value) == VALUE_UNDEFINED)
            return 0;
        const int32_t id = RValue_ToInt32(&boss.value);
        return id >= TestGame::kFirstInstance && Instance_FindById(id) != nullptr ? id : 0;
    }

    // One kill at most a frame: beside a boss every other fighter falls until
    // `reinforcements` have come, then the boss; elsewhere fighters fall
    // while the locked area's count asks, and once its spawns are over,
    // the enemies still waiting where the room placed them.
    // placedFirst: placed enemies the view shows are beaten before the
    // spawns, as a player who meets them first does.
    void KillAsNeeded(size_t reinforcements, bool placedFirst = false)
    {
        const int32_t boss = Boss();
        if (boss != 0) {
            if (m_bossAt < 0)
                m_bossAt = static_cast<int>(m_log.size());
            for (int32_t id : TestGame::Find(OBJ_o_enemy))
                if (id != boss && Active(id)) {
                    Kill(id);
                    return;
                }
            if (m_log.size() >= static_cast<size_t>(m_bossAt) + reinforcements && Num(boss, "hp") > 0)
                TestGame::Set(boss, "hp", 0);
            return;
        }
        if (!Locked() || Num(m_director, "last") <= 0)
            return;
        const double cam = Call(g_var_cam_x, {});
        for (int32_t id : TestGame::Find(OBJ_o_enemy))
            if (placedFirst && Waiting(Anim(id)) && Num(id, "x") >= cam && Num(id, "x") <= cam + 320) {
                Kill(id);
                return;
            }
        for (int32_t id : TestGame::Find(OBJ_o_enemy))
            if (Active(id)) {
                Kill(id);
                return;
            }
        if (m_game.Frame() - m_lastSpawn < 100)
            return;
        for (int32_t id : TestGame::Find(OBJ_o_enemy))
            if (Waiting(Anim(id))) {
                Kill(id);
                return;
            }
    }

    // Runs the room until it changes (or the frames run out).
    void Play(size_t reinforcements, int frames = 9000, bool placedFirst = false)
    {
        m_game.DiscardPixels(true); // whole rooms played, no picture looked at
        m_bossAt = -1;
        m_step = -1;
        m_lastSpawn = m_game.Frame();
        for (int i = 0; i < frames && m_game.Room() == m_room; ++i) {
            KeepHeroesAlive();
            PushOn();
            ASSERT_TRUE(m_game.Step());
            if (m_game.Room() != m_room)
                break;
            Note();
            // A new step's spawns are still to come.
            const int step = static_cast<int>(Num(m_director, "step"));
            if (step != m_step) {
                m_step = step;
                m_lastSpawn = m_game.Frame();
            }
            KillAsNeeded(reinforcements, placedFirst);
        }
    }

    void Switch(int32_t id, const char* state)
    {
        const GameString name(state);
        const RValue v = name.Value();
        ScopedValue ignored;
        Run(tsl_Script_anim_switch, Instance_FindById(id), {&v}, &ignored.value);
    }

    static double LayerX(const char* layer)
    {
        RValue name;
        name.flags = 0;
        RValue_InitString(&name, layer);
        RValue id = CallRegistered("layer_get_id", nullptr, nullptr, {name});
        RValue_Free(&name);
        RValue x = CallRegistered("layer_get_x", nullptr, nullptr, {id});
        return RValue_ToReal(&x);
    }

    // View pixels of one colour in a view rectangle of the drawn frame.
    static int Count(const std::vector<uint8_t>& rgba, int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b)
    {
        return DemoPicture_Count(rgba, x1, y1, x2, y2, r, g, b) / (kDemoSurfaceScale * kDemoSurfaceScale);
    }

    struct DrawnText
    {
        double x, y;
        std::string text;
        bool operator==(const DrawnText&) const = default;
    };
    static inline std::vector<DrawnText> s_texts;
    static void NoteText(const TestTextDraw& t) { s_texts.push_back({t.x, t.y, t.text}); }

    // The tops of the boss rows of the next frame: each row writes its
    // boss's name 18 pixels right of the view's edge plus 8, a pixel down.
    std::vector<double> RowsDrawn()
    {
        s_texts.clear();
        TestHooks_SetTextDrawObserver(&NoteText);
        KeepHeroesAlive();
        EXPECT_TRUE(m_game.Step());
        TestHooks_SetTextDrawObserver(nullptr);
        const double cam = Call(g_var_cam_x, {});
        std::vector<double> rows;
        for (const DrawnText& t : s_texts)
            if (t.x == cam + 26 && t.y > 184)
                rows.push_back(t.y - 1);
        return rows;
    }

    std::vector<Spawned> m_log;
    std::set<int32_t> m_seen;
    int32_t m_director = 0;
    int32_t m_room = -1;
    int m_bossAt = -1;
    int m_lastSpawn = 0;
    int m_step = -1;
};

struct DirectorCase
{
    const char* room;
    double stage;
    size_t reinforcements; // logged beside the boss before it falls
    int endRoom;
    std::vector<Spawned> log;
};

void PrintTo(const DirectorCase& c, std::ostream* os) { *os << c.room; }

const DirectorCase kDirectors[] = {
    {"r_stage1a", 1, 0, 14,
     {{1, 109, L}, {1, 105, R}, {1, 89, L}, {1, 81, R},
      {3, 89, R}, {3, 70, L}, {3, 0, R}, {3, 15, L}, {3, 35, R},
      {5, 0, L}, {5, 89, R}, {5, 10, L}, {5, 105, R},
      {6, 31, L}, {6, 109, R}, {6, 8, L}, {6, 56, R}}},
    {"r_stage1b", 1, 0, 15,
     {{1, 89, L}, {1, 10, R}, {1, 0, L}, {1, 72, R},
      {3, 70, L}, {3, 35, R}, {3, 8, L}, {3, 81, R}, {3, 15, L},
      {5, 72, L}, {5, 10, R},
      {6, 48, L}, {6, 48, L}, {6, 48, R}, {6, 48, R}, {6, 48, L},
      {8, 0, L}, {8, 31, R}, {8, 8, L},
      {9, 78, R}, {9, 89, L}, {9, 35, R}, {9, 50, L}}},
    {"r_stage1c", 1, 3, 4,
     {{1, 8, L}, {1, 65, R}, {1, 56, L}, {1, 10, R},
      {4, 47, R},
      {4, 10, L}, {4, 35, R}, {4, 81, L}}},
    {"r_stage2a", 2, 0, 16,
     {{1, 70, L}, {1, 0, R}, {1, 35, L}, {1, 50, R}, {1, 89, L},
      {3, 53, R}, {3, 15, L}, {3, 31, R}, {3, 8, L}, {3, 10, R},
      {5, 35, R}, {5, 65, L}, {5, 72, R}, {5, 105, L}, {5, 53, R},
      {7, 106, L},
      {8, 109, R}, {8, 8, L}, {8, 78, R}, {8, 31, L}, {8, 50, R}, {8, 53, L}}},
    {"r_stage2b", 2, 0, 17,
     {{1, 35, L}, {1, 65, R}, {1, 50, L}, {1, 10, R},
      {3, 8, R},
      {4, 48, R}, {4, 48, L}, {4, 48, L}, {4, 48, R}, {4, 48, L},
      {6, 70, R}, {6, 72, L}, {6, 105, R}, {6, 0, L}, {6, 15, R}, {6, 31, L},
      {8, 0, L},
      {9, 65, L}, {9, 8, R}, {9, 104, L}, {9, 70, R}, {9, 50, L}, {9, 31, R}}},
    // The cycle comes round: its last and first entries both from the left.
    {"r_stage2c", 2, 8, 4,
     {{0, 13, 272},
      {0, 30, L}, {0, 42, R}, {0, 0, L}, {0, 31, R}, {0, 72, L}, {0, 31, R}, {0, 10, L}, {0, 30, L}}},
    {"r_stage3a", 3, 0, 18,
     {{1, 8, L}, {1, 31, R}, {1, 0, L}, {1, 70, R}, {1, 30, L},
      {3, 35, R}, {3, 15, L}, {3, 81, R}, {3, 70, L}, {3, 71, R}, {3, 105, L},
      {5, 113, L}, {5, 10, R},
      {6, 56, R}, {6, 42, L}, {6, 105, L}, {6, 78, R}, {6, 71, L}, {6, 11, L}, {6, 30, R}}},
    // The floors drop their enemies at room x.
    {"r_stage3b", 3, 0, 19,
     {{0, 10, 260}, {0, 105, 60}, {0, 81, 220}, {0, 50, 100},
      {1, 31, 272}, {1, 114, 64}, {1, 53, 220}, {1, 109, 100}, {1, 30, 160},
      {2, 0, 70}, {2, 89, 140}, {2, 71, 250}, {2, 11, 180}, {2, 42, 100}, {2, 35, 220},
      {3, 78, 160}, {3, 65, 40}, {3, 106, 190}, {3, 72, 280}, {3, 8, 130}, {3, 104, 80}, {3, 0, 249}}},
    {"r_stage3c", 3, 3, 4,
     {{1, 114, L}, {1, 30, R}, {1, 113, L}, {1, 10, R}, {1, 106, L}, {1, 53, R},
      {3, 126, R},
      {3, 0, L}, {3, 70, R}, {3, 71, L}}},
    // The stream enters 8 pixels outside the view.
    {"r_stage4a", 4, 3, 20,
     {{1, 10, L}, {1, 0, R}, {1, 11, L}, {1, 15, R}, {1, 71, L},
      {3, 65, R}, {3, 35, L}, {3, 8, R}, {3, 70, L}, {3, 72, R}, {3, 31, L},
      {5, 33, R}, {5, 1, L},
      {7, 13, R},
      {7, 56, -8}, {7, 106, 328}, {7, 50, -8}}},
    {"r_stage4b", 4, 3, 21,
     {{1, 123, L}, {1, 113, R}, {1, 30, L}, {1, 35, R}, {1, 50, L},
      {3, 81, R}, {3, 50, L}, {3, 1, R}, {3, 8, L}, {3, 106, R}, {3, 21, L},
      {5, 123, R}, {5, 114, L},
      {7, 126, R},
      {7, 123, L}, {7, 33, R}, {7, 21, L}}},
    {"r_stage4c", 4, 3, 22,
     {{1, 70, L}, {1, 16, R}, {1, 1, L}, {1, 78, L}, {1, 71, R}, {1, 8, L},
      {4, 128, R},
      {4, 33, L}, {4, 16, R}, {4, 123, L}}},
    {"r_stage4d", 4, 0, 23, {{1, 5, R}, {2, 20, R}, {3, 115, R}}},
};

// One director a case, so that the cases can run side by side.
class StageDirectorTableTest : public StageDirectorRoundsTest, public ::testing::WithParamInterface<DirectorCase>
{
};

TEST_P(StageDirectorTableTest, SpawnsItsTablesAndEndsInItsRoom)
{
    const DirectorCase& c = GetParam();
    Enter(c.room, c.stage);
    Play(c.reinforcements);
    EXPECT_EQ(m_log, c.log);
    EXPECT_EQ(m_game.Room(), c.endRoom) << "step " << Num(Director(), "step") << ", last " << Num(Director(), "last");
}

// A player who beats the placed enemies first, as soon as the view shows
// them, still sees every spawn come and the room end: no area's count is
// met by enemies that another area's count needs. (The rooms that place
// enemies: in the others everyone waiting is a boss or a rival walking in.)
class StageDirectorPlacedTest : public StageDirectorTableTest
{
};

std::vector<DirectorCase> RoomsThatPlaceEnemies()
{
    std::vector<DirectorCase> rooms;
    for (const DirectorCase& c : kDirectors)
        if (std::string(c.room) != "r_stage2c" && std::string(c.room) != "r_stage3b" && std::string(c.room) != "r_stage4d")
            rooms.push_back(c);
    return rooms;
}

TEST_P(StageDirectorPlacedTest, EndsInItsRoomWhenThePlacedEnemiesInViewAreBeatenFirst)
{
    const DirectorCase& c = GetParam();
    Enter(c.room, c.stage);
    Play(c.reinforcements, 9000, true);
    EXPECT_EQ(m_log, c.log);
    EXPECT_EQ(m_game.Room(), c.endRoom) << "step " << Num(Director(), "step") << ", last " << Num(Director(), "last");
}

INSTANTIATE_TEST_SUITE_P(EveryRoomThatPlacesEnemies, StageDirectorPlacedTest, ::testing::ValuesIn(RoomsThatPlaceEnemies()),
                         [](const ::testing::TestParamInfo<DirectorCase>& test) { return std::string(test.param.room); });

INSTANTIATE_TEST_SUITE_P(EveryDirector, StageDirectorTableTest, ::testing::ValuesIn(kDirectors),
                         [](const ::testing::TestParamInfo<DirectorCase>& test) { return std::string(test.param.room); });

// In the rooms of round 2's second and third sections the far background
// lies at 0.92 of the camera's x after every step, also while it scrolls.
TEST_F(StageDirectorRoundsTest, TheBackgroundLayerFollowsTheCameraAtNinetyTwoHundredths)
{
    for (const char* room : {"r_stage1b", "r_stage1c"}) {
        SCOPED_TRACE(room);
        Enter(room, 1);
        double cam = 0;
        for (int i = 0; i < 120; ++i) {
            KeepHeroesAlive();
            for (int32_t hero : TestGame::Find(OBJ_o_player))
                TestGame::Set(hero, "x", Num(hero, "x") + 3);
            ASSERT_TRUE(m_game.Step());
            cam = Call(g_var_cam_x, {});
            EXPECT_NEAR(LayerX("Background"), cam * 0.92, 1e-3) << i;
        }
        EXPECT_GT(cam, 100);
    }
}

// The boss of round 3 waits where it stands; the cycle's gate counts three
// fighters beside it while it waits and two once it fights.
TEST_F(StageDirectorRoundsTest, RoundThreesBossWaitsAndTheCycleCountsItOnceItMoves)
{
    const struct
    {
        const char* bossState;
        int others;
        bool spawns;
    } cases[] = {{"wait2", 2, true}, {"wait2", 3, false}, {"stand", 1, true}, {"stand", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bossState) + " with " + std::to_string(c.others));
        Enter("r_stage2c", 2);
        const int32_t boss = Boss();
        ASSERT_NE(boss, 0);
        EXPECT_EQ(TestGame::ObjectOf(boss), OBJ_o_enemy08a);
        EXPECT_EQ(Num(boss, "x"), 272);
        EXPECT_EQ(Num(boss, "y"), 188);
        EXPECT_EQ(Num(boss, "by"), 188);
        EXPECT_EQ(Anim(boss), "wait2");
        CInstance* director = Instance_FindById(Director());
        if (std::string(c.bossState) != "wait2")
            Switch(boss, c.bossState);
        for (int k = 0; k < c.others; ++k)
            Switch(Spawn(OBJ_o_enemy00a, 100 + 40 * k, 180)->m_id, "stand");
        const size_t before = TestGame::Find(OBJ_o_enemy).size();
        ASSERT_TRUE(TestGame::Set(Director(), "alarm", 1, 0));
        KeepHeroesAlive();
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(TestGame::Find(OBJ_o_enemy).size() > before, c.spawns);
        EXPECT_EQ(Num(director->m_id, "alarm", 0), 180) << "re-armed whatever the gate";
    }
}

// Round 4's descent: the label reads B1, and each cleared floor names the
// next with sound 5, up to B5; B1's enemies drop in at their room x.
TEST_F(StageDirectorRoundsTest, TheDescentNamesEachFloorWithItsSound)
{
    Enter("r_stage3b", 3);
    EXPECT_EQ(TestGame::Text(Director(), "ceng"), "B1");
    s_texts.clear();
    TestHooks_SetTextDrawObserver(&NoteText);
    ASSERT_TRUE(m_game.Step());
    TestHooks_SetTextDrawObserver(nullptr);
    EXPECT_NE(std::find(s_texts.begin(), s_texts.end(), DrawnText{152, 172, "B1"}), s_texts.end());

    m_game.DiscardPixels(true); // five floors played, no picture looked at
    std::vector<std::string> floors = {"B1"};
    std::vector<int> changes, sounds;
    const size_t soundsBefore = m_game.SoundPlays().size();
    m_lastSpawn = m_game.Frame();
    for (int i = 0; i < 4000 && m_game.Room() == m_room; ++i) {
        KeepHeroesAlive();
        ASSERT_TRUE(m_game.Step());
        if (m_game.Room() != m_room)
            break;
        Note();
        KillAsNeeded(0);
        const std::string floor = TestGame::Text(Director(), "ceng").value_or("");
        if (floor != floors.back()) {
            floors.push_back(floor);
            changes.push_back(m_game.Frame());
        }
    }
    EXPECT_EQ(floors, (std::vector<std::string>{"B1", "B2", "B3", "B4", "B5"}));
    // Up to the room's change.
    for (size_t i = soundsBefore; i < m_game.SoundPlays().size(); ++i)
        if (m_game.SoundPlays()[i].index == 5 && m_game.SoundPlays()[i].frame < m_game.Frame())
            sounds.push_back(m_game.SoundPlays()[i].frame);
    EXPECT_EQ(sounds, changes) << "the sound plays at the death that clears a floor";
    ASSERT_GE(m_log.size(), 4u);
    const double xs[] = {260, 60, 220, 100};
    const int objects[] = {10, 105, 81, 50};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m_log[k].object, objects[k]);
        EXPECT_NEAR(m_log[k].column, xs[k], 2) << k;
    }
    EXPECT_EQ(m_game.Room(), 19);
}

// Round 4's boss at 100 of 300 hit points: 95 pixels of a 285-pixel bar.
TEST_F(StageDirectorRoundsTest, TheBossBarIsScaledToTwoHundredAndEightyFivePixels)
{
    Enter("r_stage3c", 3);
    CInstance* boss = Spawn(OBJ_o_enemy00a, 200, 180);
    ASSERT_TRUE(TestGame::Set(boss->m_id, "hp", 100));
    ASSERT_TRUE(TestGame::Set(boss->m_id, "maxhp", 300));
    ASSERT_TRUE(TestGame::Set(boss->m_id, "head", 2));
    ASSERT_TRUE(TestGame::Set(Director(), "boss", boss->m_id));
    ASSERT_TRUE(TestGame::Set(Director(), "step", 3));
    ASSERT_TRUE(TestGame::Set(Director(), "alarm", -1, 0));
    KeepHeroesAlive();
    ASSERT_TRUE(m_game.Step());
    const std::vector<uint8_t> rgba = DemoPicture_Surface(m_dir.Path());
    // The bar's fill on rows 214 to 217 from x 26, its frame's bottom edge
    // on row 218 from x 25.
    EXPECT_EQ(Count(rgba, 25, 215, 320, 216, 188, 188, 188), 95);
    EXPECT_EQ(Count(rgba, 25, 218, 320, 219, 255, 255, 255), 287);
}

// Round 5's final battle: the rivals walk in 25 steps apart on depths 144,
// 160 and 176; their rows stand at 186, 203 and 220 and close up when one
// falls; a death after the battle leaves the banner's wait running.
TEST_F(StageDirectorRoundsTest, TheFinalBattlesRowsCloseUpAndALateDeathChangesNothing)
{
    Enter("r_stage4d", 4);
    std::vector<int> frames;
    std::vector<double> depths;
    for (int i = 0; i < 300 && Num(Director(), "step") < 4; ++i) {
        KeepHeroesAlive();
        ASSERT_TRUE(m_game.Step());
        const size_t before = m_log.size();
        Note();
        for (size_t k = before; k < m_log.size(); ++k) {
            frames.push_back(m_game.Frame());
            depths.push_back(Num(TestGame::Find(m_log[k].object).front(), "by"));
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 25);
    EXPECT_EQ(frames[2] - frames[1], 25);
    EXPECT_EQ(depths, (std::vector<double>{144, 160, 176}));
    ASSERT_EQ(Num(Director(), "step"), 4);

    EXPECT_EQ(RowsDrawn(), (std::vector<double>{186, 203, 220}));
    Kill(TestGame::Find(OBJ_o_enemy10a).front());
    EXPECT_EQ(RowsDrawn(), (std::vector<double>{186, 203}));
    EXPECT_EQ(Num(Director(), "boss", 0), -4);

    Kill(TestGame::Find(OBJ_o_enemy11a).front());
    Kill(TestGame::Find(OBJ_o_enemy12a).front());
    EXPECT_EQ(Num(Director(), "step"), 5);
    KeepHeroesAlive();
    ASSERT_TRUE(m_game.Step(61));
    ASSERT_EQ(Num(Director(), "step"), 6);
    const double wait = Num(Director(), "alarm", 0);
    EXPECT_GT(wait, 300);
    // A late enemy falls.
    CInstance* late = Spawn(OBJ_o_enemy00a, 200, 170);
    Kill(late->m_id);
    EXPECT_EQ(Num(Director(), "step"), 6);
    EXPECT_EQ(Num(Director(), "alarm", 0), wait);
    ASSERT_TRUE(m_game.Step(10));
    EXPECT_EQ(Num(Director(), "alarm", 0), wait - 10);
    int plays = 0;
    for (const TestRecordEntry& e : m_game.SoundPlays())
        plays += e.index == 16;
    EXPECT_EQ(plays, 1);
}

// The kill count of round 5's third fight is met even when it was passed
// while walking: the boss still enters.
TEST_F(StageDirectorRoundsTest, ACountPassedWhileWalkingStillLetsTheBossIn)
{
    Enter("r_stage4a", 4);
    ASSERT_TRUE(TestGame::Set(Director(), "step", 5));
    ASSERT_TRUE(TestGame::Set(Director(), "last", -1));
    ASSERT_TRUE(TestGame::Set(Director(), "alarm", -1, 0));
    Kill(Spawn(OBJ_o_enemy00a, 200, 170)->m_id);
    EXPECT_EQ(Num(Director(), "step"), 6);
    EXPECT_EQ(Num(Director(), "alarm", 0), 30);
    KeepHeroesAlive();
    ASSERT_TRUE(m_game.Step(30));
    EXPECT_EQ(Num(Director(), "step"), 7);
    EXPECT_EQ(TestGame::Find(OBJ_o_enemy08a).size(), 1u);
}

// Round 2's first section holds 7 enemies of its own, 5 with creation code
// (with them the section ends in room 14: the table above).
TEST_F(StageDirectorRoundsTest, RoundTwosFirstSectionPlacesSevenEnemies)
{
    Enter("r_stage1a", 1);
    const std::vector<int32_t> placed = TestGame::Find(OBJ_o_enemy);
    EXPECT_EQ(placed.size(), 7u);
    int waiting = 0;
    ASSERT_TRUE(m_game.Step());
    for (int32_t id : placed)
        waiting += Anim(id) == "wait2" || Anim(id) == "wait3";
    EXPECT_EQ(waiting, 5);
}

// The pickups that rounds 4 and 5 lay beside their heroes, in a two-player
// game, and none for a player without lives.
TEST_F(StageDirectorRoundsTest, HeroesFindTheirPickupsBesideThem)
{
    const struct
    {
        const char* room;
        std::vector<std::tuple<int, double, double>> pickups; // object, x, y
    } cases[] = {
        {"r_stage3b", {{84, 112, 160}, {12, 208, 160}}},
        {"r_stage3c", {{103, 88, 168}, {103, 64, 184}}},
        {"r_stage4b", {{127, 88, 168}, {84, 128, 160}, {127, 64, 184}, {12, 128, 192}}},
        {"r_stage4c", {{103, 88, 168}, {103, 64, 184}}},
    };
    for (const auto& c : cases)
        for (double lives2 : {3.0, 0.0}) {
            SCOPED_TRACE(std::string(c.room) + (lives2 > 0 ? " two players" : " player 2 out"));
            NewGame(true);
            ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", lives2, 1));
            ASSERT_TRUE(m_game.GotoRoom(c.room));
            std::vector<std::tuple<int, double, double>> found;
            for (int32_t id : TestGame::Find(OBJ_o_item))
                found.emplace_back(TestGame::ObjectOf(id), Num(id, "x"), Num(id, "y"));
            std::vector<std::tuple<int, double, double>> expected = c.pickups;
            if (lives2 == 0)
                expected.resize(expected.size() / 2);
            EXPECT_EQ(found, expected);
            EXPECT_EQ(TestGame::Find(OBJ_o_player).size(), lives2 > 0 ? 2u : 1u);
        }
}

// The HUD's bottom band in the final battle, drawn for real once the three
// rivals fight: a row for each, portrait, name and bar.
void DrawFinalBattleRows()
{
    ScopedTempDir dir;
    const std::string file = (dir.Path() / "data.win").string();
    ASSERT_TRUE(DemoGame_Write(file));
    DemoRoom_CopyFonts(dir.Path());
    TestGame game;
    ASSERT_TRUE(game.Start(file, 1));
    ASSERT_TRUE(game.Step());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "role", i, i));
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", 3, i));
    }
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "two", 0));
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "stage", 4));
    ASSERT_TRUE(game.GotoRoom("r_stage4d"));
    const int32_t director = TestGame::Find(OBJ_o_stage).front();
    for (int i = 0; i < 300 && TestGame::Real(director, "step") != 4.0; ++i)
        ASSERT_TRUE(game.Step());
    ASSERT_EQ(TestGame::Real(director, "step"), 4.0);
    ASSERT_TRUE(game.Step());
    const std::vector<uint8_t> rgba = DemoPicture_Surface(dir.Path());
    ASSERT_FALSE(rgba.empty());
    // The band from view row 184 down.
    constexpr int kTop = 184 * kDemoSurfaceScale;
    const std::vector<uint8_t> band(rgba.begin() + static_cast<ptrdiff_t>(kTop) * kDemoSurfaceWidth * 4, rgba.end());
    ExpectMatchesReference(band, kDemoSurfaceWidth, kDemoSurfaceHeight - kTop, "game/stage_final_battle_rows.png", 8);
    game.Stop();
}

TEST(StageDirectorRowsPictureDeathTest, TheFinalBattlesThreeBossRows)
{
    DemoPicture_InOwnProcess(&DrawFinalBattleRows);
}

} // namespace
