// The binders of the script files: each makes, for every function of its
// file in declaration order, a method on the global struct under the
// function's name, so that the functions can be called through values.
#include "game/Module/GameScript_Bind.h"
#include "game/Module/GameScripts_Code.h"

namespace {

const GameScriptRow k_marcos[] = {
    {&g_var_marcos, &tsl_Script_marcos, CODE_Script_marcos, 3},
};

} // namespace

RValue* tsl_GlobalScript_marcos(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameScript_BindFile(CODE_GlobalScript_marcos, self, result, k_marcos);
}

namespace {

const GameScriptRow k_camera[] = {
    {&g_var_cam_set_pos, &tsl_Script_cam_set_pos, CODE_Script_cam_set_pos, 1},
    {&g_var_cam_y_add, &tsl_Script_cam_y_add, CODE_Script_cam_y_add, 4},
    {&g_var_cam_x, &tsl_Script_cam_x, CODE_Script_cam_x, 7},
    {&g_var_cam_y, &tsl_Script_cam_y, CODE_Script_cam_y, 10},
    {&g_var_x_in_cam, &tsl_Script_x_in_cam, CODE_Script_x_in_cam, 13},
};

} // namespace

RValue* tsl_GlobalScript_camera(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameScript_BindFile(CODE_GlobalScript_camera, self, result, k_camera);
}

namespace {

const GameScriptRow k_main[] = {
    {&g_var_draw_bar, &tsl_Script_draw_bar, CODE_Script_draw_bar, 1},
    {&g_var_set_mask, &tsl_Script_set_mask, CODE_Script_set_mask, 7},
    {&g_var_deact_hitbox, &tsl_Script_deact_hitbox, CODE_Script_deact_hitbox, 11},
    {&g_var_act_hitbox, &tsl_Script_act_hitbox, CODE_Script_act_hitbox, 27},
    {&g_var_move_x, &tsl_Script_move_x, CODE_Script_move_x, 49},
    {&g_var_move_y, &tsl_Script_move_y, CODE_Script_move_y, 70},
    {&g_var_move_air_y, &tsl_Script_move_air_y, CODE_Script_move_air_y, 93},
    {&g_var_draw_shadow, &tsl_Script_draw_shadow, CODE_Script_draw_shadow, 104},
    {&g_var_in_view, &tsl_Script_in_view, CODE_Script_in_view, 115},
    {&g_var_create_shadow, &tsl_Script_create_shadow, CODE_Script_create_shadow, 123},
    {&g_var_create_bullet, &tsl_Script_create_bullet, CODE_Script_create_bullet, 127},
    {&g_var_next_stage, &tsl_Script_next_stage, CODE_Script_next_stage, 139},
};

} // namespace

RValue* tsl_GlobalScript_main(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameScript_BindFile(CODE_GlobalScript_main, self, result, k_main);
}

namespace {

const GameScriptRow k_animation[] = {
    {&g_var_anim_init, &tsl_Script_anim_init, CODE_Script_anim_init, 1},
    {&g_var_anim_add, &tsl_Script_anim_add, CODE_Script_anim_add, 11},
    {&g_var_anim_switch, &tsl_Script_anim_switch, CODE_Script_anim_switch, 14},
    {&g_var_anim_switch_keep, &tsl_Script_anim_switch_keep, CODE_Script_anim_switch_keep, 33},
    {&g_var_anim_restart, &tsl_Script_anim_restart, CODE_Script_anim_restart, 50},
    {&g_var_anim_update, &tsl_Script_anim_update, CODE_Script_anim_update, 60},
    {&g_var_anim_destroy, &tsl_Script_anim_destroy, CODE_Script_anim_destroy, 85},
    {&g_var_anim_end, &tsl_Script_anim_end, CODE_Script_anim_end, 90},
};

} // namespace

RValue* tsl_GlobalScript_animation(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameScript_BindFile(CODE_GlobalScript_animation, self, result, k_animation);
}

namespace {

const GameScriptRow k_common[] = {
    {&g_var_window_size, &tsl_Script_window_size, CODE_Script_window_size, 1},
    {&g_var_num_string, &tsl_Script_num_string, CODE_Script_num_string, 12},
    {&g_var_show_text, &tsl_Script_show_text, CODE_Script_show_text, 21},
    {&g_var_show_en_text, &tsl_Script_show_en_text, CODE_Script_show_en_text, 26},
    {&g_var_show_zh_text, &tsl_Script_show_zh_text, CODE_Script_show_zh_text, 30},
    {&g_var_show_shadow_text, &tsl_Script_show_shadow_text, CODE_Script_show_shadow_text, 34},
    {&g_var_show_en_shadow_text, &tsl_Script_show_en_shadow_text, CODE_Script_show_en_shadow_text, 42},
    {&g_var_show_zh_shadow_text, &tsl_Script_show_zh_shadow_text, CODE_Script_show_zh_shadow_text, 46},
    {&g_var_create, &tsl_Script_create, CODE_Script_create, 50},
    {&g_var_draw_spr, &tsl_Script_draw_spr, CODE_Script_draw_spr, 53},
    {&g_var_play_sound, &tsl_Script_play_sound, CODE_Script_play_sound, 85},
    {&g_var_play_sound_loop, &tsl_Script_play_sound_loop, CODE_Script_play_sound_loop, 89},
    {&g_var_less_time, &tsl_Script_less_time, CODE_Script_less_time, 93},
    {&g_var_num_time, &tsl_Script_num_time, CODE_Script_num_time, 96},
    {&g_var_draw_black, &tsl_Script_draw_black, CODE_Script_draw_black, 99},
    {&g_var_draw_black_view, &tsl_Script_draw_black_view, CODE_Script_draw_black_view, 104},
    {&g_var_view_lerp, &tsl_Script_view_lerp, CODE_Script_view_lerp, 116},
    {&g_var_swing, &tsl_Script_swing, CODE_Script_swing, 132},
    {&g_var_background_x, &tsl_Script_background_x, CODE_Script_background_x, 136},
    {&g_var_background_y, &tsl_Script_background_y, CODE_Script_background_y, 139},
    {&g_var_coll_rect, &tsl_Script_coll_rect, CODE_Script_coll_rect, 142},
};

} // namespace

RValue* tsl_GlobalScript_common(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameScript_BindFile(CODE_GlobalScript_common, self, result, k_common);
}
