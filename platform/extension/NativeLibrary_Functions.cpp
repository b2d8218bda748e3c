/*
 * Keeps a growing list of native functions and calls them by position. DLL_Define loads the
 * library, finds the entry and stores its argument and result kinds in a record; DLL_Call looks
 * the record up, converts the script values and makes the machine call. Records are never erased,
 * so an index keeps its meaning: DLL_Free only clears their module and entry pointers, and a later
 * definition of the same function fills them in again.
 */
#include "platform/extension/NativeLibrary_Functions.h"

#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "platform/extension/NativeLibrary_Load.h"
#include "platform/extension/NativeLibrary_Call.h"
#include "platform/extension/ZqRunnerInterface.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/ScriptFunction.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct DLL_RFunction
{
    std::string path;
    void* module = nullptr; // null once freed
    std::string name;
    void* entry = nullptr;
    int32_t binding = NATIVE_BINDING_PLAIN;
    int32_t argc = 0;
    bool textArguments[kNativeMaxArguments] = {};
    bool textResult = false;
};

std::vector<std::unique_ptr<DLL_RFunction>> s_functions;

// Both path and name must match. The path is the resolved one, so two spellings that resolve alike
// share a record.
int32_t FindRecord(const std::string& path, const char* name)
{
    for (size_t i = s_functions.size(); i-- > 0;)
        if (s_functions[i]->path == path && s_functions[i]->name == name)
            return static_cast<int32_t>(i);
    return -1;
}

using RegisterCallbacksEntry = void (*)(void*, void*, void*, void*);

// Libraries that post asynchronous events get the four map operations at
// once, on every definition.
void RegisterCallbacks(void* entry)
{
    // The table is a local; the library receives the four pointers by value, so they outlive it.
    ZqRunnerInterface table;
    ZqRunnerInterface_Fill(table);
    reinterpret_cast<RegisterCallbacksEntry>(entry)(reinterpret_cast<void*>(table.async_post_map),
                                                    reinterpret_cast<void*>(table.map_new_with_pairs),
                                                    reinterpret_cast<void*>(table.map_add_real),
                                                    reinterpret_cast<void*>(table.map_add_string));
}

bool IsNumberKind(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_REF;
}

// isText follows the definition, not the value given: a number passed for a text parameter leaves
// its texts entry null, and a string passed for a number parameter arrives as 0.0.
NativeArguments ConvertArguments(int32_t argc, const RValue* args, const DLL_RFunction& f)
{
    NativeArguments out{};
    out.count = argc;
    for (int32_t i = 0; i < argc; ++i) {
        const uint32_t kind = RValue_GetKind(&args[i]);
        out.isText[i] = f.textArguments[i];
        out.reals[i] = IsNumberKind(kind) ? RValue_Real(&args[i]) : 0.0;
        if (kind == VALUE_STRING)
            out.texts[i] = args[i].pRefString != nullptr ? args[i].pRefString->m_pText : nullptr;
        else if (kind == VALUE_PTR)
            out.texts[i] = static_cast<const char*>(args[i].ptr);
    }
    return out;
}

} // namespace

int32_t DLL_Define(const char* file, const char* name, int32_t, int32_t argc, const bool* textArguments,
                   bool textResult)
{
    // Tested before anything loads; the record's textArguments array has 16 places.
    if (argc > kNativeMaxArguments) {
        g_pDebugConsole->Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", name,
                                argc);
        return -1;
    }
    bool anyText = false;
    for (int32_t i = 0; textArguments != nullptr && i < argc; ++i)
        anyText = anyText || textArguments[i];
    // Five or more arguments are called through all-double shapes, so a text among them could not
    // be passed.
    if (argc > kNativeMaxMixedArguments && anyText) {
        g_pDebugConsole->Output(
            "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n", name);
        return -1;
    }
    std::string path;
    void* module = DLL_Load(file, name, true, path);
    if (module == nullptr)
        return -1;
    // Defining the same path and name again returns the same index and overwrites its argument
    // count and kinds, so earlier holders of the index follow the newest definition.
    int32_t index = FindRecord(path, name);
    if (index < 0) {
        auto record = std::make_unique<DLL_RFunction>();
        record->path = path;
        record->module = module;
        record->name = name;
        record->entry = DLL_FindProc(module, path, name, record->binding, argc, textArguments);
        if (record->entry == nullptr)
            return -1;
        index = static_cast<int32_t>(s_functions.size());
        s_functions.push_back(std::move(record));
    }
    DLL_RFunction& f = *s_functions[index];
    // A library freed since is loaded again for the new definition.
    if (f.module == nullptr) {
        f.module = module;
        f.entry = DLL_FindProc(module, path, name, f.binding, argc, textArguments);
    }
    f.argc = argc;
    for (int32_t i = 0; i < kNativeMaxArguments; ++i)
        f.textArguments[i] = textArguments != nullptr && i < argc && textArguments[i];
    f.textResult = textResult;
    // The name needs only to contain the word, so "Foo_RegisterCallbacks" matches too.
    if (f.entry != nullptr && std::strstr(name, "RegisterCallbacks") != nullptr)
        RegisterCallbacks(f.entry);
    return index;
}

void DLL_Call(ZqObjectBase* self, ZqObjectBase* other, int32_t index, int32_t argc, RValue* args, RValue* result)
{
    RValue_Destroy(result);
    // Set before any check, so each early return below leaves the number 0.
    RValue_FromReal(result, 0.0);
    if (index < 0 || index >= static_cast<int32_t>(s_functions.size()))
        return;
    const DLL_RFunction& f = *s_functions[index];
    if (f.module == nullptr || f.entry == nullptr)
        return;
    // Builtin-signature functions take the script values unconverted and receive argc themselves,
    // so the count is not compared with the definition.
    if (f.binding == NATIVE_BINDING_BUILTIN) {
        reinterpret_cast<TSLBuiltinFunction>(f.entry)(*result, self, other, argc, args);
        return;
    }
    if (argc != f.argc)
        return;
    const NativeArguments converted = ConvertArguments(argc, args, f);
    if (g_RunnerSettings.extensionTrace != 0)
        return;
    if (!f.textResult) {
        RValue_FromReal(result, NativeCall_Real(f.entry, converted));
        return;
    }
    const char* text = NativeCall_Text(f.entry, converted);
    if (text != nullptr) {
        RValue_InitString(result, text);
        return;
    }
    // A null text still gives the string kind, with no reference behind it, so a text function's
    // result does not turn into a number.
    result->kind = VALUE_STRING;
    result->pRefString = nullptr;
}

void DLL_Free(const char* file)
{
    void* freed = nullptr;
    for (const auto& f : s_functions) {
        if (f->path != file || f->module == nullptr)
            continue;
        // Several records can share one library: the first loaded match closes it once, and the
        // rest are only cleared.
        if (freed == nullptr) {
            freed = f->module;
            dlclose(freed);
        }
        f->module = nullptr;
        f->entry = nullptr;
    }
}

void* NativeLibrary_EntryPoint(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(s_functions.size()) || s_functions[index]->module == nullptr)
        return nullptr;
    return s_functions[index]->entry;
}

// The newest record for the path decides; if it has been freed the answer is null, and DLL_Load
// opens the file afresh.
void* NativeLibrary_LoadedModule(const std::string& path)
{
    for (size_t i = s_functions.size(); i-- > 0;)
        if (s_functions[i]->path == path)
            return s_functions[i]->module;
    return nullptr;
}
