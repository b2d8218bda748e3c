/*
 * Builds the scene that the enemy tests play in: a running demo room whose code table is partly
 * swapped for small recording functions, and helpers that spawn enemies, heroes and attacks with
 * just the fields set here. SetUp swaps the table entries, starts the room and spawns the
 * director. A test then triggers the enemy's scripts, either directly through helpers such as
 * MeleeHit or by stepping the game. What the replaced functions see goes into file-level records,
 * which the tests read back through Bars, DirectorEvents and Impacts. TearDown puts the table back
 * once the room has been taken down.
 */
#include "tests/game/EnemyFixture.h"

#include "graphics/textures/ImagePNG.h"

#include <fstream>
#include <iterator>

namespace {

// The recorders are plain functions that get no pointer to the fixture, so their records live at
// file level and SetUp has to empty them before each test.
std::vector<EnemyBarCall> s_bars;
int s_directorEvents = 0;
std::vector<EnemyImpact> s_impacts;

const GameString kStand("stand");
const GameString kPunch("punch");

int32_t IdOf(const RValue* v)
{
    return RValue_ToInt32(v);
}

RValue* RecordSetEBar(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    // The third argument is optional in the call, and a missing one is recorded as 0.
    s_bars.push_back({"set_e_bar", RValue_ToReal(argv[0]), IdOf(argv[1]), argc > 2 ? RValue_ToReal(argv[2]) : 0});
    return GameCall_Undefined(result);
}

RValue* RecordUpdateBar(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue** argv)
{
    s_bars.push_back({"update_bar", -1, IdOf(argv[0]), 0});
    return GameCall_Undefined(result);
}

void CountDirectorEvent(ZqObjectBase*, ZqObjectBase*)
{
    ++s_directorEvents;
}

// The stand-in director is only the stage parent: no heroes, waves or
// locks of the first room's own script.
void DirectorParentCreate(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage0a_Create_0, self, other);
    f.Call(g_fn_event_inherited);
}

void DirectorScriptLeftOut(ZqObjectBase*, ZqObjectBase*) {}

void RecordImpact(ZqObjectBase* self, ZqObjectBase*)
{
    // The values are copied while the event runs, so a test can still read them after the
    // projectile has gone.
    s_impacts.push_back({static_cast<CInstance*>(self)->m_id, Own(self, g_var_ex), Own(self, g_var_ed)});
}

// The code-table functions the stand-ins replace while a test runs.
struct Replaced
{
    // Index into g_GameCodeTable; the original stays null until SetUp has saved the entry's
    // function there.
    int32_t code;
    void* function;
    void* original;
};
Replaced s_replaced[] = {
    {CODE_Script_set_e_bar_tsl_Object_o_stage_Create_0, reinterpret_cast<void*>(&RecordSetEBar), nullptr},
    {CODE_Script_update_bar_tsl_Object_o_stage_Create_0, reinterpret_cast<void*>(&RecordUpdateBar), nullptr},
    {CODE_Object_o_stage0a_Create_0, reinterpret_cast<void*>(&DirectorParentCreate), nullptr},
    {CODE_Object_o_stage0a_Alarm_0, reinterpret_cast<void*>(&DirectorScriptLeftOut), nullptr},
    {CODE_Object_o_stage0a_Step_0, reinterpret_cast<void*>(&DirectorScriptLeftOut), nullptr},
    {CODE_Object_o_stage0a_Other_10, reinterpret_cast<void*>(&CountDirectorEvent), nullptr},
    {CODE_Object_o_blt_p00_Other_10, reinterpret_cast<void*>(&RecordImpact), nullptr},
};

// The director's HUD methods, bound as its Create binds them.
void DirectorStandIn(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage_Create_0, self, other);
    auto& me = f.me;
    // The method is made from the code index whose table entry SetUp has replaced, so the enemy's
    // call of set_e_bar ends in RecordSetEBar. The same holds for update_bar below.
    me[g_var_set_e_bar] = f.Method(CODE_Script_set_e_bar_tsl_Object_o_stage_Create_0);
    me[g_var_update_bar] = f.Method(CODE_Script_update_bar_tsl_Object_o_stage_Create_0);
    global[g_var_hp] = f.Array(125, 125);
    global[g_var_time] = 0;
}

void HeroStandIn(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_Other_11, self, other);
    auto& me = f.me;
    f.Script(tsl_Script_anim_init);
    f.Script(tsl_Script_anim_add, kStand, f.Struct(g_var____struct___227, CODE_Script____struct___227_tsl_Object_o_tarren_Other_11, {{g_var_event, 0}, {g_var_image, f.Array(0)}}));
    f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___228, CODE_Script____struct___228_tsl_Object_o_tarren_Other_11, {{g_var_event, 0}, {g_var_image, f.Array(1)}}));
    // The switch comes after both states have been added. Starting in "punch" lets a test see a
    // hero being stopped, because the state then changes to "stand".
    f.Script(tsl_Script_anim_switch, kPunch);
    me[g_var_combo] = 0;
    me[g_var_hiter] = -4;
}

void HitRecord(ZqObjectBase* self, ZqObjectBase* other)
{
    // Each attack gets a map of its own, so a hit noted by one attack does not hold back another.
    // HitsRecorded in the hit tests reads its size.
    GameFunction f(CODE_Object_o_hitbox_p_Create_0, self, other);
    f.me[g_var_hits] = f.Call(g_fn_ds_map_create);
}

} // namespace

const std::vector<EnemyBarCall>& EnemyTest::Bars()
{
    return s_bars;
}

int EnemyTest::DirectorEvents()
{
    return s_directorEvents;
}

const std::vector<EnemyImpact>& EnemyTest::Impacts()
{
    return s_impacts;
}

void EnemyTest::SetUp()
{
    for (Replaced& r : s_replaced) {
        // The original must be saved before the entry is overwritten, and the whole swap comes
        // before the base SetUp so that the room already starts with the replaced functions.
        r.original = g_GameCodeTable[r.code].function;
        g_GameCodeTable[r.code].function = r.function;
    }
    s_bars.clear();
    s_impacts.clear();
    s_directorEvents = 0;
    DemoRoomTest::SetUp();
    NewGame(false);
    m_director = Spawn(OBJ_o_stage0a, 0, 0);
    // A failure here ends SetUp and skips the test body, but GoogleTest still runs TearDown, so
    // the code table is restored.
    ASSERT_NE(m_director, nullptr);
    DirectorStandIn(m_director, m_director);
    // The HUD's bars slide from frame to frame: pictures of the enemies
    // leave it out.
    SetBuiltin(m_director, g_var_visible, 0);
    // Nor the logo of the first room, which fades.
    for (int32_t logo : TestGame::Find(OBJ_o_logo))
        SetBuiltin(Instance_FindById(logo), g_var_visible, 0);
    // The tests set the step counter themselves: the game controller, which
    // counts it every step, is left out.
    for (int32_t controller : TestGame::Find(OBJ_o_game))
        RunnerBuiltin("instance_destroy", {static_cast<double>(controller)});
}

void EnemyTest::TearDown()
{
    // The base goes first so that events raised while the room closes still meet the replaced
    // functions. Without the loop after it, the next SetUp would save a replacement as the
    // original.
    DemoRoomTest::TearDown();
    for (Replaced& r : s_replaced)
        g_GameCodeTable[r.code].function = r.original;
}

CInstance* EnemyTest::Enemy(double x, double by, double hp)
{
    CInstance* c = Spawn(OBJ_o_enemy, x, by);
    if (c == nullptr)
        return nullptr;
    // Both user events run before the writes below, so the values set here, such as miss = 0, have
    // the last word over anything the events put there.
    UserEvent(c, 0);
    UserEvent(c, 1);
    CallMethod(tsl_Script_set_hp_tsl_Object_o_enemy_Create_0, c, {hp});
    Set(c, g_var_hw, 8); // what a family's set_mask gives
    Set(c, g_var_miss, 0);
    SetBuiltin(c, g_var_visible, 1);
    Switch(c, "stand");
    return c;
}

CInstance* EnemyTest::Hero(int32_t n, double x, double by)
{
    CInstance* hero = Spawn(OBJ_o_tarren, x, by);
    if (hero == nullptr)
        return nullptr;
    Set(hero, g_var_n, n);
    Set(hero, g_var_by, by);
    // Depth is the negated ground line, so a hero further down the screen is drawn in front: by =
    // 100 gives depth -100.
    SetBuiltin(hero, g_var_depth, -by);
    HeroStandIn(hero, hero);
    return hero;
}

CInstance* EnemyTest::Hitbox(CInstance* owner, double x, double by, double kind, double ap, double dis, double xd,
                             bool pow, double sfx)
{
    // Only hitboxes take a direction in xd; 0 means they have none, and a null from Attack is
    // passed on to the test.
    CInstance* hitbox = Attack(OBJ_o_hitbox_p, owner, x, by, kind, ap, dis, pow, sfx);
    if (hitbox != nullptr)
        Set(hitbox, g_var_xd, xd);
    return hitbox;
}

// The owner must not be null, since its id is read here. Only the id is stored, so an attack can
// outlive its hero.
CInstance* EnemyTest::Attack(int32_t object, CInstance* owner, double x, double by, double kind, double ap, double dis,
                             bool pow, double sfx)
{
    CInstance* attack = Spawn(object, x, by);
    if (attack == nullptr)
        return nullptr;
    HitRecord(attack, attack);
    Set(attack, g_var_owner, owner->m_id);
    Set(attack, g_var_by, by);
    Set(attack, g_var_kind, kind);
    Set(attack, g_var_ap, ap);
    Set(attack, g_var_dis, dis);
    Set(attack, g_var_pow, pow ? 1 : 0);
    Set(attack, g_var_sfx, sfx);
    return attack;
}

CInstance* EnemyTest::Bullet(CInstance* owner, double x, double by, double kind, double xscale, double ap, bool pow,
                             double sfx)
{
    // The reach along the depth line is fixed at 6 for projectiles, and the direction is carried
    // by image_xscale instead of xd: -1 flies left.
    CInstance* bullet = Attack(OBJ_o_blt_p00, owner, x, by, kind, ap, 6, pow, sfx);
    if (bullet != nullptr)
        SetBuiltin(bullet, g_var_image_xscale, xscale);
    return bullet;
}

void EnemyTest::MeleeHit(CInstance* enemy, CInstance* hitbox)
{
    // The script is called directly, without a step of the game, so the two boxes need not
    // overlap. A script exception becomes a non-fatal failure and the rest of the test still runs.
    try {
        tsl_Object_o_enemy_Collision_o_hitbox_p(enemy, hitbox);
    } catch (const ZqTSLException& e) {
        ADD_FAILURE() << e.Message();
    }
}

void EnemyTest::BulletHit(CInstance* enemy, CInstance* bullet)
{
    try {
        tsl_Object_o_enemy_Collision_o_bullet_p(enemy, bullet);
    } catch (const ZqTSLException& e) {
        ADD_FAILURE() << e.Message();
    }
}

void EnemyTest::Step(CInstance* enemy)
{
    try {
        tsl_Object_o_enemy_Step_0(enemy, enemy);
    } catch (const ZqTSLException& e) {
        ADD_FAILURE() << e.Message();
    }
}

void EnemyTest::UserEvent(CInstance* c, int32_t n)
{
    try {
        Event_User(c, c, n);
    } catch (const ZqTSLException& e) {
        ADD_FAILURE() << e.Message();
    }
}

void EnemyTest::Switch(CInstance* c, const char* state)
{
    const GameString name(state);
    ScopedValue ignored;
    RValue value = name.Value();
    Run(tsl_Script_anim_switch, c, {&value}, &ignored.value);
}

double EnemyTest::CallMethod(TSLScriptFunction method, CInstance* self, std::initializer_list<double> numbers)
{
    return RunNumber(method, self, numbers);
}

std::string EnemyTest::Anim(CInstance* c)
{
    return TestGame::Text(c->m_id, "anim").value_or("<none>");
}

bool EnemyTest::Exists(CInstance* c)
{
    ScopedValue result;
    // The runner is asked by id, but the id is read through the pointer, so c must still point to
    // readable memory even when the instance has been destroyed.
    const RValue id = GameCall_Real(c->m_id);
    GameCall_Builtin(c, c, &result.value, g_fn_instance_exists, {&id});
    return RValue_ToBool(&result.value);
}

std::vector<uint8_t> EnemyTest::Picture()
{
    const std::string path = (m_dir.Path() / "frame.png").string();
    // The step comes first because the saved surface has to hold the new frame. The checks are
    // non-fatal, so a failed save still goes on to the decoding.
    EXPECT_TRUE(m_game.Step());
    EXPECT_TRUE(TestHooks_SaveApplicationSurface(path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Sized for a frame of 960 by 720 with four bytes a pixel, 2,764,800 bytes in all.
    std::vector<uint8_t> rgba(960 * 720 * 4);
    int width = 0, height = 0;
    EXPECT_TRUE(PNG_DecodeInto(png.data(), static_cast<uint32_t>(png.size()), rgba.data(), rgba.size(), &width,
                               &height, false));
    return rgba;
}
