// Events of o_bagwork0 and the methods they declare: the sandbag of the
// training room. It takes every blow, grab and throw like an enemy but
// never walks or strikes, and it refills its health after a pause in the
// beating or when it gets up from the floor.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// Steps without damage before the refill.
constexpr double kRefillPause = 120;

} // namespace

GAME_EVENT(o_bagwork0, Create, 0)
{
    CreateFighter(f, kDarro, {.mask = {2, 11}, .name = 5, .hp = {4, 200}, .user = 6, .numbers = {{3, g_var_head, 0}}});
    f.Line(8); me[g_var_recover] = f.Method(CODE_Script_recover_tsl_Object_o_bagwork0_Create_0);
}

GAME_METHOD(recover, o_bagwork0, Create, 0)
{
    f.Line(9); me[g_var_hp] = me[g_var_maxhp];
    f.Line(10); f.CallMember(OBJ_o_stage, g_var_update_bar, me[g_var_id]);
    return f.Return();
}

// Getting up from the floor refills the bag.
GAME_METHOD(lie_update, o_bagwork0, Other, 10)
{
    f.Line(3); f.CallValue(me[g_var_recover]);
    f.Line(4); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

// Seen, the bag stands facing its target; it moves on the ground only when
// a hero carries it.
GAME_EVENT(o_bagwork0, Other, 12)
{
    f.Line(1); if (me[g_var_anim] == kWait) {
        f.Line(2); if (f.Script(tsl_Script_in_view)) {
            f.Line(3); me[g_var_miss] = 0;
            f.Line(4); me[g_var_visible] = true;
            f.Line(5); f.CallValue(me[g_var_find_tag]);
            f.Line(6); f.Script(tsl_Script_anim_switch, kStand);
        }
        return;
    }
    f.Line(9); if (me[g_var_anim] == kStand) {
        f.Line(10); if (!me[g_var_tag]) f.CallValue(me[g_var_find_tag]);
        f.Line(11); f.CallValue(me[g_var_player_dir]);
    }
    f.Line(13); me[g_var_depth] = -me[g_var_by];
}

// Every damage puts the refill off again.
GAME_EVENT(o_bagwork0, Other, 14)
{
    f.Line(1); me[g_var_alarm][1] = kRefillPause;
}
