/*
 * Answers script calls about the operating system, the device and the game's own state, opens
 * URLs, drives input replay, and gives fixed or empty answers for services this platform lacks.
 * Opening a URL takes the longest path: text without a scheme is tried as a saved or bundled file,
 * certain schemes are refused, and the rest goes to the opener. The cloud builtins send nothing
 * and only return a number. Several error paths return without writing the result, which then
 * keeps what the caller put there.
 */
#include "platform/system/Builtins_Os.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Os_MachineId.h"
#include "base/time/Timing.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "platform/window/GameWindow.h"
#include "platform/input/InputReplay.h"
#include "platform/system/Os_OpenUrl.h"
#include "platform/system/Os_Queries.h"
#include "platform/system/PauseEvent.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr size_t kUrlLimit = 1024;

bool IsString(const RValue& value)
{
    return RValue_GetKind(&value) == VALUE_STRING;
}

// The name resolved in the save area, else in the bundle; empty when it is
// in neither.
std::string ResolveExisting(const char* name)
{
    char path[2048];
    // Stays empty when neither lookup matches, which callers test for. The save area is asked
    // first, so a saved file hides a bundled one of the same name.
    path[0] = '\0';
    if (LoadSave_SaveFileExists(name))
        LoadSave_ResolveSavePath(path, sizeof path, name);
    else if (LoadSave_FileExists(name))
        LoadSave_ResolveBundlePath(path, sizeof path, name);
    return path;
}

// A text without a scheme names a file of the save area or the bundle; 1
// (not opened) when it is in neither, -1 when its URL does not fit.
int OpenFileUrl(const char* text)
{
    const std::string path = ResolveExisting(text);
    if (path.empty()) {
        ReportError("Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or "
                    "included file.");
        return 1;
    }
    // An absolute path gives "file://" and the path; it is opened as it is,
    // since folding its slashes would make the first folder a host name.
    const std::string url = "file://" + path;
    // The URL and its terminator must fit in kUrlLimit bytes. The prefix takes 7 of the 1023
    // usable characters, which leaves 1016 for the path.
    return url.size() < kUrlLimit ? OpenURL_Exact(url.c_str()) : -1;
}

// 0 when the opener was started, 1 when not (errors included).
int UrlOpen(const char* name, int argc, RValue* args)
{
    if (argc < 1) {
        ReportError("%s() - Illegal argument count", name);
        return 1;
    }
    if (!IsString(args[0])) {
        ReportError("%s :: Illegal argument type", name);
        return 1;
    }
    const char* text = Arg_GetString(args, 0);
    const char* colon = std::strchr(text, ':');
    // A colon at index 1 has a single character before it, as in C:\file, and is not taken for the
    // end of a scheme. Such text is tried as a file name first, like text without a colon.
    if (colon == nullptr || colon == text + 1) {
        const int opened = OpenFileUrl(text);
        // 0 and 1 are final answers. Only -1, for a file URL over the limit, lets the text go on
        // to the checks below.
        if (opened >= 0)
            return opened;
    }
    if (strncasecmp(text, "file:/", 6) == 0 || strncasecmp(text, "javascript:", 11) == 0) {
        ReportError("Requested URI protocol is not supported.");
        return 1;
    }
    return OpenURL(text);
}

// The cloud builtins' two arguments: a name or text and a description;
// false after an error.
bool CheckCloudArguments(const char* name, int argc, const RValue* args)
{
    if (argc != 2) {
        ReportError("%s() - Illegal argument count", name);
        return false;
    }
    if (!IsString(args[0]) && !IsString(args[1])) {
        ReportError("%s :: Illegal argument type", name);
        return false;
    }
    return true;
}

// Cloud requests take the next request id without using it: no cloud
// service exists here, so no request is made and no cloud event arrives.
double PeekRequestId()
{
    // The counter is read but not advanced, so two cloud calls in a row can return the same
    // number.
    return static_cast<double>(g_RequestCounter.load());
}

// Without a graphics device there is no back buffer to measure, so this and DisplayHeight answer
// 640 and 480.
double DisplayWidth()
{
    return g_GraphicsDisplay.device != nullptr ? g_GraphicsDisplay.backBufferWidth : 640;
}

double DisplayHeight()
{
    return g_GraphicsDisplay.device != nullptr ? g_GraphicsDisplay.backBufferHeight : 480;
}

} // namespace

LIBRARY_BUILTIN(F_CloudFileSave)
{
    if (!CheckCloudArguments("cloud_file_save", argc, args))
        return;
    const char* name = Arg_GetString(args, 0);
    const std::string path = ResolveExisting(name);
    int32_t size = 0;
    // The file is read only to find out whether it can be: the data is freed below without being
    // used. An empty path skips the read, and both failures give the result 0.
    uint8_t* data = path.empty() ? nullptr : LoadSave_ReadWholeFile(path.c_str(), &size);
    if (data == nullptr) {
        g_pMainConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.empty() ? name : path.c_str());
        RValue_FromReal(&result, 0.0);
        return;
    }
    MemoryManager::Free(data);
    RValue_FromReal(&result, PeekRequestId());
}

LIBRARY_BUILTIN(F_CloudStringSave)
{
    if (!CheckCloudArguments("cloud_string_save", argc, args))
        return;
    RValue_FromReal(&result, PeekRequestId());
}

LIBRARY_BUILTIN(F_CloudSynchronise)
{
    RValue_FromReal(&result, PeekRequestId());
}

// Takes exactly one argument, while UrlOpen alone would accept more.
LIBRARY_BUILTIN(F_UrlOpen)
{
    if (argc != 1) {
        ReportError("url_open() - Illegal argument count");
        return;
    }
    RValue_FromReal(&result, UrlOpen("url_open", argc, args));
}

// Serves the two- and three-argument names alike; UrlOpen uses the first argument and ignores the
// others.
LIBRARY_BUILTIN(F_UrlOpenExt)
{
    RValue_FromReal(&result, UrlOpen("url_open_ext", argc, args));
}

LIBRARY_BUILTIN(F_UrlGetDomain)
{
    RValue_SetString(&result, "localhost");
}

// Fetches four strings and drops them. Indexes 0 to 3 are read without looking at argc, so the
// registered count has to stay at 4.
LIBRARY_BUILTIN(F_ShopLeaveRating)
{
    for (int i = 0; i < 4; ++i)
        Arg_GetString(args, i);
}

LIBRARY_BUILTIN(F_GetTimer)
{
    RValue_FromReal(&result, static_cast<double>(Timing_GetTime()));
}

LIBRARY_BUILTIN(F_GetDevice)
{
    RValue_FromReal(&result, -1.0);
}

LIBRARY_BUILTIN(F_OsGetConfig)
{
    // Only a null name becomes Default; a name that is set but empty is returned as it is.
    const char* config = g_GameHeader.configName;
    RValue_SetString(&result, config != nullptr ? config : "Default");
}

LIBRARY_BUILTIN(F_OsGetInfo)
{
    const GpuAdapterDesc& adapter = g_GraphicsDisplay.adapter;
    // The map is returned by its number and is not destroyed here, so that is left to whoever
    // receives it.
    const int32_t map = DsMap_CreateWithPairs(0);
    DsMap_AddString(map, "video_adapter_description", adapter.description.c_str());
    // OpenGL names no adapter ids or memory sizes: they read 0.
    for (const char* key : {"video_adapter_vendorid", "video_adapter_deviceid", "video_adapter_subsysid",
                            "video_adapter_revision", "video_adapter_dedicatedvideomemory",
                            "video_adapter_dedicatedsystemmemory", "video_adapter_sharedsystemmemory"})
        DsMap_AddReal(map, key, 0.0);
    // The keys carry Direct3D 11 names, but the values are whatever handles g_GraphicsDisplay
    // holds; the names do not prove their type.
    DsMap_AddPointer(map, "video_d3d11_device", g_GraphicsDisplay.device);
    DsMap_AddPointer(map, "video_d3d11_context", g_GraphicsDisplay.context);
    DsMap_AddPointer(map, "video_d3d11_swapchain", g_GraphicsDisplay.swapChain);
    char* id = Os_GetMachineId();
    // This fixed text can come back in place of an id. The udid key is then left out, so a script
    // has to check that it exists.
    if (std::strcmp(id, "NOT YET SUPPORTED") != 0)
        DsMap_AddString(map, "udid", id);
    // Freed whether or not the id was added, and only after its last use.
    MemoryManager::Free(id);
    DsMap_AddReal(map, "is64bit", 1.0);
    RValue_FromReal(&result, map);
}

LIBRARY_BUILTIN(F_OsGetLanguage)
{
    RValue_SetString(&result, Os_GetLanguage().c_str());
}

LIBRARY_BUILTIN(F_OsGetRegion)
{
    RValue_SetString(&result, Os_GetRegion().c_str());
}

LIBRARY_BUILTIN(F_CodeIsCompiled)
{
    RValue_FromReal(&result, 1.0);
}

LIBRARY_BUILTIN(F_DisplayGetDpiX)
{
    RValue_FromReal(&result, Os_GetDpiX());
}

LIBRARY_BUILTIN(F_DisplayGetDpiY)
{
    RValue_FromReal(&result, Os_GetDpiY());
}

// No tilt sensor exists here: every axis reads 0.
LIBRARY_BUILTIN(F_DeviceGetTilt)
{
    RValue_FromReal(&result, 0.0);
}

LIBRARY_BUILTIN(F_DeviceIsKeypadOpen)
{
    RValue_FromReal(&result, 0.0);
}

LIBRARY_BUILTIN(F_OsIsPaused)
{
    RValue_FromReal(&result, PauseEvent_IsPaused() ? 1.0 : 0.0);
}

LIBRARY_BUILTIN(F_WindowHasFocus)
{
    RValue_FromReal(&result, Window_HasFocus() ? 1.0 : 0.0);
}

LIBRARY_BUILTIN(F_OsIsNetworkConnected)
{
    if (argc >= 1) {
        // The argument is optional and only its range matters: 0 and 3 give the same connection
        // state, while 4 is reported and leaves the result unwritten.
        const int32_t attempt = Arg_GetInt32(args, 0);
        if (attempt < 0 || attempt > 3) {
            ReportError("os_is_network_connected called with unsupported attempt_connection parameter (%d)\n", attempt);
            return;
        }
    }
    RValue_FromBool(&result, Os_IsNetworkConnected());
}

LIBRARY_BUILTIN(F_OsPowersaveEnable)
{
    Arg_GetBool(args, 0);
}

// No orientation service exists here.
LIBRARY_BUILTIN(F_OsLockOrientation)
{
    RValue_FromReal(&result, 0.0);
}

LIBRARY_BUILTIN(F_AnalyticsEvent)
{
    Arg_GetString(args, 0);
}

LIBRARY_BUILTIN(F_AnalyticsEventExt)
{
    Arg_GetString(args, 0);
    // After the name come pairs of a string and a real. With argc 5 the loop tests arguments 1 and
    // 2, then 3 and 4. The first bad pair is reported and ends the check; nothing is sent either
    // way.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!IsString(args[i]) || RValue_GetKind(&args[i + 1]) != VALUE_REAL) {
            ReportError("malformed analytics parameter must be string, number pair");
            return;
        }
    }
}

LIBRARY_BUILTIN(F_TslReleaseMode)
{
    Function_SetReleaseMode(Arg_GetReal(args, 0) < 0.5);
}

LIBRARY_BUILTIN(F_ExtensionStubString)
{
    RValue_SetString(&result, "");
}

// Recording and saving are separate steps: this starts the recording, and the builtin below saves
// it under the given name.
LIBRARY_BUILTIN(F_PvxRecordInputPlayback)
{
    InputReplay_StartRecording(Arg_GetInt32(args, 0));
}

LIBRARY_BUILTIN(F_PvxSaveInputPlayback)
{
    InputReplay_Save(Arg_GetString(args, 0));
}

LIBRARY_BUILTIN(F_PvxInputPlayback)
{
    // A replay that cannot be read is not played.
    if (InputReplay_Load(Arg_GetString(args, 0)))
        InputReplay_StartPlayback();
}

// Like the two getters below, ignores the object and the array index and returns true each time.
bool Os_GetOsVersion(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_FromReal(out, Os_GetVersion());
    return true;
}

// Reports the width of the game's back buffer, since there is no browser to ask.
bool Os_GetBrowserWidth(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_FromReal(out, DisplayWidth());
    return true;
}

bool Os_GetBrowserHeight(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_FromReal(out, DisplayHeight());
    return true;
}
