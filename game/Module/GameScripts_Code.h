// The native functions of the game code table that live in this folder,
// in code-table order.
#pragma once

#include "game/Module/GameLayer.h"

// Declares the entry points of the game's native code in two shapes. Object events take the
// instance and the other instance and return nothing; scripts also take result storage and an
// argument count with pointers, and return a value pointer. Script bodies name these functions in
// f.Script to call each other, as the movement scripts do with coll_rect. The argument count
// matters as well as the values, since some scripts change behaviour when a trailing argument is
// merely present.
void tsl_Object_o_view_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_view_Alarm_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_view_Alarm_1(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_view_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_view_Other_4(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_view_Draw_64(ZqObjectBase* self, ZqObjectBase* other);

// Script files: each binder, then the file's functions in declaration order.
RValue* tsl_GlobalScript_marcos(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_marcos(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_GlobalScript_camera(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_cam_set_pos(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_cam_y_add(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// in_view takes this result as the view's left edge and adds kViewWidth to reach the right one.
RValue* tsl_Script_cam_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_cam_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_x_in_cam(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_GlobalScript_main(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// The fill is a length in pixels, not a fraction, and is not clamped, so the caller keeps it
// within width. With x 10, width 50 and fill 20, the frame starts at 9 and is 52 wide, and the bar
// covers columns 10 to 29.
RValue* tsl_Script_draw_bar(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// The mask is assigned before the bounds are read, so hw follows the new mask: bounds 10 to 25
// give 8.
RValue* tsl_Script_set_mask(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Resets the variable to -4 after destroying, so a repeated call does nothing.
RValue* tsl_Script_deact_hitbox(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Drops the previous hitbox first, so an instance tracks one at a time. The offset is mirrored for
// the position but stored as given: x 100, scale -1 and dx 12 create it at 88 with dx 12. An xd of
// 1 becomes the owner's scale.
RValue* tsl_Script_act_hitbox(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Returns 1 when blocked, else 0. Slow speeds still probe a whole pixel: 0.25 tests one pixel
// ahead but moves 0.25.
RValue* tsl_Script_move_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Shifts by first and derives y from it: by 100, y 80 and speed 2 give 102 and 82.
RValue* tsl_Script_move_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Returns 1 on landing, which needs a downward speed: y 96, speed 5 and by 100 would reach 101, so
// y becomes 100.
RValue* tsl_Script_move_air_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// The scale is 1 on the floor, 0.5 at height 25 and 0.4 from 30 up. Alpha is left at 1 afterwards,
// whatever it was before.
RValue* tsl_Script_draw_shadow(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Tests columns only. A positive margin narrows the view on both sides, a negative one widens it.
RValue* tsl_Script_in_view(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_create_shadow(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Returns the new instance so the caller can set more on it. A fifth argument sets pow by its
// presence alone.
RValue* tsl_Script_create_bullet(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_next_stage(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_GlobalScript_animation(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_init(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_add(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_switch(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_switch_keep(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_restart(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_update(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_destroy(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_anim_end(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_GlobalScript_common(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_window_size(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_num_string(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_show_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_show_en_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_show_zh_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_show_shadow_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_show_en_shadow_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_show_zh_shadow_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_create(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_draw_spr(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_play_sound(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_play_sound_loop(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_less_time(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_num_time(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_draw_black(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_draw_black_view(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_view_lerp(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_swing(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_background_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_background_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
// Takes left, top, right, bottom, the object and a flag. The stepping loops in move_x and move_y
// end only when this reports a hit.
RValue* tsl_Script_coll_rect(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
