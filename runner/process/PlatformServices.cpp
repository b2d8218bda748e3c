/*
 * Answers start-up questions about the executable's location and the display, and prepares the
 * pointer slots and memory pools.
 */
#include "runner/process/PlatformServices.h"

#include "base/memory/MemoryManager.h"
#include "host/paths/HostPaths.h"
#include "host/window/HostWindow.h"
#include "platform/input/IO_Main.h"

#include <cstring>

void Platform_InitUI()
{
    std::memset(g_LivePointerSlots, 0, sizeof g_LivePointerSlots);
    MemoryManager::EnablePools();
}

const std::string& GetExecutablePath()
{
    static const std::string path = HostPaths_ExecutablePath();
    return path;
}

std::string GetExecutableFolder()
{
    const std::string& path = GetExecutablePath();
    const size_t slash = path.find_last_of('/');
    // Keeps the slash: "/opt/game/runner" gives "/opt/game/", and a path without one gives an
    // empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

float Display_GetRefreshRate()
{
    return HostDisplay_GetRefreshRate();
}
