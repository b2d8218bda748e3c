#include "runtime/code/CallBuiltin.h"

#include "runtime/registry/Code_Function.h"

#include <alloca.h>

const char* g_pCurrentBuiltinName = nullptr;

namespace {
// Puts the caller's builtin name back also when the builtin raises an error.
class BuiltinNameScope
{
public:
    explicit BuiltinNameScope(const char* name) : m_saved(g_pCurrentBuiltinName) { g_pCurrentBuiltinName = name; }
    ~BuiltinNameScope() { g_pCurrentBuiltinName = m_saved; }
    BuiltinNameScope(const BuiltinNameScope&) = delete;
    BuiltinNameScope& operator=(const BuiltinNameScope&) = delete;

private:
    const char* m_saved;
};
} // namespace

RValue* CallBuiltinByIndex(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, int index,
                           RValue** args)
{
    const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[index];
    // Builtins take a contiguous array: the 16 bytes of each value, no references taken.
    const int cells = entry.argumentCount > argc ? entry.argumentCount : argc;
    auto* values = static_cast<RValue*>(alloca(sizeof(RValue) * static_cast<size_t>(cells > 0 ? cells : 1)));
    for (int i = 0; i < argc; ++i)
        values[i] = *args[i];
    Builtin_PadArguments(values, argc, cells);
    RValue_Destroy(result);
    result->v64 = 0;
    result->kind = VALUE_UNDEFINED;
    BuiltinNameScope name(entry.name);
    entry.function(*result, self, other, argc, values);
    return result;
}
