/*
 * Turns a library name into a loaded module and finds functions in it. DLL_Load resolves the name,
 * refuses a result in the save area, may reuse a module from the definition records, and otherwise
 * opens the file; when that fails, it tries other file names built from the stem before reporting.
 * DLL_FindProc then looks up the plain name and, failing that, the C++ name of a builtin-signature
 * function.
 */
#include "platform/extension/NativeLibrary_Load.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/SaveArea.h"
#include "platform/extension/NativeLibrary_Inspect.h"
#include "platform/extension/NativeLibrary_Functions.h"

#include <dlfcn.h>

#include <cstdio>
#include <string_view>

namespace {

constexpr size_t kPathSize = 1024;

// Other names a library of that stem goes by.
constexpr const char* kStemForms[] = {"lib%s.so", "%s.so", "%s_x64.so", "lib%s_x64.so"};

// Only the latest path is remembered, so failures alternating between two files inspect each one
// anew.
std::string s_lastInspectedPath;
std::string s_lastDiagnosis;

// A plain prefix test on the text. An unset area matches nothing; without the empty test every
// path would match.
bool InSaveArea(const std::string& fullPath)
{
    const std::string& area = GetSavePrePend();
    return !area.empty() && fullPath.compare(0, area.size(), area) == 0;
}

// The program folder's copy when it has the file; else the text itself, as
// a full path when it names a folder (a bare name is the system's to find).
std::string Resolve(const char* file)
{
    if (LoadSave_FileExists(file)) {
        char path[kPathSize];
        LoadSave_ResolveBundlePath(path, sizeof path, file);
        if (path[0] != '\0')
            return path;
    }
    const std::string_view text(file);
    if (text.find('/') == std::string_view::npos && text.find('\\') == std::string_view::npos)
        return std::string(text);
    return LoadSave_FullPath(file);
}

// A bare form is looked for in the program folder first, then left to the
// system's search; a form beside a named folder stays in that folder.
void* LoadForm(const std::string& folder, const char* name)
{
    if (folder.empty() && LoadSave_FileExists(name)) {
        char path[kPathSize];
        LoadSave_ResolveBundlePath(path, sizeof path, name);
        if (path[0] != '\0' && !InSaveArea(path))
            return dlopen(path, RTLD_NOW | RTLD_LOCAL);
    }
    return dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* TryStemForms(const char* file, const std::string& path)
{
    const size_t slash = path.rfind('/');
    const bool bare = std::string_view(file).find_first_of("/\\") == std::string_view::npos;
    // A bare name gets an empty folder even when Resolve found it in the program folder, so
    // LoadForm looks there and then lets the system search. "ext/foo.dll" keeps the folder of its
    // resolved path.
    const std::string folder = slash == std::string::npos || bare ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return nullptr;
    // Cut at the first dot: "foo.dll" gives "foo", tried as libfoo.so, foo.so, foo_x64.so and
    // libfoo_x64.so.
    const std::string stem = name.substr(0, dot);
    for (const char* form : kStemForms) {
        char formName[kPathSize];
        std::snprintf(formName, sizeof formName, form, stem.c_str());
        if (void* module = LoadForm(folder, formName))
            return module;
    }
    return nullptr;
}

// The failure line, with the file's diagnosis (taken once per path).
void ReportFailure(const std::string& path, const char* name, const char* error)
{
    if (path != s_lastInspectedPath) {
        s_lastInspectedPath = path;
        s_lastDiagnosis = DLL_Inspect(path.c_str());
    }
    g_pMainConsole->Output("dlopen(\"%s\") for function \"%s\" failed (\"%s\")%s%s\n", path.c_str(), name,
                           error != nullptr ? error : "?", s_lastDiagnosis.empty() ? "" : ". ",
                           s_lastDiagnosis.c_str());
}

} // namespace

void* DLL_Load(const char* file, const char* name, bool reuse, std::string& path)
{
    path = Resolve(file != nullptr ? file : "");
    // Tested before reuse and dlopen, because merely opening a library already runs its
    // initialisers.
    if (InSaveArea(path)) {
        g_pMainConsole->Output("Native library \"%s\" for function \"%s\" lies in the save area and is not loaded\n",
                               path.c_str(), name);
        return nullptr;
    }
    if (reuse)
        if (void* module = NativeLibrary_LoadedModule(path))
            return module;
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's names out of the lookup of libraries loaded later.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr)
        return module;
    // Read and copied now, since the dlopen calls in TryStemForms can replace the message.
    const char* error = dlerror();
    const std::string message = error != nullptr ? error : "";
    // path keeps the name first resolved even if another form loads, so later definitions with the
    // same file find the same records.
    module = TryStemForms(file != nullptr ? file : "", path);
    if (module == nullptr)
        ReportFailure(path, name, message.empty() ? nullptr : message.c_str());
    return module;
}

void* DLL_FindProc(void* module, const std::string& path, const char* name, int32_t& binding, int32_t argc,
                   const bool* textArguments)
{
    if (void* entry = dlsym(module, name)) {
        binding = NATIVE_BINDING_PLAIN;
        return entry;
    }
    // The compiler's name of void name(RValue&, CInstance*, CInstance*, int, RValue*).
    const std::string builtin =
        "_Z" + std::to_string(std::string_view(name).size()) + name + "R6RValueP9CInstanceS2_iPS_";
    // For "foo" the name is _Z3foo followed by the parameter types; the 3 is the length of the
    // name, which the C++ ABI puts before it.
    if (void* entry = dlsym(module, builtin.c_str())) {
        binding = NATIVE_BINDING_BUILTIN;
        return entry;
    }
    if (textArguments != nullptr) {
        std::string kinds;
        for (int32_t i = 0; i < argc; ++i)
            kinds += (i > 0 ? ", " : "") + std::to_string(textArguments[i] ? 1 : 0);
        g_pMainConsole->Output("Could not find function \"%s\" in \"%s\" with argument types [%s].\n", name,
                               path.c_str(), kinds.c_str());
    }
    return nullptr;
}
