// The platform groups' registration: every name in its place with its
// declared argument count, the shared functions behind aliases, and what the
// names of services this platform lacks answer.
#include "base/console/Console.h"
#include "platform/system/Builtins_Platform.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/CapturingConsole.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// One row a line: the declared argument count (-1: any), then the name.
constexpr const char* kPlatformTable = R"(
5 Tallow_AddVirtualKey
1 Tallow_DeleteVirtualKey
1 Tallow_ShowVirtualKey
1 Tallow_HideVirtualKey
5 virtual_key_add
1 virtual_key_delete
1 virtual_key_show
1 virtual_key_hide
4 push_local_notification
1 push_get_first_local_notification
1 push_get_next_local_notification
1 push_cancel_local_notification
0 push_get_application_badge_number
1 push_set_application_badge_number
0 achievement_available
2 achievement_post_score
2 achievement_post
2 achievement_increment
1 achievement_event
0 achievement_login
0 achievement_logout
0 achievement_reset
0 achievement_show_achievements
2 achievement_show
0 achievement_show_leaderboards
0 achievement_load_friends
4 achievement_load_leaderboard
1 achievement_get_pic
1 achievement_get_info
0 achievement_load_progress
5 achievement_send_challenge
0 achievement_get_challenges
3 achievement_show_challenge_notifications
2 cloud_file_save
2 cloud_string_save
0 cloud_synchronise
1 Tallow_OpenURL
2 Tallow_OpenURL_ext
3 Tallow_OpenURL_full
1 url_open
2 url_open_ext
3 url_open_full
1 url_get_domain
6 clickable_add
8 clickable_add_ext
4 clickable_change
5 clickable_change_ext
1 clickable_delete
1 clickable_exists
2 clickable_set_style
4 shop_leave_rating
0 Tallow_GetTimer
0 Tallow_GetPlatform
0 Tallow_GetDevice
0 Tallow_GetCPUDetails
0 Tallow_GetConfig
0 get_timer
0 os_get_config
0 os_get_info
0 os_get_language
0 os_get_region
1 os_request_permission
1 os_check_permission
0 code_is_compiled
0 display_get_dpi_x
0 display_get_dpi_y
2 display_set_gui_size
0 display_get_gui_width
0 display_get_gui_height
2 display_set_gui_maximise
2 display_set_gui_maximize
0 achievement_login_status
2 Tallow_MouseCheckButton
2 Tallow_MouseCheckButtonPressed
2 Tallow_MouseCheckButtonReleased
1 Tallow_MouseX
1 Tallow_MouseY
1 Tallow_MouseXRaw
1 Tallow_MouseYRaw
0 Tallow_GetTiltX
0 Tallow_GetTiltY
0 Tallow_GetTiltZ
0 Tallow_IsKeypadOpen
2 device_mouse_check_button
2 device_mouse_check_button_pressed
2 device_mouse_check_button_released
1 device_mouse_x
1 device_mouse_y
1 device_mouse_raw_x
1 device_mouse_raw_y
1 device_mouse_x_to_gui
1 device_mouse_y_to_gui
0 device_get_tilt_x
0 device_get_tilt_y
0 device_get_tilt_z
0 device_is_keypad_open
0 os_is_paused
0 window_has_focus
1 base64_encode
1 base64_decode
1 md5_string_unicode
1 md5_string_utf8
1 md5_file
1 sha1_string_unicode
1 sha1_string_utf8
1 sha1_file
0 os_is_network_connected
1 os_powersave_enable
1 os_lock_orientation
2 os_set_orientation_lock
1 analytics_event
-1 analytics_event_ext
1 winphone_tile_title
1 winphone_tile_count
1 winphone_tile_back_title
1 winphone_tile_back_content
1 winphone_tile_back_content_wide
1 winphone_tile_front_image
1 winphone_tile_front_image_small
1 winphone_tile_front_image_wide
1 winphone_tile_back_image
1 winphone_tile_back_image_wide
1 winphone_tile_background_color
1 winphone_tile_background_colour
1 winphone_tile_icon_image
1 winphone_tile_small_icon_image
2 winphone_tile_wide_content
-1 winphone_tile_cycle_images
1 winphone_tile_small_background_image
1 tsl_release_mode
1 application_surface_draw_enable
0 application_get_position
1 application_surface_enable
0 application_surface_is_enabled
0 extension_stubfunc_real
0 extension_stubfunc_string
1 ps4_share_screenshot_enable
1 ps4_share_video_enable
1 ps4_touchpad_mouse_enable
1 ps4_gamepad_reset_color
1 ps4_gamepad_reset_colour
0 xboxone_get_user_count
1 xboxone_get_user
1 xboxone_get_activating_user
1 xboxone_user_is_active
1 xboxone_user_is_guest
1 xboxone_user_is_signed_in
1 xboxone_user_is_remote
1 xboxone_gamedisplayname_for_user
1 xboxone_appdisplayname_for_user
1 xboxone_user_id_for_user
1 xboxone_agegroup_for_user
1 xboxone_gamerscore_for_user
1 xboxone_reputation_for_user
1 xboxone_user_for_pad
1 xboxone_pad_count_for_user
2 xboxone_pad_for_user
2 xboxone_sponsor_for_user
2 xboxone_show_account_picker
4 xboxone_sprite_add_from_gamerpicture
2 xboxone_show_profile_card_for_user
2 xboxone_verify_string_async
1 xboxone_find_controller_for_user
0 xboxone_generate_player_session_id
1 xboxone_set_savedata_user
0 xboxone_get_savedata_user
0 xboxone_get_file_error
0 xboxone_was_terminated
0 xboxone_is_suspending
0 xboxone_is_constrained
0 xboxone_suspend
1 xboxone_show_help
3 xboxone_check_privilege
-1 xboxone_fire_event
-1 xboxone_get_stats_for_user
2 xboxone_stats_setup
3 xboxone_stats_set_stat_real
3 xboxone_stats_set_stat_int
3 xboxone_stats_set_stat_string
2 xboxone_stats_delete_stat
2 xboxone_stats_get_stat
1 xboxone_stats_get_stat_names
1 xboxone_stats_add_user
1 xboxone_stats_remove_user
2 xboxone_stats_flush_user
6 xboxone_stats_get_leaderboard
7 xboxone_stats_get_social_leaderboard
3 xboxone_achievements_set_progress
2 xboxone_get_achievement
0 xboxone_streaming_is_enabled
1 xboxone_streaming_set_show_controls
0 xboxone_streaming_get_show_controls
0 xboxone_streaming_get_info
3 xboxone_set_rich_presence
2 xboxone_update_recent_players
4 xboxone_matchmaking_create
3 xboxone_matchmaking_find
1 xboxone_matchmaking_start
1 xboxone_matchmaking_stop
1 xboxone_matchmaking_session_get_users
1 xboxone_matchmaking_session_leave
3 xboxone_matchmaking_send_invites
2 xboxone_matchmaking_set_joinable_session
4 xboxone_matchmaking_join_invite
3 xboxone_matchmaking_join_session
1 xboxone_matchmaking_set_find_timeout
2 xboxone_chat_add_user_to_channel
2 xboxone_chat_remove_user_from_channel
2 xboxone_chat_set_muted
1 xboxone_chat_get_muted
1 xboxone_chat_add_user
1 xboxone_chat_remove_user
3 xboxone_chat_set_communication_relationship
1 xboxone_set_service_configuration_id
4 xboxone_read_player_leaderboard
1 xboxseriesxs_set_high_frame_rate
0 xboxseriesxs_get_high_frame_rate
0 xboxseriesxs_supports_high_frame_rate
0 xboxlive_get_user_count
1 xboxlive_get_user
1 xboxlive_get_activating_user
1 xboxlive_user_is_active
1 xboxlive_user_is_guest
1 xboxlive_user_is_signed_in
1 xboxlive_user_is_signing_in
1 xboxlive_user_is_remote
1 xboxlive_gamedisplayname_for_user
1 xboxlive_appdisplayname_for_user
-1 xboxlive_gamertag_for_user
1 xboxlive_user_id_for_user
1 xboxlive_agegroup_for_user
1 xboxlive_gamerscore_for_user
1 xboxlive_reputation_for_user
1 xboxlive_user_for_pad
1 xboxlive_pad_count_for_user
2 xboxlive_pad_for_user
2 xboxlive_sponsor_for_user
2 xboxlive_show_account_picker
4 xboxlive_sprite_add_from_gamerpicture
2 xboxlive_show_profile_card_for_user
2 xboxlive_verify_string_async
0 xboxlive_generate_player_session_id
4 xboxlive_read_player_leaderboard
0 xboxlive_achievement_show_achievements
0 xboxlive_achievement_load_friends
4 xboxlive_achievement_load_leaderboard
1 xboxlive_set_savedata_user
0 xboxlive_get_savedata_user
0 xboxlive_get_file_error
-1 xboxlive_fire_event
-1 xboxlive_get_stats_for_user
2 xboxlive_stats_setup
3 xboxlive_stats_set_stat_real
3 xboxlive_stats_set_stat_int
3 xboxlive_stats_set_stat_string
2 xboxlive_stats_delete_stat
2 xboxlive_stats_get_stat
1 xboxlive_stats_get_stat_names
1 xboxlive_stats_add_user
1 xboxlive_stats_remove_user
2 xboxlive_stats_flush_user
6 xboxlive_stats_get_leaderboard
7 xboxlive_stats_get_social_leaderboard
3 xboxlive_achievements_set_progress
3 xboxlive_set_rich_presence
-1 xboxlive_matchmaking_create
-1 xboxlive_matchmaking_find
1 xboxlive_matchmaking_start
1 xboxlive_matchmaking_stop
1 xboxlive_matchmaking_session_get_users
1 xboxlive_matchmaking_session_leave
3 xboxlive_matchmaking_send_invites
2 xboxlive_matchmaking_set_joinable_session
4 xboxlive_matchmaking_join_invite
3 xboxlive_matchmaking_join_session
1 xboxlive_matchmaking_set_find_timeout
2 xboxlive_chat_add_user_to_channel
2 xboxlive_chat_remove_user_from_channel
2 xboxlive_chat_set_muted
1 xboxlive_chat_get_muted
1 xboxlive_chat_add_user
1 xboxlive_chat_remove_user
3 xboxlive_chat_set_communication_relationship
1 xboxlive_set_service_configuration_id
0 uwp_was_terminated
0 uwp_is_suspending
0 uwp_is_constrained
0 uwp_suspend
1 uwp_show_help
3 uwp_check_privilege
2 psn_save_data_backup
4 psn_get_leaderboard_score_range
0 psn_default_user_name
1 psn_name_for_pad
1 psn_age_level_for_pad
1 psn_account_id_for_pad
2 psn_unlock_trophy
1 psn_get_trophy_unlock_state
3 psn_init_np_libs
0 psn_exit_np_libs
2 psn_get_leaderboard_score
3 psn_post_leaderboard_score
4 psn_post_leaderboard_score_comment
2 psn_check_np_availability
0 psn_tick_error_dialog
4 psn_get_friends_scores
1 psn_name_for_user
0 psn_default_user
1 psn_user_for_pad
0 psn_matchmaking_create_game_session
1 psn_set_content_restriction
0 psn_load_modules
1 psn_get_avatar_url
2 psn_get_tus_data
4 psn_set_tus_data
2 psn_get_tus_variable
3 psn_set_tus_variable
2 psn_delete_tus_data
2 psn_content_restriction_add
1 psn_mask_profanity
0 psn_tick
1 psn_init_trophy
1 psn_init_leaderboard
1 psn_np_status
1 psn_show_error_dialog
0 matchmaking_reset_create_params
2 matchmaking_add_create_param
2 matchmaking_session_create
1 matchmaking_session_get_users
1 matchmaking_session_get_owner
1 matchmaking_session_set_closed
1 matchmaking_session_set_open
1 matchmaking_session_set_hidden
0 matchmaking_reset_find_params
3 matchmaking_add_find_param
0 matchmaking_session_find
1 matchmaking_session_join
1 matchmaking_session_leave
1 matchmaking_session_update
2 matchmaking_start
0 matchmaking_stop
1 matchmaking_session_invite_start
4 matchmaking_send_invites_no_ui
3 matchmaking_send_invites
0 matchmaking_tick_invites
1 matchmaking_join_invite
4 pvx_start_movie_recording
1 pvx_stop_movie_recording
0 pvx_pause_movie_recording
0 pvx_resume_movie_recording
1 pvx_record_input_playback
1 pvx_save_input_playback
1 pvx_input_playback
1 ps5_share_features_enable
1 ps5_share_features_disable
1 ps5_gamepad_reset_color
1 ps5_gamepad_reset_colour
2 ps5_gamepad_set_vibration_mode
2 ps5_gamepad_set_trigger_effect_off
3 ps5_gamepad_set_trigger_effect_feedback
5 ps5_gamepad_set_trigger_effect_weapon
5 ps5_gamepad_set_trigger_effect_vibration
2 ps5_gamepad_get_trigger_effect_state
1 ps5_set_high_frame_rate
1 psn_account_id_for_pad
1 psn_communication_restriction_status
3 psn_post_uds_event
1 video_open
0 video_close
0 video_draw
1 video_set_volume
0 video_pause
0 video_resume
1 video_enable_loop
1 video_seek_to
0 video_get_duration
0 video_get_position
0 video_get_status
0 video_get_format
0 video_is_looping
0 video_get_volume
0 switch_get_operation_mode
0 switch_get_performance_mode
2 switch_set_performance_config
1 switch_set_cpu_boost_mode
1 switch_get_performance_config
0 switch_language_get_desired_language
1 switch_set_local_network_mode
0 switch_controller_vibration_permitted
0 switch_controller_show_strap_guide
0 switch_controller_support_show
0 switch_controller_support_set_defaults
8 switch_controller_support_set_all
2 switch_controller_support_set_identification_color
2 switch_controller_support_set_identification_colour
1 switch_controller_support_set_show_explain_text
1 switch_controller_support_set_show_identification_colors
1 switch_controller_support_set_show_identification_colours
1 switch_controller_support_set_left_justify
1 switch_controller_support_set_permit_joycon_dual
1 switch_controller_support_set_singleplayer_only
1 switch_controller_support_set_maintain_connections
1 switch_controller_support_set_player_min
1 switch_controller_support_set_player_max
2 switch_controller_support_set_explain_text
0 switch_controller_support_get_player_count
0 switch_controller_support_get_selected_id
1 switch_controller_joycon_set_holdtype
0 switch_controller_joycon_get_holdtype
1 switch_controller_joycon_left_connected
1 switch_controller_joycon_right_connected
1 switch_controller_set_supported_styles
0 switch_controller_get_supported_styles
1 switch_controller_set_handheld_activation_mode
0 switch_controller_get_handheld_activation_mode
6 switch_controller_vibrate_hd
-1 switch_controller_acceleration
-1 switch_controller_angular_velocity
-1 switch_controller_direction
-1 switch_controller_angle
-1 switch_controller_is_at_rest
1 switch_controller_get_sixaxis_handle_count
2 switch_controller_set_gyro_zero_drift_mode
3 switch_controller_get_gyro_zero_drift_mode
2 switch_controller_is_sensor_fusion_enabled
3 switch_controller_enable_sensor_fusion
4 switch_controller_set_sensor_fusion_params
2 switch_controller_get_sensor_fusion_params
2 switch_controller_reset_sensor_fusion_params
0 switch_screenshot_disable
0 switch_screenshot_enable
1 switch_screenshot_set_orientation
0 switch_recording_enable
0 switch_recording_disable
1 switch_save_data_mount
0 switch_save_data_commit
0 switch_save_data_unmount
1 switch_theme_set
2 switch_add_ssl_certificate
1 switch_set_net_autoconnect
0 switch_accounts_get_accounts
1 switch_accounts_get_nickname
1 switch_accounts_get_handle
0 switch_accounts_open_preselected_user
1 switch_accounts_open_user
1 switch_accounts_close_user
1 switch_accounts_login_user
1 switch_accounts_is_user_open
1 switch_accounts_is_user_online
-1 switch_accounts_select_account
1 switch_accounts_network_service_available
1 switch_irsensor_get_mode
2 switch_irsensor_set_mode
1 switch_accounts_get_netid
5 switch_irsensor_common_config_set_all
2 switch_irsensor_common_config_set_exposure_time
2 switch_irsensor_common_config_set_light_target
2 switch_irsensor_common_config_set_gain
2 switch_irsensor_common_config_is_negative_image_used
1 switch_irsensor_cluster_config_set_defaults
5 switch_irsensor_cluster_config_set_window_of_interest
2 switch_irsensor_cluster_config_set_object_pixel_count_min
2 switch_irsensor_cluster_config_set_object_pixel_count_max
2 switch_irsensor_cluster_config_set_object_intensity_min
2 switch_irsensor_cluster_config_set_external_light_filtering
1 switch_irsensor_cluster_create_state_buffer
1 switch_irsensor_moment_config_set_defaults
5 switch_irsensor_moment_config_set_window_of_interest
2 switch_irsensor_moment_config_set_preprocess
2 switch_irsensor_moment_config_set_preprocess_intensity_threshold
1 switch_irsensor_moment_create_state_buffer
1 switch_irsensor_image_config_set_defaults
2 switch_irsensor_image_config_set_format
2 switch_irsensor_image_config_set_orig_format
2 switch_irsensor_image_config_set_trimming_format
3 switch_irsensor_image_config_set_trimming_start
2 switch_irsensor_image_config_set_external_light_filtering
1 switch_irsensor_image_create_state_buffers
2 switch_irsensor_hand_config_set_mode
1 switch_irsensor_hand_create_state_buffers
1 switch_bnvib_load
1 switch_bnvib_unload
2 switch_bnvib_get_value
1 switch_bnvib_is_looping
1 switch_bnvib_get_loop_end_position
1 switch_bnvib_get_loop_interval
1 switch_bnvib_get_loop_start_position
1 switch_bnvib_get_length
1 switch_bnvib_get_sampling_rate
1 switch_matchmaking_start
1 switch_matchmaking_stop
7 switch_matchmaking_session_create
2 switch_matchmaking_session_leave
3 switch_matchmaking_session_find
2 switch_matchmaking_session_join
7 switch_matchmaking_session_autojoin
3 switch_gameserver_login_user
1 switch_gameserver_logout_user
0 switch_controller_get_default joycon_assignment
1 switch_controller_set_default_joycon_assignment
0 switch_controller_start_lr_assignment
0 switch_controller_stop_lr_assignment
-1 switch_leaderboard_get_scores
3 switch_leaderboard_post_score
-1 switch_leaderboard_post_common_data
1 switch_error_show_os_code
1 switch_error_get_os_code_info
0 switch_error_begin
0 switch_error_end
1 switch_error_set_application_code
1 switch_error_set_dialog_message
1 switch_error_set_fullscreen_message
1 switch_error_set_language_code
1 switch_free_communication_start
0 switch_free_communication_end
0 switch_free_communication_available
1 switch_check_profanity
1 switch_mask_profanity
)";

// Uses the same row layout as kPlatformTable, but is kept apart because
// Builtins_RegisterPlatformShell adds these names in a separate run after everything
// Tallow_RegisterBuiltins adds. Names that look like twins may differ in their count:
// win8_appbar_add_element takes 6 arguments and uwp_appbar_add_element takes 7, so a row can't be
// copied from one family to the other unchecked.
constexpr const char* kShellTable = R"(
4 win8_livetile_tile_notification
0 win8_livetile_tile_clear
1 win8_livetile_badge_notification
0 win8_livetile_badge_clear
1 win8_livetile_queue_enable
1 win8_appbar_enable
6 win8_appbar_add_element
1 win8_appbar_remove_element
3 win8_share_image
2 win8_share_screenshot
3 win8_share_file
3 win8_share_url
3 win8_share_text
2 win8_settingscharm_add_entry
3 win8_settingscharm_add_html_entry
4 win8_settingscharm_add_xaml_entry
4 win8_settingscharm_set_xaml_property
3 win8_settingscharm_get_xaml_property
1 win8_settingscharm_remove_entry
1 win8_search_enable
0 win8_search_disable
1 win8_search_add_suggestions
0 win8_device_touchscreen_available
8 win8_secondarytile_pin
1 win8_secondarytile_delete
2 win8_secondarytile_badge_notification
1 win8_livetile_notification_begin
2 win8_livetile_notification_secondary_begin
1 win8_livetile_notification_expiry
1 win8_livetile_notification_tag
1 win8_livetile_notification_text_add
1 win8_livetile_notification_image_add
0 win8_livetile_notification_end
0 uwp_livetile_tile_clear
1 uwp_livetile_badge_notification
0 uwp_livetile_badge_clear
1 uwp_livetile_queue_enable
8 uwp_secondarytile_pin
1 uwp_secondarytile_delete
2 uwp_secondarytile_badge_notification
1 uwp_secondarytile_tile_clear
1 uwp_secondarytile_badge_clear
1 uwp_livetile_notification_begin
2 uwp_livetile_notification_secondary_begin
1 uwp_livetile_notification_expiry
1 uwp_livetile_notification_tag
1 uwp_livetile_notification_text_add
1 uwp_livetile_notification_image_add
0 uwp_livetile_notification_end
1 uwp_livetile_notification_template_add
1 uwp_appbar_enable
7 uwp_appbar_add_element
1 uwp_appbar_remove_element
0 uwp_device_touchscreen_available
)";

// One expected table entry, parsed from a line of text. Its position in the vector is also part of
// the expectation, because ExpectRun compares row i with the entry i places after the start of the
// run.
struct Row
{
    // Holds -1 for a function that takes any number of arguments, as analytics_event_ext does. It
    // is compared with the entry's declared count as it stands, with no special case.
    int32_t argumentCount;
    // Already cut to the length the table can hold, so it can be compared with an entry and also
    // used to look the function up.
    std::string name;
};

// Turns one of the text tables into rows and keeps their order and any repeated names. Nothing is
// sorted or merged, because the tests check positions, and psn_account_id_for_pad is meant to
// appear twice.
std::vector<Row> Rows(const char* table)
{
    std::vector<Row> rows;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        // The raw string starts with a line break right after its opening parenthesis, so the
        // first line read is empty. Without this skip, std::stoi would throw on it. The line break
        // before the closing parenthesis adds no further row, since getline ends there.
        if (line.empty())
            continue;
        // Splits at the first space alone, and everything after it belongs to the name. "5
        // virtual_key_add" gives 5 and "virtual_key_add", while the row for
        // "switch_controller_get_default joycon_assignment" keeps the space inside its name, which
        // the registered entry must then have as well.
        const size_t space = line.find(' ');
        // The table keeps names of up to 63 characters; one console name is longer.
        rows.push_back({std::stoi(line.substr(0, space)), line.substr(space + 1, BUILTIN_NAME_SIZE - 1)});
    }
    return rows;
}

// Services of the games consoles answer -1; every other do-nothing name 0.
bool IsConsoleService(const std::string& name)
{
    // Holds for the names of kPlatformTable alone. The uwp_ names of kShellTable start the same
    // way but answer 0, as uwp_appbar_add_element does, so this must not be used to predict their
    // result. The pvx_ family is listed by longer prefixes, which leaves out
    // pvx_record_input_playback, pvx_save_input_playback and pvx_input_playback; the family test
    // makes no claim about those three.
    for (const char* prefix : {"ps4_", "ps5_", "psn_", "xboxone_", "xboxseriesxs_", "xboxlive_", "uwp_",
                               "switch_", "matchmaking_", "pvx_start_", "pvx_stop_", "pvx_pause_", "pvx_resume_"}) {
        // Matches at the start of the name and nowhere else. xboxone_matchmaking_create is
        // therefore accepted for its "xboxone_" prefix, not for the "matchmaking_" further along.
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// Selects the names that the family test calls: those that answer 0, listed here, and those that
// answer -1, taken from IsConsoleService. As both kinds give true, the caller has to ask
// IsConsoleService again to know which value to expect.
bool IsOtherPlatformService(const std::string& name)
{
    // Some entries are whole names, not family prefixes, because their neighbours do real work:
    // "os_" would also take in os_get_language, and "Tallow_Get" would take in Tallow_GetTimer.
    // extension_stubfunc_string is left out because it answers with text, which the check for
    // VALUE_REAL would reject.
    for (const char* prefix : {"push_", "achievement_", "clickable_", "winphone_", "os_request_permission",
                               "os_check_permission", "Tallow_GetPlatform", "Tallow_GetCPUDetails",
                               "extension_stubfunc_real"}) {
        // Again a match at the start only. xboxlive_achievement_load_friends does not count as an
        // "achievement_" name here; it falls through to the console check and is expected to
        // answer -1, where achievement_load_friends answers 0.
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return IsConsoleService(name);
}

// Looks a name up the way a caller would, through Function_Find, and reports the name if it isn't
// there. The check is an EXPECT because the ASSERT macros return without a value and so can't be
// used in a function that returns one.
int32_t IndexOf(const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, index)) << name;
    return index;
}

// Rebuilds the builtin table for each test in a known order: the platform's names from entry 0,
// then the runtime's internal ones, then the shell group. The position checks depend on that
// layout, so a registration call added to the constructor must not come before the platform's own.
class PlatformRegistrationTest : public testing::Test
{
protected:
    PlatformRegistrationTest()
    {
        // m_library has been constructed by this point, ahead of the constructor body. Clearing
        // the table afterwards makes Tallow_RegisterBuiltins start at entry 0, which is where the
        // platform test expects its first row.
        Function_Clear();
        Tallow_RegisterBuiltins();
        // Has to be read between the two registrations. The count at this moment is the index that
        // the next registered entry will get, so it marks the first shell name without the test
        // having to know how many internal builtins come before it.
        m_shellStart = g_BuiltinFunctionCount;
        Builtins_RegisterPlatformShell();
    }
    // Empties the table so that no entry of this layout is left for a later test. The body of a
    // destructor runs before the members are destroyed, so this comes before m_library goes.
    ~PlatformRegistrationTest() override { Function_Clear(); }

    // Compares a run of consecutive entries, starting at index first, with the expected rows. One
    // name missing from the registration shifts all that follow it, so a long list of failures
    // usually has its cause at the first entry reported.
    void ExpectRun(int32_t first, const std::vector<Row>& rows)
    {
        // Stops before the loop if the run would reach past the registered entries. The ASSERT
        // leaves this function but not the test that called it, so checks placed after the call
        // still run.
        ASSERT_LE(first + static_cast<int32_t>(rows.size()), g_BuiltinFunctionCount);
        for (size_t i = 0; i < rows.size(); ++i) {
            const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[first + static_cast<int32_t>(i)];
            // The message gives the index within the run, not within the whole table. For the
            // shell group, m_shellStart has to be added to find the entry itself.
            EXPECT_EQ(entry.name, rows[i].name) << "entry " << i;
            EXPECT_EQ(entry.argumentCount, rows[i].argumentCount) << rows[i].name;
        }
    }

    LibraryTable m_library;
    // Index of the first shell entry, and also the number of entries registered before it. The
    // constructor sets it; the tests only read it.
    int32_t m_shellStart = 0;
};

} // namespace

TEST_F(PlatformRegistrationTest, PlatformTableHoldsEveryNameInOrder)
{
    const std::vector<Row> rows = Rows(kPlatformTable);
    // Fixes the size of the expected list itself. ExpectRun looks at no more rows than it is
    // given, so a row lost from the text at its end would otherwise go unnoticed. A name added to
    // the platform table needs a new row and a new number here.
    ASSERT_EQ(rows.size(), 518u);
    ExpectRun(0, rows);
    // The script runtime's internal builtins follow the platform's own.
    EXPECT_GT(m_shellStart, static_cast<int32_t>(rows.size()));
}

TEST_F(PlatformRegistrationTest, ShellGroupFollowsWithTheStorePlatformNames)
{
    const std::vector<Row> rows = Rows(kShellTable);
    ASSERT_EQ(rows.size(), 54u);
    // The shell group must be exactly as long as its list and must be the last thing in the table.
    // ExpectRun alone would accept extra entries after the 54 rows, because it never looks beyond
    // them.
    ASSERT_EQ(g_BuiltinFunctionCount, m_shellStart + 54);
    ExpectRun(m_shellStart, rows);
}

// kPlatformTable lists psn_account_id_for_pad in two places, and both entries are kept on
// registration. Lookup has to settle on the earlier one, so the order of registration decides
// which function a repeated name reaches.
TEST_F(PlatformRegistrationTest, ANameRegisteredTwiceIsFoundAtItsFirstEntry)
{
    std::vector<int32_t> entries;
    // Walks the whole table, internal and shell entries included, so a third registration anywhere
    // would also show. Indices are collected in rising order, which makes entries[0] the earliest.
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) {
        if (std::string(g_pBuiltinFunctions[i].name) == "psn_account_id_for_pad")
            entries.push_back(i);
    }
    // An ASSERT, because the next line reads entries[0] and needs it to exist.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(IndexOf("psn_account_id_for_pad"), entries[0]);
}

// Both names of a pair have their own entry, so the entries' indices differ and the test compares
// the function pointers they hold. Giving one name of a pair a function of its own, even one that
// does the same, fails here.
TEST_F(PlatformRegistrationTest, AliasesShareOneFunction)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"display_set_gui_maximise", "display_set_gui_maximize"},
        {"url_open", "Tallow_OpenURL"},
        {"get_timer", "Tallow_GetTimer"},
        {"os_get_config", "Tallow_GetConfig"},
        {"device_mouse_check_button", "Tallow_MouseCheckButton"},
        {"device_mouse_check_button_pressed", "Tallow_MouseCheckButtonPressed"},
        {"device_mouse_check_button_released", "Tallow_MouseCheckButtonReleased"},
        {"device_mouse_x", "Tallow_MouseX"},
        {"device_mouse_y", "Tallow_MouseY"},
        {"device_mouse_raw_x", "Tallow_MouseXRaw"},
        {"device_mouse_raw_y", "Tallow_MouseYRaw"},
        {"device_get_tilt_x", "Tallow_GetTiltX"},
        {"device_get_tilt_y", "Tallow_GetTiltY"},
        {"device_get_tilt_z", "Tallow_GetTiltZ"},
        {"device_is_keypad_open", "Tallow_IsKeypadOpen"},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(g_pBuiltinFunctions[IndexOf(a)].function, g_pBuiltinFunctions[IndexOf(b)].function) << a << " " << b;
}

// Every do-nothing name answers its family's value whatever it is given.
TEST_F(PlatformRegistrationTest, OtherPlatformsServicesAnswerTheirFamilysValue)
{
    int consoleNames = 0;
    int otherNames = 0;
    // Goes through kPlatformTable alone, where the prefixes decide the answer correctly. The
    // repeated psn_account_id_for_pad is visited and counted twice, though both calls reach the
    // entry that lookup finds first.
    for (const Row& row : Rows(kPlatformTable)) {
        if (!IsOtherPlatformService(row.name))
            continue;
        const bool console = IsConsoleService(row.name);
        (console ? consoleNames : otherNames)++;
        // The same two arguments go to every selected name whatever its declared count, which is 0
        // for achievement_login and 8 for clickable_add_ext. A do-nothing function must therefore
        // not read its arguments or depend on how many there are. The name whose last letter was
        // cut off in Rows is still found, because it is used here in its cut form.
        const TestValue result = CallBuiltin(row.name.c_str(), {Num(3), Str("x")});
        EXPECT_EQ(result->kind, VALUE_REAL) << row.name;
        EXPECT_EQ(result->real, console ? -1.0 : 0.0) << row.name;
    }
    // These totals guard the selection. A misspelt prefix would make the loop skip a family
    // without any failure, and only the count would show it. The 55 are 6 push_, 20 achievement_,
    // 7 clickable_ and 17 winphone_ names and the 5 listed in full. The 98 remaining rows of the
    // 518 are not called here.
    EXPECT_EQ(consoleNames, 365);
    EXPECT_EQ(otherNames, 55);
    // The loop has already called this one with two arguments; here it gets none and must answer
    // the same.
    EXPECT_EQ(CallBuiltin("extension_stubfunc_real", {})->real, 0.0);
    // Answers with text, so it is checked by itself, outside the loop that expects a number.
    EXPECT_EQ(RValue_GetStringText(CallBuiltin("extension_stubfunc_string", {}).get()), std::string());
}

TEST_F(PlatformRegistrationTest, StorePlatformNamesSayTheyAreNotSupportedOnEveryCall)
{
    // Set up before the first call, so that the messages of all three calls end up in the one
    // captured text that is compared at the end.
    ConsoleCapture console(g_pDebugConsole);
    // Two rounds, because the message must come each time: if it were printed on the first call
    // only, the captured text would be one line short.
    for (int call = 0; call < 2; ++call) {
        const TestValue result = CallBuiltin("win8_device_touchscreen_available", {});
        EXPECT_EQ(result->kind, VALUE_REAL);
        EXPECT_EQ(result->real, 0.0);
    }
    // One argument is given although the name declares 7, and the answer is still 0. The uwp_
    // names print a message of their own, so this call also shows that the two families are told
    // apart.
    EXPECT_EQ(CallBuiltin("uwp_appbar_add_element", {Num(1)})->real, 0.0);
    // Compares the whole captured text, so order and number of the lines count, and any other
    // output on the debug console during the test would fail it too.
    EXPECT_EQ(console.Text(), "Windows8 functionality not supported\n"
                              "Windows8 functionality not supported\n"
                              "Windows UWP functionality not supported\n");
}
