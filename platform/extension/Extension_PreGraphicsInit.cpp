/*
 * Hands one text to a function in a native library before graphics start. Names are tested in list
 * order, and the first existing file settles the result: if it fails to load or lacks a fitting
 * entry, later names are not tried.
 */
#include "platform/extension/Extension_PreGraphicsInit.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "platform/extension/NativeLibrary_Functions.h"
#include "platform/extension/NativeLibrary_Load.h"

#include <sstream>
#include <string>

namespace {

using PreGraphicsEntry = void (*)(const char*);

bool CallEntry(const std::string& file, const char* argument, const char* entryName)
{
    std::string path;
    // Reuse is off, so the library is opened without looking through the records of DLL_Define.
    void* module = DLL_Load(file.c_str(), entryName, false, path);
    if (module == nullptr)
        return false;
    int32_t binding = NATIVE_BINDING_PLAIN;
    const bool textArgument[] = {true};
    void* entry = DLL_FindProc(module, path, entryName, binding, 1, textArgument);
    // A builtin-signature entry expects five arguments, so it cannot be called with one text.
    if (entry == nullptr || binding != NATIVE_BINDING_PLAIN)
        return false;
    reinterpret_cast<PreGraphicsEntry>(entry)(argument);
    return true;
}

} // namespace

bool Extension_PreGraphicsInit(const char* files, const char* argument, const char* entryName)
{
    std::istringstream names(files != nullptr ? files : "");
    std::string name;
    while (std::getline(names, name, '|'))
        if (!name.empty() && LoadSave_FileExists(name.c_str()))
            return CallEntry(name, argument, entryName);
    g_pDebugConsole->Output("Failed to initialized extension, tried files: %s.\n", files != nullptr ? files : "");
    return false;
}
