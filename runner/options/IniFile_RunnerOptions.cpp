/*
 * Applies the runner's own keys from a parsed options file. It first calls the native library hook
 * for each section that names one, then copies the "Windows" settings into the global runner
 * settings, checking for each whether the command line has already decided it.
 */
#include "runner/options/IniFile_RunnerOptions.h"

#include "base/files/IniFile.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "platform/extension/Extension_PreGraphicsInit.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The first key of that name in the section's list, or null.
const IniEntry* KeyOf(const IniSection& section, const char* key)
{
    // The search starts at the back of the list, so of two keys with the same name the one stored
    // last is returned.
    for (auto e = section.keys.rbegin(); e != section.keys.rend(); ++e)
        if (e->key == key)
            return &*e;
    return nullptr;
}

void ApplyVertexBufferMethod(int method)
{
    // Values such as -1 or 3 are ignored, not clamped.
    if (g_RunnerSettings.vertexBufferMethodFromCommandLine != 0 || method < 0 || method > 2)
        return;
    // As "-multivb" and "-novb" set them.
    if (method == 2)
        g_RunnerSettings.noVertexBuffers = 1;
    else
    {
        // Method 0 sets singleVertexBuffer to 1 and method 1 sets it to 0, both clearing
        // noVertexBuffers; method 2 leaves singleVertexBuffer as it was. Text that is not a number
        // reads as 0 and so acts as method 0.
        g_RunnerSettings.singleVertexBuffer = method == 0 ? 1 : 0;
        g_RunnerSettings.noVertexBuffers = 0;
    }
}
} // namespace

void IniFile_ApplyRunnerOptions(const IniFile& ini)
{
    const auto& sections = ini.Sections();
    for (auto s = sections.rbegin(); s != sections.rend(); ++s)
        if (const IniEntry* file = KeyOf(*s, "PreGraphicsInitFile"))
        {
            // The argument must stand in the same section as the file key; without one an empty
            // string is passed, not null.
            const IniEntry* argument = KeyOf(*s, "PreGraphicsInitArg");
            Extension_PreGraphicsInit(file->value.c_str(), argument != nullptr ? argument->value.c_str() : "",
                                      "PreGraphicsInitialisation");
        }
    if (const IniEntry* method = ini.Find("Windows", "VertexBufferMethod"))
        ApplyVertexBufferMethod(std::atoi(method->value.c_str()));
    // This key can only switch manual sync on; a 0 leaves the setting as it was.
    if (const IniEntry* sync = ini.Find("Windows", "AlternateSyncMethod");
        sync != nullptr && g_RunnerSettings.manualVSyncFromCommandLine == 0 && std::atoi(sync->value.c_str()) != 0)
        g_RunnerSettings.manualVSync = 1;
    // A negative margin becomes 0, so "-5" gives 0.
    if (const IniEntry* margin = ini.Find("Windows", "SleepMargin"); margin != nullptr && g_fSleepMarginFromCommandLine == 0)
        g_SleepMargin = std::max(0, std::atoi(margin->value.c_str()));
}
