#include "game/Module/GameCode_Slots.h"

VariableSlotRecord g_var_marcos{"marcos", -1};
VariableSlotRecord g_var_cam_set_pos{"cam_set_pos", -1};
VariableSlotRecord g_var_cam_y_add{"cam_y_add", -1};
VariableSlotRecord g_var_cam_x{"cam_x", -1};
VariableSlotRecord g_var_cam_y{"cam_y", -1};
VariableSlotRecord g_var_x_in_cam{"x_in_cam", -1};
VariableSlotRecord g_var_draw_bar{"draw_bar", -1};
VariableSlotRecord g_var_set_mask{"set_mask", -1};
VariableSlotRecord g_var_deact_hitbox{"deact_hitbox", -1};
VariableSlotRecord g_var_act_hitbox{"act_hitbox", -1};
VariableSlotRecord g_var_move_x{"move_x", -1};
VariableSlotRecord g_var_move_y{"move_y", -1};
VariableSlotRecord g_var_move_air_y{"move_air_y", -1};
VariableSlotRecord g_var_draw_shadow{"draw_shadow", -1};
VariableSlotRecord g_var_in_view{"in_view", -1};
VariableSlotRecord g_var_create_shadow{"create_shadow", -1};
VariableSlotRecord g_var_create_bullet{"create_bullet", -1};
VariableSlotRecord g_var_next_stage{"next_stage", -1};
VariableSlotRecord g_var_anim_init{"anim_init", -1};
VariableSlotRecord g_var_anim_add{"anim_add", -1};
VariableSlotRecord g_var_anim_switch{"anim_switch", -1};
VariableSlotRecord g_var_anim_switch_keep{"anim_switch_keep", -1};
VariableSlotRecord g_var_anim_restart{"anim_restart", -1};
VariableSlotRecord g_var_anim_update{"anim_update", -1};
VariableSlotRecord g_var_anim_destroy{"anim_destroy", -1};
VariableSlotRecord g_var_anim_end{"anim_end", -1};
VariableSlotRecord g_var_window_size{"window_size", -1};
VariableSlotRecord g_var_num_string{"num_string", -1};
VariableSlotRecord g_var_show_text{"show_text", -1};
VariableSlotRecord g_var_show_en_text{"show_en_text", -1};
VariableSlotRecord g_var_show_zh_text{"show_zh_text", -1};
VariableSlotRecord g_var_show_shadow_text{"show_shadow_text", -1};
VariableSlotRecord g_var_show_en_shadow_text{"show_en_shadow_text", -1};
VariableSlotRecord g_var_show_zh_shadow_text{"show_zh_shadow_text", -1};
VariableSlotRecord g_var_create{"create", -1};
VariableSlotRecord g_var_draw_spr{"draw_spr", -1};
VariableSlotRecord g_var_play_sound{"play_sound", -1};
VariableSlotRecord g_var_play_sound_loop{"play_sound_loop", -1};
VariableSlotRecord g_var_less_time{"less_time", -1};
VariableSlotRecord g_var_num_time{"num_time", -1};
VariableSlotRecord g_var_draw_black{"draw_black", -1};
VariableSlotRecord g_var_draw_black_view{"draw_black_view", -1};
VariableSlotRecord g_var_view_lerp{"view_lerp", -1};
VariableSlotRecord g_var_swing{"swing", -1};
VariableSlotRecord g_var_background_x{"background_x", -1};
VariableSlotRecord g_var_background_y{"background_y", -1};
VariableSlotRecord g_var_coll_rect{"coll_rect", -1};
VariableSlotRecord g_var_airkick2_start{"airkick2_start", -1};
VariableSlotRecord g_var_airkick3_start{"airkick3_start", -1};
VariableSlotRecord g_var_airkick3_update{"airkick3_update", -1};
VariableSlotRecord g_var_airkick4_update{"airkick4_update", -1};
VariableSlotRecord g_var_airkick_start{"airkick_start", -1};
VariableSlotRecord g_var_airkick_update{"airkick_update", -1};
VariableSlotRecord g_var_airkicka_start{"airkicka_start", -1};
VariableSlotRecord g_var_airpunch_start{"airpunch_start", -1};
VariableSlotRecord g_var_back_start{"back_start", -1};
VariableSlotRecord g_var_becatch_start{"becatch_start", -1};
VariableSlotRecord g_var_bekiss_start{"bekiss_start", -1};
VariableSlotRecord g_var_bethrow3_end{"bethrow3_end", -1};
VariableSlotRecord g_var_bethrow4_start{"bethrow4_start", -1};
VariableSlotRecord g_var_bethrow_start{"bethrow_start", -1};
VariableSlotRecord g_var_bgm_is_playing{"bgm_is_playing", -1};
VariableSlotRecord g_var_bgm_mute{"bgm_mute", -1};
VariableSlotRecord g_var_bgm_play{"bgm_play", -1};
VariableSlotRecord g_var_bgm_setloop{"bgm_setloop", -1};
VariableSlotRecord g_var_bgm_stop{"bgm_stop", -1};
VariableSlotRecord g_var_bgm_unmute{"bgm_unmute", -1};
VariableSlotRecord g_var_born_start{"born_start", -1};
VariableSlotRecord g_var_calc_daxy{"calc_daxy", -1};
VariableSlotRecord g_var_catch2_start{"catch2_start", -1};
VariableSlotRecord g_var_catch2_update{"catch2_update", -1};
VariableSlotRecord g_var_catch2a_start{"catch2a_start", -1};
VariableSlotRecord g_var_catch_start{"catch_start", -1};
VariableSlotRecord g_var_catch_tag{"catch_tag", -1};
VariableSlotRecord g_var_catch_update{"catch_update", -1};
VariableSlotRecord g_var_clean_combo{"clean_combo", -1};
VariableSlotRecord g_var_come{"come", -1};
VariableSlotRecord g_var_come_start{"come_start", -1};
VariableSlotRecord g_var_come_update{"come_update", -1};
VariableSlotRecord g_var_cpunch_start{"cpunch_start", -1};
VariableSlotRecord g_var_cpunch_update{"cpunch_update", -1};
VariableSlotRecord g_var_cyclone_start{"cyclone_start", -1};
VariableSlotRecord g_var_cyclone_update{"cyclone_update", -1};
VariableSlotRecord g_var_defend_action{"defend_action", -1};
VariableSlotRecord g_var_diaup2_start{"diaup2_start", -1};
VariableSlotRecord g_var_diaup3_start{"diaup3_start", -1};
VariableSlotRecord g_var_diaup4_start{"diaup4_start", -1};
VariableSlotRecord g_var_diaup_start{"diaup_start", -1};
VariableSlotRecord g_var_die_update{"die_update", -1};
VariableSlotRecord g_var_dodge_start{"dodge_start", -1};
VariableSlotRecord g_var_dodge_update{"dodge_update", -1};
VariableSlotRecord g_var_down_start{"down_start", -1};
VariableSlotRecord g_var_enemy_move_x{"enemy_move_x", -1};
VariableSlotRecord g_var_fall_start{"fall_start", -1};
VariableSlotRecord g_var_find_tag{"find_tag", -1};
VariableSlotRecord g_var_flarecast_start{"flarecast_start", -1};
VariableSlotRecord g_var_flarecast_update{"flarecast_update", -1};
VariableSlotRecord g_var_get{"get", -1};
VariableSlotRecord g_var_get_born_pos{"get_born_pos", -1};
VariableSlotRecord g_var_get_hurt{"get_hurt", -1};
VariableSlotRecord g_var_get_hurt_p{"get_hurt_p", -1};
VariableSlotRecord g_var_guard_update{"guard_update", -1};
VariableSlotRecord g_var_hide_start{"hide_start", -1};
VariableSlotRecord g_var_hide_update{"hide_update", -1};
VariableSlotRecord g_var_hurt_start{"hurt_start", -1};
VariableSlotRecord g_var_hurt_update{"hurt_update", -1};
VariableSlotRecord g_var_init{"init", -1};
VariableSlotRecord g_var_is_enemy_enough{"is_enemy_enough", -1};
VariableSlotRecord g_var_jump_start{"jump_start", -1};
VariableSlotRecord g_var_key2str{"key2str", -1};
VariableSlotRecord g_var_kick_start{"kick_start", -1};
VariableSlotRecord g_var_kick_update{"kick_update", -1};
VariableSlotRecord g_var_kiss_start{"kiss_start", -1};
VariableSlotRecord g_var_kiss_update{"kiss_update", -1};
VariableSlotRecord g_var_land_start{"land_start", -1};
VariableSlotRecord g_var_land_update{"land_update", -1};
VariableSlotRecord g_var_lie_start{"lie_start", -1};
VariableSlotRecord g_var_lie_update{"lie_update", -1};
VariableSlotRecord g_var_near_tag{"near_tag", -1};
VariableSlotRecord g_var_pad2str{"pad2str", -1};
VariableSlotRecord g_var_player_dir{"player_dir", -1};
VariableSlotRecord g_var_punch2_start{"punch2_start", -1};
VariableSlotRecord g_var_punch2_update{"punch2_update", -1};
VariableSlotRecord g_var_punch2a_start{"punch2a_start", -1};
VariableSlotRecord g_var_punch2a_update{"punch2a_update", -1};
VariableSlotRecord g_var_punch3_start{"punch3_start", -1};
VariableSlotRecord g_var_punch3_update{"punch3_update", -1};
VariableSlotRecord g_var_punch3a_start{"punch3a_start", -1};
VariableSlotRecord g_var_punch3a_update{"punch3a_update", -1};
VariableSlotRecord g_var_punch4_start{"punch4_start", -1};
VariableSlotRecord g_var_punch4_update{"punch4_update", -1};
VariableSlotRecord g_var_punch4a_start{"punch4a_start", -1};
VariableSlotRecord g_var_punch4a_update{"punch4a_update", -1};
VariableSlotRecord g_var_punch5_start{"punch5_start", -1};
VariableSlotRecord g_var_punch5_update{"punch5_update", -1};
VariableSlotRecord g_var_punch_start{"punch_start", -1};
VariableSlotRecord g_var_punch_update{"punch_update", -1};
VariableSlotRecord g_var_random_y{"random_y", -1};
VariableSlotRecord g_var_reborn{"reborn", -1};
VariableSlotRecord g_var_run_start{"run_start", -1};
VariableSlotRecord g_var_run_update{"run_update", -1};
VariableSlotRecord g_var_runa_start{"runa_start", -1};
VariableSlotRecord g_var_rush_start{"rush_start", -1};
VariableSlotRecord g_var_rush_update{"rush_update", -1};
VariableSlotRecord g_var_set_e_bar{"set_e_bar", -1};
VariableSlotRecord g_var_set_hp{"set_hp", -1};
VariableSlotRecord g_var_set_quake{"set_quake", -1};
VariableSlotRecord g_var_skill2_start{"skill2_start", -1};
VariableSlotRecord g_var_skill2_update{"skill2_update", -1};
VariableSlotRecord g_var_skill3c_end{"skill3c_end", -1};
VariableSlotRecord g_var_skill_end{"skill_end", -1};
VariableSlotRecord g_var_skill_start{"skill_start", -1};
VariableSlotRecord g_var_skill_update{"skill_update", -1};
VariableSlotRecord g_var_skilla_start{"skilla_start", -1};
VariableSlotRecord g_var_skilla_update{"skilla_update", -1};
VariableSlotRecord g_var_squat2_start{"squat2_start", -1};
VariableSlotRecord g_var_squat2_update{"squat2_update", -1};
VariableSlotRecord g_var_squat_end{"squat_end", -1};
VariableSlotRecord g_var_squat_update{"squat_update", -1};
VariableSlotRecord g_var_stand2_start{"stand2_start", -1};
VariableSlotRecord g_var_stand_start{"stand_start", -1};
VariableSlotRecord g_var_throw_start{"throw_start", -1};
VariableSlotRecord g_var_throw_update{"throw_update", -1};
VariableSlotRecord g_var_uncatch{"uncatch", -1};
VariableSlotRecord g_var_update_bar{"update_bar", -1};
VariableSlotRecord g_var_view_dir{"view_dir", -1};
VariableSlotRecord g_var_wait2_start{"wait2_start", -1};
VariableSlotRecord g_var_wait3_start{"wait3_start", -1};
VariableSlotRecord g_var_walk{"walk", -1};
VariableSlotRecord g_var_walk2_start{"walk2_start", -1};
VariableSlotRecord g_var_walk3_start{"walk3_start", -1};
VariableSlotRecord g_var_walk_start{"walk_start", -1};
VariableSlotRecord g_var_weapon2_update{"weapon2_update", -1};
VariableSlotRecord g_var_weapon_update{"weapon_update", -1};
VariableSlotRecord g_var____struct___0{"___struct___0", -1};
VariableSlotRecord g_var____struct___1{"___struct___1", -1};
VariableSlotRecord g_var____struct___2{"___struct___2", -1};
VariableSlotRecord g_var____struct___3{"___struct___3", -1};
VariableSlotRecord g_var____struct___4{"___struct___4", -1};
VariableSlotRecord g_var____struct___5{"___struct___5", -1};
VariableSlotRecord g_var____struct___6{"___struct___6", -1};
VariableSlotRecord g_var____struct___7{"___struct___7", -1};
VariableSlotRecord g_var____struct___8{"___struct___8", -1};
VariableSlotRecord g_var____struct___9{"___struct___9", -1};
VariableSlotRecord g_var____struct___10{"___struct___10", -1};
VariableSlotRecord g_var____struct___11{"___struct___11", -1};
VariableSlotRecord g_var____struct___12{"___struct___12", -1};
VariableSlotRecord g_var____struct___13{"___struct___13", -1};
VariableSlotRecord g_var____struct___14{"___struct___14", -1};
VariableSlotRecord g_var____struct___15{"___struct___15", -1};
VariableSlotRecord g_var____struct___16{"___struct___16", -1};
VariableSlotRecord g_var____struct___17{"___struct___17", -1};
VariableSlotRecord g_var____struct___18{"___struct___18", -1};
VariableSlotRecord g_var____struct___19{"___struct___19", -1};
VariableSlotRecord g_var____struct___20{"___struct___20", -1};
VariableSlotRecord g_var____struct___21{"___struct___21", -1};
VariableSlotRecord g_var____struct___22{"___struct___22", -1};
VariableSlotRecord g_var____struct___23{"___struct___23", -1};
VariableSlotRecord g_var____struct___24{"___struct___24", -1};
VariableSlotRecord g_var____struct___25{"___struct___25", -1};
VariableSlotRecord g_var____struct___26{"___struct___26", -1};
VariableSlotRecord g_var____struct___27{"___struct___27", -1};
VariableSlotRecord g_var____struct___28{"___struct___28", -1};
VariableSlotRecord g_var____struct___29{"___struct___29", -1};
VariableSlotRecord g_var____struct___30{"___struct___30", -1};
VariableSlotRecord g_var____struct___31{"___struct___31", -1};
VariableSlotRecord g_var____struct___32{"___struct___32", -1};
VariableSlotRecord g_var____struct___33{"___struct___33", -1};
VariableSlotRecord g_var____struct___34{"___struct___34", -1};
VariableSlotRecord g_var____struct___35{"___struct___35", -1};
VariableSlotRecord g_var____struct___36{"___struct___36", -1};
VariableSlotRecord g_var____struct___37{"___struct___37", -1};
VariableSlotRecord g_var____struct___38{"___struct___38", -1};
VariableSlotRecord g_var____struct___39{"___struct___39", -1};
VariableSlotRecord g_var____struct___40{"___struct___40", -1};
VariableSlotRecord g_var____struct___41{"___struct___41", -1};
VariableSlotRecord g_var____struct___42{"___struct___42", -1};
VariableSlotRecord g_var____struct___43{"___struct___43", -1};
VariableSlotRecord g_var____struct___44{"___struct___44", -1};
VariableSlotRecord g_var____struct___45{"___struct___45", -1};
VariableSlotRecord g_var____struct___46{"___struct___46", -1};
VariableSlotRecord g_var____struct___47{"___struct___47", -1};
VariableSlotRecord g_var____struct___48{"___struct___48", -1};
VariableSlotRecord g_var____struct___49{"___struct___49", -1};
VariableSlotRecord g_var____struct___50{"___struct___50", -1};
VariableSlotRecord g_var____struct___51{"___struct___51", -1};
VariableSlotRecord g_var____struct___52{"___struct___52", -1};
VariableSlotRecord g_var____struct___53{"___struct___53", -1};
VariableSlotRecord g_var____struct___54{"___struct___54", -1};
VariableSlotRecord g_var____struct___55{"___struct___55", -1};
VariableSlotRecord g_var____struct___56{"___struct___56", -1};
VariableSlotRecord g_var____struct___57{"___struct___57", -1};
VariableSlotRecord g_var____struct___58{"___struct___58", -1};
VariableSlotRecord g_var____struct___59{"___struct___59", -1};
VariableSlotRecord g_var____struct___60{"___struct___60", -1};
VariableSlotRecord g_var____struct___61{"___struct___61", -1};
VariableSlotRecord g_var____struct___62{"___struct___62", -1};
VariableSlotRecord g_var____struct___63{"___struct___63", -1};
VariableSlotRecord g_var____struct___64{"___struct___64", -1};
VariableSlotRecord g_var____struct___65{"___struct___65", -1};
VariableSlotRecord g_var____struct___66{"___struct___66", -1};
VariableSlotRecord g_var____struct___67{"___struct___67", -1};
VariableSlotRecord g_var____struct___68{"___struct___68", -1};
VariableSlotRecord g_var____struct___69{"___struct___69", -1};
VariableSlotRecord g_var____struct___70{"___struct___70", -1};
VariableSlotRecord g_var____struct___71{"___struct___71", -1};
VariableSlotRecord g_var____struct___72{"___struct___72", -1};
VariableSlotRecord g_var____struct___73{"___struct___73", -1};
VariableSlotRecord g_var____struct___74{"___struct___74", -1};
VariableSlotRecord g_var____struct___75{"___struct___75", -1};
VariableSlotRecord g_var____struct___76{"___struct___76", -1};
VariableSlotRecord g_var____struct___77{"___struct___77", -1};
VariableSlotRecord g_var____struct___78{"___struct___78", -1};
VariableSlotRecord g_var____struct___79{"___struct___79", -1};
VariableSlotRecord g_var____struct___80{"___struct___80", -1};
VariableSlotRecord g_var____struct___81{"___struct___81", -1};
VariableSlotRecord g_var____struct___82{"___struct___82", -1};
VariableSlotRecord g_var____struct___83{"___struct___83", -1};
VariableSlotRecord g_var____struct___84{"___struct___84", -1};
VariableSlotRecord g_var____struct___85{"___struct___85", -1};
VariableSlotRecord g_var____struct___86{"___struct___86", -1};
VariableSlotRecord g_var____struct___87{"___struct___87", -1};
VariableSlotRecord g_var____struct___88{"___struct___88", -1};
VariableSlotRecord g_var____struct___89{"___struct___89", -1};
VariableSlotRecord g_var____struct___90{"___struct___90", -1};
VariableSlotRecord g_var____struct___91{"___struct___91", -1};
VariableSlotRecord g_var____struct___92{"___struct___92", -1};
VariableSlotRecord g_var____struct___93{"___struct___93", -1};
VariableSlotRecord g_var____struct___94{"___struct___94", -1};
VariableSlotRecord g_var____struct___95{"___struct___95", -1};
VariableSlotRecord g_var____struct___96{"___struct___96", -1};
VariableSlotRecord g_var____struct___97{"___struct___97", -1};
VariableSlotRecord g_var____struct___98{"___struct___98", -1};
VariableSlotRecord g_var____struct___99{"___struct___99", -1};
VariableSlotRecord g_var____struct___100{"___struct___100", -1};
VariableSlotRecord g_var____struct___101{"___struct___101", -1};
VariableSlotRecord g_var____struct___102{"___struct___102", -1};
VariableSlotRecord g_var____struct___103{"___struct___103", -1};
VariableSlotRecord g_var____struct___104{"___struct___104", -1};
VariableSlotRecord g_var____struct___105{"___struct___105", -1};
VariableSlotRecord g_var____struct___106{"___struct___106", -1};
VariableSlotRecord g_var____struct___107{"___struct___107", -1};
VariableSlotRecord g_var____struct___108{"___struct___108", -1};
VariableSlotRecord g_var____struct___109{"___struct___109", -1};
VariableSlotRecord g_var____struct___110{"___struct___110", -1};
VariableSlotRecord g_var____struct___111{"___struct___111", -1};
VariableSlotRecord g_var____struct___112{"___struct___112", -1};
VariableSlotRecord g_var____struct___113{"___struct___113", -1};
VariableSlotRecord g_var____struct___114{"___struct___114", -1};
VariableSlotRecord g_var____struct___115{"___struct___115", -1};
VariableSlotRecord g_var____struct___116{"___struct___116", -1};
VariableSlotRecord g_var____struct___117{"___struct___117", -1};
VariableSlotRecord g_var____struct___118{"___struct___118", -1};
VariableSlotRecord g_var____struct___119{"___struct___119", -1};
VariableSlotRecord g_var____struct___120{"___struct___120", -1};
VariableSlotRecord g_var____struct___121{"___struct___121", -1};
VariableSlotRecord g_var____struct___122{"___struct___122", -1};
VariableSlotRecord g_var____struct___123{"___struct___123", -1};
VariableSlotRecord g_var____struct___124{"___struct___124", -1};
VariableSlotRecord g_var____struct___125{"___struct___125", -1};
VariableSlotRecord g_var____struct___126{"___struct___126", -1};
VariableSlotRecord g_var____struct___127{"___struct___127", -1};
VariableSlotRecord g_var____struct___128{"___struct___128", -1};
VariableSlotRecord g_var____struct___129{"___struct___129", -1};
VariableSlotRecord g_var____struct___130{"___struct___130", -1};
VariableSlotRecord g_var____struct___131{"___struct___131", -1};
VariableSlotRecord g_var____struct___132{"___struct___132", -1};
VariableSlotRecord g_var____struct___133{"___struct___133", -1};
VariableSlotRecord g_var____struct___134{"___struct___134", -1};
VariableSlotRecord g_var____struct___135{"___struct___135", -1};
VariableSlotRecord g_var____struct___136{"___struct___136", -1};
VariableSlotRecord g_var____struct___137{"___struct___137", -1};
VariableSlotRecord g_var____struct___138{"___struct___138", -1};
VariableSlotRecord g_var____struct___139{"___struct___139", -1};
VariableSlotRecord g_var____struct___140{"___struct___140", -1};
VariableSlotRecord g_var____struct___141{"___struct___141", -1};
VariableSlotRecord g_var____struct___142{"___struct___142", -1};
VariableSlotRecord g_var____struct___143{"___struct___143", -1};
VariableSlotRecord g_var____struct___144{"___struct___144", -1};
VariableSlotRecord g_var____struct___145{"___struct___145", -1};
VariableSlotRecord g_var____struct___146{"___struct___146", -1};
VariableSlotRecord g_var____struct___147{"___struct___147", -1};
VariableSlotRecord g_var____struct___148{"___struct___148", -1};
VariableSlotRecord g_var____struct___149{"___struct___149", -1};
VariableSlotRecord g_var____struct___150{"___struct___150", -1};
VariableSlotRecord g_var____struct___151{"___struct___151", -1};
VariableSlotRecord g_var____struct___152{"___struct___152", -1};
VariableSlotRecord g_var____struct___153{"___struct___153", -1};
VariableSlotRecord g_var____struct___154{"___struct___154", -1};
VariableSlotRecord g_var____struct___155{"___struct___155", -1};
VariableSlotRecord g_var____struct___156{"___struct___156", -1};
VariableSlotRecord g_var____struct___157{"___struct___157", -1};
VariableSlotRecord g_var____struct___158{"___struct___158", -1};
VariableSlotRecord g_var____struct___159{"___struct___159", -1};
VariableSlotRecord g_var____struct___160{"___struct___160", -1};
VariableSlotRecord g_var____struct___161{"___struct___161", -1};
VariableSlotRecord g_var____struct___162{"___struct___162", -1};
VariableSlotRecord g_var____struct___163{"___struct___163", -1};
VariableSlotRecord g_var____struct___164{"___struct___164", -1};
VariableSlotRecord g_var____struct___165{"___struct___165", -1};
VariableSlotRecord g_var____struct___166{"___struct___166", -1};
VariableSlotRecord g_var____struct___167{"___struct___167", -1};
VariableSlotRecord g_var____struct___168{"___struct___168", -1};
VariableSlotRecord g_var____struct___169{"___struct___169", -1};
VariableSlotRecord g_var____struct___170{"___struct___170", -1};
VariableSlotRecord g_var____struct___171{"___struct___171", -1};
VariableSlotRecord g_var____struct___172{"___struct___172", -1};
VariableSlotRecord g_var____struct___173{"___struct___173", -1};
VariableSlotRecord g_var____struct___174{"___struct___174", -1};
VariableSlotRecord g_var____struct___175{"___struct___175", -1};
VariableSlotRecord g_var____struct___176{"___struct___176", -1};
VariableSlotRecord g_var____struct___177{"___struct___177", -1};
VariableSlotRecord g_var____struct___178{"___struct___178", -1};
VariableSlotRecord g_var____struct___179{"___struct___179", -1};
VariableSlotRecord g_var____struct___180{"___struct___180", -1};
VariableSlotRecord g_var____struct___181{"___struct___181", -1};
VariableSlotRecord g_var____struct___182{"___struct___182", -1};
VariableSlotRecord g_var____struct___183{"___struct___183", -1};
VariableSlotRecord g_var____struct___184{"___struct___184", -1};
VariableSlotRecord g_var____struct___185{"___struct___185", -1};
VariableSlotRecord g_var____struct___186{"___struct___186", -1};
VariableSlotRecord g_var____struct___187{"___struct___187", -1};
VariableSlotRecord g_var____struct___188{"___struct___188", -1};
VariableSlotRecord g_var____struct___189{"___struct___189", -1};
VariableSlotRecord g_var____struct___190{"___struct___190", -1};
VariableSlotRecord g_var____struct___191{"___struct___191", -1};
VariableSlotRecord g_var____struct___192{"___struct___192", -1};
VariableSlotRecord g_var____struct___193{"___struct___193", -1};
VariableSlotRecord g_var____struct___194{"___struct___194", -1};
VariableSlotRecord g_var____struct___195{"___struct___195", -1};
VariableSlotRecord g_var____struct___196{"___struct___196", -1};
VariableSlotRecord g_var____struct___197{"___struct___197", -1};
VariableSlotRecord g_var____struct___198{"___struct___198", -1};
VariableSlotRecord g_var____struct___199{"___struct___199", -1};
VariableSlotRecord g_var____struct___200{"___struct___200", -1};
VariableSlotRecord g_var____struct___201{"___struct___201", -1};
VariableSlotRecord g_var____struct___202{"___struct___202", -1};
VariableSlotRecord g_var____struct___203{"___struct___203", -1};
VariableSlotRecord g_var____struct___204{"___struct___204", -1};
VariableSlotRecord g_var____struct___205{"___struct___205", -1};
VariableSlotRecord g_var____struct___206{"___struct___206", -1};
VariableSlotRecord g_var____struct___207{"___struct___207", -1};
VariableSlotRecord g_var____struct___208{"___struct___208", -1};
VariableSlotRecord g_var____struct___209{"___struct___209", -1};
VariableSlotRecord g_var____struct___210{"___struct___210", -1};
VariableSlotRecord g_var____struct___211{"___struct___211", -1};
VariableSlotRecord g_var____struct___212{"___struct___212", -1};
VariableSlotRecord g_var____struct___213{"___struct___213", -1};
VariableSlotRecord g_var____struct___214{"___struct___214", -1};
VariableSlotRecord g_var____struct___215{"___struct___215", -1};
VariableSlotRecord g_var____struct___216{"___struct___216", -1};
VariableSlotRecord g_var____struct___217{"___struct___217", -1};
VariableSlotRecord g_var____struct___218{"___struct___218", -1};
VariableSlotRecord g_var____struct___219{"___struct___219", -1};
VariableSlotRecord g_var____struct___220{"___struct___220", -1};
VariableSlotRecord g_var____struct___221{"___struct___221", -1};
VariableSlotRecord g_var____struct___222{"___struct___222", -1};
VariableSlotRecord g_var____struct___223{"___struct___223", -1};
VariableSlotRecord g_var____struct___224{"___struct___224", -1};
VariableSlotRecord g_var____struct___225{"___struct___225", -1};
VariableSlotRecord g_var____struct___226{"___struct___226", -1};
VariableSlotRecord g_var____struct___227{"___struct___227", -1};
VariableSlotRecord g_var____struct___228{"___struct___228", -1};
VariableSlotRecord g_var____struct___229{"___struct___229", -1};
VariableSlotRecord g_var____struct___230{"___struct___230", -1};
VariableSlotRecord g_var____struct___231{"___struct___231", -1};
VariableSlotRecord g_var____struct___232{"___struct___232", -1};
VariableSlotRecord g_var____struct___233{"___struct___233", -1};
VariableSlotRecord g_var____struct___234{"___struct___234", -1};
VariableSlotRecord g_var____struct___235{"___struct___235", -1};
VariableSlotRecord g_var____struct___236{"___struct___236", -1};
VariableSlotRecord g_var____struct___237{"___struct___237", -1};
VariableSlotRecord g_var____struct___238{"___struct___238", -1};
VariableSlotRecord g_var____struct___239{"___struct___239", -1};
VariableSlotRecord g_var____struct___240{"___struct___240", -1};
VariableSlotRecord g_var____struct___241{"___struct___241", -1};
VariableSlotRecord g_var____struct___242{"___struct___242", -1};
VariableSlotRecord g_var____struct___243{"___struct___243", -1};
VariableSlotRecord g_var____struct___244{"___struct___244", -1};
VariableSlotRecord g_var____struct___245{"___struct___245", -1};
VariableSlotRecord g_var____struct___246{"___struct___246", -1};
VariableSlotRecord g_var____struct___247{"___struct___247", -1};
VariableSlotRecord g_var____struct___248{"___struct___248", -1};
VariableSlotRecord g_var____struct___249{"___struct___249", -1};
VariableSlotRecord g_var____struct___250{"___struct___250", -1};
VariableSlotRecord g_var____struct___251{"___struct___251", -1};
VariableSlotRecord g_var____struct___252{"___struct___252", -1};
VariableSlotRecord g_var____struct___253{"___struct___253", -1};
VariableSlotRecord g_var____struct___254{"___struct___254", -1};
VariableSlotRecord g_var____struct___255{"___struct___255", -1};
VariableSlotRecord g_var____struct___256{"___struct___256", -1};
VariableSlotRecord g_var____struct___257{"___struct___257", -1};
VariableSlotRecord g_var____struct___258{"___struct___258", -1};
VariableSlotRecord g_var____struct___259{"___struct___259", -1};
VariableSlotRecord g_var____struct___260{"___struct___260", -1};
VariableSlotRecord g_var____struct___261{"___struct___261", -1};
VariableSlotRecord g_var____struct___262{"___struct___262", -1};
VariableSlotRecord g_var____struct___263{"___struct___263", -1};
VariableSlotRecord g_var____struct___264{"___struct___264", -1};
VariableSlotRecord g_var____struct___265{"___struct___265", -1};
VariableSlotRecord g_var____struct___266{"___struct___266", -1};
VariableSlotRecord g_var____struct___267{"___struct___267", -1};
VariableSlotRecord g_var____struct___268{"___struct___268", -1};
VariableSlotRecord g_var____struct___269{"___struct___269", -1};
VariableSlotRecord g_var____struct___270{"___struct___270", -1};
VariableSlotRecord g_var____struct___271{"___struct___271", -1};
VariableSlotRecord g_var____struct___272{"___struct___272", -1};
VariableSlotRecord g_var____struct___273{"___struct___273", -1};
VariableSlotRecord g_var____struct___274{"___struct___274", -1};
VariableSlotRecord g_var____struct___275{"___struct___275", -1};
VariableSlotRecord g_var____struct___276{"___struct___276", -1};
VariableSlotRecord g_var____struct___277{"___struct___277", -1};
VariableSlotRecord g_var____struct___278{"___struct___278", -1};
VariableSlotRecord g_var____struct___279{"___struct___279", -1};
VariableSlotRecord g_var____struct___280{"___struct___280", -1};
VariableSlotRecord g_var____struct___281{"___struct___281", -1};
VariableSlotRecord g_var____struct___282{"___struct___282", -1};
VariableSlotRecord g_var____struct___283{"___struct___283", -1};
VariableSlotRecord g_var____struct___284{"___struct___284", -1};
VariableSlotRecord g_var____struct___285{"___struct___285", -1};
VariableSlotRecord g_var____struct___286{"___struct___286", -1};
VariableSlotRecord g_var____struct___287{"___struct___287", -1};
VariableSlotRecord g_var____struct___288{"___struct___288", -1};
VariableSlotRecord g_var____struct___289{"___struct___289", -1};
VariableSlotRecord g_var____struct___290{"___struct___290", -1};
VariableSlotRecord g_var____struct___291{"___struct___291", -1};
VariableSlotRecord g_var____struct___292{"___struct___292", -1};
VariableSlotRecord g_var____struct___293{"___struct___293", -1};
VariableSlotRecord g_var____struct___294{"___struct___294", -1};
VariableSlotRecord g_var_xspd{"xspd", -1};
VariableSlotRecord g_var_yspd{"yspd", -1};
VariableSlotRecord g_var_step{"step", -1};
VariableSlotRecord g_var_by{"by", -1};
VariableSlotRecord g_var_miss{"miss", -1};
VariableSlotRecord g_var_tag{"tag", -1};
VariableSlotRecord g_var_aydis{"aydis", -1};
VariableSlotRecord g_var_hp{"hp", -1};
VariableSlotRecord g_var_act_time{"act_time", -1};
VariableSlotRecord g_var_ei{"ei", -1};
VariableSlotRecord g_var_atk_dis{"atk_dis", -1};
VariableSlotRecord g_var_ax{"ax", -1};
VariableSlotRecord g_var_last{"last", -1};
VariableSlotRecord g_var_ay{"ay", -1};
VariableSlotRecord g_var_time{"time", -1};
VariableSlotRecord g_var_n{"n", -1};
VariableSlotRecord g_var_ap{"ap", -1};
VariableSlotRecord g_var_walk_xspd{"walk_xspd", -1};
VariableSlotRecord g_var_xd{"xd", -1};
VariableSlotRecord g_var_anim{"anim", -1};
VariableSlotRecord g_var_dy{"dy", -1};
VariableSlotRecord g_var_max_x{"max_x", -1};
VariableSlotRecord g_var_walk_yspd{"walk_yspd", -1};
VariableSlotRecord g_var_min_x{"min_x", -1};
VariableSlotRecord g_var_stand_tm{"stand_tm", -1};
VariableSlotRecord g_var_tdir{"tdir", -1};
VariableSlotRecord g_var_ski{"ski", -1};
VariableSlotRecord g_var_combo{"combo", -1};
VariableSlotRecord g_var_anim_index{"anim_index", -1};
VariableSlotRecord g_var_miss_time{"miss_time", -1};
VariableSlotRecord g_var_alpha{"alpha", -1};
VariableSlotRecord g_var_walk_xspd2{"walk_xspd2", -1};
VariableSlotRecord g_var_head{"head", -1};
VariableSlotRecord g_var_walk_yspd2{"walk_yspd2", -1};
VariableSlotRecord g_var_dx{"dx", -1};
VariableSlotRecord g_var_name{"name", -1};
VariableSlotRecord g_var_rate{"rate", -1};
VariableSlotRecord g_var_event{"event", -1};
VariableSlotRecord g_var_anim_event{"anim_event", -1};
VariableSlotRecord g_var_maxhp{"maxhp", -1};
VariableSlotRecord g_var_skilling{"skilling", -1};
VariableSlotRecord g_var_walk_tm{"walk_tm", -1};
VariableSlotRecord g_var_yd{"yd", -1};
VariableSlotRecord g_var_item{"item", -1};
VariableSlotRecord g_var_sel{"sel", -1};
VariableSlotRecord g_var_spd{"spd", -1};
VariableSlotRecord g_var_throw_blt{"throw_blt", -1};
VariableSlotRecord g_var_image{"image", -1};
VariableSlotRecord g_var_anim_time{"anim_time", -1};
VariableSlotRecord g_var_dis{"dis", -1};
VariableSlotRecord g_var_hits{"hits", -1};
VariableSlotRecord g_var_skill_mp{"skill_mp", -1};
VariableSlotRecord g_var_pu{"pu", -1};
VariableSlotRecord g_var_two{"two", -1};
VariableSlotRecord g_var_wpn{"wpn", -1};
VariableSlotRecord g_var_lock{"lock", -1};
VariableSlotRecord g_var_min_y{"min_y", -1};
VariableSlotRecord g_var_rest{"rest", -1};
VariableSlotRecord g_var_enemy_list{"enemy_list", -1};
VariableSlotRecord g_var_hiter{"hiter", -1};
VariableSlotRecord g_var_sfx{"sfx", -1};
VariableSlotRecord g_var_atime{"atime", -1};
VariableSlotRecord g_var_play{"play", -1};
VariableSlotRecord g_var_stage{"stage", -1};
VariableSlotRecord g_var_dir{"dir", -1};
VariableSlotRecord g_var_mp{"mp", -1};
VariableSlotRecord g_var_i{"i", -1};
VariableSlotRecord g_var_kind{"kind", -1};
VariableSlotRecord g_var_cyclone_mp{"cyclone_mp", -1};
VariableSlotRecord g_var_grav{"grav", -1};
VariableSlotRecord g_var_sp{"sp", -1};
VariableSlotRecord g_var_role{"role", -1};
VariableSlotRecord g_var_boss{"boss", -1};
VariableSlotRecord g_var_hw{"hw", -1};
VariableSlotRecord g_var_born_time{"born_time", -1};
VariableSlotRecord g_var_jp{"jp", -1};
VariableSlotRecord g_var_max_y{"max_y", -1};
VariableSlotRecord g_var_hitbox{"hitbox", -1};
VariableSlotRecord g_var_len{"len", -1};
VariableSlotRecord g_var_hit{"hit", -1};
VariableSlotRecord g_var_cat{"cat", -1};
VariableSlotRecord g_var_sk{"sk", -1};
VariableSlotRecord g_var_anim_prev{"anim_prev", -1};
VariableSlotRecord g_var_tempcode{"tempcode", -1};
VariableSlotRecord g_var_ed{"ed", -1};
VariableSlotRecord g_var_pobj{"pobj", -1};
VariableSlotRecord g_var_ex{"ex", -1};
VariableSlotRecord g_var_cnum{"cnum", -1};
VariableSlotRecord g_var_anim_endmap{"anim_endmap", -1};
VariableSlotRecord g_var_owner{"owner", -1};
VariableSlotRecord g_var_old_combo{"old_combo", -1};
VariableSlotRecord g_var_autodie{"autodie", -1};
VariableSlotRecord g_var_hb{"hb", -1};
VariableSlotRecord g_var_key{"key", -1};
VariableSlotRecord g_var_jumprd{"jumprd", -1};
VariableSlotRecord g_var_anim_map{"anim_map", -1};
VariableSlotRecord g_var_pad{"pad", -1};
VariableSlotRecord g_var_over{"over", -1};
VariableSlotRecord g_var_jump_spd{"jump_spd", -1};
VariableSlotRecord g_var_cpad{"cpad", -1};
VariableSlotRecord g_var_pu1{"pu1", -1};
VariableSlotRecord g_var_hiderd{"hiderd", -1};
VariableSlotRecord g_var_en{"en", -1};
VariableSlotRecord g_var_zh{"zh", -1};
VariableSlotRecord g_var_xd1{"xd1", -1};
VariableSlotRecord g_var_yd1{"yd1", -1};
VariableSlotRecord g_var_count{"count", -1};
VariableSlotRecord g_var_input{"input", -1};
VariableSlotRecord g_var_mode{"mode", -1};
VariableSlotRecord g_var_pw{"pw", -1};
VariableSlotRecord g_var_dge{"dge", -1};
VariableSlotRecord g_var_ah{"ah", -1};
VariableSlotRecord g_var_pk{"pk", -1};
VariableSlotRecord g_var_sel2{"sel2", -1};
VariableSlotRecord g_var_run_time{"run_time", -1};
VariableSlotRecord g_var_hurt_hp{"hurt_hp", -1};
VariableSlotRecord g_var_shadow{"shadow", -1};
VariableSlotRecord g_var_cmin_x{"cmin_x", -1};
VariableSlotRecord g_var_cmax_x{"cmax_x", -1};
VariableSlotRecord g_var_act_start{"act_start", -1};
VariableSlotRecord g_var_pos{"pos", -1};
VariableSlotRecord g_var_guard_rate{"guard_rate", -1};
VariableSlotRecord g_var_px{"px", -1};
VariableSlotRecord g_var_e_hp{"e_hp", -1};
VariableSlotRecord g_var_action{"action", -1};
VariableSlotRecord g_var_cheat{"cheat", -1};
VariableSlotRecord g_var_bobj{"bobj", -1};
VariableSlotRecord g_var_kic{"kic", -1};
VariableSlotRecord g_var_ceng{"ceng", -1};
VariableSlotRecord g_var_kstr{"kstr", -1};
VariableSlotRecord g_var_hit_time{"hit_time", -1};
VariableSlotRecord g_var_vx{"vx", -1};
VariableSlotRecord g_var_vy{"vy", -1};
VariableSlotRecord g_var_stick{"stick", -1};
VariableSlotRecord g_var_surtime{"surtime", -1};
VariableSlotRecord g_var_atk_dis2{"atk_dis2", -1};
VariableSlotRecord g_var_cyc_time{"cyc_time", -1};
VariableSlotRecord g_var_sstr{"sstr", -1};
VariableSlotRecord g_var_angle{"angle", -1};
VariableSlotRecord g_var_guard_start{"guard_start", -1};
VariableSlotRecord g_var_blk_y{"blk_y", -1};
VariableSlotRecord g_var_quake{"quake", -1};
VariableSlotRecord g_var_e_tm{"e_tm", -1};
VariableSlotRecord g_var_qx{"qx", -1};
VariableSlotRecord g_var_dkey{"dkey", -1};
VariableSlotRecord g_var_pstr{"pstr", -1};
VariableSlotRecord g_var_dpad{"dpad", -1};
VariableSlotRecord g_var_options{"options", -1};
VariableSlotRecord g_var_pek_y{"pek_y", -1};
VariableSlotRecord g_var_back_xspd{"back_xspd", -1};
VariableSlotRecord g_var_old_hp{"old_hp", -1};
VariableSlotRecord g_var_ydir{"ydir", -1};
VariableSlotRecord g_var_img_prev{"img_prev", -1};
VariableSlotRecord g_var_cx{"cx", -1};
VariableSlotRecord g_var_e_maxhp{"e_maxhp", -1};
VariableSlotRecord g_var_pad_list{"pad_list", -1};
VariableSlotRecord g_var_pause{"pause", -1};
VariableSlotRecord g_var_cyclone_tm{"cyclone_tm", -1};
VariableSlotRecord g_var_fire_time{"fire_time", -1};
VariableSlotRecord g_var_ver{"ver", -1};
VariableSlotRecord g_var__start{"_start", -1};
VariableSlotRecord g_var__update{"_update", -1};
VariableSlotRecord g_var_ox{"ox", -1};
VariableSlotRecord g_var_qy{"qy", -1};
VariableSlotRecord g_var_cfg{"cfg", -1};
VariableSlotRecord g_var_modes{"modes", -1};
VariableSlotRecord g_var_about_tm{"about_tm", -1};
VariableSlotRecord g_var_mnum{"mnum", -1};
VariableSlotRecord g_var_eobj{"eobj", -1};
VariableSlotRecord g_var_airkick3a_start{"airkick3a_start", -1};
VariableSlotRecord g_var_kick2_start{"kick2_start", -1};
VariableSlotRecord g_var_back_yspd{"back_yspd", -1};
VariableSlotRecord g_var_ys{"ys", -1};
VariableSlotRecord g_var_is{"is", -1};
VariableSlotRecord g_var_ig{"ig", -1};
VariableSlotRecord g_var_run_spd{"run_spd", -1};
VariableSlotRecord g_var_pname{"pname", -1};
VariableSlotRecord g_var_b{"b", -1};
VariableSlotRecord g_var__end{"_end", -1};
VariableSlotRecord g_var_items{"items", -1};
VariableSlotRecord g_var_st{"st", -1};
VariableSlotRecord g_var_e_id{"e_id", -1};
VariableSlotRecord g_var_e_head{"e_head", -1};
VariableSlotRecord g_var_e_name{"e_name", -1};
VariableSlotRecord g_var_setup{"setup", -1};
VariableSlotRecord g_var_skill2_mp{"skill2_mp", -1};
VariableSlotRecord g_var_back_xspd2{"back_xspd2", -1};
VariableSlotRecord g_var_back_yspd2{"back_yspd2", -1};
VariableSlotRecord g_var_xs{"xs", -1};
VariableSlotRecord g_var_swing_time{"swing_time", -1};
VariableSlotRecord g_var_obj{"obj", -1};
VariableSlotRecord g_var_v{"v", -1};
VariableSlotRecord g_var_dist{"dist", -1};
VariableSlotRecord g_var_pcol{"pcol", -1};
VariableSlotRecord g_var_int64{"int64", -1};
VariableSlotRecord g_var_w2{"w2", -1};
VariableSlotRecord g_var_pause_bg{"pause_bg", -1};
VariableSlotRecord g_var_rm{"rm", -1};
VariableSlotRecord g_var_tx{"tx", -1};
VariableSlotRecord g_var_ty{"ty", -1};
VariableSlotRecord g_var_r{"r", -1};
VariableSlotRecord g_var_oy{"oy", -1};
VariableSlotRecord g_var_normal_menu{"normal_menu", -1};
VariableSlotRecord g_var_training_menu{"training_menu", -1};
VariableSlotRecord g_var_survival_menu{"survival_menu", -1};
VariableSlotRecord g_var_xo{"xo", -1};
VariableSlotRecord g_var_walk4_start{"walk4_start", -1};
VariableSlotRecord g_var_spr{"spr", -1};
VariableSlotRecord g_var_img{"img", -1};
VariableSlotRecord g_var_xscale{"xscale", -1};
VariableSlotRecord g_var_dep{"dep", -1};
VariableSlotRecord g_var_attacker{"attacker", -1};
VariableSlotRecord g_var_end{"end", -1};
VariableSlotRecord g_var_y0{"y0", -1};
VariableSlotRecord g_var_duration{"duration", -1};
VariableSlotRecord g_var_width{"width", -1};
VariableSlotRecord g_var_value{"value", -1};
VariableSlotRecord g_var_yo{"yo", -1};
VariableSlotRecord g_var_start{"start", -1};
VariableSlotRecord g_var_update{"update", -1};
VariableSlotRecord g_var_recover{"recover", -1};
VariableSlotRecord g_var_load_cfg{"load_cfg", -1};
VariableSlotRecord g_var_save_key{"save_key", -1};
VariableSlotRecord g_var_reset_key{"reset_key", -1};
VariableSlotRecord g_var_save_pad{"save_pad", -1};
VariableSlotRecord g_var_reset_pad{"reset_pad", -1};
VariableSlotRecord g_var_valid_key{"valid_key", -1};
VariableSlotRecord g_var_up{"up", -1};
VariableSlotRecord g_var_up1{"up1", -1};
VariableSlotRecord g_var_down{"down", -1};
VariableSlotRecord g_var_down1{"down1", -1};
VariableSlotRecord g_var_left{"left", -1};
VariableSlotRecord g_var_left1{"left1", -1};
VariableSlotRecord g_var_right{"right", -1};
VariableSlotRecord g_var_right1{"right1", -1};
VariableSlotRecord g_var_punch{"punch", -1};
VariableSlotRecord g_var_punch1{"punch1", -1};
VariableSlotRecord g_var_jump{"jump", -1};
VariableSlotRecord g_var_skill{"skill", -1};
VariableSlotRecord g_var_pow{"pow", -1};
VariableSlotRecord g_var_check_conn_pad{"check_conn_pad", -1};
VariableSlotRecord g_var_random_enemy{"random_enemy", -1};
VariableSlotRecord g_var_set_param{"set_param", -1};
VariableSlotRecord g_var_air_blt{"air_blt", -1};
VariableSlotRecord g_var_kick2_update{"kick2_update", -1};
VariableSlotRecord g_var_airkick2_update{"airkick2_update", -1};
VariableSlotRecord g_var_throw2_start{"throw2_start", -1};
VariableSlotRecord g_var_throw2_update{"throw2_update", -1};
VariableSlotRecord g_var_cjump_start{"cjump_start", -1};
VariableSlotRecord g_var_aircatch_start{"aircatch_start", -1};
VariableSlotRecord g_var_cpunch2_start{"cpunch2_start", -1};
VariableSlotRecord g_var_cpunch2a_start{"cpunch2a_start", -1};
VariableSlotRecord g_var_cpunch3a_start{"cpunch3a_start", -1};
VariableSlotRecord g_var_cpunch2a_update{"cpunch2a_update", -1};
VariableSlotRecord g_var_cpunch2b_start{"cpunch2b_start", -1};
VariableSlotRecord g_var_skill2a_start{"skill2a_start", -1};
VariableSlotRecord g_var_skill2a_update{"skill2a_update", -1};
VariableSlotRecord g_var_skill3_start{"skill3_start", -1};
VariableSlotRecord g_var_skill3a_start{"skill3a_start", -1};
VariableSlotRecord g_var_skill3a_update{"skill3a_update", -1};
VariableSlotRecord g_var_skill3b_start{"skill3b_start", -1};
VariableSlotRecord g_var_skill3b_update{"skill3b_update", -1};
VariableSlotRecord g_var_skill3c_start{"skill3c_start", -1};
VariableSlotRecord g_var_show_hp{"show_hp", -1};
VariableSlotRecord g_var_view_camera{"view_camera", -1};
VariableSlotRecord g_var_x{"x", -1};
VariableSlotRecord g_var_mask_index{"mask_index", -1};
VariableSlotRecord g_var_bbox_right{"bbox_right", -1};
VariableSlotRecord g_var_bbox_left{"bbox_left", -1};
VariableSlotRecord g_var_image_xscale{"image_xscale", -1};
VariableSlotRecord g_var_y{"y", -1};
VariableSlotRecord g_var_sprite_index{"sprite_index", -1};
VariableSlotRecord g_var_id{"id", -1};
VariableSlotRecord g_var_depth{"depth", -1};
VariableSlotRecord g_var_image_speed{"image_speed", -1};
VariableSlotRecord g_var_image_index{"image_index", -1};
VariableSlotRecord g_var_undefined{"undefined", -1};
VariableSlotRecord g_var_visible{"visible", -1};
VariableSlotRecord g_var_image_yscale{"image_yscale", -1};
VariableSlotRecord g_var_alarm{"alarm", -1};
VariableSlotRecord g_var_room_width{"room_width", -1};
VariableSlotRecord g_var_image_alpha{"image_alpha", -1};
VariableSlotRecord g_var_ystart{"ystart", -1};
VariableSlotRecord g_var_object_index{"object_index", -1};
VariableSlotRecord g_var_persistent{"persistent", -1};
VariableSlotRecord g_var_application_surface{"application_surface", -1};
VariableSlotRecord g_var_view_enabled{"view_enabled", -1};
VariableSlotRecord g_var_view_visible{"view_visible", -1};
VariableSlotRecord g_var_image_angle{"image_angle", -1};
VariableSlotRecord g_var_room{"room", -1};
VariableSlotRecord g_var_LoopData{"LoopData", -1};
VariableSlotRecord g_var_p{"p", -1};
VariableSlotRecord g_var_keyboard_key{"keyboard_key", -1};

FunctionSlotRecord g_fn_ds_map_create{"ds_map_create", 0};
FunctionSlotRecord g_fn_ds_map_exists{"ds_map_exists", 0};
FunctionSlotRecord g_fn_ds_map_find_value{"ds_map_find_value", 0};
FunctionSlotRecord g_fn_ds_map_destroy{"ds_map_destroy", 0};
FunctionSlotRecord g_fn_variable_struct_exists{"variable_struct_exists", 0};
FunctionSlotRecord g_fn_array_length{"array_length", 0};
FunctionSlotRecord g_fn_collision_rectangle{"collision_rectangle", 0};
FunctionSlotRecord g_fn_floor{"floor", 0};
FunctionSlotRecord g_fn_ceil{"ceil", 0};
FunctionSlotRecord g_fn_instance_create_depth{"instance_create_depth", 0};
FunctionSlotRecord g_fn_room_goto{"room_goto", 0};
FunctionSlotRecord g_fn_clamp{"clamp", 0};
FunctionSlotRecord g_fn_url_open{"url_open", 0};
FunctionSlotRecord g_fn_string{"string", 0};
FunctionSlotRecord g_fn_string_length{"string_length", 0};
FunctionSlotRecord g_fn_string_repeat{"string_repeat", 0};
FunctionSlotRecord g_fn_audio_stop_sound{"audio_stop_sound", 0};
FunctionSlotRecord g_fn_audio_play_sound{"audio_play_sound", 0};
FunctionSlotRecord g_fn_round{"round", 0};
FunctionSlotRecord g_fn_sin{"sin", 0};
FunctionSlotRecord g_fn_display_set_gui_size{"display_set_gui_size", 0};
FunctionSlotRecord g_fn_camera_set_view_size{"camera_set_view_size", 0};
FunctionSlotRecord g_fn_event_inherited{"event_inherited", 0};
FunctionSlotRecord g_fn_instance_destroy{"instance_destroy", 0};
FunctionSlotRecord g_fn_lerp{"lerp", 0};
FunctionSlotRecord g_fn_sign{"sign", 0};
FunctionSlotRecord g_fn_random{"random", 0};
FunctionSlotRecord g_fn_random_range{"random_range", 0};
FunctionSlotRecord g_fn_instance_position{"instance_position", 0};
FunctionSlotRecord g_fn_min{"min", 0};
FunctionSlotRecord g_fn_ds_map_add{"ds_map_add", 0};
FunctionSlotRecord g_fn_ds_map_size{"ds_map_size", 0};
FunctionSlotRecord g_fn_abs{"abs", 0};
FunctionSlotRecord g_fn_event_user{"event_user", 0};
FunctionSlotRecord g_fn_shader_set{"shader_set", 0};
FunctionSlotRecord g_fn_shader_reset{"shader_reset", 0};
FunctionSlotRecord g_fn_instance_number{"instance_number", 0};
FunctionSlotRecord g_fn_instance_find{"instance_find", 0};
FunctionSlotRecord g_fn_instance_exists{"instance_exists", 0};
FunctionSlotRecord g_fn_point_distance{"point_distance", 0};
FunctionSlotRecord g_fn_point_direction{"point_direction", 0};
FunctionSlotRecord g_fn_lengthdir_x{"lengthdir_x", 0};
FunctionSlotRecord g_fn_lengthdir_y{"lengthdir_y", 0};
FunctionSlotRecord g_fn_ini_open{"ini_open", 0};
FunctionSlotRecord g_fn_ini_read_real{"ini_read_real", 0};
FunctionSlotRecord g_fn_ini_close{"ini_close", 0};
FunctionSlotRecord g_fn_ini_write_real{"ini_write_real", 0};
FunctionSlotRecord g_fn_chr{"chr", 0};
FunctionSlotRecord g_fn_gamepad_is_connected{"gamepad_is_connected", 0};
FunctionSlotRecord g_fn_gamepad_axis_value{"gamepad_axis_value", 0};
FunctionSlotRecord g_fn_audio_stop_all{"audio_stop_all", 0};
FunctionSlotRecord g_fn_randomize{"randomize", 0};
FunctionSlotRecord g_fn_ds_map_set{"ds_map_set", 0};
FunctionSlotRecord g_fn_audio_sound_get_track_position{"audio_sound_get_track_position", 0};
FunctionSlotRecord g_fn_audio_sound_set_track_position{"audio_sound_set_track_position", 0};
FunctionSlotRecord g_fn_audio_is_playing{"audio_is_playing", 0};
FunctionSlotRecord g_fn_audio_sound_gain{"audio_sound_gain", 0};
FunctionSlotRecord g_fn_audio_sound_get_gain{"audio_sound_get_gain", 0};
FunctionSlotRecord g_fn_instance_deactivate_object{"instance_deactivate_object", 0};
FunctionSlotRecord g_fn_instance_activate_all{"instance_activate_all", 0};
FunctionSlotRecord g_fn_audio_pause_all{"audio_pause_all", 0};
FunctionSlotRecord g_fn_audio_resume_all{"audio_resume_all", 0};
FunctionSlotRecord g_fn_ds_list_create{"ds_list_create", 0};
FunctionSlotRecord g_fn_ds_list_add{"ds_list_add", 0};
FunctionSlotRecord g_fn_max{"max", 0};
FunctionSlotRecord g_fn_choose{"choose", 0};
FunctionSlotRecord g_fn_ds_list_destroy{"ds_list_destroy", 0};
FunctionSlotRecord g_fn_ds_list_size{"ds_list_size", 0};
FunctionSlotRecord g_fn_ds_list_find_value{"ds_list_find_value", 0};
FunctionSlotRecord g_fn_ds_list_delete{"ds_list_delete", 0};
FunctionSlotRecord g_fn_gamepad_button_check_pressed{"gamepad_button_check_pressed", 0};
FunctionSlotRecord g_fn_camera_set_view_pos{"camera_set_view_pos", 0};
FunctionSlotRecord g_fn_camera_get_view_x{"camera_get_view_x", 0};
FunctionSlotRecord g_fn_camera_get_view_y{"camera_get_view_y", 0};
FunctionSlotRecord g_fn_gamepad_button_check{"gamepad_button_check", 0};
FunctionSlotRecord g_fn_keyboard_check_pressed{"keyboard_check_pressed", 0};
FunctionSlotRecord g_fn_font_add{"font_add", 0};
FunctionSlotRecord g_fn_display_reset{"display_reset", 0};
FunctionSlotRecord g_fn_surface_resize{"surface_resize", 0};
FunctionSlotRecord g_fn_window_set_size{"window_set_size", 0};
FunctionSlotRecord g_fn_window_center{"window_center", 0};
FunctionSlotRecord g_fn_draw_text_transformed_colour{"draw_text_transformed_colour", 0};
FunctionSlotRecord g_fn_draw_set_alpha{"draw_set_alpha", 0};
FunctionSlotRecord g_fn_draw_rectangle_colour{"draw_rectangle_colour", 0};
FunctionSlotRecord g_fn_layer_get_id{"layer_get_id", 0};
FunctionSlotRecord g_fn_layer_x{"layer_x", 0};
FunctionSlotRecord g_fn_layer_y{"layer_y", 0};
FunctionSlotRecord g_fn_draw_ellipse_colour{"draw_ellipse_colour", 0};
FunctionSlotRecord g_fn_draw_sprite_stretched_ext{"draw_sprite_stretched_ext", 0};
FunctionSlotRecord g_fn_NewTSLObject{"@@NewTSLObject@@", 0};
FunctionSlotRecord g_fn_NewTSLArray{"@@NewTSLArray@@", 0};

VariableSlotRecord* g_GameVariableSlots[GAME_VARIABLE_COUNT + 1] = {
    &g_var_marcos,
    &g_var_cam_set_pos,
    &g_var_cam_y_add,
    &g_var_cam_x,
    &g_var_cam_y,
    &g_var_x_in_cam,
    &g_var_draw_bar,
    &g_var_set_mask,
    &g_var_deact_hitbox,
    &g_var_act_hitbox,
    &g_var_move_x,
    &g_var_move_y,
    &g_var_move_air_y,
    &g_var_draw_shadow,
    &g_var_in_view,
    &g_var_create_shadow,
    &g_var_create_bullet,
    &g_var_next_stage,
    &g_var_anim_init,
    &g_var_anim_add,
    &g_var_anim_switch,
    &g_var_anim_switch_keep,
    &g_var_anim_restart,
    &g_var_anim_update,
    &g_var_anim_destroy,
    &g_var_anim_end,
    &g_var_window_size,
    &g_var_num_string,
    &g_var_show_text,
    &g_var_show_en_text,
    &g_var_show_zh_text,
    &g_var_show_shadow_text,
    &g_var_show_en_shadow_text,
    &g_var_show_zh_shadow_text,
    &g_var_create,
    &g_var_draw_spr,
    &g_var_play_sound,
    &g_var_play_sound_loop,
    &g_var_less_time,
    &g_var_num_time,
    &g_var_draw_black,
    &g_var_draw_black_view,
    &g_var_view_lerp,
    &g_var_swing,
    &g_var_background_x,
    &g_var_background_y,
    &g_var_coll_rect,
    &g_var_airkick2_start,
    &g_var_airkick3_start,
    &g_var_airkick3_update,
    &g_var_airkick4_update,
    &g_var_airkick_start,
    &g_var_airkick_update,
    &g_var_airkicka_start,
    &g_var_airpunch_start,
    &g_var_back_start,
    &g_var_becatch_start,
    &g_var_bekiss_start,
    &g_var_bethrow3_end,
    &g_var_bethrow4_start,
    &g_var_bethrow_start,
    &g_var_bgm_is_playing,
    &g_var_bgm_mute,
    &g_var_bgm_play,
    &g_var_bgm_setloop,
    &g_var_bgm_stop,
    &g_var_bgm_unmute,
    &g_var_born_start,
    &g_var_calc_daxy,
    &g_var_catch2_start,
    &g_var_catch2_update,
    &g_var_catch2a_start,
    &g_var_catch_start,
    &g_var_catch_tag,
    &g_var_catch_update,
    &g_var_clean_combo,
    &g_var_come,
    &g_var_come_start,
    &g_var_come_update,
    &g_var_cpunch_start,
    &g_var_cpunch_update,
    &g_var_cyclone_start,
    &g_var_cyclone_update,
    &g_var_defend_action,
    &g_var_diaup2_start,
    &g_var_diaup3_start,
    &g_var_diaup4_start,
    &g_var_diaup_start,
    &g_var_die_update,
    &g_var_dodge_start,
    &g_var_dodge_update,
    &g_var_down_start,
    &g_var_enemy_move_x,
    &g_var_fall_start,
    &g_var_find_tag,
    &g_var_flarecast_start,
    &g_var_flarecast_update,
    &g_var_get,
    &g_var_get_born_pos,
    &g_var_get_hurt,
    &g_var_get_hurt_p,
    &g_var_guard_update,
    &g_var_hide_start,
    &g_var_hide_update,
    &g_var_hurt_start,
    &g_var_hurt_update,
    &g_var_init,
    &g_var_is_enemy_enough,
    &g_var_jump_start,
    &g_var_key2str,
    &g_var_kick_start,
    &g_var_kick_update,
    &g_var_kiss_start,
    &g_var_kiss_update,
    &g_var_land_start,
    &g_var_land_update,
    &g_var_lie_start,
    &g_var_lie_update,
    &g_var_near_tag,
    &g_var_pad2str,
    &g_var_player_dir,
    &g_var_punch2_start,
    &g_var_punch2_update,
    &g_var_punch2a_start,
    &g_var_punch2a_update,
    &g_var_punch3_start,
    &g_var_punch3_update,
    &g_var_punch3a_start,
    &g_var_punch3a_update,
    &g_var_punch4_start,
    &g_var_punch4_update,
    &g_var_punch4a_start,
    &g_var_punch4a_update,
    &g_var_punch5_start,
    &g_var_punch5_update,
    &g_var_punch_start,
    &g_var_punch_update,
    &g_var_random_y,
    &g_var_reborn,
    &g_var_run_start,
    &g_var_run_update,
    &g_var_runa_start,
    &g_var_rush_start,
    &g_var_rush_update,
    &g_var_set_e_bar,
    &g_var_set_hp,
    &g_var_set_quake,
    &g_var_skill2_start,
    &g_var_skill2_update,
    &g_var_skill3c_end,
    &g_var_skill_end,
    &g_var_skill_start,
    &g_var_skill_update,
    &g_var_skilla_start,
    &g_var_skilla_update,
    &g_var_squat2_start,
    &g_var_squat2_update,
    &g_var_squat_end,
    &g_var_squat_update,
    &g_var_stand2_start,
    &g_var_stand_start,
    &g_var_throw_start,
    &g_var_throw_update,
    &g_var_uncatch,
    &g_var_update_bar,
    &g_var_view_dir,
    &g_var_wait2_start,
    &g_var_wait3_start,
    &g_var_walk,
    &g_var_walk2_start,
    &g_var_walk3_start,
    &g_var_walk_start,
    &g_var_weapon2_update,
    &g_var_weapon_update,
    &g_var____struct___0,
    &g_var____struct___1,
    &g_var____struct___2,
    &g_var____struct___3,
    &g_var____struct___4,
    &g_var____struct___5,
    &g_var____struct___6,
    &g_var____struct___7,
    &g_var____struct___8,
    &g_var____struct___9,
    &g_var____struct___10,
    &g_var____struct___11,
    &g_var____struct___12,
    &g_var____struct___13,
    &g_var____struct___14,
    &g_var____struct___15,
    &g_var____struct___16,
    &g_var____struct___17,
    &g_var____struct___18,
    &g_var____struct___19,
    &g_var____struct___20,
    &g_var____struct___21,
    &g_var____struct___22,
    &g_var____struct___23,
    &g_var____struct___24,
    &g_var____struct___25,
    &g_var____struct___26,
    &g_var____struct___27,
    &g_var____struct___28,
    &g_var____struct___29,
    &g_var____struct___30,
    &g_var____struct___31,
    &g_var____struct___32,
    &g_var____struct___33,
    &g_var____struct___34,
    &g_var____struct___35,
    &g_var____struct___36,
    &g_var____struct___37,
    &g_var____struct___38,
    &g_var____struct___39,
    &g_var____struct___40,
    &g_var____struct___41,
    &g_var____struct___42,
    &g_var____struct___43,
    &g_var____struct___44,
    &g_var____struct___45,
    &g_var____struct___46,
    &g_var____struct___47,
    &g_var____struct___48,
    &g_var____struct___49,
    &g_var____struct___50,
    &g_var____struct___51,
    &g_var____struct___52,
    &g_var____struct___53,
    &g_var____struct___54,
    &g_var____struct___55,
    &g_var____struct___56,
    &g_var____struct___57,
    &g_var____struct___58,
    &g_var____struct___59,
    &g_var____struct___60,
    &g_var____struct___61,
    &g_var____struct___62,
    &g_var____struct___63,
    &g_var____struct___64,
    &g_var____struct___65,
    &g_var____struct___66,
    &g_var____struct___67,
    &g_var____struct___68,
    &g_var____struct___69,
    &g_var____struct___70,
    &g_var____struct___71,
    &g_var____struct___72,
    &g_var____struct___73,
    &g_var____struct___74,
    &g_var____struct___75,
    &g_var____struct___76,
    &g_var____struct___77,
    &g_var____struct___78,
    &g_var____struct___79,
    &g_var____struct___80,
    &g_var____struct___81,
    &g_var____struct___82,
    &g_var____struct___83,
    &g_var____struct___84,
    &g_var____struct___85,
    &g_var____struct___86,
    &g_var____struct___87,
    &g_var____struct___88,
    &g_var____struct___89,
    &g_var____struct___90,
    &g_var____struct___91,
    &g_var____struct___92,
    &g_var____struct___93,
    &g_var____struct___94,
    &g_var____struct___95,
    &g_var____struct___96,
    &g_var____struct___97,
    &g_var____struct___98,
    &g_var____struct___99,
    &g_var____struct___100,
    &g_var____struct___101,
    &g_var____struct___102,
    &g_var____struct___103,
    &g_var____struct___104,
    &g_var____struct___105,
    &g_var____struct___106,
    &g_var____struct___107,
    &g_var____struct___108,
    &g_var____struct___109,
    &g_var____struct___110,
    &g_var____struct___111,
    &g_var____struct___112,
    &g_var____struct___113,
    &g_var____struct___114,
    &g_var____struct___115,
    &g_var____struct___116,
    &g_var____struct___117,
    &g_var____struct___118,
    &g_var____struct___119,
    &g_var____struct___120,
    &g_var____struct___121,
    &g_var____struct___122,
    &g_var____struct___123,
    &g_var____struct___124,
    &g_var____struct___125,
    &g_var____struct___126,
    &g_var____struct___127,
    &g_var____struct___128,
    &g_var____struct___129,
    &g_var____struct___130,
    &g_var____struct___131,
    &g_var____struct___132,
    &g_var____struct___133,
    &g_var____struct___134,
    &g_var____struct___135,
    &g_var____struct___136,
    &g_var____struct___137,
    &g_var____struct___138,
    &g_var____struct___139,
    &g_var____struct___140,
    &g_var____struct___141,
    &g_var____struct___142,
    &g_var____struct___143,
    &g_var____struct___144,
    &g_var____struct___145,
    &g_var____struct___146,
    &g_var____struct___147,
    &g_var____struct___148,
    &g_var____struct___149,
    &g_var____struct___150,
    &g_var____struct___151,
    &g_var____struct___152,
    &g_var____struct___153,
    &g_var____struct___154,
    &g_var____struct___155,
    &g_var____struct___156,
    &g_var____struct___157,
    &g_var____struct___158,
    &g_var____struct___159,
    &g_var____struct___160,
    &g_var____struct___161,
    &g_var____struct___162,
    &g_var____struct___163,
    &g_var____struct___164,
    &g_var____struct___165,
    &g_var____struct___166,
    &g_var____struct___167,
    &g_var____struct___168,
    &g_var____struct___169,
    &g_var____struct___170,
    &g_var____struct___171,
    &g_var____struct___172,
    &g_var____struct___173,
    &g_var____struct___174,
    &g_var____struct___175,
    &g_var____struct___176,
    &g_var____struct___177,
    &g_var____struct___178,
    &g_var____struct___179,
    &g_var____struct___180,
    &g_var____struct___181,
    &g_var____struct___182,
    &g_var____struct___183,
    &g_var____struct___184,
    &g_var____struct___185,
    &g_var____struct___186,
    &g_var____struct___187,
    &g_var____struct___188,
    &g_var____struct___189,
    &g_var____struct___190,
    &g_var____struct___191,
    &g_var____struct___192,
    &g_var____struct___193,
    &g_var____struct___194,
    &g_var____struct___195,
    &g_var____struct___196,
    &g_var____struct___197,
    &g_var____struct___198,
    &g_var____struct___199,
    &g_var____struct___200,
    &g_var____struct___201,
    &g_var____struct___202,
    &g_var____struct___203,
    &g_var____struct___204,
    &g_var____struct___205,
    &g_var____struct___206,
    &g_var____struct___207,
    &g_var____struct___208,
    &g_var____struct___209,
    &g_var____struct___210,
    &g_var____struct___211,
    &g_var____struct___212,
    &g_var____struct___213,
    &g_var____struct___214,
    &g_var____struct___215,
    &g_var____struct___216,
    &g_var____struct___217,
    &g_var____struct___218,
    &g_var____struct___219,
    &g_var____struct___220,
    &g_var____struct___221,
    &g_var____struct___222,
    &g_var____struct___223,
    &g_var____struct___224,
    &g_var____struct___225,
    &g_var____struct___226,
    &g_var____struct___227,
    &g_var____struct___228,
    &g_var____struct___229,
    &g_var____struct___230,
    &g_var____struct___231,
    &g_var____struct___232,
    &g_var____struct___233,
    &g_var____struct___234,
    &g_var____struct___235,
    &g_var____struct___236,
    &g_var____struct___237,
    &g_var____struct___238,
    &g_var____struct___239,
    &g_var____struct___240,
    &g_var____struct___241,
    &g_var____struct___242,
    &g_var____struct___243,
    &g_var____struct___244,
    &g_var____struct___245,
    &g_var____struct___246,
    &g_var____struct___247,
    &g_var____struct___248,
    &g_var____struct___249,
    &g_var____struct___250,
    &g_var____struct___251,
    &g_var____struct___252,
    &g_var____struct___253,
    &g_var____struct___254,
    &g_var____struct___255,
    &g_var____struct___256,
    &g_var____struct___257,
    &g_var____struct___258,
    &g_var____struct___259,
    &g_var____struct___260,
    &g_var____struct___261,
    &g_var____struct___262,
    &g_var____struct___263,
    &g_var____struct___264,
    &g_var____struct___265,
    &g_var____struct___266,
    &g_var____struct___267,
    &g_var____struct___268,
    &g_var____struct___269,
    &g_var____struct___270,
    &g_var____struct___271,
    &g_var____struct___272,
    &g_var____struct___273,
    &g_var____struct___274,
    &g_var____struct___275,
    &g_var____struct___276,
    &g_var____struct___277,
    &g_var____struct___278,
    &g_var____struct___279,
    &g_var____struct___280,
    &g_var____struct___281,
    &g_var____struct___282,
    &g_var____struct___283,
    &g_var____struct___284,
    &g_var____struct___285,
    &g_var____struct___286,
    &g_var____struct___287,
    &g_var____struct___288,
    &g_var____struct___289,
    &g_var____struct___290,
    &g_var____struct___291,
    &g_var____struct___292,
    &g_var____struct___293,
    &g_var____struct___294,
    &g_var_xspd,
    &g_var_yspd,
    &g_var_step,
    &g_var_by,
    &g_var_miss,
    &g_var_tag,
    &g_var_aydis,
    &g_var_hp,
    &g_var_act_time,
    &g_var_ei,
    &g_var_atk_dis,
    &g_var_ax,
    &g_var_last,
    &g_var_ay,
    &g_var_time,
    &g_var_n,
    &g_var_ap,
    &g_var_walk_xspd,
    &g_var_xd,
    &g_var_anim,
    &g_var_dy,
    &g_var_max_x,
    &g_var_walk_yspd,
    &g_var_min_x,
    &g_var_stand_tm,
    &g_var_tdir,
    &g_var_ski,
    &g_var_combo,
    &g_var_anim_index,
    &g_var_miss_time,
    &g_var_alpha,
    &g_var_walk_xspd2,
    &g_var_head,
    &g_var_walk_yspd2,
    &g_var_dx,
    &g_var_name,
    &g_var_rate,
    &g_var_event,
    &g_var_anim_event,
    &g_var_maxhp,
    &g_var_skilling,
    &g_var_walk_tm,
    &g_var_yd,
    &g_var_item,
    &g_var_sel,
    &g_var_spd,
    &g_var_throw_blt,
    &g_var_image,
    &g_var_anim_time,
    &g_var_dis,
    &g_var_hits,
    &g_var_skill_mp,
    &g_var_pu,
    &g_var_two,
    &g_var_wpn,
    &g_var_lock,
    &g_var_min_y,
    &g_var_rest,
    &g_var_enemy_list,
    &g_var_hiter,
    &g_var_sfx,
    &g_var_atime,
    &g_var_play,
    &g_var_stage,
    &g_var_dir,
    &g_var_mp,
    &g_var_i,
    &g_var_kind,
    &g_var_cyclone_mp,
    &g_var_grav,
    &g_var_sp,
    &g_var_role,
    &g_var_boss,
    &g_var_hw,
    &g_var_born_time,
    &g_var_jp,
    &g_var_max_y,
    &g_var_hitbox,
    &g_var_len,
    &g_var_hit,
    &g_var_cat,
    &g_var_sk,
    &g_var_anim_prev,
    &g_var_tempcode,
    &g_var_ed,
    &g_var_pobj,
    &g_var_ex,
    &g_var_cnum,
    &g_var_anim_endmap,
    &g_var_owner,
    &g_var_old_combo,
    &g_var_autodie,
    &g_var_hb,
    &g_var_key,
    &g_var_jumprd,
    &g_var_anim_map,
    &g_var_pad,
    &g_var_over,
    &g_var_jump_spd,
    &g_var_cpad,
    &g_var_pu1,
    &g_var_hiderd,
    &g_var_en,
    &g_var_zh,
    &g_var_xd1,
    &g_var_yd1,
    &g_var_count,
    &g_var_input,
    &g_var_mode,
    &g_var_pw,
    &g_var_dge,
    &g_var_ah,
    &g_var_pk,
    &g_var_sel2,
    &g_var_run_time,
    &g_var_hurt_hp,
    &g_var_shadow,
    &g_var_cmin_x,
    &g_var_cmax_x,
    &g_var_act_start,
    &g_var_pos,
    &g_var_guard_rate,
    &g_var_px,
    &g_var_e_hp,
    &g_var_action,
    &g_var_cheat,
    &g_var_bobj,
    &g_var_kic,
    &g_var_ceng,
    &g_var_kstr,
    &g_var_hit_time,
    &g_var_vx,
    &g_var_vy,
    &g_var_stick,
    &g_var_surtime,
    &g_var_atk_dis2,
    &g_var_cyc_time,
    &g_var_sstr,
    &g_var_angle,
    &g_var_guard_start,
    &g_var_blk_y,
    &g_var_quake,
    &g_var_e_tm,
    &g_var_qx,
    &g_var_dkey,
    &g_var_pstr,
    &g_var_dpad,
    &g_var_options,
    &g_var_pek_y,
    &g_var_back_xspd,
    &g_var_old_hp,
    &g_var_ydir,
    &g_var_img_prev,
    &g_var_cx,
    &g_var_e_maxhp,
    &g_var_pad_list,
    &g_var_pause,
    &g_var_cyclone_tm,
    &g_var_fire_time,
    &g_var_ver,
    &g_var__start,
    &g_var__update,
    &g_var_ox,
    &g_var_qy,
    &g_var_cfg,
    &g_var_modes,
    &g_var_about_tm,
    &g_var_mnum,
    &g_var_eobj,
    &g_var_airkick3a_start,
    &g_var_kick2_start,
    &g_var_back_yspd,
    &g_var_ys,
    &g_var_is,
    &g_var_ig,
    &g_var_run_spd,
    &g_var_pname,
    &g_var_b,
    &g_var__end,
    &g_var_items,
    &g_var_st,
    &g_var_e_id,
    &g_var_e_head,
    &g_var_e_name,
    &g_var_setup,
    &g_var_skill2_mp,
    &g_var_back_xspd2,
    &g_var_back_yspd2,
    &g_var_xs,
    &g_var_swing_time,
    &g_var_obj,
    &g_var_v,
    &g_var_dist,
    &g_var_pcol,
    &g_var_int64,
    &g_var_w2,
    &g_var_pause_bg,
    &g_var_rm,
    &g_var_tx,
    &g_var_ty,
    &g_var_r,
    &g_var_oy,
    &g_var_normal_menu,
    &g_var_training_menu,
    &g_var_survival_menu,
    &g_var_xo,
    &g_var_walk4_start,
    &g_var_spr,
    &g_var_img,
    &g_var_xscale,
    &g_var_dep,
    &g_var_attacker,
    &g_var_end,
    &g_var_y0,
    &g_var_duration,
    &g_var_width,
    &g_var_value,
    &g_var_yo,
    &g_var_start,
    &g_var_update,
    &g_var_recover,
    &g_var_load_cfg,
    &g_var_save_key,
    &g_var_reset_key,
    &g_var_save_pad,
    &g_var_reset_pad,
    &g_var_valid_key,
    &g_var_up,
    &g_var_up1,
    &g_var_down,
    &g_var_down1,
    &g_var_left,
    &g_var_left1,
    &g_var_right,
    &g_var_right1,
    &g_var_punch,
    &g_var_punch1,
    &g_var_jump,
    &g_var_skill,
    &g_var_pow,
    &g_var_check_conn_pad,
    &g_var_random_enemy,
    &g_var_set_param,
    &g_var_air_blt,
    &g_var_kick2_update,
    &g_var_airkick2_update,
    &g_var_throw2_start,
    &g_var_throw2_update,
    &g_var_cjump_start,
    &g_var_aircatch_start,
    &g_var_cpunch2_start,
    &g_var_cpunch2a_start,
    &g_var_cpunch3a_start,
    &g_var_cpunch2a_update,
    &g_var_cpunch2b_start,
    &g_var_skill2a_start,
    &g_var_skill2a_update,
    &g_var_skill3_start,
    &g_var_skill3a_start,
    &g_var_skill3a_update,
    &g_var_skill3b_start,
    &g_var_skill3b_update,
    &g_var_skill3c_start,
    &g_var_show_hp,
    &g_var_view_camera,
    &g_var_x,
    &g_var_mask_index,
    &g_var_bbox_right,
    &g_var_bbox_left,
    &g_var_image_xscale,
    &g_var_y,
    &g_var_sprite_index,
    &g_var_id,
    &g_var_depth,
    &g_var_image_speed,
    &g_var_image_index,
    &g_var_undefined,
    &g_var_visible,
    &g_var_image_yscale,
    &g_var_alarm,
    &g_var_room_width,
    &g_var_image_alpha,
    &g_var_ystart,
    &g_var_object_index,
    &g_var_persistent,
    &g_var_application_surface,
    &g_var_view_enabled,
    &g_var_view_visible,
    &g_var_image_angle,
    &g_var_room,
    &g_var_LoopData,
    &g_var_p,
    &g_var_keyboard_key,
    nullptr,
};

FunctionSlotRecord* g_GameFunctionSlots[GAME_FUNCTION_COUNT + 1] = {
    &g_fn_ds_map_create,
    &g_fn_ds_map_exists,
    &g_fn_ds_map_find_value,
    &g_fn_ds_map_destroy,
    &g_fn_variable_struct_exists,
    &g_fn_array_length,
    &g_fn_collision_rectangle,
    &g_fn_floor,
    &g_fn_ceil,
    &g_fn_instance_create_depth,
    &g_fn_room_goto,
    &g_fn_clamp,
    &g_fn_url_open,
    &g_fn_string,
    &g_fn_string_length,
    &g_fn_string_repeat,
    &g_fn_audio_stop_sound,
    &g_fn_audio_play_sound,
    &g_fn_round,
    &g_fn_sin,
    &g_fn_display_set_gui_size,
    &g_fn_camera_set_view_size,
    &g_fn_event_inherited,
    &g_fn_instance_destroy,
    &g_fn_lerp,
    &g_fn_sign,
    &g_fn_random,
    &g_fn_random_range,
    &g_fn_instance_position,
    &g_fn_min,
    &g_fn_ds_map_add,
    &g_fn_ds_map_size,
    &g_fn_abs,
    &g_fn_event_user,
    &g_fn_shader_set,
    &g_fn_shader_reset,
    &g_fn_instance_number,
    &g_fn_instance_find,
    &g_fn_instance_exists,
    &g_fn_point_distance,
    &g_fn_point_direction,
    &g_fn_lengthdir_x,
    &g_fn_lengthdir_y,
    &g_fn_ini_open,
    &g_fn_ini_read_real,
    &g_fn_ini_close,
    &g_fn_ini_write_real,
    &g_fn_chr,
    &g_fn_gamepad_is_connected,
    &g_fn_gamepad_axis_value,
    &g_fn_audio_stop_all,
    &g_fn_randomize,
    &g_fn_ds_map_set,
    &g_fn_audio_sound_get_track_position,
    &g_fn_audio_sound_set_track_position,
    &g_fn_audio_is_playing,
    &g_fn_audio_sound_gain,
    &g_fn_audio_sound_get_gain,
    &g_fn_instance_deactivate_object,
    &g_fn_instance_activate_all,
    &g_fn_audio_pause_all,
    &g_fn_audio_resume_all,
    &g_fn_ds_list_create,
    &g_fn_ds_list_add,
    &g_fn_max,
    &g_fn_choose,
    &g_fn_ds_list_destroy,
    &g_fn_ds_list_size,
    &g_fn_ds_list_find_value,
    &g_fn_ds_list_delete,
    &g_fn_gamepad_button_check_pressed,
    &g_fn_camera_set_view_pos,
    &g_fn_camera_get_view_x,
    &g_fn_camera_get_view_y,
    &g_fn_gamepad_button_check,
    &g_fn_keyboard_check_pressed,
    &g_fn_font_add,
    &g_fn_display_reset,
    &g_fn_surface_resize,
    &g_fn_window_set_size,
    &g_fn_window_center,
    &g_fn_draw_text_transformed_colour,
    &g_fn_draw_set_alpha,
    &g_fn_draw_rectangle_colour,
    &g_fn_layer_get_id,
    &g_fn_layer_x,
    &g_fn_layer_y,
    &g_fn_draw_ellipse_colour,
    &g_fn_draw_sprite_stretched_ext,
    &g_fn_NewTSLObject,
    &g_fn_NewTSLArray,
    nullptr,
};

FunctionSlotRecord g_CodeSlots[GAME_CODE_COUNT] = {
    {"tsl_GlobalScript_marcos", 100000},
    {"tsl_Script_marcos", 100001},
    {"tsl_GlobalScript_camera", 100002},
    {"tsl_Script_cam_set_pos", 100003},
    {"tsl_Script_cam_y_add", 100004},
    {"tsl_Script_cam_x", 100005},
    {"tsl_Script_cam_y", 100006},
    {"tsl_Script_x_in_cam", 100007},
    {"tsl_GlobalScript_main", 100008},
    {"tsl_Script_draw_bar", 100009},
    {"tsl_Script_set_mask", 100010},
    {"tsl_Script_deact_hitbox", 100011},
    {"tsl_Script_act_hitbox", 100012},
    {"tsl_Script_move_x", 100013},
    {"tsl_Script_move_y", 100014},
    {"tsl_Script_move_air_y", 100015},
    {"tsl_Script_draw_shadow", 100016},
    {"tsl_Script_in_view", 100017},
    {"tsl_Script_create_shadow", 100018},
    {"tsl_Script_create_bullet", 100019},
    {"tsl_Script_next_stage", 100020},
    {"tsl_GlobalScript_animation", 100021},
    {"tsl_Script_anim_init", 100022},
    {"tsl_Script_anim_add", 100023},
    {"tsl_Script_anim_switch", 100024},
    {"tsl_Script_anim_switch_keep", 100025},
    {"tsl_Script_anim_restart", 100026},
    {"tsl_Script_anim_update", 100027},
    {"tsl_Script_anim_destroy", 100028},
    {"tsl_Script_anim_end", 100029},
    {"tsl_GlobalScript_common", 100030},
    {"tsl_Script_window_size", 100031},
    {"tsl_Script_num_string", 100032},
    {"tsl_Script_show_text", 100033},
    {"tsl_Script_show_en_text", 100034},
    {"tsl_Script_show_zh_text", 100035},
    {"tsl_Script_show_shadow_text", 100036},
    {"tsl_Script_show_en_shadow_text", 100037},
    {"tsl_Script_show_zh_shadow_text", 100038},
    {"tsl_Script_create", 100039},
    {"tsl_Script_draw_spr", 100040},
    {"tsl_Script_play_sound", 100041},
    {"tsl_Script_play_sound_loop", 100042},
    {"tsl_Script_less_time", 100043},
    {"tsl_Script_num_time", 100044},
    {"tsl_Script_draw_black", 100045},
    {"tsl_Script_draw_black_view", 100046},
    {"tsl_Script_view_lerp", 100047},
    {"tsl_Script_swing", 100048},
    {"tsl_Script_background_x", 100049},
    {"tsl_Script_background_y", 100050},
    {"tsl_Script_coll_rect", 100051},
    {"tsl_RoomCC_r_stage0a_0_Create", 100052},
    {"tsl_RoomCC_r_stage0a_1_Create", 100053},
    {"tsl_RoomCC_r_stage0a_2_Create", 100054},
    {"tsl_RoomCC_r_stage0a_3_Create", 100055},
    {"tsl_RoomCC_r_stage0a_4_Create", 100056},
    {"tsl_RoomCC_r_stage0b_0_Create", 100057},
    {"tsl_RoomCC_r_stage0b_1_Create", 100058},
    {"tsl_RoomCC_r_stage0b_2_Create", 100059},
    {"tsl_RoomCC_r_stage0c_0_Create", 100060},
    {"tsl_RoomCC_r_stage1a_0_Create", 100061},
    {"tsl_RoomCC_r_stage1a_1_Create", 100062},
    {"tsl_RoomCC_r_stage1a_2_Create", 100063},
    {"tsl_RoomCC_r_stage1a_3_Create", 100064},
    {"tsl_RoomCC_r_stage1a_4_Create", 100065},
    {"tsl_RoomCC_r_stage1b_0_Create", 100066},
    {"tsl_RoomCC_r_stage1b_1_Create", 100067},
    {"tsl_RoomCC_r_stage1b_2_Create", 100068},
    {"tsl_RoomCC_r_stage1b_3_Create", 100069},
    {"tsl_RoomCC_r_stage1c_0_Create", 100070},
    {"tsl_RoomCC_r_stage2a_0_Create", 100071},
    {"tsl_RoomCC_r_stage2a_1_Create", 100072},
    {"tsl_RoomCC_r_stage2a_2_Create", 100073},
    {"tsl_RoomCC_r_stage2a_3_Create", 100074},
    {"tsl_RoomCC_r_stage2a_4_Create", 100075},
    {"tsl_RoomCC_r_stage2b_0_Create", 100076},
    {"tsl_RoomCC_r_stage2b_1_Create", 100077},
    {"tsl_RoomCC_r_stage2b_2_Create", 100078},
    {"tsl_RoomCC_r_stage2b_3_Create", 100079},
    {"tsl_RoomCC_r_stage2b_4_Create", 100080},
    {"tsl_RoomCC_r_stage2b_5_Create", 100081},
    {"tsl_RoomCC_r_stage2b_6_Create", 100082},
    {"tsl_RoomCC_r_stage2b_7_Create", 100083},
    {"tsl_RoomCC_r_stage2b_8_Create", 100084},
    {"tsl_RoomCC_r_stage2b_9_Create", 100085},
    {"tsl_RoomCC_r_stage2b_10_Create", 100086},
    {"tsl_RoomCC_r_stage3a_0_Create", 100087},
    {"tsl_RoomCC_r_stage3a_1_Create", 100088},
    {"tsl_RoomCC_r_stage3a_2_Create", 100089},
    {"tsl_RoomCC_r_stage3a_3_Create", 100090},
    {"tsl_RoomCC_r_stage3a_4_Create", 100091},
    {"tsl_RoomCC_r_stage3a_5_Create", 100092},
    {"tsl_RoomCC_r_stage3a_6_Create", 100093},
    {"tsl_RoomCC_r_stage3a_7_Create", 100094},
    {"tsl_RoomCC_r_stage3c_0_Create", 100095},
    {"tsl_RoomCC_r_stage3c_1_Create", 100096},
    {"tsl_RoomCC_r_stage3c_2_Create", 100097},
    {"tsl_RoomCC_r_stage4a_0_Create", 100098},
    {"tsl_RoomCC_r_stage4a_1_Create", 100099},
    {"tsl_RoomCC_r_stage4a_2_Create", 100100},
    {"tsl_RoomCC_r_stage4a_3_Create", 100101},
    {"tsl_RoomCC_r_stage4a_4_Create", 100102},
    {"tsl_RoomCC_r_stage4a_5_Create", 100103},
    {"tsl_RoomCC_r_stage4a_6_Create", 100104},
    {"tsl_RoomCC_r_stage4b_0_Create", 100105},
    {"tsl_RoomCC_r_stage4b_1_Create", 100106},
    {"tsl_RoomCC_r_stage4b_2_Create", 100107},
    {"tsl_RoomCC_r_stage4b_3_Create", 100108},
    {"tsl_RoomCC_r_stage4b_4_Create", 100109},
    {"tsl_RoomCC_r_stage4b_5_Create", 100110},
    {"tsl_RoomCC_r_stage4b_6_Create", 100111},
    {"tsl_RoomCC_r_stage4b_7_Create", 100112},
    {"tsl_RoomCC_r_stage4b_8_Create", 100113},
    {"tsl_RoomCC_r_stage4b_9_Create", 100114},
    {"tsl_RoomCC_r_stage4c_0_Create", 100115},
    {"tsl_Object_o_enemy02a_Create_0", 100116},
    {"tsl_Object_o_enemy02a_Other_10", 100117},
    {"tsl_Script_walk_start_tsl_Object_o_enemy02a_Other_10", 100118},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy02a_Other_10", 100119},
    {"tsl_Script_punch_start_tsl_Object_o_enemy02a_Other_10", 100120},
    {"tsl_Script_punch_update_tsl_Object_o_enemy02a_Other_10", 100121},
    {"tsl_Script_guard_update_tsl_Object_o_enemy02a_Other_10", 100122},
    {"tsl_Script_down_start_tsl_Object_o_enemy02a_Other_10", 100123},
    {"tsl_Object_o_enemy02a_Other_11", 100124},
    {"tsl_Script____struct___0_tsl_Object_o_enemy02a_Other_11", 100125},
    {"tsl_Script____struct___1_tsl_Object_o_enemy02a_Other_11", 100126},
    {"tsl_Script____struct___2_tsl_Object_o_enemy02a_Other_11", 100127},
    {"tsl_Script____struct___3_tsl_Object_o_enemy02a_Other_11", 100128},
    {"tsl_Script____struct___4_tsl_Object_o_enemy02a_Other_11", 100129},
    {"tsl_Script____struct___5_tsl_Object_o_enemy02a_Other_11", 100130},
    {"tsl_Script____struct___6_tsl_Object_o_enemy02a_Other_11", 100131},
    {"tsl_Object_o_enemy02a_Other_12", 100132},
    {"tsl_Object_o_enemy02a_Other_13", 100133},
    {"tsl_Object_o_enemy02a_Draw_0", 100134},
    {"tsl_Object_o_blt_e01_Create_0", 100135},
    {"tsl_Object_o_blt_e01_Step_0", 100136},
    {"tsl_Object_o_blt_e02_Create_0", 100137},
    {"tsl_Object_o_blt_e02_Step_0", 100138},
    {"tsl_Object_o_blt_e03_Create_0", 100139},
    {"tsl_Object_o_blt_e03_Step_0", 100140},
    {"tsl_Object_o_blt_e04_Create_0", 100141},
    {"tsl_Object_o_blt_e04_Step_0", 100142},
    {"tsl_Object_o_enemy10a_Create_0", 100143},
    {"tsl_Object_o_enemy10a_Alarm_0", 100144},
    {"tsl_Object_o_enemy10a_Step_0", 100145},
    {"tsl_Object_o_enemy10a_Other_10", 100146},
    {"tsl_Script_punch_start_tsl_Object_o_enemy10a_Other_10", 100147},
    {"tsl_Script_squat_update_tsl_Object_o_enemy10a_Other_10", 100148},
    {"tsl_Script_come_start_tsl_Object_o_enemy10a_Other_10", 100149},
    {"tsl_Script_walk_start_tsl_Object_o_enemy10a_Other_10", 100150},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy10a_Other_10", 100151},
    {"tsl_Script_back_start_tsl_Object_o_enemy10a_Other_10", 100152},
    {"tsl_Script_punch_update_tsl_Object_o_enemy10a_Other_10", 100153},
    {"tsl_Script_punch2_update_tsl_Object_o_enemy10a_Other_10", 100154},
    {"tsl_Script_punch3_update_tsl_Object_o_enemy10a_Other_10", 100155},
    {"tsl_Script_punch3a_start_tsl_Object_o_enemy10a_Other_10", 100156},
    {"tsl_Script_punch3a_update_tsl_Object_o_enemy10a_Other_10", 100157},
    {"tsl_Script_fall_start_tsl_Object_o_enemy10a_Other_10", 100158},
    {"tsl_Script_airkick_start_tsl_Object_o_enemy10a_Other_10", 100159},
    {"tsl_Script_airkick_update_tsl_Object_o_enemy10a_Other_10", 100160},
    {"tsl_Script_flarecast_start_tsl_Object_o_enemy10a_Other_10", 100161},
    {"tsl_Script_flarecast_update_tsl_Object_o_enemy10a_Other_10", 100162},
    {"tsl_Script_cyclone_start_tsl_Object_o_enemy10a_Other_10", 100163},
    {"tsl_Script_punch4_start_tsl_Object_o_enemy10a_Other_10", 100164},
    {"tsl_Script_punch4_update_tsl_Object_o_enemy10a_Other_10", 100165},
    {"tsl_Object_o_enemy10a_Other_11", 100166},
    {"tsl_Script____struct___7_tsl_Object_o_enemy10a_Other_11", 100167},
    {"tsl_Script____struct___8_tsl_Object_o_enemy10a_Other_11", 100168},
    {"tsl_Script____struct___9_tsl_Object_o_enemy10a_Other_11", 100169},
    {"tsl_Script____struct___10_tsl_Object_o_enemy10a_Other_11", 100170},
    {"tsl_Script____struct___11_tsl_Object_o_enemy10a_Other_11", 100171},
    {"tsl_Script____struct___12_tsl_Object_o_enemy10a_Other_11", 100172},
    {"tsl_Script____struct___13_tsl_Object_o_enemy10a_Other_11", 100173},
    {"tsl_Script____struct___14_tsl_Object_o_enemy10a_Other_11", 100174},
    {"tsl_Script____struct___15_tsl_Object_o_enemy10a_Other_11", 100175},
    {"tsl_Script____struct___16_tsl_Object_o_enemy10a_Other_11", 100176},
    {"tsl_Script____struct___17_tsl_Object_o_enemy10a_Other_11", 100177},
    {"tsl_Script____struct___18_tsl_Object_o_enemy10a_Other_11", 100178},
    {"tsl_Script____struct___19_tsl_Object_o_enemy10a_Other_11", 100179},
    {"tsl_Script____struct___20_tsl_Object_o_enemy10a_Other_11", 100180},
    {"tsl_Object_o_enemy10a_Other_12", 100181},
    {"tsl_Object_o_enemy10a_Other_13", 100182},
    {"tsl_Object_o_enemy10a_Draw_0", 100183},
    {"tsl_Object_o_blt_e05_Create_0", 100184},
    {"tsl_Object_o_blt_e05_Step_0", 100185},
    {"tsl_Object_o_blt_p00_Create_0", 100186},
    {"tsl_Object_o_blt_p00_Alarm_0", 100187},
    {"tsl_Object_o_blt_p00_Step_0", 100188},
    {"tsl_Object_o_blt_p00_Other_10", 100189},
    {"tsl_Object_o_blt_p00_Draw_0", 100190},
    {"tsl_Object_o_blt_p00_CleanUp_0", 100191},
    {"tsl_Object_o_blt_p00a_Create_0", 100192},
    {"tsl_Object_o_blt_p00b_Create_0", 100193},
    {"tsl_Object_o_blt_p00b_Step_0", 100194},
    {"tsl_Object_o_blt_p00b_Other_10", 100195},
    {"tsl_Object_o_enemy00a_Create_0", 100196},
    {"tsl_Script_walk_tsl_Object_o_enemy00a_Create_0", 100197},
    {"tsl_Object_o_enemy00a_Step_0", 100198},
    {"tsl_Object_o_enemy00a_Other_10", 100199},
    {"tsl_Script_punch_update_tsl_Object_o_enemy00a_Other_10", 100200},
    {"tsl_Object_o_enemy00a_Other_11", 100201},
    {"tsl_Script____struct___21_tsl_Object_o_enemy00a_Other_11", 100202},
    {"tsl_Script____struct___22_tsl_Object_o_enemy00a_Other_11", 100203},
    {"tsl_Script____struct___23_tsl_Object_o_enemy00a_Other_11", 100204},
    {"tsl_Script____struct___24_tsl_Object_o_enemy00a_Other_11", 100205},
    {"tsl_Script____struct___25_tsl_Object_o_enemy00a_Other_11", 100206},
    {"tsl_Script____struct___26_tsl_Object_o_enemy00a_Other_11", 100207},
    {"tsl_Object_o_enemy00a_Other_12", 100208},
    {"tsl_Object_o_enemy00a_Other_13", 100209},
    {"tsl_Object_o_enemy00a_Draw_0", 100210},
    {"tsl_Object_o_blt_p02_Create_0", 100211},
    {"tsl_Object_o_blt_p02_Step_0", 100212},
    {"tsl_Object_o_blt_p02_Other_10", 100213},
    {"tsl_Object_o_blt_p02_Draw_0", 100214},
    {"tsl_Object_o_brulo_shadow_Create_0", 100215},
    {"tsl_Object_o_brulo_shadow_Step_0", 100216},
    {"tsl_Object_o_brulo_shadow_Draw_0", 100217},
    {"tsl_Object_o_enemy08a_Create_0", 100218},
    {"tsl_Object_o_enemy08a_Step_0", 100219},
    {"tsl_Object_o_enemy08a_Collision_o_player", 100220},
    {"tsl_Object_o_enemy08a_Other_10", 100221},
    {"tsl_Script_lie_update_tsl_Object_o_enemy08a_Other_10", 100222},
    {"tsl_Script_come_start_tsl_Object_o_enemy08a_Other_10", 100223},
    {"tsl_Script_walk_start_tsl_Object_o_enemy08a_Other_10", 100224},
    {"tsl_Script_back_start_tsl_Object_o_enemy08a_Other_10", 100225},
    {"tsl_Script_run_start_tsl_Object_o_enemy08a_Other_10", 100226},
    {"tsl_Script_punch_start_tsl_Object_o_enemy08a_Other_10", 100227},
    {"tsl_Script_punch_update_tsl_Object_o_enemy08a_Other_10", 100228},
    {"tsl_Script_punch2_start_tsl_Object_o_enemy08a_Other_10", 100229},
    {"tsl_Script_punch2_update_tsl_Object_o_enemy08a_Other_10", 100230},
    {"tsl_Script_punch3_start_tsl_Object_o_enemy08a_Other_10", 100231},
    {"tsl_Script_punch3_update_tsl_Object_o_enemy08a_Other_10", 100232},
    {"tsl_Script_stand2_start_tsl_Object_o_enemy08a_Other_10", 100233},
    {"tsl_Script_kiss_start_tsl_Object_o_enemy08a_Other_10", 100234},
    {"tsl_Script_kiss_update_tsl_Object_o_enemy08a_Other_10", 100235},
    {"tsl_Object_o_enemy08a_Other_11", 100236},
    {"tsl_Object_o_enemy08a_Other_12", 100237},
    {"tsl_Object_o_enemy08a_Other_13", 100238},
    {"tsl_Object_o_enemy08a_Other_14", 100239},
    {"tsl_Object_o_enemy08a_Other_15", 100240},
    {"tsl_Object_o_enemy08a_Draw_0", 100241},
    {"tsl_Object_o_bullet_e_Create_0", 100242},
    {"tsl_Object_o_bullet_e_Alarm_0", 100243},
    {"tsl_Object_o_bullet_e_Step_0", 100244},
    {"tsl_Object_o_bullet_e_Other_7", 100245},
    {"tsl_Object_o_bullet_e_Other_10", 100246},
    {"tsl_Object_o_bullet_e_Draw_0", 100247},
    {"tsl_Object_o_bullet_e_CleanUp_0", 100248},
    {"tsl_Object_o_bullet_p_Create_0", 100249},
    {"tsl_Object_o_bullet_p_Step_0", 100250},
    {"tsl_Object_o_bullet_p_CleanUp_0", 100251},
    {"tsl_Object_o_cutscene_Create_0", 100252},
    {"tsl_Object_o_cutscene_Step_0", 100253},
    {"tsl_Object_o_cutscene_Draw_0", 100254},
    {"tsl_Object_o_eft01_Create_0", 100255},
    {"tsl_Object_o_eft01_Other_7", 100256},
    {"tsl_Object_o_eft03_Create_0", 100257},
    {"tsl_Object_o_eft03_Alarm_0", 100258},
    {"tsl_Object_o_eft03_Step_0", 100259},
    {"tsl_Object_o_end_Create_0", 100260},
    {"tsl_Object_o_end_Step_0", 100261},
    {"tsl_Object_o_end_Draw_0", 100262},
    {"tsl_Object_o_enemy11a_Create_0", 100263},
    {"tsl_Object_o_enemy11a_Alarm_0", 100264},
    {"tsl_Object_o_enemy11a_Step_0", 100265},
    {"tsl_Object_o_enemy11a_Other_10", 100266},
    {"tsl_Script_squat_update_tsl_Object_o_enemy11a_Other_10", 100267},
    {"tsl_Script_come_start_tsl_Object_o_enemy11a_Other_10", 100268},
    {"tsl_Script_walk_start_tsl_Object_o_enemy11a_Other_10", 100269},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy11a_Other_10", 100270},
    {"tsl_Script_punch_start_tsl_Object_o_enemy11a_Other_10", 100271},
    {"tsl_Script_punch_update_tsl_Object_o_enemy11a_Other_10", 100272},
    {"tsl_Script_punch2_start_tsl_Object_o_enemy11a_Other_10", 100273},
    {"tsl_Script_punch2_update_tsl_Object_o_enemy11a_Other_10", 100274},
    {"tsl_Script_punch2a_start_tsl_Object_o_enemy11a_Other_10", 100275},
    {"tsl_Script_punch2a_update_tsl_Object_o_enemy11a_Other_10", 100276},
    {"tsl_Script_punch3_start_tsl_Object_o_enemy11a_Other_10", 100277},
    {"tsl_Script_punch3_update_tsl_Object_o_enemy11a_Other_10", 100278},
    {"tsl_Script_airkick_start_tsl_Object_o_enemy11a_Other_10", 100279},
    {"tsl_Script_airkick_update_tsl_Object_o_enemy11a_Other_10", 100280},
    {"tsl_Script_airkicka_start_tsl_Object_o_enemy11a_Other_10", 100281},
    {"tsl_Script_cyclone_start_tsl_Object_o_enemy11a_Other_10", 100282},
    {"tsl_Object_o_enemy11a_Other_11", 100283},
    {"tsl_Script____struct___27_tsl_Object_o_enemy11a_Other_11", 100284},
    {"tsl_Script____struct___28_tsl_Object_o_enemy11a_Other_11", 100285},
    {"tsl_Script____struct___29_tsl_Object_o_enemy11a_Other_11", 100286},
    {"tsl_Script____struct___30_tsl_Object_o_enemy11a_Other_11", 100287},
    {"tsl_Script____struct___31_tsl_Object_o_enemy11a_Other_11", 100288},
    {"tsl_Script____struct___32_tsl_Object_o_enemy11a_Other_11", 100289},
    {"tsl_Script____struct___33_tsl_Object_o_enemy11a_Other_11", 100290},
    {"tsl_Script____struct___34_tsl_Object_o_enemy11a_Other_11", 100291},
    {"tsl_Script____struct___35_tsl_Object_o_enemy11a_Other_11", 100292},
    {"tsl_Script____struct___36_tsl_Object_o_enemy11a_Other_11", 100293},
    {"tsl_Script____struct___37_tsl_Object_o_enemy11a_Other_11", 100294},
    {"tsl_Script____struct___38_tsl_Object_o_enemy11a_Other_11", 100295},
    {"tsl_Object_o_enemy11a_Other_12", 100296},
    {"tsl_Object_o_enemy11a_Other_13", 100297},
    {"tsl_Object_o_enemy11a_Other_15", 100298},
    {"tsl_Object_o_enemy11a_Draw_0", 100299},
    {"tsl_Object_o_enemy00b_Create_0", 100300},
    {"tsl_Object_o_enemy00c_Create_0", 100301},
    {"tsl_Object_o_enemy01b_Create_0", 100302},
    {"tsl_Object_o_enemy01c_Create_0", 100303},
    {"tsl_Object_o_enemy01d_Create_0", 100304},
    {"tsl_Object_o_enemy01d_Other_10", 100305},
    {"tsl_Script_lie_update_tsl_Object_o_enemy01d_Other_10", 100306},
    {"tsl_Script_dodge_start_tsl_Object_o_enemy01d_Other_10", 100307},
    {"tsl_Script_dodge_update_tsl_Object_o_enemy01d_Other_10", 100308},
    {"tsl_Object_o_enemy01d_Other_11", 100309},
    {"tsl_Script____struct___39_tsl_Object_o_enemy01d_Other_11", 100310},
    {"tsl_Object_o_enemy01d_Other_12", 100311},
    {"tsl_Object_o_enemy01d_Other_13", 100312},
    {"tsl_Object_o_enemy01d_Draw_0", 100313},
    {"tsl_Object_o_enemy01e_Create_0", 100314},
    {"tsl_Object_o_enemy02b_Create_0", 100315},
    {"tsl_Object_o_view_Create_0", 100316},
    {"tsl_Object_o_view_Alarm_0", 100317},
    {"tsl_Object_o_view_Alarm_1", 100318},
    {"tsl_Object_o_view_Step_0", 100319},
    {"tsl_Object_o_view_Other_4", 100320},
    {"tsl_Object_o_view_Draw_64", 100321},
    {"tsl_Object_o_blt_p03_Create_0", 100322},
    {"tsl_Object_o_blt_p03_Alarm_0", 100323},
    {"tsl_Object_o_blt_p03_Step_0", 100324},
    {"tsl_Object_o_blt_p03_Other_10", 100325},
    {"tsl_Object_o_blt_p03_Draw_0", 100326},
    {"tsl_Object_o_enemy02c_Create_0", 100327},
    {"tsl_Object_o_enemy02e_Create_0", 100328},
    {"tsl_Object_o_enemy03b_Create_0", 100329},
    {"tsl_Object_o_enemy00e_Create_0", 100330},
    {"tsl_Object_o_enemy03c_Create_0", 100331},
    {"tsl_Object_o_enemy03e_Create_0", 100332},
    {"tsl_Object_o_enemy04c_Create_0", 100333},
    {"tsl_Object_o_enemy05b_Create_0", 100334},
    {"tsl_Object_o_enemy05b_Draw_0", 100335},
    {"tsl_Object_o_block_Create_0", 100336},
    {"tsl_Object_o_go_Create_0", 100337},
    {"tsl_Object_o_go_Step_0", 100338},
    {"tsl_Object_o_go_Draw_0", 100339},
    {"tsl_Object_o_enemy_Create_0", 100340},
    {"tsl_Script_set_hp_tsl_Object_o_enemy_Create_0", 100341},
    {"tsl_Script_calc_daxy_tsl_Object_o_enemy_Create_0", 100342},
    {"tsl_Script_near_tag_tsl_Object_o_enemy_Create_0", 100343},
    {"tsl_Script_find_tag_tsl_Object_o_enemy_Create_0", 100344},
    {"tsl_Script_player_dir_tsl_Object_o_enemy_Create_0", 100345},
    {"tsl_Script_view_dir_tsl_Object_o_enemy_Create_0", 100346},
    {"tsl_Script_defend_action_tsl_Object_o_enemy_Create_0", 100347},
    {"tsl_Script_enemy_move_x_tsl_Object_o_enemy_Create_0", 100348},
    {"tsl_Object_o_enemy_Alarm_0", 100349},
    {"tsl_Object_o_enemy_Step_0", 100350},
    {"tsl_Object_o_enemy_Collision_o_bullet_p", 100351},
    {"tsl_Object_o_enemy_Collision_o_hitbox_p", 100352},
    {"tsl_Object_o_enemy_Other_10", 100353},
    {"tsl_Script_stand_start_tsl_Object_o_enemy_Other_10", 100354},
    {"tsl_Script_becatch_start_tsl_Object_o_enemy_Other_10", 100355},
    {"tsl_Script_hurt_start_tsl_Object_o_enemy_Other_10", 100356},
    {"tsl_Script_hurt_update_tsl_Object_o_enemy_Other_10", 100357},
    {"tsl_Script_diaup_start_tsl_Object_o_enemy_Other_10", 100358},
    {"tsl_Script_diaup2_start_tsl_Object_o_enemy_Other_10", 100359},
    {"tsl_Script_diaup3_start_tsl_Object_o_enemy_Other_10", 100360},
    {"tsl_Script_diaup4_start_tsl_Object_o_enemy_Other_10", 100361},
    {"tsl_Script_lie_start_tsl_Object_o_enemy_Other_10", 100362},
    {"tsl_Script_lie_update_tsl_Object_o_enemy_Other_10", 100363},
    {"tsl_Script_squat_update_tsl_Object_o_enemy_Other_10", 100364},
    {"tsl_Script_bethrow_start_tsl_Object_o_enemy_Other_10", 100365},
    {"tsl_Script_bethrow3_end_tsl_Object_o_enemy_Other_10", 100366},
    {"tsl_Script_bethrow4_start_tsl_Object_o_enemy_Other_10", 100367},
    {"tsl_Script_die_update_tsl_Object_o_enemy_Other_10", 100368},
    {"tsl_Object_o_enemy_Other_11", 100369},
    {"tsl_Script____struct___40_tsl_Object_o_enemy_Other_11", 100370},
    {"tsl_Script____struct___41_tsl_Object_o_enemy_Other_11", 100371},
    {"tsl_Script____struct___42_tsl_Object_o_enemy_Other_11", 100372},
    {"tsl_Script____struct___43_tsl_Object_o_enemy_Other_11", 100373},
    {"tsl_Script____struct___44_tsl_Object_o_enemy_Other_11", 100374},
    {"tsl_Script____struct___45_tsl_Object_o_enemy_Other_11", 100375},
    {"tsl_Script____struct___46_tsl_Object_o_enemy_Other_11", 100376},
    {"tsl_Script____struct___47_tsl_Object_o_enemy_Other_11", 100377},
    {"tsl_Script____struct___48_tsl_Object_o_enemy_Other_11", 100378},
    {"tsl_Script____struct___49_tsl_Object_o_enemy_Other_11", 100379},
    {"tsl_Script____struct___50_tsl_Object_o_enemy_Other_11", 100380},
    {"tsl_Script____struct___51_tsl_Object_o_enemy_Other_11", 100381},
    {"tsl_Script____struct___52_tsl_Object_o_enemy_Other_11", 100382},
    {"tsl_Script____struct___53_tsl_Object_o_enemy_Other_11", 100383},
    {"tsl_Object_o_enemy_Other_12", 100384},
    {"tsl_Object_o_enemy_Other_13", 100385},
    {"tsl_Object_o_enemy_Other_14", 100386},
    {"tsl_Object_o_enemy_Other_15", 100387},
    {"tsl_Object_o_enemy_Draw_0", 100388},
    {"tsl_Object_o_enemy_CleanUp_0", 100389},
    {"tsl_Object_o_blt_p04_Create_0", 100390},
    {"tsl_Object_o_blt_p04_Alarm_0", 100391},
    {"tsl_Object_o_blt_p04_Step_0", 100392},
    {"tsl_Object_o_blt_p04_Other_10", 100393},
    {"tsl_Object_o_blt_p04_Draw_0", 100394},
    {"tsl_Object_o_enemy00d_Create_0", 100395},
    {"tsl_Object_o_enemy00d_Other_10", 100396},
    {"tsl_Script_punch2_update_tsl_Object_o_enemy00d_Other_10", 100397},
    {"tsl_Script_walk_start_tsl_Object_o_enemy00d_Other_10", 100398},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy00d_Other_10", 100399},
    {"tsl_Object_o_enemy00d_Other_11", 100400},
    {"tsl_Script____struct___54_tsl_Object_o_enemy00d_Other_11", 100401},
    {"tsl_Object_o_enemy00d_Other_12", 100402},
    {"tsl_Object_o_enemy00d_Other_13", 100403},
    {"tsl_Object_o_enemy00d_Draw_0", 100404},
    {"tsl_Object_o_enemy05c_Create_0", 100405},
    {"tsl_Object_o_enemy05d_Create_0", 100406},
    {"tsl_Script_defend_action_tsl_Object_o_enemy05d_Create_0", 100407},
    {"tsl_Object_o_enemy05d_Step_0", 100408},
    {"tsl_Object_o_enemy05d_Other_10", 100409},
    {"tsl_Script_lie_update_tsl_Object_o_enemy05d_Other_10", 100410},
    {"tsl_Script_dodge_start_tsl_Object_o_enemy05d_Other_10", 100411},
    {"tsl_Script_dodge_update_tsl_Object_o_enemy05d_Other_10", 100412},
    {"tsl_Object_o_enemy05d_Other_11", 100413},
    {"tsl_Script____struct___55_tsl_Object_o_enemy05d_Other_11", 100414},
    {"tsl_Object_o_enemy05d_Other_12", 100415},
    {"tsl_Object_o_enemy05d_Other_13", 100416},
    {"tsl_Object_o_enemy05d_Other_14", 100417},
    {"tsl_Object_o_enemy05d_Draw_0", 100418},
    {"tsl_Object_o_item00a_Create_0", 100419},
    {"tsl_Script_init_tsl_Object_o_item00a_Create_0", 100420},
    {"tsl_Object_o_item00a_Alarm_0", 100421},
    {"tsl_Object_o_item00a_Step_0", 100422},
    {"tsl_Object_o_item00a_Draw_0", 100423},
    {"tsl_Object_o_hitbox_e_Create_0", 100424},
    {"tsl_Object_o_hitbox_e_CleanUp_0", 100425},
    {"tsl_Object_o_enemy07a_Create_0", 100426},
    {"tsl_Script_walk_tsl_Object_o_enemy07a_Create_0", 100427},
    {"tsl_Object_o_enemy07a_Step_0", 100428},
    {"tsl_Object_o_enemy07a_Other_10", 100429},
    {"tsl_Script_come_start_tsl_Object_o_enemy07a_Other_10", 100430},
    {"tsl_Script_squat_update_tsl_Object_o_enemy07a_Other_10", 100431},
    {"tsl_Script_walk_start_tsl_Object_o_enemy07a_Other_10", 100432},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy07a_Other_10", 100433},
    {"tsl_Script_back_start_tsl_Object_o_enemy07a_Other_10", 100434},
    {"tsl_Script_punch_start_tsl_Object_o_enemy07a_Other_10", 100435},
    {"tsl_Script_punch_update_tsl_Object_o_enemy07a_Other_10", 100436},
    {"tsl_Script_punch2_start_tsl_Object_o_enemy07a_Other_10", 100437},
    {"tsl_Script_punch2_update_tsl_Object_o_enemy07a_Other_10", 100438},
    {"tsl_Script_down_start_tsl_Object_o_enemy07a_Other_10", 100439},
    {"tsl_Script_jump_start_tsl_Object_o_enemy07a_Other_10", 100440},
    {"tsl_Script_airpunch_start_tsl_Object_o_enemy07a_Other_10", 100441},
    {"tsl_Script_land_update_tsl_Object_o_enemy07a_Other_10", 100442},
    {"tsl_Script_hurt_start_tsl_Object_o_enemy07a_Other_10", 100443},
    {"tsl_Object_o_enemy07a_Other_11", 100444},
    {"tsl_Script____struct___56_tsl_Object_o_enemy07a_Other_11", 100445},
    {"tsl_Script____struct___57_tsl_Object_o_enemy07a_Other_11", 100446},
    {"tsl_Script____struct___58_tsl_Object_o_enemy07a_Other_11", 100447},
    {"tsl_Script____struct___59_tsl_Object_o_enemy07a_Other_11", 100448},
    {"tsl_Script____struct___60_tsl_Object_o_enemy07a_Other_11", 100449},
    {"tsl_Script____struct___61_tsl_Object_o_enemy07a_Other_11", 100450},
    {"tsl_Script____struct___62_tsl_Object_o_enemy07a_Other_11", 100451},
    {"tsl_Script____struct___63_tsl_Object_o_enemy07a_Other_11", 100452},
    {"tsl_Script____struct___64_tsl_Object_o_enemy07a_Other_11", 100453},
    {"tsl_Script____struct___65_tsl_Object_o_enemy07a_Other_11", 100454},
    {"tsl_Object_o_enemy07a_Other_12", 100455},
    {"tsl_Object_o_enemy07a_Other_13", 100456},
    {"tsl_Object_o_enemy07a_Other_14", 100457},
    {"tsl_Object_o_enemy07a_Draw_0", 100458},
    {"tsl_Object_o_enemy07a_CleanUp_0", 100459},
    {"tsl_Object_o_blt_e00_Create_0", 100460},
    {"tsl_Object_o_blt_e00_Step_0", 100461},
    {"tsl_Object_o_blt_e00_Collision_o_bullet_p", 100462},
    {"tsl_Object_o_blt_e00_Collision_o_hitbox_p", 100463},
    {"tsl_Object_o_blt_e00_Other_10", 100464},
    {"tsl_Object_o_blt_e00_Other_11", 100465},
    {"tsl_Object_o_blt_e00_Draw_0", 100466},
    {"tsl_Object_o_blt_e00_CleanUp_0", 100467},
    {"tsl_Object_o_enemy05e_Create_0", 100468},
    {"tsl_Object_o_enemy06a_Create_0", 100469},
    {"tsl_Script_walk_tsl_Object_o_enemy06a_Create_0", 100470},
    {"tsl_Object_o_enemy06a_Step_0", 100471},
    {"tsl_Object_o_enemy06a_Other_10", 100472},
    {"tsl_Script_walk_start_tsl_Object_o_enemy06a_Other_10", 100473},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy06a_Other_10", 100474},
    {"tsl_Script_punch_start_tsl_Object_o_enemy06a_Other_10", 100475},
    {"tsl_Script_punch_update_tsl_Object_o_enemy06a_Other_10", 100476},
    {"tsl_Script_squat2_update_tsl_Object_o_enemy06a_Other_10", 100477},
    {"tsl_Script_airkick_start_tsl_Object_o_enemy06a_Other_10", 100478},
    {"tsl_Script_airkick_update_tsl_Object_o_enemy06a_Other_10", 100479},
    {"tsl_Script_down_start_tsl_Object_o_enemy06a_Other_10", 100480},
    {"tsl_Object_o_enemy06a_Other_11", 100481},
    {"tsl_Script____struct___66_tsl_Object_o_enemy06a_Other_11", 100482},
    {"tsl_Script____struct___67_tsl_Object_o_enemy06a_Other_11", 100483},
    {"tsl_Script____struct___68_tsl_Object_o_enemy06a_Other_11", 100484},
    {"tsl_Script____struct___69_tsl_Object_o_enemy06a_Other_11", 100485},
    {"tsl_Script____struct___70_tsl_Object_o_enemy06a_Other_11", 100486},
    {"tsl_Script____struct___71_tsl_Object_o_enemy06a_Other_11", 100487},
    {"tsl_Script____struct___72_tsl_Object_o_enemy06a_Other_11", 100488},
    {"tsl_Script____struct___73_tsl_Object_o_enemy06a_Other_11", 100489},
    {"tsl_Object_o_enemy06a_Other_12", 100490},
    {"tsl_Object_o_enemy06a_Other_13", 100491},
    {"tsl_Object_o_enemy06a_Other_14", 100492},
    {"tsl_Object_o_enemy06a_Draw_0", 100493},
    {"tsl_Object_o_enemy06a_CleanUp_0", 100494},
    {"tsl_Object_o_enemy06b_Create_0", 100495},
    {"tsl_Object_o_kesh_shadow_Create_0", 100496},
    {"tsl_Object_o_kesh_shadow_Step_0", 100497},
    {"tsl_Object_o_kesh_shadow_Draw_0", 100498},
    {"tsl_Object_o_enemy06c_Create_0", 100499},
    {"tsl_Object_o_enemy06d_Create_0", 100500},
    {"tsl_Object_o_stage4d_Create_0", 100501},
    {"tsl_Object_o_stage4d_Alarm_0", 100502},
    {"tsl_Object_o_stage4d_Step_0", 100503},
    {"tsl_Object_o_stage4d_Other_10", 100504},
    {"tsl_Object_o_stage4d_Draw_0", 100505},
    {"tsl_Object_o_enemy03a_Create_0", 100506},
    {"tsl_Object_o_enemy03a_Step_0", 100507},
    {"tsl_Object_o_enemy03a_Other_10", 100508},
    {"tsl_Script_walk_start_tsl_Object_o_enemy03a_Other_10", 100509},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy03a_Other_10", 100510},
    {"tsl_Script_walk3_start_tsl_Object_o_enemy03a_Other_10", 100511},
    {"tsl_Script_punch_start_tsl_Object_o_enemy03a_Other_10", 100512},
    {"tsl_Script_punch_update_tsl_Object_o_enemy03a_Other_10", 100513},
    {"tsl_Script_rush_start_tsl_Object_o_enemy03a_Other_10", 100514},
    {"tsl_Script_rush_update_tsl_Object_o_enemy03a_Other_10", 100515},
    {"tsl_Object_o_enemy03a_Other_11", 100516},
    {"tsl_Script____struct___74_tsl_Object_o_enemy03a_Other_11", 100517},
    {"tsl_Script____struct___75_tsl_Object_o_enemy03a_Other_11", 100518},
    {"tsl_Script____struct___76_tsl_Object_o_enemy03a_Other_11", 100519},
    {"tsl_Script____struct___77_tsl_Object_o_enemy03a_Other_11", 100520},
    {"tsl_Script____struct___78_tsl_Object_o_enemy03a_Other_11", 100521},
    {"tsl_Script____struct___79_tsl_Object_o_enemy03a_Other_11", 100522},
    {"tsl_Object_o_enemy03a_Other_12", 100523},
    {"tsl_Object_o_enemy03a_Other_13", 100524},
    {"tsl_Object_o_enemy03a_Draw_0", 100525},
    {"tsl_Object_o_enemy06e_Create_0", 100526},
    {"tsl_Object_o_stage0a_Create_0", 100527},
    {"tsl_Object_o_stage0a_Alarm_0", 100528},
    {"tsl_Object_o_stage0a_Step_0", 100529},
    {"tsl_Object_o_stage0a_Other_10", 100530},
    {"tsl_Object_o_enemy07b_Create_0", 100531},
    {"tsl_Object_o_enemy07b_Draw_0", 100532},
    {"tsl_Object_o_enemy07d_Create_0", 100533},
    {"tsl_Object_o_enemy07e_Create_0", 100534},
    {"tsl_Object_o_enemy08b_Create_0", 100535},
    {"tsl_Object_o_kesh_Create_0", 100536},
    {"tsl_Object_o_kesh_Alarm_1", 100537},
    {"tsl_Object_o_kesh_Step_0", 100538},
    {"tsl_Object_o_kesh_Collision_o_enemy", 100539},
    {"tsl_Object_o_kesh_Other_10", 100540},
    {"tsl_Script_punch_start_tsl_Object_o_kesh_Other_10", 100541},
    {"tsl_Script_punch_update_tsl_Object_o_kesh_Other_10", 100542},
    {"tsl_Script_squat_end_tsl_Object_o_kesh_Other_10", 100543},
    {"tsl_Script_skill_start_tsl_Object_o_kesh_Other_10", 100544},
    {"tsl_Script_squat_update_tsl_Object_o_kesh_Other_10", 100545},
    {"tsl_Script_bekiss_start_tsl_Object_o_kesh_Other_10", 100546},
    {"tsl_Script_skill_end_tsl_Object_o_kesh_Other_10", 100547},
    {"tsl_Script_stand_start_tsl_Object_o_kesh_Other_10", 100548},
    {"tsl_Script_diaup3_start_tsl_Object_o_kesh_Other_10", 100549},
    {"tsl_Script_land_start_tsl_Object_o_kesh_Other_10", 100550},
    {"tsl_Script_land_update_tsl_Object_o_kesh_Other_10", 100551},
    {"tsl_Script_hurt_start_tsl_Object_o_kesh_Other_10", 100552},
    {"tsl_Script_hurt_update_tsl_Object_o_kesh_Other_10", 100553},
    {"tsl_Script_diaup_start_tsl_Object_o_kesh_Other_10", 100554},
    {"tsl_Script_diaup2_start_tsl_Object_o_kesh_Other_10", 100555},
    {"tsl_Script_lie_start_tsl_Object_o_kesh_Other_10", 100556},
    {"tsl_Script_lie_update_tsl_Object_o_kesh_Other_10", 100557},
    {"tsl_Script_squat2_start_tsl_Object_o_kesh_Other_10", 100558},
    {"tsl_Script_die_update_tsl_Object_o_kesh_Other_10", 100559},
    {"tsl_Script_born_start_tsl_Object_o_kesh_Other_10", 100560},
    {"tsl_Script_jump_start_tsl_Object_o_kesh_Other_10", 100561},
    {"tsl_Script_punch2_update_tsl_Object_o_kesh_Other_10", 100562},
    {"tsl_Script_punch3_update_tsl_Object_o_kesh_Other_10", 100563},
    {"tsl_Script_punch4_update_tsl_Object_o_kesh_Other_10", 100564},
    {"tsl_Script_punch4a_start_tsl_Object_o_kesh_Other_10", 100565},
    {"tsl_Script_punch4a_update_tsl_Object_o_kesh_Other_10", 100566},
    {"tsl_Script_airkick_start_tsl_Object_o_kesh_Other_10", 100567},
    {"tsl_Script_airkick2_start_tsl_Object_o_kesh_Other_10", 100568},
    {"tsl_Script_airkick3_start_tsl_Object_o_kesh_Other_10", 100569},
    {"tsl_Script_airkick3_update_tsl_Object_o_kesh_Other_10", 100570},
    {"tsl_Script_airpunch_start_tsl_Object_o_kesh_Other_10", 100571},
    {"tsl_Script_cyclone_start_tsl_Object_o_kesh_Other_10", 100572},
    {"tsl_Script_cyclone_update_tsl_Object_o_kesh_Other_10", 100573},
    {"tsl_Script_skill_update_tsl_Object_o_kesh_Other_10", 100574},
    {"tsl_Script_skill2_update_tsl_Object_o_kesh_Other_10", 100575},
    {"tsl_Script_weapon_update_tsl_Object_o_kesh_Other_10", 100576},
    {"tsl_Script_catch_start_tsl_Object_o_kesh_Other_10", 100577},
    {"tsl_Script_catch_update_tsl_Object_o_kesh_Other_10", 100578},
    {"tsl_Script_cpunch_start_tsl_Object_o_kesh_Other_10", 100579},
    {"tsl_Script_cpunch_update_tsl_Object_o_kesh_Other_10", 100580},
    {"tsl_Script_throw_start_tsl_Object_o_kesh_Other_10", 100581},
    {"tsl_Script_throw_update_tsl_Object_o_kesh_Other_10", 100582},
    {"tsl_Object_o_kesh_Other_11", 100583},
    {"tsl_Script____struct___80_tsl_Object_o_kesh_Other_11", 100584},
    {"tsl_Script____struct___81_tsl_Object_o_kesh_Other_11", 100585},
    {"tsl_Script____struct___82_tsl_Object_o_kesh_Other_11", 100586},
    {"tsl_Script____struct___83_tsl_Object_o_kesh_Other_11", 100587},
    {"tsl_Script____struct___84_tsl_Object_o_kesh_Other_11", 100588},
    {"tsl_Script____struct___85_tsl_Object_o_kesh_Other_11", 100589},
    {"tsl_Script____struct___86_tsl_Object_o_kesh_Other_11", 100590},
    {"tsl_Script____struct___87_tsl_Object_o_kesh_Other_11", 100591},
    {"tsl_Script____struct___88_tsl_Object_o_kesh_Other_11", 100592},
    {"tsl_Script____struct___89_tsl_Object_o_kesh_Other_11", 100593},
    {"tsl_Script____struct___90_tsl_Object_o_kesh_Other_11", 100594},
    {"tsl_Script____struct___91_tsl_Object_o_kesh_Other_11", 100595},
    {"tsl_Script____struct___92_tsl_Object_o_kesh_Other_11", 100596},
    {"tsl_Script____struct___93_tsl_Object_o_kesh_Other_11", 100597},
    {"tsl_Script____struct___94_tsl_Object_o_kesh_Other_11", 100598},
    {"tsl_Script____struct___95_tsl_Object_o_kesh_Other_11", 100599},
    {"tsl_Script____struct___96_tsl_Object_o_kesh_Other_11", 100600},
    {"tsl_Script____struct___97_tsl_Object_o_kesh_Other_11", 100601},
    {"tsl_Script____struct___98_tsl_Object_o_kesh_Other_11", 100602},
    {"tsl_Script____struct___99_tsl_Object_o_kesh_Other_11", 100603},
    {"tsl_Script____struct___100_tsl_Object_o_kesh_Other_11", 100604},
    {"tsl_Script____struct___101_tsl_Object_o_kesh_Other_11", 100605},
    {"tsl_Script____struct___102_tsl_Object_o_kesh_Other_11", 100606},
    {"tsl_Script____struct___103_tsl_Object_o_kesh_Other_11", 100607},
    {"tsl_Script____struct___104_tsl_Object_o_kesh_Other_11", 100608},
    {"tsl_Script____struct___105_tsl_Object_o_kesh_Other_11", 100609},
    {"tsl_Script____struct___106_tsl_Object_o_kesh_Other_11", 100610},
    {"tsl_Script____struct___107_tsl_Object_o_kesh_Other_11", 100611},
    {"tsl_Script____struct___108_tsl_Object_o_kesh_Other_11", 100612},
    {"tsl_Script____struct___109_tsl_Object_o_kesh_Other_11", 100613},
    {"tsl_Script____struct___110_tsl_Object_o_kesh_Other_11", 100614},
    {"tsl_Script____struct___111_tsl_Object_o_kesh_Other_11", 100615},
    {"tsl_Script____struct___112_tsl_Object_o_kesh_Other_11", 100616},
    {"tsl_Script____struct___113_tsl_Object_o_kesh_Other_11", 100617},
    {"tsl_Script____struct___114_tsl_Object_o_kesh_Other_11", 100618},
    {"tsl_Script____struct___115_tsl_Object_o_kesh_Other_11", 100619},
    {"tsl_Script____struct___116_tsl_Object_o_kesh_Other_11", 100620},
    {"tsl_Script____struct___117_tsl_Object_o_kesh_Other_11", 100621},
    {"tsl_Script____struct___118_tsl_Object_o_kesh_Other_11", 100622},
    {"tsl_Script____struct___119_tsl_Object_o_kesh_Other_11", 100623},
    {"tsl_Script____struct___120_tsl_Object_o_kesh_Other_11", 100624},
    {"tsl_Object_o_kesh_Other_12", 100625},
    {"tsl_Object_o_kesh_Other_13", 100626},
    {"tsl_Object_o_kesh_Draw_0", 100627},
    {"tsl_Object_o_stage4b_Create_0", 100628},
    {"tsl_Object_o_stage4b_Alarm_0", 100629},
    {"tsl_Object_o_stage4b_Step_0", 100630},
    {"tsl_Object_o_stage4b_Other_10", 100631},
    {"tsl_Object_o_stage4b_Draw_0", 100632},
    {"tsl_Object_o_enemy09b_Create_0", 100633},
    {"tsl_Object_o_enemy09b_Draw_0", 100634},
    {"tsl_Object_o_blt_p05_Create_0", 100635},
    {"tsl_Object_o_blt_p05_Step_0", 100636},
    {"tsl_Object_o_blt_p05_Other_10", 100637},
    {"tsl_Object_o_blt_p05_Draw_0", 100638},
    {"tsl_Object_o_item00_Create_0", 100639},
    {"tsl_Script_get_tsl_Object_o_item00_Create_0", 100640},
    {"tsl_Object_o_item01_Create_0", 100641},
    {"tsl_Object_o_item02_Create_0", 100642},
    {"tsl_Object_o_item04a_Create_0", 100643},
    {"tsl_Object_o_item04a_Step_0", 100644},
    {"tsl_Object_o_item05_Create_0", 100645},
    {"tsl_Object_o_item05a_Create_0", 100646},
    {"tsl_Object_o_item06_Create_0", 100647},
    {"tsl_Object_o_input_Create_0", 100648},
    {"tsl_Object_o_input_Step_1", 100649},
    {"tsl_Object_o_input_Step_0", 100650},
    {"tsl_Object_o_input_Draw_0", 100651},
    {"tsl_Object_o_item06a_Create_0", 100652},
    {"tsl_Object_o_item07_Create_0", 100653},
    {"tsl_Object_o_player_Create_0", 100654},
    {"tsl_Script_clean_combo_tsl_Object_o_player_Create_0", 100655},
    {"tsl_Script_get_hurt_tsl_Object_o_player_Create_0", 100656},
    {"tsl_Script_get_hurt_p_tsl_Object_o_player_Create_0", 100657},
    {"tsl_Script_uncatch_tsl_Object_o_player_Create_0", 100658},
    {"tsl_Script_reborn_tsl_Object_o_player_Create_0", 100659},
    {"tsl_Object_o_player_Alarm_0", 100660},
    {"tsl_Object_o_player_Alarm_1", 100661},
    {"tsl_Object_o_player_Step_0", 100662},
    {"tsl_Object_o_player_Collision_o_bullet_e", 100663},
    {"tsl_Object_o_player_Collision_o_bullet_p", 100664},
    {"tsl_Object_o_player_Collision_o_hitbox_e", 100665},
    {"tsl_Object_o_player_Collision_o_hitbox_p", 100666},
    {"tsl_Object_o_player_Other_10", 100667},
    {"tsl_Object_o_player_Draw_0", 100668},
    {"tsl_Object_o_player_CleanUp_0", 100669},
    {"tsl_Object_o_enemy04b_Create_0", 100670},
    {"tsl_Object_o_enemy04b_Draw_0", 100671},
    {"tsl_Object_o_item08_Create_0", 100672},
    {"tsl_Script_get_tsl_Object_o_item08_Create_0", 100673},
    {"tsl_Object_o_logo_Create_0", 100674},
    {"tsl_Object_o_logo_Step_0", 100675},
    {"tsl_Object_o_logo_Draw_0", 100676},
    {"tsl_Object_o_over_Create_0", 100677},
    {"tsl_Object_o_over_Step_0", 100678},
    {"tsl_Object_o_over_Draw_0", 100679},
    {"tsl_Object_o_select_Create_0", 100680},
    {"tsl_Object_o_select_Step_0", 100681},
    {"tsl_Object_o_select_Draw_0", 100682},
    {"tsl_Object_o_stage0c_Create_0", 100683},
    {"tsl_Object_o_stage0c_Alarm_0", 100684},
    {"tsl_Object_o_stage0c_Step_0", 100685},
    {"tsl_Object_o_stage0c_Other_10", 100686},
    {"tsl_Object_o_stage0c_Draw_0", 100687},
    {"tsl_Object_o_stage1a_Create_0", 100688},
    {"tsl_Object_o_stage1a_Alarm_0", 100689},
    {"tsl_Object_o_stage1a_Step_0", 100690},
    {"tsl_Object_o_stage1a_Other_10", 100691},
    {"tsl_Object_o_stage1b_Create_0", 100692},
    {"tsl_Script_come_tsl_Object_o_stage1b_Create_0", 100693},
    {"tsl_Script_random_y_tsl_Object_o_stage1b_Create_0", 100694},
    {"tsl_Script_is_enemy_enough_tsl_Object_o_stage1b_Create_0", 100695},
    {"tsl_Object_o_stage1b_Alarm_0", 100696},
    {"tsl_Object_o_stage1b_Step_0", 100697},
    {"tsl_Object_o_stage1b_Step_2", 100698},
    {"tsl_Object_o_stage1b_Other_10", 100699},
    {"tsl_Object_o_stage1b_Draw_0", 100700},
    {"tsl_Object_o_stage1c_Create_0", 100701},
    {"tsl_Script_bgm_play_tsl_Object_o_stage1c_Create_0", 100702},
    {"tsl_Script_bgm_stop_tsl_Object_o_stage1c_Create_0", 100703},
    {"tsl_Object_o_stage1c_Alarm_0", 100704},
    {"tsl_Object_o_stage1c_Step_0", 100705},
    {"tsl_Object_o_stage1c_Step_2", 100706},
    {"tsl_Object_o_stage1c_Other_10", 100707},
    {"tsl_Object_o_stage1c_Draw_0", 100708},
    {"tsl_Object_o_audio_Create_0", 100709},
    {"tsl_Script_bgm_setloop_tsl_Object_o_audio_Create_0", 100710},
    {"tsl_Script_bgm_is_playing_tsl_Object_o_audio_Create_0", 100711},
    {"tsl_Script_bgm_mute_tsl_Object_o_audio_Create_0", 100712},
    {"tsl_Script_bgm_unmute_tsl_Object_o_audio_Create_0", 100713},
    {"tsl_Object_o_audio_Step_0", 100714},
    {"tsl_Object_o_audio_Step_2", 100715},
    {"tsl_Object_o_audio_CleanUp_0", 100716},
    {"tsl_Object_o_stage2a_Create_0", 100717},
    {"tsl_Object_o_stage2a_Alarm_0", 100718},
    {"tsl_Object_o_stage2a_Step_0", 100719},
    {"tsl_Object_o_stage2a_Other_10", 100720},
    {"tsl_Object_o_enemy01a_Create_0", 100721},
    {"tsl_Object_o_enemy01a_Step_0", 100722},
    {"tsl_Object_o_enemy01a_Other_10", 100723},
    {"tsl_Script_wait2_start_tsl_Object_o_enemy01a_Other_10", 100724},
    {"tsl_Script_wait3_start_tsl_Object_o_enemy01a_Other_10", 100725},
    {"tsl_Script_punch_start_tsl_Object_o_enemy01a_Other_10", 100726},
    {"tsl_Script_punch_update_tsl_Object_o_enemy01a_Other_10", 100727},
    {"tsl_Script_walk_start_tsl_Object_o_enemy01a_Other_10", 100728},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy01a_Other_10", 100729},
    {"tsl_Script_down_start_tsl_Object_o_enemy01a_Other_10", 100730},
    {"tsl_Object_o_enemy01a_Other_11", 100731},
    {"tsl_Script____struct___121_tsl_Object_o_enemy01a_Other_11", 100732},
    {"tsl_Script____struct___122_tsl_Object_o_enemy01a_Other_11", 100733},
    {"tsl_Script____struct___123_tsl_Object_o_enemy01a_Other_11", 100734},
    {"tsl_Script____struct___124_tsl_Object_o_enemy01a_Other_11", 100735},
    {"tsl_Script____struct___125_tsl_Object_o_enemy01a_Other_11", 100736},
    {"tsl_Script____struct___126_tsl_Object_o_enemy01a_Other_11", 100737},
    {"tsl_Object_o_enemy01a_Other_12", 100738},
    {"tsl_Object_o_enemy01a_Other_13", 100739},
    {"tsl_Object_o_enemy01a_Other_14", 100740},
    {"tsl_Object_o_enemy01a_Draw_0", 100741},
    {"tsl_Object_o_bagwork0_Create_0", 100742},
    {"tsl_Object_o_bagwork0_Alarm_1", 100743},
    {"tsl_Object_o_bagwork0_Other_10", 100744},
    {"tsl_Object_o_bagwork0_Other_11", 100745},
    {"tsl_Object_o_bagwork0_Other_12", 100746},
    {"tsl_Object_o_bagwork0_Other_13", 100747},
    {"tsl_Object_o_bagwork0_Other_14", 100748},
    {"tsl_Object_o_bagwork0_Draw_0", 100749},
    {"tsl_Object_o_hitbox_p_Create_0", 100750},
    {"tsl_Object_o_hitbox_p_CleanUp_0", 100751},
    {"tsl_Object_o_stage2b_Create_0", 100752},
    {"tsl_Object_o_stage2b_Alarm_0", 100753},
    {"tsl_Object_o_stage2b_Step_0", 100754},
    {"tsl_Object_o_stage2b_Other_10", 100755},
    {"tsl_Object_o_eft02_Create_0", 100756},
    {"tsl_Object_o_eft02_Other_7", 100757},
    {"tsl_Object_o_stage2c_Create_0", 100758},
    {"tsl_Object_o_stage2c_Alarm_0", 100759},
    {"tsl_Object_o_stage2c_Step_0", 100760},
    {"tsl_Object_o_stage2c_Draw_0", 100761},
    {"tsl_Object_o_enemy07_shadow_Create_0", 100762},
    {"tsl_Object_o_enemy07_shadow_Step_0", 100763},
    {"tsl_Object_o_enemy07_shadow_Draw_0", 100764},
    {"tsl_Object_o_enemy07_shadow_CleanUp_0", 100765},
    {"tsl_Object_o_stage0b_Create_0", 100766},
    {"tsl_Object_o_stage0b_Alarm_0", 100767},
    {"tsl_Object_o_stage0b_Step_0", 100768},
    {"tsl_Object_o_stage0b_Other_10", 100769},
    {"tsl_Object_o_stage3a_Create_0", 100770},
    {"tsl_Object_o_stage3a_Alarm_0", 100771},
    {"tsl_Object_o_stage3a_Step_0", 100772},
    {"tsl_Object_o_stage3a_Other_10", 100773},
    {"tsl_Object_o_stage3b_Create_0", 100774},
    {"tsl_Object_o_stage3b_Alarm_0", 100775},
    {"tsl_Object_o_stage3b_Step_0", 100776},
    {"tsl_Object_o_stage3b_Other_10", 100777},
    {"tsl_Object_o_stage3b_Draw_0", 100778},
    {"tsl_Object_o_game_Create_0", 100779},
    {"tsl_Object_o_game_Step_0", 100780},
    {"tsl_Object_o_game_Step_2", 100781},
    {"tsl_Object_o_game_Other_10", 100782},
    {"tsl_Object_o_game_Draw_64", 100783},
    {"tsl_Object_o_blt_e04a_Create_0", 100784},
    {"tsl_Object_o_blt_e04a_Step_0", 100785},
    {"tsl_Object_o_stage3c_Create_0", 100786},
    {"tsl_Object_o_stage3c_Alarm_0", 100787},
    {"tsl_Object_o_stage3c_Step_0", 100788},
    {"tsl_Object_o_stage3c_Other_10", 100789},
    {"tsl_Object_o_stage3c_Draw_0", 100790},
    {"tsl_Object_o_enemy05a_Create_0", 100791},
    {"tsl_Script_walk_tsl_Object_o_enemy05a_Create_0", 100792},
    {"tsl_Object_o_enemy05a_Step_0", 100793},
    {"tsl_Object_o_enemy05a_Other_10", 100794},
    {"tsl_Script_lie_update_tsl_Object_o_enemy05a_Other_10", 100795},
    {"tsl_Script_walk_start_tsl_Object_o_enemy05a_Other_10", 100796},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy05a_Other_10", 100797},
    {"tsl_Script_punch_start_tsl_Object_o_enemy05a_Other_10", 100798},
    {"tsl_Script_punch_update_tsl_Object_o_enemy05a_Other_10", 100799},
    {"tsl_Script_squat2_update_tsl_Object_o_enemy05a_Other_10", 100800},
    {"tsl_Script_kick_start_tsl_Object_o_enemy05a_Other_10", 100801},
    {"tsl_Script_kick_update_tsl_Object_o_enemy05a_Other_10", 100802},
    {"tsl_Script_airpunch_start_tsl_Object_o_enemy05a_Other_10", 100803},
    {"tsl_Script_throw_update_tsl_Object_o_enemy05a_Other_10", 100804},
    {"tsl_Script_down_start_tsl_Object_o_enemy05a_Other_10", 100805},
    {"tsl_Script_hurt_start_tsl_Object_o_enemy05a_Other_10", 100806},
    {"tsl_Script_diaup_start_tsl_Object_o_enemy05a_Other_10", 100807},
    {"tsl_Script_becatch_start_tsl_Object_o_enemy05a_Other_10", 100808},
    {"tsl_Object_o_enemy05a_Other_11", 100809},
    {"tsl_Script____struct___127_tsl_Object_o_enemy05a_Other_11", 100810},
    {"tsl_Script____struct___128_tsl_Object_o_enemy05a_Other_11", 100811},
    {"tsl_Script____struct___129_tsl_Object_o_enemy05a_Other_11", 100812},
    {"tsl_Script____struct___130_tsl_Object_o_enemy05a_Other_11", 100813},
    {"tsl_Script____struct___131_tsl_Object_o_enemy05a_Other_11", 100814},
    {"tsl_Script____struct___132_tsl_Object_o_enemy05a_Other_11", 100815},
    {"tsl_Script____struct___133_tsl_Object_o_enemy05a_Other_11", 100816},
    {"tsl_Script____struct___134_tsl_Object_o_enemy05a_Other_11", 100817},
    {"tsl_Script____struct___135_tsl_Object_o_enemy05a_Other_11", 100818},
    {"tsl_Script____struct___136_tsl_Object_o_enemy05a_Other_11", 100819},
    {"tsl_Object_o_enemy05a_Other_12", 100820},
    {"tsl_Object_o_enemy05a_Other_13", 100821},
    {"tsl_Object_o_enemy05a_Other_14", 100822},
    {"tsl_Object_o_enemy05a_Draw_0", 100823},
    {"tsl_Object_o_item03_Create_0", 100824},
    {"tsl_Object_o_stage4a_Create_0", 100825},
    {"tsl_Object_o_stage4a_Alarm_0", 100826},
    {"tsl_Object_o_stage4a_Step_0", 100827},
    {"tsl_Object_o_stage4a_Other_10", 100828},
    {"tsl_Object_o_stage4a_Draw_0", 100829},
    {"tsl_Object_o_stage4c_Create_0", 100830},
    {"tsl_Object_o_stage4c_Alarm_0", 100831},
    {"tsl_Object_o_stage4c_Step_0", 100832},
    {"tsl_Object_o_stage4c_Other_10", 100833},
    {"tsl_Object_o_stage4c_Draw_0", 100834},
    {"tsl_Object_o_survival_Create_0", 100835},
    {"tsl_Object_o_survival_Alarm_0", 100836},
    {"tsl_Object_o_survival_Step_0", 100837},
    {"tsl_Object_o_survival_Other_10", 100838},
    {"tsl_Object_o_survival_Draw_0", 100839},
    {"tsl_Object_o_tarren_shadow_Create_0", 100840},
    {"tsl_Script_init_tsl_Object_o_tarren_shadow_Create_0", 100841},
    {"tsl_Object_o_tarren_shadow_Step_0", 100842},
    {"tsl_Object_o_tarren_shadow_Draw_0", 100843},
    {"tsl_Object_o_title_Create_0", 100844},
    {"tsl_Script_key2str_tsl_Object_o_title_Create_0", 100845},
    {"tsl_Script_pad2str_tsl_Object_o_title_Create_0", 100846},
    {"tsl_Object_o_title_Step_0", 100847},
    {"tsl_Object_o_title_Draw_0", 100848},
    {"tsl_Object_o_training_Create_0", 100849},
    {"tsl_Object_o_training_Step_0", 100850},
    {"tsl_Object_o_brulo_Create_0", 100851},
    {"tsl_Object_o_brulo_Alarm_0", 100852},
    {"tsl_Object_o_brulo_Alarm_1", 100853},
    {"tsl_Object_o_brulo_Step_0", 100854},
    {"tsl_Object_o_brulo_Collision_o_enemy", 100855},
    {"tsl_Object_o_brulo_Other_10", 100856},
    {"tsl_Script_punch_start_tsl_Object_o_brulo_Other_10", 100857},
    {"tsl_Script_skill_end_tsl_Object_o_brulo_Other_10", 100858},
    {"tsl_Script_punch_update_tsl_Object_o_brulo_Other_10", 100859},
    {"tsl_Script_stand_start_tsl_Object_o_brulo_Other_10", 100860},
    {"tsl_Script_land_start_tsl_Object_o_brulo_Other_10", 100861},
    {"tsl_Script_land_update_tsl_Object_o_brulo_Other_10", 100862},
    {"tsl_Script_hurt_start_tsl_Object_o_brulo_Other_10", 100863},
    {"tsl_Script_hurt_update_tsl_Object_o_brulo_Other_10", 100864},
    {"tsl_Script_diaup_start_tsl_Object_o_brulo_Other_10", 100865},
    {"tsl_Script_diaup2_start_tsl_Object_o_brulo_Other_10", 100866},
    {"tsl_Script_lie_start_tsl_Object_o_brulo_Other_10", 100867},
    {"tsl_Script_lie_update_tsl_Object_o_brulo_Other_10", 100868},
    {"tsl_Script_squat_update_tsl_Object_o_brulo_Other_10", 100869},
    {"tsl_Script_squat_end_tsl_Object_o_brulo_Other_10", 100870},
    {"tsl_Script_squat2_start_tsl_Object_o_brulo_Other_10", 100871},
    {"tsl_Script_die_update_tsl_Object_o_brulo_Other_10", 100872},
    {"tsl_Script_born_start_tsl_Object_o_brulo_Other_10", 100873},
    {"tsl_Script_jump_start_tsl_Object_o_brulo_Other_10", 100874},
    {"tsl_Script_weapon_update_tsl_Object_o_brulo_Other_10", 100875},
    {"tsl_Script_bekiss_start_tsl_Object_o_brulo_Other_10", 100876},
    {"tsl_Script_diaup3_start_tsl_Object_o_brulo_Other_10", 100877},
    {"tsl_Script_punch2_update_tsl_Object_o_brulo_Other_10", 100878},
    {"tsl_Script_punch3_update_tsl_Object_o_brulo_Other_10", 100879},
    {"tsl_Script_punch4_start_tsl_Object_o_brulo_Other_10", 100880},
    {"tsl_Script_punch4_update_tsl_Object_o_brulo_Other_10", 100881},
    {"tsl_Script_airkick_start_tsl_Object_o_brulo_Other_10", 100882},
    {"tsl_Script_airkick2_start_tsl_Object_o_brulo_Other_10", 100883},
    {"tsl_Script_rush_start_tsl_Object_o_brulo_Other_10", 100884},
    {"tsl_Script_rush_update_tsl_Object_o_brulo_Other_10", 100885},
    {"tsl_Script_catch_start_tsl_Object_o_brulo_Other_10", 100886},
    {"tsl_Script_cpunch_start_tsl_Object_o_brulo_Other_10", 100887},
    {"tsl_Script_cpunch_update_tsl_Object_o_brulo_Other_10", 100888},
    {"tsl_Script_throw_start_tsl_Object_o_brulo_Other_10", 100889},
    {"tsl_Script_throw_update_tsl_Object_o_brulo_Other_10", 100890},
    {"tsl_Script_cyclone_start_tsl_Object_o_brulo_Other_10", 100891},
    {"tsl_Script_cyclone_update_tsl_Object_o_brulo_Other_10", 100892},
    {"tsl_Script_skill_start_tsl_Object_o_brulo_Other_10", 100893},
    {"tsl_Script_skill_update_tsl_Object_o_brulo_Other_10", 100894},
    {"tsl_Script_skilla_start_tsl_Object_o_brulo_Other_10", 100895},
    {"tsl_Script_skilla_update_tsl_Object_o_brulo_Other_10", 100896},
    {"tsl_Script_skill2_start_tsl_Object_o_brulo_Other_10", 100897},
    {"tsl_Script_skill2_update_tsl_Object_o_brulo_Other_10", 100898},
    {"tsl_Script_skill3c_end_tsl_Object_o_brulo_Other_10", 100899},
    {"tsl_Object_o_brulo_Other_11", 100900},
    {"tsl_Script____struct___137_tsl_Object_o_brulo_Other_11", 100901},
    {"tsl_Script____struct___138_tsl_Object_o_brulo_Other_11", 100902},
    {"tsl_Script____struct___139_tsl_Object_o_brulo_Other_11", 100903},
    {"tsl_Script____struct___140_tsl_Object_o_brulo_Other_11", 100904},
    {"tsl_Script____struct___141_tsl_Object_o_brulo_Other_11", 100905},
    {"tsl_Script____struct___142_tsl_Object_o_brulo_Other_11", 100906},
    {"tsl_Script____struct___143_tsl_Object_o_brulo_Other_11", 100907},
    {"tsl_Script____struct___144_tsl_Object_o_brulo_Other_11", 100908},
    {"tsl_Script____struct___145_tsl_Object_o_brulo_Other_11", 100909},
    {"tsl_Script____struct___146_tsl_Object_o_brulo_Other_11", 100910},
    {"tsl_Script____struct___147_tsl_Object_o_brulo_Other_11", 100911},
    {"tsl_Script____struct___148_tsl_Object_o_brulo_Other_11", 100912},
    {"tsl_Script____struct___149_tsl_Object_o_brulo_Other_11", 100913},
    {"tsl_Script____struct___150_tsl_Object_o_brulo_Other_11", 100914},
    {"tsl_Script____struct___151_tsl_Object_o_brulo_Other_11", 100915},
    {"tsl_Script____struct___152_tsl_Object_o_brulo_Other_11", 100916},
    {"tsl_Script____struct___153_tsl_Object_o_brulo_Other_11", 100917},
    {"tsl_Script____struct___154_tsl_Object_o_brulo_Other_11", 100918},
    {"tsl_Script____struct___155_tsl_Object_o_brulo_Other_11", 100919},
    {"tsl_Script____struct___156_tsl_Object_o_brulo_Other_11", 100920},
    {"tsl_Script____struct___157_tsl_Object_o_brulo_Other_11", 100921},
    {"tsl_Script____struct___158_tsl_Object_o_brulo_Other_11", 100922},
    {"tsl_Script____struct___159_tsl_Object_o_brulo_Other_11", 100923},
    {"tsl_Script____struct___160_tsl_Object_o_brulo_Other_11", 100924},
    {"tsl_Script____struct___161_tsl_Object_o_brulo_Other_11", 100925},
    {"tsl_Script____struct___162_tsl_Object_o_brulo_Other_11", 100926},
    {"tsl_Script____struct___163_tsl_Object_o_brulo_Other_11", 100927},
    {"tsl_Script____struct___164_tsl_Object_o_brulo_Other_11", 100928},
    {"tsl_Script____struct___165_tsl_Object_o_brulo_Other_11", 100929},
    {"tsl_Script____struct___166_tsl_Object_o_brulo_Other_11", 100930},
    {"tsl_Script____struct___167_tsl_Object_o_brulo_Other_11", 100931},
    {"tsl_Script____struct___168_tsl_Object_o_brulo_Other_11", 100932},
    {"tsl_Script____struct___169_tsl_Object_o_brulo_Other_11", 100933},
    {"tsl_Script____struct___170_tsl_Object_o_brulo_Other_11", 100934},
    {"tsl_Script____struct___171_tsl_Object_o_brulo_Other_11", 100935},
    {"tsl_Script____struct___172_tsl_Object_o_brulo_Other_11", 100936},
    {"tsl_Script____struct___173_tsl_Object_o_brulo_Other_11", 100937},
    {"tsl_Script____struct___174_tsl_Object_o_brulo_Other_11", 100938},
    {"tsl_Script____struct___175_tsl_Object_o_brulo_Other_11", 100939},
    {"tsl_Script____struct___176_tsl_Object_o_brulo_Other_11", 100940},
    {"tsl_Script____struct___177_tsl_Object_o_brulo_Other_11", 100941},
    {"tsl_Script____struct___178_tsl_Object_o_brulo_Other_11", 100942},
    {"tsl_Script____struct___179_tsl_Object_o_brulo_Other_11", 100943},
    {"tsl_Script____struct___180_tsl_Object_o_brulo_Other_11", 100944},
    {"tsl_Script____struct___181_tsl_Object_o_brulo_Other_11", 100945},
    {"tsl_Script____struct___182_tsl_Object_o_brulo_Other_11", 100946},
    {"tsl_Script____struct___183_tsl_Object_o_brulo_Other_11", 100947},
    {"tsl_Script____struct___184_tsl_Object_o_brulo_Other_11", 100948},
    {"tsl_Script____struct___185_tsl_Object_o_brulo_Other_11", 100949},
    {"tsl_Script____struct___186_tsl_Object_o_brulo_Other_11", 100950},
    {"tsl_Script____struct___187_tsl_Object_o_brulo_Other_11", 100951},
    {"tsl_Script____struct___188_tsl_Object_o_brulo_Other_11", 100952},
    {"tsl_Script____struct___189_tsl_Object_o_brulo_Other_11", 100953},
    {"tsl_Script____struct___190_tsl_Object_o_brulo_Other_11", 100954},
    {"tsl_Script____struct___191_tsl_Object_o_brulo_Other_11", 100955},
    {"tsl_Script____struct___192_tsl_Object_o_brulo_Other_11", 100956},
    {"tsl_Script____struct___193_tsl_Object_o_brulo_Other_11", 100957},
    {"tsl_Script____struct___194_tsl_Object_o_brulo_Other_11", 100958},
    {"tsl_Script____struct___195_tsl_Object_o_brulo_Other_11", 100959},
    {"tsl_Script____struct___196_tsl_Object_o_brulo_Other_11", 100960},
    {"tsl_Script____struct___197_tsl_Object_o_brulo_Other_11", 100961},
    {"tsl_Script____struct___198_tsl_Object_o_brulo_Other_11", 100962},
    {"tsl_Script____struct___199_tsl_Object_o_brulo_Other_11", 100963},
    {"tsl_Script____struct___200_tsl_Object_o_brulo_Other_11", 100964},
    {"tsl_Script____struct___201_tsl_Object_o_brulo_Other_11", 100965},
    {"tsl_Script____struct___202_tsl_Object_o_brulo_Other_11", 100966},
    {"tsl_Script____struct___203_tsl_Object_o_brulo_Other_11", 100967},
    {"tsl_Script____struct___204_tsl_Object_o_brulo_Other_11", 100968},
    {"tsl_Script____struct___205_tsl_Object_o_brulo_Other_11", 100969},
    {"tsl_Object_o_brulo_Other_12", 100970},
    {"tsl_Object_o_brulo_Other_13", 100971},
    {"tsl_Object_o_brulo_Draw_0", 100972},
    {"tsl_Object_o_brulo_CleanUp_0", 100973},
    {"tsl_Object_o_blt_p01_Create_0", 100974},
    {"tsl_Object_o_enemy03d_Create_0", 100975},
    {"tsl_Object_o_enemy03d_Other_10", 100976},
    {"tsl_Script_rush_start_tsl_Object_o_enemy03d_Other_10", 100977},
    {"tsl_Script_rush_update_tsl_Object_o_enemy03d_Other_10", 100978},
    {"tsl_Object_o_enemy03d_Other_11", 100979},
    {"tsl_Object_o_enemy03d_Other_12", 100980},
    {"tsl_Object_o_enemy03d_Other_13", 100981},
    {"tsl_Object_o_enemy03d_Draw_0", 100982},
    {"tsl_Object_o_enemy02d_Create_0", 100983},
    {"tsl_Object_o_enemy02d_Other_10", 100984},
    {"tsl_Script_lie_update_tsl_Object_o_enemy02d_Other_10", 100985},
    {"tsl_Script_walk_start_tsl_Object_o_enemy02d_Other_10", 100986},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy02d_Other_10", 100987},
    {"tsl_Script_punch_start_tsl_Object_o_enemy02d_Other_10", 100988},
    {"tsl_Script_punch_update_tsl_Object_o_enemy02d_Other_10", 100989},
    {"tsl_Script_guard_update_tsl_Object_o_enemy02d_Other_10", 100990},
    {"tsl_Script_down_start_tsl_Object_o_enemy02d_Other_10", 100991},
    {"tsl_Object_o_enemy02d_Other_11", 100992},
    {"tsl_Script____struct___206_tsl_Object_o_enemy02d_Other_11", 100993},
    {"tsl_Script____struct___207_tsl_Object_o_enemy02d_Other_11", 100994},
    {"tsl_Script____struct___208_tsl_Object_o_enemy02d_Other_11", 100995},
    {"tsl_Script____struct___209_tsl_Object_o_enemy02d_Other_11", 100996},
    {"tsl_Script____struct___210_tsl_Object_o_enemy02d_Other_11", 100997},
    {"tsl_Script____struct___211_tsl_Object_o_enemy02d_Other_11", 100998},
    {"tsl_Script____struct___212_tsl_Object_o_enemy02d_Other_11", 100999},
    {"tsl_Script____struct___213_tsl_Object_o_enemy02d_Other_11", 101000},
    {"tsl_Object_o_enemy02d_Other_12", 101001},
    {"tsl_Object_o_enemy02d_Other_13", 101002},
    {"tsl_Object_o_enemy02d_Draw_0", 101003},
    {"tsl_Object_o_enemy12a_Create_0", 101004},
    {"tsl_Object_o_enemy12a_Alarm_0", 101005},
    {"tsl_Object_o_enemy12a_Step_0", 101006},
    {"tsl_Object_o_enemy12a_Collision_o_hitbox_p", 101007},
    {"tsl_Object_o_enemy12a_Collision_o_player", 101008},
    {"tsl_Object_o_enemy12a_Other_10", 101009},
    {"tsl_Script_squat_update_tsl_Object_o_enemy12a_Other_10", 101010},
    {"tsl_Script_come_start_tsl_Object_o_enemy12a_Other_10", 101011},
    {"tsl_Script_come_update_tsl_Object_o_enemy12a_Other_10", 101012},
    {"tsl_Script_walk_start_tsl_Object_o_enemy12a_Other_10", 101013},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy12a_Other_10", 101014},
    {"tsl_Script_punch_start_tsl_Object_o_enemy12a_Other_10", 101015},
    {"tsl_Script_punch_update_tsl_Object_o_enemy12a_Other_10", 101016},
    {"tsl_Script_airkick_start_tsl_Object_o_enemy12a_Other_10", 101017},
    {"tsl_Script_airkick_update_tsl_Object_o_enemy12a_Other_10", 101018},
    {"tsl_Script_throw_start_tsl_Object_o_enemy12a_Other_10", 101019},
    {"tsl_Script_throw_update_tsl_Object_o_enemy12a_Other_10", 101020},
    {"tsl_Script_rush_start_tsl_Object_o_enemy12a_Other_10", 101021},
    {"tsl_Script_rush_update_tsl_Object_o_enemy12a_Other_10", 101022},
    {"tsl_Script_catch_start_tsl_Object_o_enemy12a_Other_10", 101023},
    {"tsl_Script_catch_update_tsl_Object_o_enemy12a_Other_10", 101024},
    {"tsl_Script_catch2_start_tsl_Object_o_enemy12a_Other_10", 101025},
    {"tsl_Script_catch2_update_tsl_Object_o_enemy12a_Other_10", 101026},
    {"tsl_Script_catch2a_start_tsl_Object_o_enemy12a_Other_10", 101027},
    {"tsl_Script_cyclone_start_tsl_Object_o_enemy12a_Other_10", 101028},
    {"tsl_Script_squat2_start_tsl_Object_o_enemy12a_Other_10", 101029},
    {"tsl_Script_squat2_update_tsl_Object_o_enemy12a_Other_10", 101030},
    {"tsl_Object_o_enemy12a_Other_11", 101031},
    {"tsl_Script____struct___214_tsl_Object_o_enemy12a_Other_11", 101032},
    {"tsl_Script____struct___215_tsl_Object_o_enemy12a_Other_11", 101033},
    {"tsl_Script____struct___216_tsl_Object_o_enemy12a_Other_11", 101034},
    {"tsl_Script____struct___217_tsl_Object_o_enemy12a_Other_11", 101035},
    {"tsl_Script____struct___218_tsl_Object_o_enemy12a_Other_11", 101036},
    {"tsl_Script____struct___219_tsl_Object_o_enemy12a_Other_11", 101037},
    {"tsl_Script____struct___220_tsl_Object_o_enemy12a_Other_11", 101038},
    {"tsl_Script____struct___221_tsl_Object_o_enemy12a_Other_11", 101039},
    {"tsl_Script____struct___222_tsl_Object_o_enemy12a_Other_11", 101040},
    {"tsl_Script____struct___223_tsl_Object_o_enemy12a_Other_11", 101041},
    {"tsl_Script____struct___224_tsl_Object_o_enemy12a_Other_11", 101042},
    {"tsl_Script____struct___225_tsl_Object_o_enemy12a_Other_11", 101043},
    {"tsl_Script____struct___226_tsl_Object_o_enemy12a_Other_11", 101044},
    {"tsl_Object_o_enemy12a_Other_12", 101045},
    {"tsl_Object_o_enemy12a_Other_13", 101046},
    {"tsl_Object_o_enemy12a_Other_15", 101047},
    {"tsl_Object_o_enemy12a_Draw_0", 101048},
    {"tsl_Object_o_tarren_Create_0", 101049},
    {"tsl_Script_get_born_pos_tsl_Object_o_tarren_Create_0", 101050},
    {"tsl_Script_init_tsl_Object_o_tarren_Create_0", 101051},
    {"tsl_Script_catch_tag_tsl_Object_o_tarren_Create_0", 101052},
    {"tsl_Object_o_tarren_Alarm_0", 101053},
    {"tsl_Object_o_tarren_Alarm_1", 101054},
    {"tsl_Object_o_tarren_Step_0", 101055},
    {"tsl_Object_o_tarren_Collision_o_bullet_e", 101056},
    {"tsl_Object_o_tarren_Collision_o_enemy", 101057},
    {"tsl_Object_o_tarren_Other_10", 101058},
    {"tsl_Script_squat_end_tsl_Object_o_tarren_Other_10", 101059},
    {"tsl_Script_stand_start_tsl_Object_o_tarren_Other_10", 101060},
    {"tsl_Script_land_start_tsl_Object_o_tarren_Other_10", 101061},
    {"tsl_Script_land_update_tsl_Object_o_tarren_Other_10", 101062},
    {"tsl_Script_hurt_start_tsl_Object_o_tarren_Other_10", 101063},
    {"tsl_Script_hurt_update_tsl_Object_o_tarren_Other_10", 101064},
    {"tsl_Script_diaup_start_tsl_Object_o_tarren_Other_10", 101065},
    {"tsl_Script_diaup2_start_tsl_Object_o_tarren_Other_10", 101066},
    {"tsl_Script_lie_start_tsl_Object_o_tarren_Other_10", 101067},
    {"tsl_Script_lie_update_tsl_Object_o_tarren_Other_10", 101068},
    {"tsl_Script_squat_update_tsl_Object_o_tarren_Other_10", 101069},
    {"tsl_Script_squat2_start_tsl_Object_o_tarren_Other_10", 101070},
    {"tsl_Script_die_update_tsl_Object_o_tarren_Other_10", 101071},
    {"tsl_Script_born_start_tsl_Object_o_tarren_Other_10", 101072},
    {"tsl_Script_jump_start_tsl_Object_o_tarren_Other_10", 101073},
    {"tsl_Script_punch_start_tsl_Object_o_tarren_Other_10", 101074},
    {"tsl_Script_punch_update_tsl_Object_o_tarren_Other_10", 101075},
    {"tsl_Script_punch2_update_tsl_Object_o_tarren_Other_10", 101076},
    {"tsl_Script_punch3_update_tsl_Object_o_tarren_Other_10", 101077},
    {"tsl_Script_punch4_update_tsl_Object_o_tarren_Other_10", 101078},
    {"tsl_Script_punch4a_start_tsl_Object_o_tarren_Other_10", 101079},
    {"tsl_Script_punch4a_update_tsl_Object_o_tarren_Other_10", 101080},
    {"tsl_Script_airkick_start_tsl_Object_o_tarren_Other_10", 101081},
    {"tsl_Script_airkick2_start_tsl_Object_o_tarren_Other_10", 101082},
    {"tsl_Script_cyclone_start_tsl_Object_o_tarren_Other_10", 101083},
    {"tsl_Script_cyclone_update_tsl_Object_o_tarren_Other_10", 101084},
    {"tsl_Script_flarecast_start_tsl_Object_o_tarren_Other_10", 101085},
    {"tsl_Script_flarecast_update_tsl_Object_o_tarren_Other_10", 101086},
    {"tsl_Script_catch_start_tsl_Object_o_tarren_Other_10", 101087},
    {"tsl_Script_catch_update_tsl_Object_o_tarren_Other_10", 101088},
    {"tsl_Script_cpunch_start_tsl_Object_o_tarren_Other_10", 101089},
    {"tsl_Script_cpunch_update_tsl_Object_o_tarren_Other_10", 101090},
    {"tsl_Script_throw_start_tsl_Object_o_tarren_Other_10", 101091},
    {"tsl_Script_throw_update_tsl_Object_o_tarren_Other_10", 101092},
    {"tsl_Script_airkick3_start_tsl_Object_o_tarren_Other_10", 101093},
    {"tsl_Script_airkick3_update_tsl_Object_o_tarren_Other_10", 101094},
    {"tsl_Script_airkick4_update_tsl_Object_o_tarren_Other_10", 101095},
    {"tsl_Script_skill_end_tsl_Object_o_tarren_Other_10", 101096},
    {"tsl_Script_rush_start_tsl_Object_o_tarren_Other_10", 101097},
    {"tsl_Script_rush_update_tsl_Object_o_tarren_Other_10", 101098},
    {"tsl_Script_punch5_start_tsl_Object_o_tarren_Other_10", 101099},
    {"tsl_Script_punch5_update_tsl_Object_o_tarren_Other_10", 101100},
    {"tsl_Script_skill_start_tsl_Object_o_tarren_Other_10", 101101},
    {"tsl_Script_skill2_start_tsl_Object_o_tarren_Other_10", 101102},
    {"tsl_Script_skill_update_tsl_Object_o_tarren_Other_10", 101103},
    {"tsl_Script_skilla_start_tsl_Object_o_tarren_Other_10", 101104},
    {"tsl_Script_skilla_update_tsl_Object_o_tarren_Other_10", 101105},
    {"tsl_Script_skill2_update_tsl_Object_o_tarren_Other_10", 101106},
    {"tsl_Script_weapon_update_tsl_Object_o_tarren_Other_10", 101107},
    {"tsl_Script_weapon2_update_tsl_Object_o_tarren_Other_10", 101108},
    {"tsl_Script_bekiss_start_tsl_Object_o_tarren_Other_10", 101109},
    {"tsl_Script_diaup3_start_tsl_Object_o_tarren_Other_10", 101110},
    {"tsl_Object_o_tarren_Other_11", 101111},
    {"tsl_Script____struct___227_tsl_Object_o_tarren_Other_11", 101112},
    {"tsl_Script____struct___228_tsl_Object_o_tarren_Other_11", 101113},
    {"tsl_Script____struct___229_tsl_Object_o_tarren_Other_11", 101114},
    {"tsl_Script____struct___230_tsl_Object_o_tarren_Other_11", 101115},
    {"tsl_Script____struct___231_tsl_Object_o_tarren_Other_11", 101116},
    {"tsl_Script____struct___232_tsl_Object_o_tarren_Other_11", 101117},
    {"tsl_Script____struct___233_tsl_Object_o_tarren_Other_11", 101118},
    {"tsl_Script____struct___234_tsl_Object_o_tarren_Other_11", 101119},
    {"tsl_Script____struct___235_tsl_Object_o_tarren_Other_11", 101120},
    {"tsl_Script____struct___236_tsl_Object_o_tarren_Other_11", 101121},
    {"tsl_Script____struct___237_tsl_Object_o_tarren_Other_11", 101122},
    {"tsl_Script____struct___238_tsl_Object_o_tarren_Other_11", 101123},
    {"tsl_Script____struct___239_tsl_Object_o_tarren_Other_11", 101124},
    {"tsl_Script____struct___240_tsl_Object_o_tarren_Other_11", 101125},
    {"tsl_Script____struct___241_tsl_Object_o_tarren_Other_11", 101126},
    {"tsl_Script____struct___242_tsl_Object_o_tarren_Other_11", 101127},
    {"tsl_Script____struct___243_tsl_Object_o_tarren_Other_11", 101128},
    {"tsl_Script____struct___244_tsl_Object_o_tarren_Other_11", 101129},
    {"tsl_Script____struct___245_tsl_Object_o_tarren_Other_11", 101130},
    {"tsl_Script____struct___246_tsl_Object_o_tarren_Other_11", 101131},
    {"tsl_Script____struct___247_tsl_Object_o_tarren_Other_11", 101132},
    {"tsl_Script____struct___248_tsl_Object_o_tarren_Other_11", 101133},
    {"tsl_Script____struct___249_tsl_Object_o_tarren_Other_11", 101134},
    {"tsl_Script____struct___250_tsl_Object_o_tarren_Other_11", 101135},
    {"tsl_Script____struct___251_tsl_Object_o_tarren_Other_11", 101136},
    {"tsl_Script____struct___252_tsl_Object_o_tarren_Other_11", 101137},
    {"tsl_Script____struct___253_tsl_Object_o_tarren_Other_11", 101138},
    {"tsl_Script____struct___254_tsl_Object_o_tarren_Other_11", 101139},
    {"tsl_Script____struct___255_tsl_Object_o_tarren_Other_11", 101140},
    {"tsl_Script____struct___256_tsl_Object_o_tarren_Other_11", 101141},
    {"tsl_Script____struct___257_tsl_Object_o_tarren_Other_11", 101142},
    {"tsl_Script____struct___258_tsl_Object_o_tarren_Other_11", 101143},
    {"tsl_Script____struct___259_tsl_Object_o_tarren_Other_11", 101144},
    {"tsl_Script____struct___260_tsl_Object_o_tarren_Other_11", 101145},
    {"tsl_Script____struct___261_tsl_Object_o_tarren_Other_11", 101146},
    {"tsl_Script____struct___262_tsl_Object_o_tarren_Other_11", 101147},
    {"tsl_Script____struct___263_tsl_Object_o_tarren_Other_11", 101148},
    {"tsl_Script____struct___264_tsl_Object_o_tarren_Other_11", 101149},
    {"tsl_Script____struct___265_tsl_Object_o_tarren_Other_11", 101150},
    {"tsl_Script____struct___266_tsl_Object_o_tarren_Other_11", 101151},
    {"tsl_Script____struct___267_tsl_Object_o_tarren_Other_11", 101152},
    {"tsl_Script____struct___268_tsl_Object_o_tarren_Other_11", 101153},
    {"tsl_Script____struct___269_tsl_Object_o_tarren_Other_11", 101154},
    {"tsl_Object_o_tarren_Other_12", 101155},
    {"tsl_Object_o_tarren_Other_13", 101156},
    {"tsl_Object_o_tarren_Draw_0", 101157},
    {"tsl_Object_o_tarren_CleanUp_0", 101158},
    {"tsl_Object_o_stage_Create_0", 101159},
    {"tsl_Script_set_quake_tsl_Object_o_stage_Create_0", 101160},
    {"tsl_Script_set_e_bar_tsl_Object_o_stage_Create_0", 101161},
    {"tsl_Script_update_bar_tsl_Object_o_stage_Create_0", 101162},
    {"tsl_Object_o_stage_Alarm_0", 101163},
    {"tsl_Object_o_stage_Alarm_11", 101164},
    {"tsl_Object_o_stage_Step_2", 101165},
    {"tsl_Object_o_stage_Other_15", 101166},
    {"tsl_Object_o_stage_Draw_0", 101167},
    {"tsl_Object_o_stage_Draw_64", 101168},
    {"tsl_Object_o_enemy04a_Create_0", 101169},
    {"tsl_Script_walk_tsl_Object_o_enemy04a_Create_0", 101170},
    {"tsl_Script_defend_action_tsl_Object_o_enemy04a_Create_0", 101171},
    {"tsl_Object_o_enemy04a_Step_0", 101172},
    {"tsl_Object_o_enemy04a_Other_10", 101173},
    {"tsl_Script_punch_update_tsl_Object_o_enemy04a_Other_10", 101174},
    {"tsl_Script_lie_update_tsl_Object_o_enemy04a_Other_10", 101175},
    {"tsl_Script_squat_update_tsl_Object_o_enemy04a_Other_10", 101176},
    {"tsl_Script_come_start_tsl_Object_o_enemy04a_Other_10", 101177},
    {"tsl_Script_walk_start_tsl_Object_o_enemy04a_Other_10", 101178},
    {"tsl_Script_walk2_start_tsl_Object_o_enemy04a_Other_10", 101179},
    {"tsl_Script_back_start_tsl_Object_o_enemy04a_Other_10", 101180},
    {"tsl_Script_punch_start_tsl_Object_o_enemy04a_Other_10", 101181},
    {"tsl_Script_squat2_start_tsl_Object_o_enemy04a_Other_10", 101182},
    {"tsl_Script_squat2_update_tsl_Object_o_enemy04a_Other_10", 101183},
    {"tsl_Script_airkick_start_tsl_Object_o_enemy04a_Other_10", 101184},
    {"tsl_Script_punch2_start_tsl_Object_o_enemy04a_Other_10", 101185},
    {"tsl_Script_down_start_tsl_Object_o_enemy04a_Other_10", 101186},
    {"tsl_Object_o_enemy04a_Other_11", 101187},
    {"tsl_Script____struct___270_tsl_Object_o_enemy04a_Other_11", 101188},
    {"tsl_Script____struct___271_tsl_Object_o_enemy04a_Other_11", 101189},
    {"tsl_Script____struct___272_tsl_Object_o_enemy04a_Other_11", 101190},
    {"tsl_Script____struct___273_tsl_Object_o_enemy04a_Other_11", 101191},
    {"tsl_Script____struct___274_tsl_Object_o_enemy04a_Other_11", 101192},
    {"tsl_Script____struct___275_tsl_Object_o_enemy04a_Other_11", 101193},
    {"tsl_Script____struct___276_tsl_Object_o_enemy04a_Other_11", 101194},
    {"tsl_Script____struct___277_tsl_Object_o_enemy04a_Other_11", 101195},
    {"tsl_Script____struct___278_tsl_Object_o_enemy04a_Other_11", 101196},
    {"tsl_Script____struct___279_tsl_Object_o_enemy04a_Other_11", 101197},
    {"tsl_Object_o_enemy04a_Other_12", 101198},
    {"tsl_Object_o_enemy04a_Other_13", 101199},
    {"tsl_Object_o_enemy04a_Other_14", 101200},
    {"tsl_Object_o_enemy04a_Draw_0", 101201},
    {"tsl_Object_o_enemy04a_CleanUp_0", 101202},
    {"tsl_Object_o_enemy07c_Create_0", 101203},
    {"tsl_Script_walk_tsl_Object_o_enemy07c_Create_0", 101204},
    {"tsl_Script_defend_action_tsl_Object_o_enemy07c_Create_0", 101205},
    {"tsl_Object_o_enemy07c_Step_0", 101206},
    {"tsl_Object_o_enemy07c_Other_10", 101207},
    {"tsl_Script_lie_update_tsl_Object_o_enemy07c_Other_10", 101208},
    {"tsl_Script_hide_start_tsl_Object_o_enemy07c_Other_10", 101209},
    {"tsl_Script_hide_update_tsl_Object_o_enemy07c_Other_10", 101210},
    {"tsl_Script_punch3_update_tsl_Object_o_enemy07c_Other_10", 101211},
    {"tsl_Script_run_start_tsl_Object_o_enemy07c_Other_10", 101212},
    {"tsl_Script_run_update_tsl_Object_o_enemy07c_Other_10", 101213},
    {"tsl_Script_runa_start_tsl_Object_o_enemy07c_Other_10", 101214},
    {"tsl_Object_o_enemy07c_Other_11", 101215},
    {"tsl_Script____struct___280_tsl_Object_o_enemy07c_Other_11", 101216},
    {"tsl_Script____struct___281_tsl_Object_o_enemy07c_Other_11", 101217},
    {"tsl_Script____struct___282_tsl_Object_o_enemy07c_Other_11", 101218},
    {"tsl_Script____struct___283_tsl_Object_o_enemy07c_Other_11", 101219},
    {"tsl_Object_o_enemy07c_Other_12", 101220},
    {"tsl_Object_o_enemy07c_Other_13", 101221},
    {"tsl_Object_o_enemy07c_Other_14", 101222},
    {"tsl_Object_o_enemy07c_Draw_0", 101223},
    {"tsl_Object_o_enemy07c_CleanUp_0", 101224},
    {"tsl_Object_o_item04_Create_0", 101225},
    {"tsl_Object_o_enemy09a_Create_0", 101226},
    {"tsl_Script_walk_tsl_Object_o_enemy09a_Create_0", 101227},
    {"tsl_Object_o_enemy09a_Step_0", 101228},
    {"tsl_Object_o_enemy09a_Other_10", 101229},
    {"tsl_Script_walk_start_tsl_Object_o_enemy09a_Other_10", 101230},
    {"tsl_Script_punch_start_tsl_Object_o_enemy09a_Other_10", 101231},
    {"tsl_Script_squat_update_tsl_Object_o_enemy09a_Other_10", 101232},
    {"tsl_Object_o_enemy09a_Other_11", 101233},
    {"tsl_Script____struct___284_tsl_Object_o_enemy09a_Other_11", 101234},
    {"tsl_Script____struct___285_tsl_Object_o_enemy09a_Other_11", 101235},
    {"tsl_Script____struct___286_tsl_Object_o_enemy09a_Other_11", 101236},
    {"tsl_Script____struct___287_tsl_Object_o_enemy09a_Other_11", 101237},
    {"tsl_Script____struct___288_tsl_Object_o_enemy09a_Other_11", 101238},
    {"tsl_Script____struct___289_tsl_Object_o_enemy09a_Other_11", 101239},
    {"tsl_Script____struct___290_tsl_Object_o_enemy09a_Other_11", 101240},
    {"tsl_Script____struct___291_tsl_Object_o_enemy09a_Other_11", 101241},
    {"tsl_Script____struct___292_tsl_Object_o_enemy09a_Other_11", 101242},
    {"tsl_Script____struct___293_tsl_Object_o_enemy09a_Other_11", 101243},
    {"tsl_Script____struct___294_tsl_Object_o_enemy09a_Other_11", 101244},
    {"tsl_Object_o_enemy09a_Other_12", 101245},
    {"tsl_Object_o_enemy09a_Other_13", 101246},
    {"tsl_Object_o_enemy09a_Other_14", 101247},
    {"tsl_Object_o_enemy09a_Draw_0", 101248},
};
