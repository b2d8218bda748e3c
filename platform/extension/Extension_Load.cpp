/*
 * Binds the functions of every package except the engine's own to library functions and records
 * the results by function id. The tables are sized from the highest id before anything is defined,
 * since definitions write into them. Within each library file, all functions are defined first and
 * the initialisation entry is called afterwards.
 */
#include "platform/extension/Extension_Load.h"

#include "platform/extension/NativeLibrary_Functions.h"
#include "platform/extension/Extension_Packages.h"
#include "platform/extension/Extension_Tables.h"
#include "platform/extension/ZqRunnerInterface.h"

#include <algorithm>

namespace {

// The initialisation entry, (const ZqRunnerInterface*, size_t), as a C
// function and under the C++ compiler's name (the same for every result
// kind, which is ignored).
constexpr const char* kInitialiseEntries[] = {
    "ZqExtensionInitialise",
    "_Z21ZqExtensionInitialisePK17ZqRunnerInterfacem",
};

using InitialiseEntry = void (*)(const ZqRunnerInterface*, size_t);

// Sizing and binding share this test, so the engine package's ids do not enlarge the tables.
bool IsBound(const std::unique_ptr<CExtensionPackage>& package)
{
    return package && !package->IsEnginePackage();
}

// Starts from 0, so a game without bound functions still gets a valid highest id; ids 3, 7 and 5
// give 7.
int32_t HighestId()
{
    int32_t highest = 0;
    for (const auto& package : Extension_Packages())
        if (IsBound(package))
            for (const auto& file : package->files)
                if (file)
                    for (const auto& function : file->functions)
                        highest = std::max(highest, function->id);
    return highest;
}

const char* TextOf(const ExtensionText& text)
{
    return text ? text->c_str() : "";
}

void DefineFunction(CExtensionPackage& package, const CExtensionFile& file, CExtensionFunction& function)
{
    function.package = &package;
    bool text[kExtensionMaxArguments] = {};
    for (int32_t i = 0; i < kExtensionMaxArguments; ++i)
        text[i] = function.ArgumentKind(i) == kExtensionKindText;
    // Kind 12 is passed as convention 0 and any other kind as 1. The result kind is reduced to
    // text or not text.
    const int32_t index = DLL_Define(TextOf(file.fileName), TextOf(function.externalName), function.kind == 12 ? 0 : 1,
                                     function.argumentCount, text, function.resultKind == kExtensionKindText);
    ExtensionTables& tables = Extension_Tables();
    // An id outside 0 to highestId has no slot in the tables, so its index is not recorded.
    if (function.id < 0 || function.id > tables.highestId)
        return;
    tables.libraryFunction[function.id] = index;
    tables.callKind[function.id] = kExtensionCallLibrary;
}

// The table lives only for the call: the library copies what it keeps.
void InitialiseLibrary(const CExtensionFile& file)
{
    // The names are tried in order and the first one that can be defined ends the search, so a
    // file is initialised at most once per load.
    for (const char* entry : kInitialiseEntries) {
        const int32_t index = DLL_Define(TextOf(file.fileName), entry, 0, 0, nullptr, false);
        if (index < 0)
            continue;
        ZqRunnerInterface table;
        ZqRunnerInterface_Fill(table);
        // A definition without an entry address is not called, but the search still ends here.
        if (void* initialise = NativeLibrary_EntryPoint(index))
            reinterpret_cast<InitialiseEntry>(initialise)(&table, sizeof table);
        return;
    }
}

} // namespace

void Extension_Load()
{
    ExtensionTables_Allocate(HighestId());
    for (const auto& package : Extension_Packages()) {
        if (!IsBound(package))
            continue;
        for (const auto& file : package->files) {
            // Script files contain no library functions to bind.
            if (!file || file->IsScriptFile())
                continue;
            for (const auto& function : file->functions)
                DefineFunction(*package, *file, *function);
            InitialiseLibrary(*file);
        }
    }
}
