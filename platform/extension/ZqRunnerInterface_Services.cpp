// Scripts and callables, HTTP requests, time, locks, file areas and options.
#include "platform/extension/ZqRunnerInterface.h"
#include "platform/extension/ZqRunnerInterface_Slots.h"

#include "base/encoding/Base64.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/PathWhitelist.h"
#include "base/files/SaveArea.h"
#include "base/files/Support_FileM.h"
#include "base/gamedata/GameData_Header.h"
#include "base/threads/Mutex.h"
#include "base/time/Timing.h"
#include "graphics/sprites/SpriteAdd.h"
#include "platform/extension/Builtins_Extension.h"
#include "runtime/async/HttpFetch.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"

#include <new>
#include <string>

namespace {

constexpr uint64_t kHeaderFlag10000 = 0x10000;
// In microseconds, so a single sleep lasts 3 seconds at most.
constexpr int64_t kLongestSleep = 3000000;

// Has static storage because the table hands out its address, which must stay valid as long as an
// extension may use it.
int32_t s_spareWord = 0;

// Callers give the bare name and the prefix is added here: "foo" is looked up as "tsl_Script_foo".
// A null name searches for the prefix alone. The joined string is a temporary that lives until the
// call returns.
int ScriptFind(const char* name)
{
    return Script_FindIndex(("tsl_Script_" + std::string(name != nullptr ? name : "")).c_str());
}

bool CallableFind(const char* name, int* id)
{
    // Preset so that *id gets -1, not a random number, if the search leaves it unset.
    int32_t found = -1;
    const bool ok = Function_Find(name, found);
    *id = found;
    return ok;
}

// The unnamed int is part of the slot's signature but is not used. The process, cleanup and user
// arguments are passed on as they came.
void HttpGet(const char* url, int, zq::HttpProcess process, zq::HttpCleanup cleanup, void* user)
{
    LoadSave_HttpGet(url, process, cleanup, user);
}

void HttpPostString(const char* url, const char* body, zq::HttpProcess process, zq::HttpCleanup cleanup, void* user)
{
    LoadSave_HttpPost(url, body, process, cleanup, user);
}

void HttpRequest(const char* url, const char* method, const char* headers, const char* body, zq::HttpProcess process,
                 zq::HttpCleanup cleanup, void* user, int bodyLength)
{
    // The body length is last in the slot's argument list, but here it has to follow the body.
    LoadSave_HttpRequest(url, method, headers, body, bodyLength, false, process, cleanup, user);
}

void* ImageRequestNew(int* sprite, int xorigin, int yorigin, int frames, int flags)
{
    return Sprite_NewDownload(sprite, xorigin, yorigin, frames, flags);
}

int64_t TimeMicroseconds() { return Timing_GetTime(); }

void SleepMicroseconds(int64_t microseconds)
{
    // A request of 5000000 is cut to 3000000, while 2000 goes through unchanged. Zero and negative
    // values are passed on too.
    Timing_PreciseSleep(microseconds < kLongestSleep ? microseconds : kLongestSleep, true);
}

// Returns null both when memory runs out and when Init fails, so the caller has one failure to
// test for. The name argument is ignored, and each lock is set up as "extension".
void* MutexNew(const char*)
{
    auto* lock = new (std::nothrow) Mutex();
    if (lock != nullptr && !lock->Init("extension")) {
        // A lock that failed to initialise is never handed out, so it must be freed here.
        delete lock;
        return nullptr;
    }
    return lock;
}

// The cast gives delete the real type, so only a pointer from MutexNew may come in. Null is
// harmless here, but MutexLock and MutexUnlock use the pointer without a test.
void MutexDelete(void* lock) { delete static_cast<Mutex*>(lock); }
bool MutexLock(void* lock) { return static_cast<Mutex*>(lock)->Lock(); }
void MutexUnlock(void* lock) { static_cast<Mutex*>(lock)->Unlock(); }

bool BundleFileExists(const char* name) { return LoadSave_FileExists(name); }
bool SaveFileExists(const char* name) { return LoadSave_SaveFileExists(name); }
// The resolver reports success as 0, which is turned into true here; the same holds for SavePath.
bool BundlePath(char* out, int size, const char* name) { return LoadSave_ResolveBundlePath(out, size, name) == 0; }
bool SavePath(char* out, int size, const char* name) { return LoadSave_ResolveSavePath(out, size, name) == 0; }

bool Base64EncodeInto(const void* data, size_t length, char* out, size_t outSize)
{
    // Each started group of 3 bytes needs 4 characters, and one more group of 4 is kept for the
    // ending. For 10 bytes, (10 + 2) / 3 is 4 groups, so outSize must be at least 20. The test for
    // less than 4 comes first because the unsigned subtraction would otherwise wrap round to a
    // huge number.
    if (outSize < 4 || outSize / 4 - 1 < (length + 2) / 3)
        return false;
    return Base64_Encode(data, static_cast<int32_t>(length), out, static_cast<int32_t>(outSize));
}

// Adds the entry unless the list already lets the path through.
bool AllowDirectory(PathWhitelist& list, const char* path)
{
    if (!PathWhitelist_CoversDirectory(list, path))
        PathWhitelist_Add(list, path, true);
    // True covers both cases, newly added and already covered, so it does not tell the caller
    // whether the list changed.
    return true;
}

// Like AllowDirectory, but tests the exact path and adds it as a single file, not as a directory.
bool AllowFile(PathWhitelist& list, const char* path)
{
    if (!PathWhitelist_Allows(list, path))
        PathWhitelist_Add(list, path, false);
    return true;
}

// These four differ only in which of the two separate lists they extend, so a path allowed for the
// bundle is not thereby added to the save list.
bool BundleAllowDirectory(const char* path) { return AllowDirectory(BundleWhitelist, path); }
bool BundleAllowFile(const char* path) { return AllowFile(BundleWhitelist, path); }
bool SaveAllowDirectory(const char* path) { return AllowDirectory(SaveWhitelist, path); }
bool SaveAllowFile(const char* path) { return AllowFile(SaveWhitelist, path); }
bool BundleDirectoryCovered(const char* path) { return PathWhitelist_CoversDirectory(BundleWhitelist, path); }
bool SavePathAllowed(const char* path) { return PathWhitelist_Allows(SaveWhitelist, path); }
// Adds without first looking for an existing entry, unlike the two functions above.
void BundleAllow(const char* path, bool isDirectory) { PathWhitelist_Add(BundleWhitelist, path, isDirectory); }
bool DirectoryExists(const char* path) { return Directory_ExistsUtf8(path); }
const char* SaveAreaPath() { return GetSavePrePend().c_str(); }

bool HeaderFlag10000() { return (g_GameHeader.optionFlags & kHeaderFlag10000) != 0; }

} // namespace

void ZqRunnerInterface_FillServices(ZqRunnerInterface& t)
{
    t.script_find = ScriptFind;
    t.callable_find = CallableFind;
    t.http_get = HttpGet;
    t.http_post_string = HttpPostString;
    t.http_request = HttpRequest;
    // The image slots take the sprite functions directly, so their signatures must keep matching
    // the slot types.
    t.image_request_process = Sprite_OnHttpImage;
    t.image_request_cleanup = Sprite_FreeDownload;
    t.image_request_new = ImageRequestNew;
    t.time_us = TimeMicroseconds;
    t.sleep_us = SleepMicroseconds;
    t.mutex_new = MutexNew;
    t.mutex_delete = MutexDelete;
    t.mutex_lock = MutexLock;
    t.mutex_unlock = MutexUnlock;
    t.spare_word = &s_spareWord;
    // The cast below reads the counter as an int32_t, so the build has to stop if its size ever
    // changes.
    static_assert(sizeof(g_RequestCounter) == sizeof(int32_t), "the request counter is a plain 32-bit word");
    // The slot holds the address of the live counter and not a copy, so extensions and the runner
    // draw their request numbers from the same sequence.
    t.next_request_id = reinterpret_cast<int32_t*>(&g_RequestCounter);
    t.bundle_file_exists = BundleFileExists;
    t.bundle_path = BundlePath;
    t.save_file_exists = SaveFileExists;
    t.save_path = SavePath;
    t.base64_encode_into = Base64EncodeInto;
    t.bundle_allow_directory = BundleAllowDirectory;
    t.bundle_allow_file = BundleAllowFile;
    t.save_allow_directory = SaveAllowDirectory;
    t.save_allow_file = SaveAllowFile;
    t.bundle_directory_covered = BundleDirectoryCovered;
    t.save_path_allowed = SavePathAllowed;
    t.bundle_allow = BundleAllow;
    t.directory_exists = DirectoryExists;
    t.save_area_path = SaveAreaPath;
    t.extension_option_value = ExtensionOption_GetValue;
    t.extension_option_text = ExtensionOption_GetString;
    t.extension_option_real = ExtensionOption_GetReal;
    t.header_flag_10000 = HeaderFlag10000;
}
