/*
 * Keeps the names of Windows 8 and UWP store features callable on a platform that has neither. The
 * rows lead to one of two functions, chosen by the prefix of the name, which write a line to the
 * debug console and return 0. Arguments are ignored and no state is kept, so a game that calls
 * these names goes on running and merely gets no effect.
 */
#include "platform/system/Builtins_Unsupported.h"

#include "base/console/Console.h"
#include "library/builtins/LibraryBuiltin.h"

namespace {

// The line is written on every call, not just the first, so a game calling this each frame fills
// the debug console. A query such as win8_device_touchscreen_available gets the same 0, which a
// script reads as false.
void F_Win8Unsupported(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    g_pDebugConsole->Output("Windows8 functionality not supported\n");
    RValue_FromReal(&result, 0.0);
}

// Differs from the function above only in its message, which tells the two families apart in the
// console.
void F_UwpUnsupported(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    g_pDebugConsole->Output("Windows UWP functionality not supported\n");
    RValue_FromReal(&result, 0.0);
}

// The counts belong to the script names, not to the functions, which read no arguments:
// win8_appbar_add_element is listed with 6 and uwp_appbar_add_element with 7. The two families do
// not match row for row; the share, search and settings charm names exist only for win8, and
// uwp_livetile_notification_template_add only for uwp. A new row has to pair its prefix with the
// function of the same family.
constexpr LibraryBuiltinRow kUnsupported[] = {
    {"win8_livetile_tile_notification", F_Win8Unsupported, 4},
    {"win8_livetile_tile_clear", F_Win8Unsupported, 0},
    {"win8_livetile_badge_notification", F_Win8Unsupported, 1},
    {"win8_livetile_badge_clear", F_Win8Unsupported, 0},
    {"win8_livetile_queue_enable", F_Win8Unsupported, 1},
    {"win8_appbar_enable", F_Win8Unsupported, 1},
    {"win8_appbar_add_element", F_Win8Unsupported, 6},
    {"win8_appbar_remove_element", F_Win8Unsupported, 1},
    {"win8_share_image", F_Win8Unsupported, 3},
    {"win8_share_screenshot", F_Win8Unsupported, 2},
    {"win8_share_file", F_Win8Unsupported, 3},
    {"win8_share_url", F_Win8Unsupported, 3},
    {"win8_share_text", F_Win8Unsupported, 3},
    {"win8_settingscharm_add_entry", F_Win8Unsupported, 2},
    {"win8_settingscharm_add_html_entry", F_Win8Unsupported, 3},
    {"win8_settingscharm_add_xaml_entry", F_Win8Unsupported, 4},
    {"win8_settingscharm_set_xaml_property", F_Win8Unsupported, 4},
    {"win8_settingscharm_get_xaml_property", F_Win8Unsupported, 3},
    {"win8_settingscharm_remove_entry", F_Win8Unsupported, 1},
    {"win8_search_enable", F_Win8Unsupported, 1},
    {"win8_search_disable", F_Win8Unsupported, 0},
    {"win8_search_add_suggestions", F_Win8Unsupported, 1},
    {"win8_device_touchscreen_available", F_Win8Unsupported, 0},
    {"win8_secondarytile_pin", F_Win8Unsupported, 8},
    {"win8_secondarytile_delete", F_Win8Unsupported, 1},
    {"win8_secondarytile_badge_notification", F_Win8Unsupported, 2},
    {"win8_livetile_notification_begin", F_Win8Unsupported, 1},
    {"win8_livetile_notification_secondary_begin", F_Win8Unsupported, 2},
    {"win8_livetile_notification_expiry", F_Win8Unsupported, 1},
    {"win8_livetile_notification_tag", F_Win8Unsupported, 1},
    {"win8_livetile_notification_text_add", F_Win8Unsupported, 1},
    {"win8_livetile_notification_image_add", F_Win8Unsupported, 1},
    {"win8_livetile_notification_end", F_Win8Unsupported, 0},
    {"uwp_livetile_tile_clear", F_UwpUnsupported, 0},
    {"uwp_livetile_badge_notification", F_UwpUnsupported, 1},
    {"uwp_livetile_badge_clear", F_UwpUnsupported, 0},
    {"uwp_livetile_queue_enable", F_UwpUnsupported, 1},
    {"uwp_secondarytile_pin", F_UwpUnsupported, 8},
    {"uwp_secondarytile_delete", F_UwpUnsupported, 1},
    {"uwp_secondarytile_badge_notification", F_UwpUnsupported, 2},
    {"uwp_secondarytile_tile_clear", F_UwpUnsupported, 1},
    {"uwp_secondarytile_badge_clear", F_UwpUnsupported, 1},
    {"uwp_livetile_notification_begin", F_UwpUnsupported, 1},
    {"uwp_livetile_notification_secondary_begin", F_UwpUnsupported, 2},
    {"uwp_livetile_notification_expiry", F_UwpUnsupported, 1},
    {"uwp_livetile_notification_tag", F_UwpUnsupported, 1},
    {"uwp_livetile_notification_text_add", F_UwpUnsupported, 1},
    {"uwp_livetile_notification_image_add", F_UwpUnsupported, 1},
    {"uwp_livetile_notification_end", F_UwpUnsupported, 0},
    {"uwp_livetile_notification_template_add", F_UwpUnsupported, 1},
    {"uwp_appbar_enable", F_UwpUnsupported, 1},
    {"uwp_appbar_add_element", F_UwpUnsupported, 7},
    {"uwp_appbar_remove_element", F_UwpUnsupported, 1},
    {"uwp_device_touchscreen_available", F_UwpUnsupported, 0},
};

} // namespace

// Hands over the whole table in one call. The rows are constants that live as long as the program,
// so they stay valid after this returns.
void Unsupported_RegisterBuiltins()
{
    Library_AddRows(kUnsupported);
}
