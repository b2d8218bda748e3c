#include "runtime/code/Script_Perform.h"

#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/CurrentArguments.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/RValue.h"
#include "runtime/code/RefString.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/objects/ScriptFunction.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Script_Main.h"

#include <cstdio>
#include <vector>

namespace {

constexpr size_t kMessageSize = 1024;

// A failed run's message names the script: "In script NAME:\n" before the
// last error text.
void PrefixLastError(const char* name)
{
    RefString*& slot = Error_LastTextSlot();
    char text[kMessageSize];
    std::snprintf(text, sizeof text, "In script %s:\n%s", name, slot != nullptr && slot->m_pText != nullptr ? slot->m_pText : "");
    RefString* previous = slot;
    slot = RefString_Create(text);
    if (previous != nullptr)
        RefString_Release(previous);
}

bool RunBytecode(CScript* script, ZqObjectBase* self, ZqObjectBase* other, int32_t argc, RValue* result,
                 RValue* args)
{
    const bool ran = Code_ExecuteWithArguments(self, other, script->GetCode(), result, argc, args);
    if (!ran)
        PrefixLastError(script->GetName());
    // The arguments were handed over: what they held is released.
    for (int32_t i = 0; i < argc; ++i) {
        RValue_Destroy(&args[i]);
        args[i].v64 = 0;
        args[i].kind = VALUE_UNDEFINED;
    }
    return ran;
}

bool RunNative(const CScript* script, ZqObjectBase* self, ZqObjectBase* other, int32_t argc, RValue* result,
               RValue* args)
{
    const CodeTableEntry* entry = script->m_pEntry;
    if (entry == nullptr || entry->function == nullptr)
        return true;
    std::vector<RValue*> pointers(static_cast<size_t>(argc > 0 ? argc : 0));
    for (int32_t i = 0; i < argc; ++i)
        pointers[static_cast<size_t>(i)] = &args[i];
    reinterpret_cast<TSLScriptFunction>(entry->function)(self, other, result, argc, pointers.data());
    return true;
}

} // namespace

bool Script_Perform(int32_t id, ZqObjectBase* self, ZqObjectBase* other, int32_t argc, RValue* result, RValue* args)
{
    CScript* script = Script_Data(id >= SCRIPT_ID_BASE ? id - SCRIPT_ID_BASE : id);
    if (script == nullptr)
        return false;
    const CCode* code = script->GetCode();
    // Code bound to a native entry runs through that entry's script, and
    // empty bytecode has nothing to run.
    if (code != nullptr &&
        (code->m_pNative != nullptr || code->m_pBytecode == nullptr || code->m_pBytecode->m_length == 0))
        return true;
    // Callers that want no result (timeline moments) still give the script
    // somewhere to write it.
    RValue discarded{};
    RValue* out = result != nullptr ? result : &discarded;
    // The script reads its arguments through argument0 .. and argument[i].
    const CurrentArgumentsScope arguments(argc, args);
    const bool ran = code != nullptr ? RunBytecode(script, self, other, argc, out, args)
                                     : RunNative(script, self, other, argc, out, args);
    RValue_Destroy(&discarded);
    return ran;
}
