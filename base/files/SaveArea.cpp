/*
 * Builds two folder names and keeps them in file-local strings: the save prefix, made on demand
 * from the project name and the user data folder, and the working directory, cut from the game
 * file's path. A prefix that cannot be built yet stays empty, and the next call tries again. Both
 * getters return references to the stored strings, so a reset or free also empties what a caller
 * still holds by reference.
 */
#include "base/files/SaveArea.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "host/paths/HostPaths.h"

namespace {

std::string s_savePrePend;
std::string s_workingDirectory;
bool s_workingDirectorySet = false;

} // namespace

std::string SaveArea_FolderName(const char* projectName)
{
    // The name comes from the game data file: it may name one folder only.
    std::string name = projectName != nullptr ? projectName : "";
    // A name such as ".." would climb out of the user data folder, so it becomes "_"; "../x"
    // becomes ".._x", and an empty name stays empty.
    bool onlyDots = !name.empty();
    for (char& c : name) {
        if (c == '/' || c == '\\')
            c = '_';
        if (c != '.')
            onlyDots = false;
    }
    return onlyDots ? std::string("_") : name;
}

const std::string& GetSavePrePend()
{
    const char* project = g_GameHeader.projectName;
    if (!s_savePrePend.empty() || project == nullptr || project[0] == '\0')
        return s_savePrePend;
    const std::string base = HostPaths_UserDataFolder();
    if (base.empty())
        return s_savePrePend;
    s_savePrePend = base + "/" + SaveArea_FolderName(project) + "/";
    g_pDebugConsole->Output("SavePrePend = %s\n", s_savePrePend.c_str());
    return s_savePrePend;
}

void SaveArea_Reset()
{
    s_savePrePend.clear();
}

void WorkingDirectory_Init(const char* gameFile)
{
    if (s_workingDirectorySet)
        return;
    const std::string path = gameFile != nullptr ? gameFile : "";
    // A backslash counts only when there is no '/': "a\b/c" gives "a\b/".
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos)
        cut = path.find_last_of('\\');
    // Set even when the path has no separator, so that a later call cannot replace the empty
    // result.
    s_workingDirectorySet = true;
    if (cut == std::string::npos)
        return;
    s_workingDirectory = path.substr(0, cut + 1);
    const char* rule = "#########################################################################\n";
    g_pMainConsole->Output("%s", rule);
    g_pMainConsole->Output("####!!!!$$$$$$ pwd - %s\n", s_workingDirectory.c_str());
    g_pMainConsole->Output("%s", rule);
}

void WorkingDirectory_Free()
{
    s_workingDirectory.clear();
    s_workingDirectorySet = false;
}

const std::string& WorkingDirectory_Get()
{
    return s_workingDirectory;
}
