// The operating-system, device and application builtins of the platform
// table: system queries, opening URLs, and the services this platform has
// not (cloud saves, analytics, store rating, orientation lock), which check
// their arguments and do nothing.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_CloudFileSave);
LIBRARY_BUILTIN(F_CloudStringSave);
LIBRARY_BUILTIN(F_CloudSynchronise);
LIBRARY_BUILTIN(F_UrlOpen);
LIBRARY_BUILTIN(F_UrlOpenExt);
LIBRARY_BUILTIN(F_UrlGetDomain);
LIBRARY_BUILTIN(F_ShopLeaveRating);
LIBRARY_BUILTIN(F_GetTimer);
LIBRARY_BUILTIN(F_GetDevice);
LIBRARY_BUILTIN(F_OsGetConfig);
LIBRARY_BUILTIN(F_OsGetInfo);
LIBRARY_BUILTIN(F_OsGetLanguage);
LIBRARY_BUILTIN(F_OsGetRegion);
LIBRARY_BUILTIN(F_CodeIsCompiled);
LIBRARY_BUILTIN(F_DisplayGetDpiX);
LIBRARY_BUILTIN(F_DisplayGetDpiY);
LIBRARY_BUILTIN(F_DeviceGetTilt);
LIBRARY_BUILTIN(F_DeviceIsKeypadOpen);
LIBRARY_BUILTIN(F_OsIsPaused);
LIBRARY_BUILTIN(F_WindowHasFocus);
LIBRARY_BUILTIN(F_OsIsNetworkConnected);
LIBRARY_BUILTIN(F_OsPowersaveEnable);
LIBRARY_BUILTIN(F_OsLockOrientation);
LIBRARY_BUILTIN(F_AnalyticsEvent);
LIBRARY_BUILTIN(F_AnalyticsEventExt);
LIBRARY_BUILTIN(F_TslReleaseMode);
LIBRARY_BUILTIN(F_ExtensionStubString);
LIBRARY_BUILTIN(F_PvxRecordInputPlayback);
LIBRARY_BUILTIN(F_PvxSaveInputPlayback);
LIBRARY_BUILTIN(F_PvxInputPlayback);

// Getters of the read-only builtin variables os_version, browser_width and
// browser_height (os_type, os_device and os_browser read fixed values
// through the runner's getters).
bool Os_GetOsVersion(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Os_GetBrowserWidth(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Os_GetBrowserHeight(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
