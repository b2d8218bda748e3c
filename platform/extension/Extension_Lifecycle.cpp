/*
 * Runs the initialization or finalization function that each extension file names, with a member
 * pointer choosing which of the two. A name is tried as a script first and then as a function of
 * the same package. Library functions are reached through the tables that Extension_Load fills.
 * One temporary instance serves as self and other for the whole walk, and the first failure ends
 * it.
 */
#include "platform/extension/Extension_Lifecycle.h"

#include "base/console/ReportError.h"
#include "platform/extension/NativeLibrary_Functions.h"
#include "platform/extension/Extension_Packages.h"
#include "platform/extension/Extension_Tables.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/Script_Perform.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InternalObject.h"
#include "runtime/registry/Script_Main.h"

#include <string>

namespace {

using FunctionOf = const ExtensionText CExtensionFile::*;

// The search stays inside one package, so a function of the same name in another package is not
// picked up.
const CExtensionFunction* FindInPackage(const CExtensionPackage& package, const std::string& name)
{
    for (const auto& file : package.files)
        if (file)
            for (const auto& function : file->functions)
                if (function->name && *function->name == name)
                    return function.get();
    return nullptr;
}

// The script's result is discarded; when it fails, the last error text is reported, or an empty
// text if there is none.
bool RunScript(int32_t index, CInstance* instance)
{
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    const bool ran = Script_Perform(index, instance, instance, 0, &result, nullptr);
    RValue_Destroy(&result);
    if (!ran) {
        RefString* text = Error_LastTextSlot();
        ReportError_Plain(text != nullptr && text->m_pText != nullptr ? text->m_pText : "");
    }
    return ran;
}

// The function named by the file, run with instance as self and other.
bool RunFunction(const CExtensionPackage& package, const std::string& name, const char* what, CInstance* instance)
{
    // A file that names "init" is matched by the script "tsl_Script_init", which takes precedence
    // over a library function called "init".
    const int32_t script = Script_FindIndex(("tsl_Script_" + name).c_str());
    if (script >= 0)
        return RunScript(script, instance);
    const CExtensionFunction* function = FindInPackage(package, name);
    if (function == nullptr) {
        ReportError("Could not locate %s function %s", what, name.c_str());
        return false;
    }
    // A function that was found but has no library binding is passed over and still counts as
    // success.
    if (ExtensionTables_IsLibraryCall(function->id)) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        DLL_Call(instance, instance, Extension_Tables().libraryFunction[function->id], 0, nullptr, &result);
        RValue_Destroy(&result);
    }
    return true;
}

bool RunAll(FunctionOf which, const char* what)
{
    auto* instance = new CInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
    bool ok = true;
    for (const auto& package : Extension_Packages()) {
        if (!package)
            continue;
        for (const auto& file : package->files) {
            // After a failure the outer loop goes on, but this check keeps any further function
            // from running.
            if (!ok)
                break;
            // An empty file slot gives an empty name. The reference keeps the temporary made by
            // the conditional alive until the end of the loop body.
            const ExtensionText& name = file ? (*file).*which : ExtensionText();
            if (name && !name->empty())
                ok = RunFunction(*package, *name, what, instance);
        }
    }
    // The collector reclaims the instance once nothing refers to it.
    if (!g_GC.enabled)
        delete instance;
    return ok;
}

} // namespace

bool Extension_Initialize()
{
    return RunAll(&CExtensionFile::initFunction, "initialization");
}

bool Extension_Finalize()
{
    return RunAll(&CExtensionFile::finalFunction, "finalization");
}
