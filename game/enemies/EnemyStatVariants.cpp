#include "game/enemies/EnemyStatVariants.h"
#include "game/Module/GameStrings.h"

namespace {

// A field the variant leaves as its parent set it.
constexpr double kKeep = -1;

struct StatVariant
{
    int32_t object;
    const GameString* name; // null: the parent's
    double head;
    double hp;
    double ap;
    double standTime;
    double walkX;
    double walkY;
    double guardRate;
    double mask;
    double item = kKeep;
    double dodgeRate = kKeep;
    // The guard's damage report starts again from the variant's health.
    bool freshGuard = false;
};

constexpr StatVariant kVariants[] = {
    // object          name       head   hp   ap     stand  walk x walk y guard  mask
    {OBJ_o_enemy00b, &kHask, kKeep, 26, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    {OBJ_o_enemy00c, &kDrom, kKeep, 70, 7, 25, 0.85, 0.65, kKeep, kKeep},
    {OBJ_o_enemy00e, &kZurr, kKeep, 76, 8, 20, 0.95, 0.75, kKeep, 11},
    {OBJ_o_enemy01b, &kYev, kKeep, 22, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    {OBJ_o_enemy01c, &kPelk, kKeep, 66, 6, 15, 1.25, 1.05, kKeep, kKeep},
    {OBJ_o_enemy01e, &kDorrin, kKeep, 70, 7, 16, 1.35, 1.15, kKeep, kKeep},
    {OBJ_o_enemy02b, &kKrell, 3, 46, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    {OBJ_o_enemy02c, &kQuill, 4, 105, 16, kKeep, 0.95, 0.75, 22, kKeep},
    {OBJ_o_enemy02e, &kVeyl, 6, 110, 16, kKeep, 1, 0.8, 24, kKeep},
    {OBJ_o_enemy03b, &kVoskarJr, kKeep, 66, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    {OBJ_o_enemy03c, &kFVoskar, kKeep, 140, 14, 20, 1, 0.8, kKeep, kKeep},
    {OBJ_o_enemy03e, &kSVoskar, kKeep, 146, 14, 16, 1, 0.8, kKeep, kKeep},
    // object          name       head   hp   ap     stand  walk x walk y guard  mask   item
    {OBJ_o_enemy04b, &kGorran, kKeep, 140, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item05a},
    {OBJ_o_enemy04c, &kGorran, kKeep, 130, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item06a},
    // object          name       head   hp   ap     stand  walk x walk y guard  mask   item   dodge
    {OBJ_o_enemy05b, &kBramsey, 13, 46, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    {OBJ_o_enemy05c, &kOrvin, 14, 90, 12, 12, 1.35, 1.15, kKeep, kKeep},
    {OBJ_o_enemy05e, &kCorvane, 16, 90, 12, 12, 1.45, 1.25, kKeep, kKeep, kKeep, 28},
    {OBJ_o_enemy06b, &kVixa, 8, 36, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    {OBJ_o_enemy06c, &kNerra, 9, 80, 9, 10, 1.1, 0.9, kKeep, kKeep},
    {OBJ_o_enemy06d, &kSaffi, 10, 60, 9, 10, 1.15, 0.95, kKeep, kKeep},
    {OBJ_o_enemy06e, &kVenna, 11, 86, 10, kKeep, 1.2, 1, kKeep, kKeep},
    {OBJ_o_enemy07b, nullptr, 21, 160, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item05a},
    {OBJ_o_enemy07d, &kKotsu, 21, 130, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item06a},
    {OBJ_o_enemy07e, &kKazuren, 27, 130, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item06a},
    // object          name       head   hp   ap     stand  walk x walk y guard  mask   item   dodge  guard report
    {OBJ_o_enemy08b, &kLumek, kKeep, 130, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item06a, kKeep, true},
    {OBJ_o_enemy09b, &kMorrok, 28, 130, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, OBJ_o_item06a},
};

const StatVariant* RowOf(int32_t object)
{
    for (const StatVariant& row : kVariants)
        if (row.object == object)
            return &row;
    return nullptr;
}

template <typename Variable> void SetIfGiven(Variable&& field, double value)
{
    if (value != kKeep)
        field = value;
}

} // namespace

// The diagonal speeds follow the variant's own walking speeds.
void EnemyStatVariant_Create(GameFunction& f, int32_t object)
{
    auto& me = f.me;
    const StatVariant& row = *RowOf(object);
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); if (row.name != nullptr) me[g_var_name] = *row.name;
    f.Line(3); SetIfGiven(me[g_var_head], row.head);
    f.Line(4); f.CallValue(me[g_var_set_hp], row.hp);
    f.Line(5); SetIfGiven(me[g_var_ap], row.ap);
    f.Line(6); SetIfGiven(me[g_var_stand_tm], row.standTime);
    f.Line(7); if (row.walkX != kKeep) {
        me[g_var_walk_xspd] = row.walkX;
        me[g_var_walk_yspd] = row.walkY;
        f.Line(8); me[g_var_walk_xspd2] = me[g_var_walk_xspd] * 0.8;
        f.Line(9); me[g_var_walk_yspd2] = me[g_var_walk_yspd] * 0.8;
    }
    f.Line(10); SetIfGiven(me[g_var_guard_rate], row.guardRate);
    f.Line(11); if (row.mask != kKeep) f.Script(tsl_Script_set_mask, row.mask);
    f.Line(12); SetIfGiven(me[g_var_item], row.item);
    f.Line(13); SetIfGiven(me[g_var_rate], row.dodgeRate);
    f.Line(14); if (row.freshGuard) me[g_var_old_hp] = me[g_var_hp];
}
