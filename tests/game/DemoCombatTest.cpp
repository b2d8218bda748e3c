// The hit objects, projectiles, pickups, drops and effects of the demo game,
// run in its first room: events dispatched as the runner dispatches them
// (with their parents' events), and real frames where alarms and animation
// ends count.
#include "base/console/ReportError.h"
#include "game/Module/GameAssets.h"
#include "game/Module/GameScripts_Code.h"
#include "graphics/backend/DrawState.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/game/DemoRoom.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class DemoCombatTest : public DemoRoomTest
{
protected:
    // The runner's view of an instance's variables by name.
    static double Get(int32_t id, const std::string& name, int32_t index = -1)
    {
        // Numbers, and the instance references that create returns.
        ScopedValue v;
        const bool read = TestGame::Get(id, name, &v.value, index) && RValue_GetKind(&v.value) != VALUE_UNDEFINED &&
                          RValue_GetKind(&v.value) != VALUE_UNSET;
        EXPECT_TRUE(read) << name << " of " << id;
        return read ? RValue_ToReal(&v.value) : -12345;
    }
    static void Set(int32_t id, const std::string& name, double value, int32_t index = -1)
    {
        ASSERT_TRUE(TestGame::Set(id, name, value, index)) << name;
    }
    static bool Alive(int32_t id) { return TestGame::ObjectOf(id) >= 0; }

    int32_t Make(int32_t object, double x, double y)
    {
        CInstance* c = Spawn(object, x, y);
        return c == nullptr ? -1 : c->m_id;
    }

    // An event of the instance's object or its nearest ancestor that has it.
    static void Fire(int32_t id, int32_t type, int32_t subtype)
    {
        CInstance* c = Instance_FindById(id);
        ASSERT_NE(c, nullptr) << id;
        try {
            PerformEvent(c, c, c->m_objectIndex, type, subtype);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    static void StepEvent(int32_t id) { Fire(id, EVENT_STEP, 0); }

    // A script run as the instance, with number arguments.
    double RunAs(TSLScriptFunction script, int32_t id, std::initializer_list<double> numbers)
    {
        return RunNumber(script, Instance_FindById(id), numbers);
    }

    // The left edge of the view.
    double CamX() { return RunAs(tsl_Script_cam_x, m_spawner->m_id, {}); }

    // Ids of the instances of an object made since the start of the test.
    std::vector<int32_t> Made(int32_t object)
    {
        std::vector<int32_t> ids;
        for (int32_t id : TestGame::Find(object))
            if (std::find(m_before.begin(), m_before.end(), id) == m_before.end() && TestGame::ObjectOf(id) == object)
                ids.push_back(id);
        return ids;
    }

    bool SoundPlayed(int32_t sound) const
    {
        for (const TestRecordEntry& e : m_game.SoundPlays())
            if (e.index == sound)
                return true;
        return false;
    }

    // An attacker as the characters' parents set one up: hitbox object,
    // no hitbox yet, facing and depth line.
    int32_t Attacker(double x, double by, double facing, int32_t hitboxObject = OBJ_o_hitbox_p)
    {
        const int32_t a = Make(OBJ_o_block, x, by);
        Set(a, "hb", hitboxObject);
        Set(a, "hitbox", -4);
        Set(a, "by", by);
        Set(a, "image_xscale", facing);
        Set(a, "depth", -by);
        return a;
    }

    void SetUp() override
    {
        DemoRoomTest::SetUp();
        // The game controller's step counter, which the blinking reads.
        Set(TestGame::kGlobal, "time", 0);
        for (int32_t o = 0; o < GAME_OBJECT_COUNT; ++o)
            for (int32_t id : TestGame::Find(o))
                m_before.push_back(id);
    }

    std::vector<int32_t> m_before;
};

// act_hitbox's push direction and unblockable flag, by the attacker's facing
// and the arguments it is given.
TEST_F(DemoCombatTest, AHitboxRecordsItsPushDirectionAndPowerFromItsArguments)
{
    const struct
    {
        double facing, xd;
        bool ninth;
        double ninthValue;
        double wantXd, wantPow;
    } kCases[] = {
        {-1, 1, false, 0, -1, 0}, // 1 takes the attacker's facing
        {1, 1, false, 0, 1, 0},
        {1, -1, false, 0, -1, 0}, // -1 and 0 stay as they are
        {-1, 0, false, 0, 0, 0},
        {1, 0, true, 0, 0, 1},    // a ninth argument means 1, whatever it is
        {1, 1, true, 1, 1, 1},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.facing * 10 + k.xd);
        const int32_t a = Attacker(100, 150, k.facing);
        std::vector<double> args = {12, -20, 16, 7, 20, 4, 6, k.xd};
        if (k.ninth)
            args.push_back(k.ninthValue);
        Numbers n(args);
        ScopedValue ignored;
        RunArgs(tsl_Script_act_hitbox, Instance_FindById(a), n.Count(), n.pointers.data(), &ignored.value);
        const int32_t h = static_cast<int32_t>(Get(a, "hitbox"));
        ASSERT_TRUE(Alive(h));
        EXPECT_EQ(TestGame::ObjectOf(h), OBJ_o_hitbox_p);
        EXPECT_TRUE(GameEqual(Get(h, "xd"), k.wantXd));
        EXPECT_TRUE(GameEqual(Get(h, "pow"), k.wantPow));
        EXPECT_TRUE(GameEqual(Get(h, "x"), 100 + 12 * k.facing));
        EXPECT_TRUE(GameEqual(Get(h, "y"), 130));
        EXPECT_TRUE(GameEqual(Get(h, "image_xscale"), k.facing));
        EXPECT_TRUE(GameEqual(Get(h, "owner"), a));
        EXPECT_TRUE(GameEqual(Get(h, "by"), 150));
        EXPECT_TRUE(GameEqual(Get(h, "dis"), 6));
    }
}

// A hitbox keeps one map of the victims it struck for as long as it lives:
// a victim in it is not struck again however many steps it overlaps; the
// attacker's next hitbox starts with an empty map, and removing the hitbox
// frees its map.
TEST_F(DemoCombatTest, AHitboxKeepsItsVictimsUntilTheNextOneReplacesIt)
{
    const int32_t a = Attacker(100, 150, 1, OBJ_o_hitbox_e);
    ScopedValue ignored;
    const auto act = [&] {
        Numbers n({8, -20, 16, 5, 20, 0, 6, 1});
        RunArgs(tsl_Script_act_hitbox, Instance_FindById(a), n.Count(), n.pointers.data(), &ignored.value);
        return static_cast<int32_t>(Get(a, "hitbox"));
    };
    const int32_t first = act();
    EXPECT_EQ(TestGame::ObjectOf(first), OBJ_o_hitbox_e);
    const int32_t map = static_cast<int32_t>(Get(first, "hits"));
    ASSERT_NE(DsMap_Get(map), nullptr);
    EXPECT_EQ(DsMap_Get(map)->Size(), 0);
    // The victim's reception records itself.
    const RValue victim = GameCall_Real(100500), one = GameCall_Real(1);
    DsMap_Get(map)->Add(&victim, &one);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(m_game.Step());
    ASSERT_TRUE(Alive(first));
    EXPECT_EQ(static_cast<int32_t>(Get(first, "hits")), map);
    EXPECT_TRUE(DsMap_Get(map)->Exists(&victim));

    const int32_t second = act();
    EXPECT_FALSE(Alive(first));
    // The old map went with its hitbox (the new one may take its index).
    const int32_t newMap = static_cast<int32_t>(Get(second, "hits"));
    EXPECT_TRUE(newMap == map || DsMap_Get(map) == nullptr);
    ASSERT_NE(DsMap_Get(newMap), nullptr);
    EXPECT_FALSE(DsMap_Get(newMap)->Exists(&victim));
}

// The characters' CleanUp removes their hitbox; projectiles they launched
// fly on without them.
TEST_F(DemoCombatTest, AnAttackersHitboxGoesWithItAndItsProjectilesFlyOn)
{
    const int32_t a = Attacker(100, 150, 1);
    ScopedValue ignored;
    Numbers hit({8, -20, 16, 5, 20, 0, 6, 1});
    RunArgs(tsl_Script_act_hitbox, Instance_FindById(a), hit.Count(), hit.pointers.data(), &ignored.value);
    const int32_t h = static_cast<int32_t>(Get(a, "hitbox"));
    const int32_t map = static_cast<int32_t>(Get(h, "hits"));
    Set(a, "depth", -150);
    const int32_t b = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {110, 140, OBJ_o_blt_p02, 30}));
    EXPECT_TRUE(GameEqual(Get(b, "owner"), a));
    EXPECT_TRUE(GameEqual(Get(b, "depth"), -150.1));
    EXPECT_TRUE(GameEqual(Get(b, "ap"), 30));
    EXPECT_TRUE(GameEqual(Get(b, "pow"), 0));
    EXPECT_TRUE(GameEqual(Get(b, "dis"), 6));

    RunAs(tsl_Script_deact_hitbox, a, {});
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(DsMap_Get(map), nullptr);
    EXPECT_TRUE(GameEqual(Get(a, "hitbox"), -4));
    ScopedValue destroyed;
    GameCall_Builtin(Instance_FindById(a), Instance_FindById(a), &destroyed.value, g_fn_instance_destroy, {});
    EXPECT_FALSE(Alive(a));
    ASSERT_TRUE(m_game.Step(3));
    ASSERT_TRUE(Alive(b));
    EXPECT_TRUE(GameEqual(Get(b, "x"), 110 + 3 * 6));
}

// The parents' off-camera test: strict, with 48 pixels beside either edge
// of the 320-pixel view, on x only.
TEST_F(DemoCombatTest, AProjectileLeavesOnlyBeyondFortyEightPixelsBesideTheView)
{
    const double c = CamX();
    const struct
    {
        int32_t object;
        double x, y;
        bool stays;
    } kCases[] = {
        {OBJ_o_bullet_p, c - 48, 100, true},       {OBJ_o_bullet_p, c + 368, 100, true},
        {OBJ_o_bullet_p, c - 48.001, 100, false},  {OBJ_o_bullet_p, c + 368.001, 100, false},
        {OBJ_o_bullet_e, c - 48, 100, true},       {OBJ_o_bullet_e, c + 368.5, 100, false},
        {OBJ_o_bullet_p, c + 100, -500, true},     {OBJ_o_bullet_e, c + 100, 900, true},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.x - c);
        const int32_t b = Make(k.object, k.x, k.y);
        StepEvent(b);
        EXPECT_EQ(Alive(b), k.stays);
    }
    // A child moves first and the test sees where it went.
    const int32_t p = Make(OBJ_o_blt_p02, c + 362, 100);
    StepEvent(p);
    EXPECT_TRUE(Alive(p)); // 368
    StepEvent(p);
    EXPECT_FALSE(Alive(p)); // 374
}

TEST_F(DemoCombatTest, TheFireballFliesTwentyStepsAndItsImpactFacesItsFlight)
{
    const int32_t a = Attacker(100, 150, -1);
    const int32_t b = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {100, 136, OBJ_o_blt_p00, 16}));
    EXPECT_TRUE(SoundPlayed(35));
    EXPECT_TRUE(GameEqual(Get(b, "kind"), 0));
    EXPECT_TRUE(GameEqual(Get(b, "sfx"), 20));
    for (int step = 1; step <= 19; ++step) {
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(Alive(b)) << step;
        EXPECT_TRUE(GameEqual(Get(b, "x"), 100 - 5 * step));
    }
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(Alive(b));

    // An impact: whoever it struck wrote ex and ed.
    const int32_t d = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {100, 136, OBJ_o_blt_p00, 16}));
    Set(d, "ex", 80);
    Set(d, "ed", -160);
    Fire(d, EVENT_OTHER, 10);
    EXPECT_FALSE(Alive(d));
    const std::vector<int32_t> effects = Made(124);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(GameEqual(Get(effects[0], "x"), 80));
    EXPECT_TRUE(GameEqual(Get(effects[0], "y"), 136));
    EXPECT_TRUE(GameEqual(Get(effects[0], "image_xscale"), -1));
    EXPECT_TRUE(GameEqual(Get(effects[0], "depth"), -160));
}

TEST_F(DemoCombatTest, HeroProjectilesMoveAsTheirKindsDo)
{
    const int32_t a = Attacker(100, 150, 1);
    // o_blt_p03 keeps 85 percent of its speed each step.
    const int32_t p3 = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {100, 140, OBJ_o_blt_p03, 6}));
    double x = 100;
    for (double want : {8.0, 6.8, 5.78}) {
        StepEvent(p3);
        EXPECT_TRUE(GameEqual(Get(p3, "x") - x, want));
        x = Get(p3, "x");
    }
    // o_blt_p00b grows to twice its size, then stays, and has no alarm
    // event to end it.
    const int32_t p0b = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {100, 140, OBJ_o_blt_p00b, 30, 1}));
    EXPECT_TRUE(GameEqual(Get(p0b, "pow"), 1));
    EXPECT_TRUE(GameEqual(Get(p0b, "dis"), 12));
    for (double want : {1.4, 1.8, 2.2, 2.2, 2.2}) {
        ASSERT_TRUE(m_game.Step());
        EXPECT_TRUE(GameEqual(Get(p0b, "image_yscale"), want));
        EXPECT_TRUE(GameEqual(Get(p0b, "image_xscale"), want));
    }
    ASSERT_TRUE(m_game.Step(15));
    EXPECT_TRUE(Alive(p0b)) << "its alarm ran out without an event";
    Fire(p0b, EVENT_OTHER, 10);
    EXPECT_TRUE(Alive(p0b));
    EXPECT_TRUE(Made(93).empty());
    // o_blt_p05 turns its drawing 20 degrees a step the way it faces.
    Set(a, "image_xscale", -1);
    const int32_t p5 = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {160, 140, OBJ_o_blt_p05, 6}));
    StepEvent(p5);
    StepEvent(p5);
    EXPECT_TRUE(GameEqual(Get(p5, "angle"), -40));
    EXPECT_TRUE(GameEqual(Get(p5, "x"), 148));
    // o_blt_p02 leaves a spark at each victim and flies on.
    const int32_t p2 = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {160, 140, OBJ_o_blt_p02, 6}));
    Set(p2, "ex", 150);
    Set(p2, "ed", -151);
    Fire(p2, EVENT_OTHER, 10);
    Fire(p2, EVENT_OTHER, 10);
    EXPECT_TRUE(Alive(p2));
    const std::vector<int32_t> sparks = Made(93);
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_TRUE(GameEqual(Get(sparks[0], "depth"), -151));
    EXPECT_NEAR(Get(sparks[0], "y"), 140, 2.0);
}

// The rolling body's drop codes: what each code leaves where the body broke,
// by the heroes the players chose.
TEST_F(DemoCombatTest, TheRollingBodyDropsWhatItsCodeNames)
{
    const struct
    {
        double code, two, role0, role1;
        int32_t drop; // -1: nothing
    } kCases[] = {
        {0, 0, 0, 1, 84},  {0, 0, 1, 0, 12},  {0, 0, 2, 0, 107}, {0, 0, 3, 0, -1},
        {1, 0, 0, 2, -1},  {1, 1, 0, 2, 107}, {1, 1, 2, 1, 12},  {2, 0, 0, 0, 103},
        {3, 0, 0, 0, 127}, {4, 0, 0, 0, 76},  {5, 0, 0, 0, 120}, {6, 0, 0, 0, 9},
        {7, 0, 0, 0, 22},  {8, 0, 0, 0, -1},  {2.000001, 0, 0, 0, 103},
    };
    const std::vector<int32_t> drops = {84, 12, 107, 103, 127, 76, 120, 9, 22};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.code * 100 + k.two * 10 + k.role0);
        Set(TestGame::kGlobal, "two", k.two);
        Set(TestGame::kGlobal, "role", k.role0, 0);
        Set(TestGame::kGlobal, "role", k.role1, 1);
        std::vector<int32_t> before;
        for (int32_t o : drops)
            for (int32_t id : Made(o))
                before.push_back(id);
        const int32_t body = Make(OBJ_o_blt_e00, 200, 170);
        Set(body, "item", k.code);
        Fire(body, EVENT_OTHER, 11);
        std::vector<int32_t> made;
        for (int32_t o : drops)
            for (int32_t id : Made(o))
                if (std::find(before.begin(), before.end(), id) == before.end())
                    made.push_back(id);
        if (k.drop < 0) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(TestGame::ObjectOf(made[0]), k.drop);
        EXPECT_TRUE(GameEqual(Get(made[0], "x"), 200));
        EXPECT_TRUE(GameEqual(Get(made[0], "y"), 170));
    }
    // With rate 0 nothing drops.
    const int32_t body = Make(OBJ_o_blt_e00, 200, 170);
    Set(body, "item", 2);
    Set(body, "rate", 0);
    const size_t items = Made(103).size();
    Fire(body, EVENT_OTHER, 11);
    EXPECT_EQ(Made(103).size(), items);
}

TEST_F(DemoCombatTest, TheRollingBodyRollsOutOnlyBeyondEightPixelsOnItsTravelSide)
{
    const double c = CamX();
    const struct
    {
        double facing, x;
        bool stays;
    } kCases[] = {
        {-1, c - 6, true},  {-1, c - 6.001, false}, {1, c + 326, true}, {1, c + 326.001, false},
        {-1, c + 400, true}, // coming in from the right
        {1, c - 100, true},  // coming in from the left
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.x - c);
        const int32_t body = Make(OBJ_o_blt_e00, k.x, 170);
        EXPECT_TRUE(GameEqual(Get(body, "by"), 170));
        EXPECT_TRUE(GameEqual(Get(body, "depth"), -170));
        Set(body, "image_xscale", k.facing);
        StepEvent(body);
        EXPECT_EQ(Alive(body), k.stays);
        if (k.stays) {
            EXPECT_TRUE(GameEqual(Get(body, "x"), k.x + 2 * k.facing));
            EXPECT_TRUE(GameEqual(Get(body, "angle"), -10 * k.facing));
        }
    }
    EXPECT_TRUE(SoundPlayed(26));
}

// Broken by a hero projectile: bursts, the body gone, then the drop and the
// projectile's impact placed at the body although the body was destroyed
// first.
TEST_F(DemoCombatTest, AHeroProjectileBreaksTheBodyAndStrikesAtIt)
{
    const int32_t a = Attacker(100, 172, 1);
    const int32_t fireball = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {190, 160, OBJ_o_blt_p00, 16}));
    const int32_t body = Make(OBJ_o_blt_e00, 200, 170);
    Set(body, "item", 2);
    CInstance* b = Instance_FindById(body);
    try {
        PerformEvent(b, Instance_FindById(fireball), OBJ_o_blt_e00, EVENT_COLLISION, OBJ_o_bullet_p);
    } catch (const ZqTSLException& e) {
        ADD_FAILURE() << e.Message();
    }
    EXPECT_FALSE(Alive(body));
    EXPECT_FALSE(Alive(fireball)) << "the fireball ends at its impact";
    EXPECT_EQ(Made(103).size(), 1u);
    const std::vector<int32_t> sparks = Made(93), impacts = Made(124);
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_TRUE(GameEqual(Get(sparks[0], "image_xscale"), 1));
    EXPECT_TRUE(GameEqual(Get(sparks[1], "image_yscale"), -1));
    EXPECT_TRUE(GameEqual(Get(sparks[0], "depth"), -170));
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_TRUE(GameEqual(Get(impacts[0], "x"), 200));
    EXPECT_TRUE(GameEqual(Get(impacts[0], "depth"), -170));
    EXPECT_TRUE(SoundPlayed(20));

    // A projectile on a depth line beyond its reach passes.
    const int32_t far = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {190, 160, OBJ_o_blt_p02, 6}));
    Set(far, "by", 163.999);
    const int32_t other = Make(OBJ_o_blt_e00, 200, 170);
    Set(other, "item", 99);
    PerformEvent(Instance_FindById(other), Instance_FindById(far), OBJ_o_blt_e00, EVENT_COLLISION, OBJ_o_bullet_p);
    EXPECT_TRUE(Alive(other));
    Set(far, "by", 164);
    PerformEvent(Instance_FindById(other), Instance_FindById(far), OBJ_o_blt_e00, EVENT_COLLISION, OBJ_o_bullet_p);
    EXPECT_FALSE(Alive(other));
}

// Broken by a hero hitbox: the bursts point away from the attacker unless
// the hitbox pushes one way.
TEST_F(DemoCombatTest, AHeroHitboxBreaksTheBodyIntoBurstsAwayFromIt)
{
    const struct
    {
        double hitboxX, xd, want;
    } kCases[] = {{180, 0, 1}, {220, 0, -1}, {200, 0, -1}, {180, -1, -1}, {220, 1, 1}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.hitboxX + k.xd);
        const size_t before = Made(98).size();
        const int32_t h = Make(OBJ_o_hitbox_p, k.hitboxX, 150);
        Set(h, "by", 170);
        Set(h, "dis", 6);
        Set(h, "sfx", 0);
        Set(h, "xd", k.xd);
        const int32_t body = Make(OBJ_o_blt_e00, 200, 170);
        Set(body, "item", 99);
        PerformEvent(Instance_FindById(body), Instance_FindById(h), OBJ_o_blt_e00, EVENT_COLLISION, OBJ_o_hitbox_p);
        EXPECT_FALSE(Alive(body));
        const std::vector<int32_t> bursts = Made(98);
        ASSERT_EQ(bursts.size(), before + 2);
        EXPECT_TRUE(GameEqual(Get(bursts[before], "image_xscale"), k.want));
        EXPECT_TRUE(GameEqual(Get(bursts[before + 1], "image_xscale"), k.want));
        EXPECT_TRUE(GameEqual(Get(bursts[before + 1], "image_yscale"), -1));
        EXPECT_TRUE(GameEqual(Get(bursts[before], "y"), 160));
    }
}

// The volley launcher: it rises out of sight, then five volleys of two
// falling shots land on lines between 164 and 192, the first of each in its
// band of the view; each shot becomes a 20-point blast on its line.
TEST_F(DemoCombatTest, TheVolleyLauncherRainsFiveVolleysOfTwoInsideTheDepthBand)
{
    const int32_t a = Attacker(100, 180, 1, OBJ_o_hitbox_e);
    const int32_t launcher = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {100, 148, 37, 0}));
    EXPECT_EQ(TestGame::ObjectOf(launcher), OBJ_o_blt_e04);
    const double c = CamX();
    std::vector<int32_t> seen;
    std::vector<std::vector<int32_t>> volleys;
    for (int step = 0; step < 160 && Alive(launcher); ++step) {
        ASSERT_TRUE(m_game.Step());
        std::vector<int32_t> fresh;
        for (int32_t id : Made(OBJ_o_blt_e04a))
            if (std::find(seen.begin(), seen.end(), id) == seen.end())
                fresh.push_back(id), seen.push_back(id);
        if (!fresh.empty())
            volleys.push_back(fresh);
    }
    EXPECT_FALSE(Alive(launcher));
    ASSERT_EQ(volleys.size(), 5u);
    const double kBand[5][2] = {{128, 192}, {16, 64}, {256, 304}, {64, 128}, {192, 256}};
    for (size_t v = 0; v < volleys.size(); ++v) {
        ASSERT_EQ(volleys[v].size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            const int32_t shot = volleys[v][k];
            if (!Alive(shot))
                continue; // landed already
            const double line = Get(shot, "by");
            EXPECT_GE(line, 164);
            EXPECT_LE(line, 192);
            const double x = Get(shot, "x") - c;
            EXPECT_GE(x, k == 0 ? kBand[v][0] : 16);
            EXPECT_LE(x, k == 0 ? kBand[v][1] : 304);
            EXPECT_TRUE(GameEqual(Get(shot, "image_yscale"), -1));
            EXPECT_TRUE(GameEqual(Get(shot, "ap"), 0));
        }
    }
    // The last volley lands and becomes blasts on its lines.
    ASSERT_TRUE(m_game.Step(30));
    const std::vector<int32_t> blasts = Made(OBJ_o_blt_e05);
    ASSERT_FALSE(blasts.empty());
    for (int32_t b : blasts) {
        EXPECT_TRUE(GameEqual(Get(b, "ap"), 20));
        EXPECT_TRUE(GameEqual(Get(b, "y"), Get(b, "by")));
        EXPECT_GE(Get(b, "by"), 164);
        EXPECT_LE(Get(b, "by"), 192);
    }
}

// Knock-outs of the enemy projectiles that hero attacks can reach.
TEST_F(DemoCombatTest, HeroAttacksKnockEnemyProjectilesOutIntoDebris)
{
    const struct
    {
        int32_t projectile;
        bool byProjectile;
        int32_t debris;
        double dy;
    } kCases[] = {
        {OBJ_o_blt_e01, false, 6, 0},
        {OBJ_o_blt_e01, true, 6, -16},
        {OBJ_o_blt_e02, false, 26, 0},
        {OBJ_o_blt_e02, true, 6, -16},
    };
    const int32_t enemy = Attacker(150, 170, -1, OBJ_o_hitbox_e);
    const int32_t hero = Attacker(100, 170, 1);
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.projectile * 10 + k.byProjectile);
        const int32_t shot = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, enemy, {150, 150, static_cast<double>(k.projectile), 8}));
        const int32_t attack = k.byProjectile
                                   ? static_cast<int32_t>(RunAs(tsl_Script_create_bullet, hero, {140, 150, OBJ_o_blt_p02, 6}))
                                   : Make(OBJ_o_hitbox_p, 140, 150);
        Set(attack, "by", 175);
        Set(attack, "dis", 6);
        Set(attack, "sfx", 0);
        const size_t before = Made(k.debris).size();
        const int32_t sparks = static_cast<int32_t>(Made(93).size());
        PerformEvent(Instance_FindById(shot), Instance_FindById(attack), k.projectile, EVENT_COLLISION,
                     k.byProjectile ? OBJ_o_bullet_p : OBJ_o_hitbox_p);
        EXPECT_FALSE(Alive(shot));
        const std::vector<int32_t> debris = Made(k.debris);
        ASSERT_EQ(debris.size(), before + 1);
        const int32_t d = debris.back();
        EXPECT_TRUE(GameEqual(Get(d, "y"), 150 + k.dy));
        EXPECT_TRUE(GameEqual(Get(d, "by"), 170));
        EXPECT_TRUE(GameEqual(Get(d, "xspd"), 1));
        EXPECT_TRUE(GameEqual(Get(d, "depth"), -170));
        if (k.byProjectile) {
            EXPECT_TRUE(GameEqual(Get(attack, "ex"), 150));
            EXPECT_TRUE(GameEqual(Get(attack, "ed"), -170.1));
            EXPECT_EQ(static_cast<int32_t>(Made(93).size()), sparks + 1) << "the projectile's impact";
        }
        // Debris drifts back and fades away.
        StepEvent(d);
        EXPECT_TRUE(GameEqual(Get(d, "x"), 151));
        ASSERT_TRUE(m_game.Step(25));
        EXPECT_FALSE(Alive(d));
    }
}

TEST_F(DemoCombatTest, AnEnemyFireballEndsAfterTwentyStepsAndTheBlastWithItsAnimation)
{
    const int32_t enemy = Attacker(150, 170, -1, OBJ_o_hitbox_e);
    const int32_t f = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, enemy, {150, 150, OBJ_o_blt_e03, 8}));
    EXPECT_TRUE(GameEqual(Get(f, "dis"), 8));
    ASSERT_TRUE(m_game.Step(19));
    ASSERT_TRUE(Alive(f));
    EXPECT_TRUE(GameEqual(Get(f, "x"), 150 - 19 * 6));
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(Alive(f));

    const int32_t blast = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, enemy, {150, 170, OBJ_o_blt_e05, 20}));
    EXPECT_TRUE(SoundPlayed(1));
    int steps = 0;
    while (Alive(blast) && steps < 400) {
        ASSERT_TRUE(m_game.Step());
        ++steps;
    }
    EXPECT_FALSE(Alive(blast));
    EXPECT_GT(steps, 1);
}

class DemoPickupTest : public DemoCombatTest
{
protected:
    // A hero of the object with the crouch state in its table, player n.
    int32_t Hero(int32_t object, double n)
    {
        const int32_t h = Make(object, 100, 170);
        CInstance* c = Instance_FindById(h);
        ScopedValue ignored, entry, image, key;
        Run(tsl_Script_anim_init, c, {}, &ignored.value);
        ZqObjectBase* e = RValue_NewStruct(&entry.value);
        GameCall_SetVarReal(e, g_var_event, 2);
        const RValue frame = GameCall_Real(5);
        RValue_ArraySetValue(&image.value, &frame, e, 0);
        GameCall_SetVar(e, g_var_image, &image.value);
        RValue_InitString(&key.value, "squat2");
        Run(tsl_Script_anim_add, c, {&key.value, &entry.value}, &ignored.value);
        Set(h, "n", n);
        return h;
    }
    void Collect(int32_t pickup, int32_t hero)
    {
        CInstance* p = Instance_FindById(pickup);
        ScopedValue result, get;
        const RValue id = GameCall_Real(hero);
        GameCall_GetOf(&(get.value = GameCall_Real(pickup)), g_var_get, &get.value);
        try {
            GameCall_Value(p, p, &result.value, &get.value, {&id});
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    bool Crouches(int32_t hero) { return TestGame::Text(hero, "anim").value_or("") == "squat2"; }
};

TEST_F(DemoPickupTest, EachPickupChangesItsPlayersEntryAndGoes)
{
    const struct
    {
        int32_t pickup;
        const char* entry;
        double before, after;
        int32_t sound;
    } kCases[] = {
        {OBJ_o_item03, "hp", 10, 125, 40},  {OBJ_o_item04, "hp", 125, 125, 40}, {OBJ_o_item04, "hp", 50, 110, 40},
        {OBJ_o_item05, "hp", 100, 125, 40}, {OBJ_o_item05, "hp", 80, 115, 40},  {OBJ_o_item06, "hp", 100, 120, 40},
        {OBJ_o_item07, "rest", 3, 4, 37},   {OBJ_o_item08, "rest", 3, 5, 37},   {OBJ_o_item08, "rest", 5, 7, 37},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.pickup * 1000 + k.before);
        const int32_t hero = Hero(OBJ_o_kesh, 1);
        Set(TestGame::kGlobal, k.entry, k.before, 1);
        Set(TestGame::kGlobal, k.entry, 77, 0);
        const int32_t p = Make(k.pickup, 100, 170);
        const size_t sounds = m_game.SoundPlays().size();
        Collect(p, hero);
        EXPECT_TRUE(GameEqual(Get(TestGame::kGlobal, k.entry, 1), k.after));
        EXPECT_TRUE(GameEqual(Get(TestGame::kGlobal, k.entry, 0), 77));
        EXPECT_TRUE(Crouches(hero));
        ASSERT_EQ(m_game.SoundPlays().size(), sounds + 1);
        EXPECT_EQ(m_game.SoundPlays().back().index, k.sound);
        EXPECT_FALSE(Alive(p));
    }
}

TEST_F(DemoPickupTest, AWeaponPickupServesOnlyItsHero)
{
    const struct
    {
        int32_t pickup, hero;
        bool taken;
        double weapon;
    } kCases[] = {
        {OBJ_o_item00, OBJ_o_tarren, true, 1}, {OBJ_o_item00, OBJ_o_kesh, false, 0},
        {OBJ_o_item01, OBJ_o_kesh, true, 8},   {OBJ_o_item01, OBJ_o_brulo, false, 0},
        {OBJ_o_item02, OBJ_o_brulo, true, 8},  {OBJ_o_item02, OBJ_o_tarren, false, 0},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.pickup * 1000 + k.hero);
        const int32_t hero = Hero(k.hero, 0);
        Set(TestGame::kGlobal, "wpn", k.taken ? 5 : 0, 0); // a weapon held already is replaced
        const int32_t p = Make(k.pickup, 100, 170);
        const size_t sounds = m_game.SoundPlays().size();
        Collect(p, hero);
        EXPECT_EQ(Alive(p), !k.taken);
        EXPECT_EQ(Crouches(hero), k.taken);
        EXPECT_TRUE(GameEqual(Get(TestGame::kGlobal, "wpn", 0), k.weapon));
        EXPECT_EQ(m_game.SoundPlays().size(), sounds + (k.taken ? 1 : 0));
        if (k.taken) {
            EXPECT_EQ(m_game.SoundPlays().back().index, 6);
        }
    }
}

// The hero's search at its feet finds every pickup through their parent.
TEST_F(DemoPickupTest, EveryPickupIsFoundThroughThePickupParent)
{
    for (int32_t object : {84, 12, 107, 103, 127, 76, 120, 9, 22}) {
        const int32_t p = Make(object, 60, 170);
        ScopedValue found;
        const RValue x = GameCall_Real(60), y = GameCall_Real(169), parent = GameCall_Real(101);
        GameCall_Builtin(m_spawner, m_spawner, &found.value, g_fn_instance_position, {&x, &y, &parent});
        EXPECT_EQ(RValue_ToInt32(&found.value), p) << object;
        ScopedValue gone;
        GameCall_Builtin(Instance_FindById(p), Instance_FindById(p), &gone.value, g_fn_instance_destroy, {});
    }
}

// A lost weapon 16 pixels above a standing hero: up 13.2 more pixels over
// eleven steps, down onto the line in its 29th step 29 pixels back, then 40
// steps of blinking.
TEST_F(DemoCombatTest, ALostWeaponLandsInItsTwentyNinthStepAndBlinksForForty)
{
    const int32_t w = Make(OBJ_o_item00a, 100, 170 - 16);
    RunAs(tsl_Script_init_tsl_Object_o_item00a_Create_0, w, {170, -1});
    EXPECT_TRUE(GameEqual(Get(w, "depth"), -170));
    double top = 1e9;
    for (int step = 1; step <= 28; ++step) {
        StepEvent(w);
        top = std::min(top, Get(w, "y"));
        EXPECT_TRUE(GameEqual(Get(w, "step"), 0)) << step;
    }
    EXPECT_TRUE(GameEqual(top, 170 - 16 - 13.2));
    StepEvent(w);
    EXPECT_TRUE(GameEqual(Get(w, "step"), 1));
    EXPECT_TRUE(GameEqual(Get(w, "y"), 170));
    EXPECT_TRUE(GameEqual(Get(w, "x"), 71));
    EXPECT_TRUE(GameEqual(Get(w, "image_angle"), 0));
    EXPECT_TRUE(GameEqual(Get(w, "alarm", 0), 40));
    ASSERT_TRUE(m_game.Step(39));
    EXPECT_TRUE(Alive(w));
    EXPECT_TRUE(GameEqual(Get(w, "x"), 71));
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(Alive(w));

    // Kesh's and Brulo's lost weapon behaves the same.
    const int32_t k = Make(108, 100, 154);
    ScopedValue result, init;
    const RValue by = GameCall_Real(170), xspd = GameCall_Real(1), id = GameCall_Real(k);
    GameCall_GetOf(&id, g_var_init, &init.value);
    GameCall_Value(Instance_FindById(k), Instance_FindById(k), &result.value, &init.value, {&by, &xspd});
    for (int step = 0; step < 29; ++step)
        StepEvent(k);
    EXPECT_TRUE(GameEqual(Get(k, "step"), 1));
    EXPECT_TRUE(GameEqual(Get(k, "x"), 129));
}

// A drop starting on its line rises 9 pixels, falls and lands in its 19th
// step, where its pickup takes its place.
TEST_F(DemoCombatTest, ADropLandsInItsNineteenthStepAsItsPickup)
{
    const struct
    {
        int32_t drop, pickup;
        double y;
        int landing;
    } kCases[] = {{44, 127, 170, 19}, {60, 76, 170, 19}, {110, 120, 170, 19}, {44, 127, 100, 0}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.drop);
        const int32_t d = Make(k.drop, 120, k.y);
        Set(d, "by", 170);
        Set(d, "xspd", 1.6);
        const size_t before = Made(k.pickup).size();
        int step = 0;
        double top = k.y;
        while (Alive(d) && step < 100) {
            StepEvent(d);
            ++step;
            if (Alive(d))
                top = std::min(top, Get(d, "y"));
        }
        if (k.landing > 0) {
            EXPECT_EQ(step, k.landing);
            EXPECT_TRUE(GameEqual(top, k.y - 9));
        }
        const std::vector<int32_t> made = Made(k.pickup);
        ASSERT_EQ(made.size(), before + 1);
        EXPECT_TRUE(GameEqual(Get(made.back(), "y"), 170));
        EXPECT_NEAR(Get(made.back(), "x"), 120 + 1.6 * step, 1e-3); // positions are single precision
    }
}

TEST_F(DemoCombatTest, EffectsPlayAndRemoveThemselves)
{
    // The glide: 5 pixels a step along its facing, up 1 or, upside down or
    // flat, 0.6; gone after 18 steps.
    const struct
    {
        double xscale, yscale, dy;
    } kCases[] = {{-1, -1, -0.6}, {1, 1, -1}, {1, 0, -0.6}};
    for (const auto& k : kCases) {
        const int32_t e = Make(98, 100, 100);
        Set(e, "image_xscale", k.xscale);
        Set(e, "image_yscale", k.yscale);
        ASSERT_TRUE(m_game.Step(17));
        ASSERT_TRUE(Alive(e));
        EXPECT_NEAR(Get(e, "x"), 100 + 17 * 5 * k.xscale, 1e-3);
        EXPECT_NEAR(Get(e, "y"), 100 + 17 * k.dy, 1e-3);
        ASSERT_TRUE(m_game.Step());
        EXPECT_FALSE(Alive(e));
    }
    // The spark lands within 2 pixels of where it was made, keeps depth 0
    // when its creator gives none, and ends with its animation.
    const int32_t spark = Make(93, 100, 50);
    EXPECT_LE(std::fabs(Get(spark, "x") - 100), 2);
    EXPECT_LE(std::fabs(Get(spark, "y") - 50), 2);
    EXPECT_TRUE(GameEqual(Get(spark, "depth"), 0));
    const int32_t burst = Make(124, 100, 50);
    int steps = 0;
    while ((Alive(spark) || Alive(burst)) && steps < 400) {
        ASSERT_TRUE(m_game.Step());
        ++steps;
    }
    EXPECT_FALSE(Alive(spark));
    EXPECT_FALSE(Alive(burst));
}

// Every projectile that draws a shadow leaves the draw alpha at 1.
TEST_F(DemoCombatTest, ShadowDrawingLeavesTheAlphaAtOne)
{
    const int32_t a = Attacker(100, 170, 1);
    for (int32_t object : {OBJ_o_blt_p02, OBJ_o_blt_p03, OBJ_o_blt_p04, OBJ_o_blt_p05, OBJ_o_blt_e01, OBJ_o_blt_e02,
                           OBJ_o_blt_e04, OBJ_o_blt_e04a, OBJ_o_blt_e00}) {
        SCOPED_TRACE(object);
        const int32_t p = static_cast<int32_t>(RunAs(tsl_Script_create_bullet, a, {120, 150, static_cast<double>(object), 6}));
        Set(p, "by", 170);
        GR_Draw_Set_Alpha(0.7f);
        Fire(p, EVENT_DRAW, 0);
        EXPECT_FLOAT_EQ(GR_Draw_Get_Alpha(), 1.0f);
    }
}

} // namespace
