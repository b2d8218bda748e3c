/*
 * Applies options text, taken from the file beside the game or from memory, in two passes: the
 * runner's keys first, then the "DEFAULT" keys, which end up in g_Orientation and the debug and
 * trace globals. Options_ReadFile works out the name and returns without applying anything when
 * there is no such file. A missing key changes nothing, so the earlier value stands.
 */
#include "runner/options/Option_File.h"

#include "base/console/Console.h"
#include "base/files/IniFile.h"
#include "base/files/Support_FileM.h"
#include "base/options/Options.h"
#include "runner/options/IniFile_RunnerOptions.h"
#include "world/physics/PhysicsAssert.h"

#include <cstdlib>
#include <cstring>

OrientationOptions g_Orientation;

namespace {

constexpr int32_t kDebugModeFlags = 2;

// The pointer refers to text held by the ini object, so it must not be used after that object is
// gone.
const char* DefaultValue(const IniFile& ini, const char* key)
{
    const IniEntry* entry = ini.Find("DEFAULT", key);
    return entry != nullptr ? entry->value.c_str() : nullptr;
}

void ReadOrientation(const IniFile& ini, const char* key, uint8_t& out)
{
    // Writes only when the key is present; otherwise out keeps its value.
    if (const char* value = DefaultValue(ini, key))
        out = Options_ParseOrientation(value);
}

} // namespace

std::string Options_FileName(const char* gameFile)
{
    std::string name = gameFile != nullptr ? gameFile : "";
    size_t cut = name.rfind('/');
    // The backslash counts only when there is no '/' at all: "a\b/c.win" is cut at the '/' and
    // gives "a\b/options.ini".
    if (cut == std::string::npos)
        cut = name.rfind('\\');
    // A bare file name yields an empty result, which makes Options_ReadFile skip the options
    // altogether.
    if (cut == std::string::npos)
        return {};
    return name.substr(0, cut) + "/options.ini";
}

uint8_t Options_ParseOrientation(const char* value)
{
    if (std::strcmp(value, "True") == 0)
        return 1;
    if (std::strcmp(value, "False") == 0)
        return 0;
    // The two words are matched with exact case, so "true" falls through to atoi and gives 0,
    // while "2" gives 1.
    return std::atoi(value) != 0 ? 1 : 0;
}

namespace {

void ApplyDefaultKeys(const IniFile& ini)
{
    ReadOrientation(ini, "OrientLandscape", g_Orientation.landscape);
    ReadOrientation(ini, "OrientLandscapeFlipped", g_Orientation.landscapeFlipped);
    ReadOrientation(ini, "OrientPortrait", g_Orientation.portrait);
    ReadOrientation(ini, "OrientPortraitFlipped", g_Orientation.portraitFlipped);
    const char* debug = DefaultValue(ini, "Debug");
    // Debug and Trace can only switch their modes on: a 0 here does not undo a mode that was set
    // earlier.
    if (debug != nullptr && std::atoi(debug) != 0) {
        g_fDebugMode = 1;
        g_DebugFlags = kDebugModeFlags;
        Physics_SetAssertHandler();
    }
    const char* trace = DefaultValue(ini, "Trace");
    if (trace != nullptr && std::atoi(trace) != 0)
        g_fTrace = 1;
}

} // namespace

void Options_ApplyText(const char* text, uint32_t length)
{
    IniFile ini;
    // The copy supplies the terminating null that the text itself need not have; a null inside the
    // text ends it early.
    ini.LoadFromString(std::string(text, length).c_str());
    IniFile_ApplyRunnerOptions(ini);
    ApplyDefaultKeys(ini);
}

void Options_ReadFile(const char* gameFile)
{
    std::string name = Options_FileName(gameFile);
    g_pDebugConsole->Output("ZqG Game launching. Game file: %s\n", gameFile);
    if (name.empty())
        return;
    g_pDebugConsole->Output("Checking if INIFile exists at %s\n", name.c_str());
    if (!File_IsRegularUtf8(name.c_str()))
        return;
    g_pDebugConsole->Output("INIFile %s Exists, loading....\n", name.c_str());
    // Like every ini, a copy in the save area is read in place of the file
    // beside the game.
    IniFile ini(name.c_str());
    // Same order as in Options_ApplyText, so the native library hook runs before the debug
    // switches are set.
    IniFile_ApplyRunnerOptions(ini);
    ApplyDefaultKeys(ini);
}
