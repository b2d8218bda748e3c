// The three rivals on the enemy fixture's director stand-in: their set-up
// and drawing, regeneration, decisions, attacks on a hero with the hero's
// own states, the counters, the grabs, and a fight of a hero against all
// three in the final battle's room.
#include "tests/game/EnemyFamilyFixture.h"

#include "base/test/TestHooks.h"
#include "game/Module/GameCode_Functions.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<TestSpriteDraw> s_draws;

void NoteDraw(const TestSpriteDraw& draw)
{
    s_draws.push_back(draw);
}

} // namespace

class RivalTest : public EnemyFamilyTest
{
protected:
    // A hero with its own states (not the fixture's stand-in), player n.
    CInstance* RealHero(double x, double by, int32_t object = OBJ_o_tarren)
    {
        CInstance* hero = Spawn(object, x, by);
        if (hero == nullptr)
            return nullptr;
        Set(hero, g_var_n, 0);
        Set(hero, g_var_by, by);
        SetBuiltin(hero, g_var_depth, -by);
        Set(hero, g_var_miss, 0);
        Set(hero, g_var_miss_time, 0);
        Set(hero, g_var_born_time, 0);
        return hero;
    }
    // A rival in state, its target the hero, the distances fresh.
    CInstance* Facing(int32_t object, CInstance* hero, double x, double by, const char* state)
    {
        CInstance* c = Fighter(object, x, by, state);
        Target(c, hero);
        return c;
    }
    void Alarm(int32_t object, CInstance* c)
    {
        try {
            if (object == OBJ_o_enemy10a) tsl_Object_o_enemy10a_Alarm_0(c, c);
            else if (object == OBJ_o_enemy11a) tsl_Object_o_enemy11a_Alarm_0(c, c);
            else tsl_Object_o_enemy12a_Alarm_0(c, c);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    void Touch(CInstance* rival, CInstance* hero)
    {
        try {
            tsl_Object_o_enemy12a_Collision_o_player(rival, hero);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    void Event(void (*event)(ZqObjectBase*, ZqObjectBase*), CInstance* self, CInstance* other)
    {
        try {
            event(self, other);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    static double Health(int n = 0) { return TestGame::Real(TestGame::kGlobal, "hp", n).value_or(-1); }
    // A sprite's frame drawn at its origin on a cleared 32 x 48 surface, as
    // 0xRRGGBB per pixel (0 where nothing is drawn).
    std::vector<uint32_t> Pixels(double sprite, double frame)
    {
        const double surface = RunnerBuiltin("surface_create", {32, 48});
        RunnerBuiltin("surface_set_target", {surface});
        RunnerBuiltin("draw_clear_alpha", {0, 1});
        RunnerBuiltin("draw_sprite", {sprite, frame, 16, 47});
        RunnerBuiltin("surface_reset_target", {});
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x)
                pixels.push_back(static_cast<uint32_t>(RunnerBuiltin("surface_getpixel_ext", {surface, double(x), double(y)})) & 0xFFFFFF);
        RunnerBuiltin("surface_free", {surface});
        return pixels;
    }
};

// Each Create leaves its rival unseen and untouchable in "wait" with its
// numbers; once in view with a hero about it shows itself and walks.
TEST_F(RivalTest, EachRivalComesOutOfCreateWaitingWithItsNumbers)
{
    const struct
    {
        int32_t object;
        const char* name;
        double head, hp, ap, atkDis, standTm, walkTm, walkX, walkY;
    } rows[] = {
        {OBJ_o_enemy10a, "Tarren", 24, 340, 6, 26, 10, 180, 1.2, 1},
        {OBJ_o_enemy11a, "Kesh", 25, 310, 8, 30, 10, 150, 1.4, 1.1},
        {OBJ_o_enemy12a, "Brulo", 26, 370, 12, 28, 10, 150, 1.1, 0.9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CInstance* c = Spawn(row.object, 150, 150);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Text(c, "name"), row.name);
        EXPECT_EQ(Anim(c), "wait");
        EXPECT_EQ(Builtin(c, g_var_visible), 0);
        EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
        for (const auto& [field, value] : std::vector<std::pair<const char*, double>>{
                 {"head", row.head}, {"hp", row.hp}, {"maxhp", row.hp}, {"ap", row.ap}, {"atk_dis", row.atkDis},
                 {"stand_tm", row.standTm}, {"walk_tm", row.walkTm}, {"walk_xspd", row.walkX},
                 {"walk_yspd", row.walkY}, {"walk_xspd2", row.walkX * 0.8}, {"walk_yspd2", row.walkY * 0.8},
                 {"ski", 1}, {"rate", 0}, {"aydis", 6}})
            EXPECT_TRUE(GameEqual(Var(c, field), value)) << field << " " << Var(c, field);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(GameEqual(Var(c, "ah", i), std::vector<double>{1, 3, 6}[i]));
        EXPECT_TRUE(GameEqual(Var(c, "alarm", 0), 1));
        Destroy(c);
    }
    CInstance* kesh = Spawn(OBJ_o_enemy11a, 150, 150);
    EXPECT_TRUE(GameEqual(Var(kesh, "kic"), 1));
    Destroy(kesh);
    CInstance* brulo = Spawn(OBJ_o_enemy12a, 150, 150);
    EXPECT_TRUE(GameEqual(Var(brulo, "cat"), 0));
    EXPECT_TRUE(GameEqual(Var(brulo, "cyc_time"), 1300));
    Destroy(brulo);

    // In view with a hero about: shown, hittable and walking (a draw of 0
    // picks the straight walk, the second one its length).
    CInstance* hero = Hero(0, 60, 150);
    ASSERT_NE(hero, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CInstance* c = Spawn(row.object, 150, 150);
        ForcedDraws draws{0, 0};
        Step(c);
        EXPECT_EQ(Anim(c), "walk");
        EXPECT_EQ(Builtin(c, g_var_visible), 1);
        EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
        EXPECT_TRUE(GameEqual(Own(c, g_var_tag), hero->m_id));
        Destroy(c);
    }
}

// The drawing: the rival's own sprite with the hero's figure, each frame
// shifted along the facing by its offset; a dying rival blinks.
TEST_F(RivalTest, RivalsDrawTheirFramesWithTheirOffsets)
{
    const struct
    {
        int32_t object;
        void (*draw)(ZqObjectBase*, ZqObjectBase*);
        double frame, facing, dx, dy;
    } cases[] = {
        {OBJ_o_enemy10a, tsl_Object_o_enemy10a_Draw_0, 2, 1, -9, 0},
        {OBJ_o_enemy10a, tsl_Object_o_enemy10a_Draw_0, 31, -1, -2, 0},
        {OBJ_o_enemy10a, tsl_Object_o_enemy10a_Draw_0, 7, 1, 0, 0},
        {OBJ_o_enemy11a, tsl_Object_o_enemy11a_Draw_0, 3, -1, 9, 5},
        {OBJ_o_enemy11a, tsl_Object_o_enemy11a_Draw_0, 28, 1, -5, 0},
        {OBJ_o_enemy12a, tsl_Object_o_enemy12a_Draw_0, 2, -1, 7, 2},
        {OBJ_o_enemy12a, tsl_Object_o_enemy12a_Draw_0, 15, 1, -10, 0},
    };
    const double surface = RunnerBuiltin("surface_create", {64, 64});
    RunnerBuiltin("surface_set_target", {surface});
    TestHooks_SetSpriteDrawObserver(NoteDraw);
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.object << " frame " << k.frame);
        CInstance* c = Fighter(k.object, 100, 150);
        TestGame::Set(c->m_id, "image_index", k.frame);
        TestGame::Set(c->m_id, "image_xscale", k.facing);
        s_draws.clear();
        Event(k.draw, c, c);
        ASSERT_FALSE(s_draws.empty());
        const TestSpriteDraw& d = s_draws.back();
        EXPECT_EQ(d.sprite, k.object); // each rival shows its own sprite
        EXPECT_EQ(d.subimg, k.frame);
        EXPECT_EQ(d.x, 100 + k.dx);
        EXPECT_EQ(d.y, 150 + k.dy);
        EXPECT_EQ(d.xscale, k.facing);
        // Dying: nothing on even steps, the body on odd ones.
        Switch(c, "die");
        for (double time : {1000.0, 1001.0}) {
            TestGame::Set(TestGame::kGlobal, "time", time);
            s_draws.clear();
            Event(k.draw, c, c);
            EXPECT_EQ(s_draws.empty(), time == 1000.0) << time;
        }
        Destroy(c);
    }
    TestHooks_SetSpriteDrawObserver(nullptr);
    RunnerBuiltin("surface_reset_target", {});
}

// The demo data holds what the rivals show and play: each rival's frames in
// its hero's figure and fill with a two-pixel outline of its own, the portraits,
// the hitbox sprites and the sounds.
TEST_F(RivalTest, TheDemoDataHoldsTheRivalsArtAndSounds)
{
    const struct
    {
        int32_t object, hero, frames;
    } looks[] = {{OBJ_o_enemy10a, OBJ_o_tarren, 33}, {OBJ_o_enemy11a, OBJ_o_kesh, 30}, {OBJ_o_enemy12a, OBJ_o_brulo, 25}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.object);
        CInstance* c = Spawn(l.object, 100, 150);
        CInstance* h = Spawn(l.hero, 100, 150);
        const double sprite = Builtin(c, g_var_sprite_index), heroSprite = Builtin(h, g_var_sprite_index);
        EXPECT_NE(sprite, heroSprite);
        EXPECT_GE(RunnerBuiltin("sprite_get_number", {sprite}), l.frames);
        const std::vector<uint32_t> rival = Pixels(sprite, 0);
        const std::vector<uint32_t> hero = Pixels(heroSprite, 0);
        int fill = 0, outline = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x) {
                const size_t at = static_cast<size_t>(y) * 32 + x;
                ASSERT_EQ(rival[at] != 0, hero[at] != 0) << x << ", " << y << ": the hero's figure";
                if (hero[at] == 0)
                    continue;
                const auto drawn = [&](int nx, int ny) {
                    return nx >= 0 && ny >= 0 && nx < 32 && ny < 48 && hero[static_cast<size_t>(ny) * 32 + nx] != 0;
                };
                // The rival's outline is two pixels thick.
                bool edge = false;
                for (int d = 1; d <= 2; ++d)
                    edge = edge || !drawn(x - d, y) || !drawn(x + d, y) || !drawn(x, y - d) || !drawn(x, y + d);
                if (edge) {
                    outline += rival[at] != hero[at];
                } else {
                    EXPECT_EQ(rival[at], hero[at]) << x << ", " << y << ": the hero's fill";
                    ++fill;
                }
            }
        EXPECT_GT(fill, 0);
        EXPECT_GT(outline, 0) << "an outline of its own";
        Destroy(c);
        Destroy(h);
    }
    EXPECT_GE(RunnerBuiltin("sprite_get_number", {78}), 27) << "portraits 24 to 26";
    for (double hitbox : {12, 16, 36, 43, 49, 82, 83, 92, 142})
        EXPECT_GT(RunnerBuiltin("sprite_exists", {hitbox}), 0.5) << hitbox;
    for (double sound : {18, 20, 25, 28, 31, 32, 39, 44})
        EXPECT_GT(RunnerBuiltin("audio_exists", {sound}), 0.5) << sound;
}

// Regeneration by the number of live enemies, capped at the maximum; more
// than three enemies take the smallest gain without an error.
TEST_F(RivalTest, RegenerationGainsMoreTheFewerEnemiesAreLeft)
{
    const struct
    {
        int32_t object;
        double hp;
        int others;
        double after;
        bool shown;
    } cases[] = {
        {OBJ_o_enemy10a, 300, 0, 306, true}, {OBJ_o_enemy10a, 300, 1, 303, true},
        {OBJ_o_enemy11a, 100, 0, 106, true}, {OBJ_o_enemy11a, 100, 2, 101, true},
        {OBJ_o_enemy11a, 308, 0, 310, true}, {OBJ_o_enemy12a, 367, 0, 370, true},
        {OBJ_o_enemy10a, 300, 4, 301, true}, {OBJ_o_enemy12a, 370, 0, 370, false},
        {OBJ_o_enemy10a, 0, 0, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.object << " at " << k.hp << " with " << k.others);
        CInstance* c = Fighter(k.object, 100, 150);
        Set(c, g_var_hp, k.hp);
        std::vector<CInstance*> others;
        for (int i = 0; i < k.others; ++i)
            others.push_back(Enemy(200 + 10 * i, 150));
        const size_t bars = Bars().size();
        Alarm(k.object, c);
        EXPECT_TRUE(GameEqual(Var(c, "hp"), k.after)) << Var(c, "hp");
        EXPECT_TRUE(GameEqual(Var(c, "alarm", 0), 150));
        ASSERT_EQ(Bars().size(), bars + (k.shown ? 1 : 0));
        if (k.shown) {
            EXPECT_EQ(Bars().back().method, "update_bar");
            EXPECT_EQ(Bars().back().enemy, c->m_id);
        }
        for (CInstance* o : others)
            Destroy(o);
        Destroy(c);
    }

    // In the running game: the first tick one step after Create, then one
    // every 150 steps.
    CInstance* c = Fighter(OBJ_o_enemy10a, 100, 150, "wait2");
    Set(c, g_var_hp, 300);
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 306));
    ASSERT_TRUE(m_game.Step(149));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 306));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 312));
}

// Tarren's walk hops into the air kick only from 48 to 64 pixels, and the
// step that starts it does not move.
TEST_F(RivalTest, TarrenAirKicksFromItsBandOnly)
{
    for (const double ax : {47.0, 48.0, 64.0, 65.0}) {
        SCOPED_TRACE(ax);
        CInstance* hero = Hero(0, 100 + ax, 150);
        CInstance* c = Facing(OBJ_o_enemy10a, hero, 100, 150, "walk");
        Set(c, g_var_act_time, 100);
        Step(c);
        const bool kicks = ax == 48 || ax == 64;
        EXPECT_EQ(Anim(c), kicks ? "airkick" : "walk");
        if (kicks) {
            EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 100));
        }
        else EXPECT_NEAR(Builtin(c, g_var_x), 101.2, 1e-4);
        Destroy(c);
        Destroy(hero);
    }
}

// The jab strikes the real hero for ap with a light hit; because it landed
// the rival goes on to the second jab.
TEST_F(RivalTest, TarrenJabHitsAHeroAndChains)
{
    CInstance* hero = RealHero(120, 150);
    ASSERT_NE(hero, nullptr);
    CInstance* c = Facing(OBJ_o_enemy10a, hero, 100, 150, "punch");
    Steps(c, 3);
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 6));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 0));
    const double before = Health();
    Event(tsl_Object_o_player_Collision_o_hitbox_e, hero, box);
    EXPECT_TRUE(GameEqual(Health(), before - 6));
    EXPECT_TRUE(GameEqual(Var(c, "hit"), 1));
    Steps(c, 8);
    EXPECT_EQ(Anim(c), "punch2");
}

// The counter fireball leaves on the 26th step, 12 ahead and 14 above the
// sliding rival, with ap + 10; the chance builds by 1.5 a blow up to 25.
TEST_F(RivalTest, TarrenCountersWithAFireball)
{
    CInstance* hero = Hero(0, 40, 150);
    CInstance* c = Facing(OBJ_o_enemy10a, hero, 200, 150, "stand");
    {
        ForcedDraws draws{};
        for (int blow = 1; blow <= 18; ++blow) {
            draws.Queue(99);
            EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy10a_Create_0, c, {double(hero->m_id)}), 0));
            if (blow == 16) {
                EXPECT_TRUE(GameEqual(Var(c, "rate"), 24));
            }
            if (blow >= 17) {
                EXPECT_TRUE(GameEqual(Var(c, "rate"), 25)) << "capped from the 17th blow on";
            }
        }
        EXPECT_TRUE(GameEqual(Var(c, "rate"), 25));
        draws.Queue(24.9);
        EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy10a_Create_0, c, {double(hero->m_id)}), 2));
    }
    EXPECT_EQ(Anim(c), "flarecast");
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 0));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_image_xscale), -1)); // turned to the attacker
    Steps(c, 25);
    EXPECT_TRUE(TestGame::Find(OBJ_o_blt_e03).empty());
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Step(c);
    const std::vector<int32_t> fireballs = TestGame::Find(OBJ_o_blt_e03);
    ASSERT_EQ(fireballs.size(), 1u);
    EXPECT_TRUE(GameEqual(*TestGame::Real(fireballs[0], "x"), Builtin(c, g_var_x) - 12));
    EXPECT_TRUE(GameEqual(*TestGame::Real(fireballs[0], "y"), Builtin(c, g_var_y) - 14));
    EXPECT_TRUE(GameEqual(*TestGame::Real(fireballs[0], "ap"), 16));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    EXPECT_GT(Builtin(c, g_var_x), 200); // slid back from the attacker
    Steps(c, 10);
    EXPECT_EQ(Anim(c), "stand");
}

// Backing off runs 36 steps at 2 a step, then the dash aims at the hero's
// feet: 12 a step from its third frame on, 8 % slower each step, with a
// knock-down of ap + 10, untouchable until the rival stands again.
TEST_F(RivalTest, TarrenBacksOffThenDashes)
{
    CInstance* hero = Hero(0, 160, 150);
    CInstance* c = Facing(OBJ_o_enemy10a, hero, 100, 150, "back");
    SetBuiltin(c, g_var_image_xscale, 1);
    Switch(c, "back");
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), -2));
    Steps(c, 35);
    EXPECT_EQ(Anim(c), "back");
    Step(c);
    ASSERT_EQ(Anim(c), "punch4");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    EXPECT_TRUE(GameEqual(Var(c, "dir"), 0)); // the hero straight ahead on its line
    // The switching step counts as the dash's first.
    Steps(c, 7);
    EXPECT_TRUE(GameEqual(Var(c, "spd"), 12));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 16));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    Step(c);
    EXPECT_NEAR(Var(c, "xspd"), 12 * 0.92, 1e-4);
    Steps(c, 29);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_EQ(HitboxOf(c), nullptr);
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
}

// Kesh's entrance: a leap to the left, untouchable, that lands holding its
// pose in "wait2".
TEST_F(RivalTest, KeshLeapsInAndHoldsItsPose)
{
    CInstance* c = Fighter(OBJ_o_enemy11a, 300, 150, "come");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    EXPECT_EQ(Builtin(c, g_var_image_xscale), -1);
    int steps = 0;
    for (; steps < 100 && Anim(c) == "come"; ++steps)
        Step(c);
    EXPECT_EQ(Anim(c), "wait2");
    EXPECT_NEAR(Builtin(c, g_var_x), 300 - 3.4 * (steps - 1), 1e-3); // stopped on the landing step
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 0));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 20);
    EXPECT_EQ(Anim(c), "wait2");
}

// Kesh's jump kick fires only from 64 to 80 pixels; its uppercut meets a
// hero in the air close by.
TEST_F(RivalTest, KeshJumpKicksFromItsBandAndUppercutsAHeroInTheAir)
{
    for (const double ax : {63.0, 64.0, 80.0, 81.0}) {
        SCOPED_TRACE(ax);
        CInstance* hero = Hero(0, 100 + ax, 150);
        CInstance* c = Facing(OBJ_o_enemy11a, hero, 100, 150, "walk");
        Set(c, g_var_act_time, 100);
        Step(c);
        const bool kicks = ax == 64 || ax == 80;
        EXPECT_EQ(Anim(c), kicks ? "airkick" : "walk");
        if (kicks) {
            EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 100));
        }
        Destroy(c);
        Destroy(hero);
    }
    CInstance* hero = Hero(0, 120, 150);
    CInstance* c = Facing(OBJ_o_enemy11a, hero, 100, 150, "stand");
    Set(hero, g_var_anim_event, 3);
    Step(c);
    EXPECT_EQ(Anim(c), "punch2");
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 4);
    EXPECT_EQ(Anim(c), "punch2a");
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 16));
}

// Kesh's counter: rate climbs to its cap of 20 in 14 hits, a won roll
// starts "punch3", which zeroes it; the lunge strikes for ap + 4.
TEST_F(RivalTest, KeshBlocksAndCountersWithALunge)
{
    CInstance* hero = Hero(0, 130, 150);
    CInstance* c = Facing(OBJ_o_enemy11a, hero, 100, 150, "stand");
    Set(c, g_var_kic, 0);
    ForcedDraws draws{};
    for (int hit = 1; hit <= 14; ++hit) {
        draws.Queue(99);
        CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy11a_Create_0, c, {double(hero->m_id)});
        if (hit == 13) {
            EXPECT_TRUE(GameEqual(Var(c, "rate"), 19.5));
        }
    }
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 20));
    EXPECT_TRUE(GameEqual(Var(c, "kic"), 1));
    // A real blow through the parent's collision, the roll won: no damage.
    draws.Queue(19.9);
    MeleeHit(c, Hitbox(hero, 110, 150, 0));
    EXPECT_EQ(Anim(c), "punch3");
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 0));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 310));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 30);
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 12));
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 8));
    Steps(c, 26);
    EXPECT_EQ(Anim(c), "stand");
}

// A finished punch leaves Brulo meaning to throw: its walk then presses on
// to touching distance, keeping its speeds there; a walk that runs out of
// time drops the target and flips the intent.
TEST_F(RivalTest, BruloWalksInToThrowAfterAPunch)
{
    CInstance* hero = Hero(0, 120, 150);
    CInstance* c = Facing(OBJ_o_enemy12a, hero, 100, 150, "punch");
    Steps(c, 22);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Var(c, "cat"), 1));
    const struct
    {
        double ax, ay, xspd, yspd;
    } cases[] = {{10, 2, 0.3, 0.2}, {12, 2, 1.1, 0}, {12, 10, 1.1, 0}, {10, 10, 0, 0.9}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.ax << ", " << k.ay);
        CInstance* target = Hero(0, 100 + k.ax, 150 + k.ay);
        CInstance* b = Facing(OBJ_o_enemy12a, target, 100, 150, "walk");
        Set(b, g_var_cat, 1);
        Set(b, g_var_act_time, 100);
        Set(b, g_var_xspd, 0.3);
        Set(b, g_var_yspd, 0.2);
        Step(b);
        EXPECT_EQ(Anim(b), "walk");
        EXPECT_TRUE(GameEqual(Var(b, "xspd"), k.xspd)) << Var(b, "xspd");
        EXPECT_TRUE(GameEqual(Var(b, "yspd"), k.yspd)) << Var(b, "yspd");
        Destroy(b);
        Destroy(target);
    }
    Switch(c, "walk");
    Set(c, g_var_act_time, 1);
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Own(c, g_var_tag), -4));
    EXPECT_TRUE(GameEqual(Var(c, "cat"), 0));
}

// Brulo's walking throw: a hero standing on the ground within 6 depth
// units is thrown, takes 18 at step 20 and flies off at (0.5, -4) away
// from the rival's back; nothing grabs a hero in the air or untouchable.
TEST_F(RivalTest, BruloThrowsAHeroItWalksInto)
{
    const struct
    {
        const char* name;
        int32_t heroObject;
        double depth, heroEvent, heroMiss;
        bool thrown;
    } cases[] = {
        {"on its line", OBJ_o_tarren, 6, 2, 0, true},
        {"Kesh on its line", OBJ_o_kesh, 6, 2, 0, true},
        {"Brulo on its line", OBJ_o_brulo, 6, 2, 0, true},
        {"too far in depth", OBJ_o_tarren, 7, 2, 0, false},
        {"in the air", OBJ_o_tarren, 0, 3, 0, false},
        {"untouchable", OBJ_o_tarren, 0, 2, 1, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TestGame::Set(TestGame::kGlobal, "hp", 125, 0);
        CInstance* hero = RealHero(110, 150 + k.depth, k.heroObject);
        CInstance* c = Facing(OBJ_o_enemy12a, hero, 100, 150, "walk");
        SetBuiltin(c, g_var_image_xscale, 1);
        Set(hero, g_var_anim_event, k.heroEvent);
        Set(hero, g_var_miss, k.heroMiss);
        Touch(c, hero);
        EXPECT_EQ(Anim(c), k.thrown ? "throw" : "walk");
        if (k.thrown) {
            EXPECT_EQ(Anim(hero), "bethrow");
            EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), 124));
            EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
            Steps(c, 10);
            EXPECT_EQ(Anim(hero), "bethrow2");
            EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), 66)); // behind the rival
            Steps(c, 9);
            EXPECT_TRUE(GameEqual(Health(), 125));
            Step(c);
            EXPECT_TRUE(GameEqual(Health(), 107));
            EXPECT_EQ(Anim(hero), "diaup");
            EXPECT_TRUE(GameEqual(Var(hero, "yspd"), -4));
            EXPECT_TRUE(GameEqual(Var(hero, "xspd"), -0.5)); // 0.5 away from the back of a rival facing right
            EXPECT_TRUE(GameEqual(Own(c, g_var_tag), -4));
            Steps(c, 10);
            EXPECT_EQ(Anim(c), "stand");
        }
        Destroy(c);
        Destroy(hero);
    }
}

// Brulo's escape: a won roll starts the rush; from the dash frame on a
// touched hero within 7 depth units is caught, turned upside down in the
// air and slammed for ap + 18 two steps after the landing.
TEST_F(RivalTest, BruloRushesAndCatchesFromTheDashFrame)
{
    CInstance* hero = RealHero(130, 157);
    CInstance* c = Facing(OBJ_o_enemy12a, hero, 100, 150, "stand");
    {
        ForcedDraws draws{0};
        EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy12a_Create_0, c, {double(hero->m_id)}), 2));
    }
    EXPECT_EQ(Anim(c), "rush");
    Set(hero, g_var_anim_event, 3); // a catch takes a hero whatever it does
    Steps(c, 23);
    Touch(c, hero);
    EXPECT_EQ(Anim(c), "rush"); // still winding up
    Step(c);
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 8));
    CInstance* beyond = RealHero(130, 158);
    Touch(c, beyond); // 8 depth units off: out of reach
    EXPECT_EQ(Anim(c), "rush");
    Destroy(beyond);
    Touch(c, hero);
    ASSERT_EQ(Anim(c), "catch");
    EXPECT_EQ(Anim(hero), "becatch");
    const double start = 125;
    int steps = 0;
    for (; steps < 200 && Anim(c) == "catch"; ++steps) {
        Step(c);
        if (steps == 19) {
            EXPECT_TRUE(GameEqual(Builtin(hero, g_var_image_yscale), -1));
        }
    }
    EXPECT_EQ(Anim(c), "catch2");
    EXPECT_TRUE(GameEqual(Health(), start));
    Steps(c, 2);
    EXPECT_EQ(Anim(c), "catch2a");
    EXPECT_TRUE(GameEqual(Health(), start - 30));
    EXPECT_EQ(Anim(hero), "diaup3");
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_image_yscale), 1));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
}

// Brulo's cyclone: once its time has run out the next ground step in view
// winds up (the step that switches counts as the wind-up's first), and each
// cyclone runs 360 ground steps; the step that ends it counts the next
// cyclone's time down once already.
TEST_F(RivalTest, BruloWindsUpACycloneWhenItsTimeIsUp)
{
    CInstance* hero = Hero(0, 60, 150);
    CInstance* c = Facing(OBJ_o_enemy12a, hero, 200, 150, "stand");
    Set(c, g_var_cyc_time, 1);
    Set(c, g_var_act_time, 50);
    Step(c);
    EXPECT_EQ(Anim(c), "squat2");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 28);
    EXPECT_EQ(Anim(c), "squat2");
    Step(c);
    EXPECT_EQ(Anim(c), "cyclone");
    EXPECT_TRUE(GameEqual(Var(c, "act_time"), 360));
    EXPECT_TRUE(GameEqual(std::fabs(Var(c, "yspd")), 1.2));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 16));
    Steps(c, 359);
    EXPECT_EQ(Anim(c), "cyclone");
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Var(c, "cyc_time"), 1299));
    EXPECT_EQ(HitboxOf(c), nullptr);
}

// The final battle staged as its director stages it, in the final area's
// room with the stage parent as the director (the area's own director is
// taken out, so the placement is the test's): 100 steps in, the three
// rivals walk in from just beyond the right edge of the view 25 steps apart
// on depths 144, 160 and 176, hold their poses, and 80 steps after the last
// every enemy is told to fight and the hero gets his controls. A hero on
// player one's keys walks, punches, jumps and uses his skill against them
// for 3000 steps; no step ends the game with a script error.
class RivalBattleTest : public DemoRoomTest
{
};

TEST_F(RivalBattleTest, AHeroFightsTheThreeRivalsWithoutAScriptError)
{
    m_game.DiscardPixels(true); // thousands of steps that look at no picture
    CInstance* director = BareStage("r_stage4d");
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(TestGame::Set(director->m_id, "lock", 1));
    CInstance* hero = Spawn(OBJ_o_tarren, 64, 152);
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(TestGame::Set(hero->m_id, "n", 0));
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "hp", 125, 0));
    ASSERT_TRUE(m_game.Step(100));

    const GameString come("come");
    const int32_t rivals[] = {OBJ_o_enemy10a, OBJ_o_enemy11a, OBJ_o_enemy12a};
    for (int i = 0; i < 3; ++i) {
        const double beyondView = RunNumber(tsl_Script_cam_x, director, {}) + 320 + 16;
        const double depth = 144 + 16 * i;
        RValue args[] = {GameCall_Real(beyondView), GameCall_Real(depth), GameCall_Real(depth), GameCall_Real(rivals[i]), come.Value()};
        ScopedValue made;
        Run(tsl_Script_come_tsl_Object_o_stage_Create_0, director, {&args[0], &args[1], &args[2], &args[3], &args[4]}, &made.value);
        ASSERT_TRUE(m_game.Step(i < 2 ? 25 : 80));
    }
    for (int32_t rival : rivals) {
        const std::vector<int32_t> ids = TestGame::Find(rival);
        ASSERT_EQ(ids.size(), 1u) << rival;
        EXPECT_EQ(TestGame::Text(ids[0], "anim").value_or(""), "wait2") << rival;
    }
    ASSERT_TRUE(TestGame::Set(director->m_id, "lock", 0));
    const GameString stand("stand");
    for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
        RValue state = stand.Value();
        ScopedValue ignored;
        Run(tsl_Script_anim_switch, Instance_FindById(id), {&state}, &ignored.value);
    }

    // A round of play: walk at them, a combo, a jump kick, back off, the
    // skill, and up and down the floor.
    const struct
    {
        int key, frames;
    } round[] = {{'D', 40}, {'J', 4}, {0, 6}, {'J', 4}, {0, 6}, {'J', 4}, {0, 10}, {'K', 6}, {'J', 10},
                 {0, 20}, {'A', 30}, {'L', 8}, {0, 20}, {'W', 15}, {'S', 15}, {'J', 4}, {0, 8}};
    // The hero is kept alive, so that the fight lasts all 3000 steps.
    int ran = 0;
    bool heroHurt = false;
    while (ran < 3000) {
        heroHurt = heroHurt || TestGame::Real(TestGame::kGlobal, "hp", 0).value_or(125) < 125;
        TestGame::Set(TestGame::kGlobal, "hp", 125, 0);
        for (const auto& r : round) {
            if (r.key != 0) {
                ASSERT_TRUE(m_game.PressKey(r.key));
            }
            for (int i = 0; i < r.frames && ran < 3000; ++i, ++ran)
                ASSERT_TRUE(m_game.Step()) << "the game ended at step " << ran;
            if (r.key != 0) {
                ASSERT_TRUE(m_game.ReleaseKey(r.key));
            }
        }
    }
    EXPECT_TRUE(m_game.Running());
    EXPECT_TRUE(heroHurt);
}
