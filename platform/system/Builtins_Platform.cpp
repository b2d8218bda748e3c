/*
 * Adds the platform builtins to the library's table in a fixed order. Two constant row tables bind
 * script names to functions defined in the virtual-key, operating-system, GUI and
 * application-surface code, and the codec and digest builtins are registered between them. No
 * builtin is implemented here: a new one needs its function elsewhere and a row in the table where
 * its place in the order falls.
 */
#include "platform/system/Builtins_Platform.h"

#include "library/encoding/Hash_Builtins.h"
#include "platform/input/VirtualKeys_Builtins.h"
#include "platform/system/AppSurface_Builtins.h"
#include "platform/system/Gui_Builtins.h"
#include "platform/system/Os_Builtins.h"

namespace {

// Each row holds a script name, its function and an argument count. Many functions appear under
// both a Tallow_ name and a plain one, so changing such a function changes both. The count is not
// always all a function can use: display_set_gui_maximise is listed with 2, yet its function also
// reads a third and fourth argument as offsets when argc says they are there.
constexpr LibraryBuiltinRow kBeforeCodecs[] = {
    {"Tallow_AddVirtualKey", F_VirtualKeyAdd, 5},
    {"Tallow_DeleteVirtualKey", F_VirtualKeyDelete, 1},
    {"Tallow_ShowVirtualKey", F_VirtualKeyShow, 1},
    {"Tallow_HideVirtualKey", F_VirtualKeyHide, 1},
    {"virtual_key_add", F_VirtualKeyAdd, 5},
    {"virtual_key_delete", F_VirtualKeyDelete, 1},
    {"virtual_key_show", F_VirtualKeyShow, 1},
    {"virtual_key_hide", F_VirtualKeyHide, 1},
    {"cloud_file_save", F_CloudFileSave, 2},
    {"cloud_string_save", F_CloudStringSave, 2},
    {"cloud_synchronise", F_CloudSynchronise, 0},
    {"Tallow_OpenURL", F_UrlOpen, 1},
    {"Tallow_OpenURL_ext", F_UrlOpenExt, 2},
    {"Tallow_OpenURL_full", F_UrlOpenExt, 3},
    {"url_open", F_UrlOpen, 1},
    {"url_open_ext", F_UrlOpenExt, 2},
    {"url_open_full", F_UrlOpenExt, 3},
    {"url_get_domain", F_UrlGetDomain, 1},
    {"shop_leave_rating", F_ShopLeaveRating, 4},
    {"Tallow_GetTimer", F_GetTimer, 0},
    {"Tallow_GetDevice", F_GetDevice, 0},
    {"Tallow_GetConfig", F_OsGetConfig, 0},
    {"get_timer", F_GetTimer, 0},
    {"os_get_config", F_OsGetConfig, 0},
    {"os_get_info", F_OsGetInfo, 0},
    {"os_get_language", F_OsGetLanguage, 0},
    {"os_get_region", F_OsGetRegion, 0},
    {"code_is_compiled", F_CodeIsCompiled, 0},
    {"display_get_dpi_x", F_DisplayGetDpiX, 0},
    {"display_get_dpi_y", F_DisplayGetDpiY, 0},
    {"display_set_gui_size", F_DisplaySetGuiSize, 2},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, 2},
    {"display_set_gui_maximize", F_DisplaySetGuiMaximise, 2},
    {"Tallow_GetTiltX", F_DeviceGetTilt, 0},
    {"Tallow_GetTiltY", F_DeviceGetTilt, 0},
    {"Tallow_GetTiltZ", F_DeviceGetTilt, 0},
    {"Tallow_IsKeypadOpen", F_DeviceIsKeypadOpen, 0},
    {"device_get_tilt_x", F_DeviceGetTilt, 0},
    {"device_get_tilt_y", F_DeviceGetTilt, 0},
    {"device_get_tilt_z", F_DeviceGetTilt, 0},
    {"device_is_keypad_open", F_DeviceIsKeypadOpen, 0},
    {"os_is_paused", F_OsIsPaused, 0},
    {"window_has_focus", F_WindowHasFocus, 0},
};

// analytics_event_ext takes a name and a varying number of pairs, so it is listed with
// kLibraryAnyArgumentCount instead of a fixed count. The two orientation names share one function
// although their counts are 1 and 2, because it reads no arguments.
constexpr LibraryBuiltinRow kAfterCodecs[] = {
    {"os_is_network_connected", F_OsIsNetworkConnected, 0},
    {"os_powersave_enable", F_OsPowersaveEnable, 1},
    {"os_lock_orientation", F_OsLockOrientation, 1},
    {"os_set_orientation_lock", F_OsLockOrientation, 2},
    {"analytics_event", F_AnalyticsEvent, 1},
    {"analytics_event_ext", F_AnalyticsEventExt, kLibraryAnyArgumentCount},
    {"tsl_release_mode", F_TslReleaseMode, 1},
    {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1},
    {"application_get_position", F_ApplicationGetPosition, 0},
    {"application_surface_enable", F_ApplicationSurfaceEnable, 1},
    {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0},
    {"extension_stubfunc_string", F_ExtensionStubString, 0},
    {"pvx_record_input_playback", F_PvxRecordInputPlayback, 1},
    {"pvx_save_input_playback", F_PvxSaveInputPlayback, 1},
    {"pvx_input_playback", F_PvxInputPlayback, 1},
};

} // namespace

// The platform's rows in their table order around the codec and digest
// builtins; the rows of services this platform lacks and the mouse and
// video rows take their places between these as they are built.
void Builtins_RegisterPlatform()
{
    Library_AddRows(kBeforeCodecs);
    // Has to stay between the two calls: moved, it would change where the codec rows stand
    // relative to both tables.
    Hash_RegisterBuiltins();
    Library_AddRows(kAfterCodecs);
}

void Builtins_RegisterPlatformShell() {}
