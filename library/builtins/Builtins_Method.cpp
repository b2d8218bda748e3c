/*
 * Creates method values for scripts and builtin functions, maps them back to function indices and
 * calls them with arguments taken from an array. An index can be a position in the builtin table,
 * a script id from SCRIPT_ID_BASE upwards or a script's code index; Method_ScriptOfIndex reduces
 * the last two to a script number. Unbound script methods made from an index are shared through a
 * cache, while bound ones are made anew. WrapsScript decides whether a method belongs to a script,
 * both for the cache and for the search back from method to script.
 */
#include "library/builtins/Builtins_Method.h"

#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/InstanceResolve.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Script_Main.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{
// For this id a failed lookup means "unbound" and is not reported as an error.
constexpr int32_t kNoInstanceId = -16;
constexpr int32_t kExtensionBit = 0x1000000;
// A script whose code index has this bit set is a constructor.
constexpr uint32_t kConstructorCodeBit = 0x80000000u;

// Unbound script methods made from a function index, by that index. The
// cache only grows; its objects are collector roots.
std::unordered_map<int32_t, CScriptRef*>& MethodCache()
{
    static std::unordered_map<int32_t, CScriptRef*> s_cache;
    return s_cache;
}

// A method with a script record is matched by that record alone; otherwise the native function
// pointers are compared. The null tests keep two absent functions from counting as a match.
bool WrapsScript(const CScriptRef* method, const CScript* script)
{
    if (script == nullptr)
        return false;
    if (method->m_pScriptRecord != nullptr)
        return method->m_pScriptRecord == script;
    return method->m_pNativeEntry != nullptr && script->m_pEntry != nullptr &&
           reinterpret_cast<void*>(method->m_pNativeEntry) == script->m_pEntry->function;
}

// The reference is stored by hand, so the collector has to be told of it through the write
// barrier; otherwise it could miss that the method now refers to this object. Null leaves the
// method unbound.
void BindSelf(CScriptRef* method, ZqObjectBase* boundSelf)
{
    if (boundSelf == nullptr)
        return;
    method->m_boundSelf.pObj = boundSelf;
    method->m_boundSelf.kind = VALUE_OBJECT;
    GC_WriteBarrier(method, boundSelf);
}

// The index must name an existing script, because its record is used at once. Callers get it from
// Method_ScriptOfIndex or Method_FindScript and turn away -1 first.
CScriptRef* NewScriptMethod(int32_t scriptIndex, ZqObjectBase* boundSelf)
{
    CScript* script = Script_Data(scriptIndex);
    auto* method = new CScriptRef();
    method->m_pClassName = "method";
    method->m_pName = script->GetName();
    if ((static_cast<uint32_t>(script->GetCodeIndex()) & kConstructorCodeBit) != 0)
        method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    method->m_pStatics = VM_GetStaticStruct(SCRIPT_ID_BASE + scriptIndex);
    // A script with code is held by its record, and the native function is used only when there is
    // no code. WrapsScript relies on the same order.
    if (script->GetCode() != nullptr)
        method->m_pScriptRecord = script;
    else if (script->m_pEntry != nullptr)
        method->m_pNativeEntry = reinterpret_cast<TSLScriptFunction>(script->m_pEntry->function);
    BindSelf(method, boundSelf);
    return method;
}

// The object that the self argument binds (null: unbound); false after a
// reported error.
bool ReadBoundSelf(RValue* args, ZqObjectBase* self, ZqObjectBase* other, ZqObjectBase** bound)
{
    *bound = nullptr;
    // Undefined asks for no binding and an object is taken as it is. Other kinds are read as an
    // instance id, resolved relative to self and other.
    const uint32_t kind = RValue_GetKind(&args[0]);
    if (kind == VALUE_UNDEFINED)
        return true;
    if (kind == VALUE_OBJECT)
    {
        *bound = args[0].pObj;
        return true;
    }
    const int32_t id = Arg_GetInt32(args, 0);
    *bound = Instance_ResolveId(self, other, id);
    if (*bound == nullptr && id != kNoInstanceId)
    {
        ReportError("Unable to find instance for id %d", id);
        return false;
    }
    return true;
}

void MethodFromIndex(RValue& result, int32_t index, ZqObjectBase* bound)
{
    auto& cache = MethodCache();
    // Only unbound methods can be shared, since a bound one carries its own self and two callers
    // may bind the same index to different objects.
    if (bound == nullptr)
    {
        const auto cached = cache.find(index);
        // A cached method stands while its script is the one the index names
        // (a game loaded anew may place other scripts there).
        if (cached != cache.end() && WrapsScript(cached->second, Script_Data(Method_ScriptOfIndex(index))))
        {
            Library_SetObjectResult(result, cached->second);
            return;
        }
    }
    if (index == -1)
        return;
    // Builtins are tested before scripts, so an index in this range names a builtin even if a
    // script has the same code index. These methods are made anew on each call and do not enter
    // the cache.
    if (index >= 0 && index < g_BuiltinFunctionCount)
    {
        const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[index];
        CScriptRef* function = JS_NewBuiltinFunction(entry.function, entry.argumentCount, false);
        BindSelf(function, bound);
        Library_SetObjectResult(result, function);
        return;
    }
    if ((index & kExtensionBit) != 0)
        return;
    const int32_t script = Method_ScriptOfIndex(index);
    if (script < 0)
        return;
    CScriptRef* method = NewScriptMethod(script, bound);
    if (bound == nullptr)
    {
        // Also replaces an entry that failed the WrapsScript test above. The map is a plain C++
        // container, so the method must be made a root to stay alive while it is cached.
        cache[index] = method;
        GC_AddToRootContainer(method);
    }
    Library_SetObjectResult(result, method);
}
} // namespace

// Searches downwards, so the highest script number wins when several scripts match.
int32_t Method_FindScript(const CScriptRef* method)
{
    for (int32_t i = Script_GetCount() - 1; i >= 0; --i)
        if (WrapsScript(method, Script_Data(i)))
            return i;
    return -1;
}

// SCRIPT_ID_BASE + 3 gives 3 if that script exists. A lower index is compared with the scripts'
// code indices and the first match wins. A negative index skips the loop and gives -1.
int32_t Method_ScriptOfIndex(int32_t index)
{
    if (index >= SCRIPT_ID_BASE)
        return Script_Exists(index) ? index - SCRIPT_ID_BASE : -1;
    for (int32_t i = 0; index >= 0 && i < Script_GetCount(); ++i)
        if (Script_Data(i) != nullptr && Script_Data(i)->GetCodeIndex() == index)
            return i;
    return -1;
}

// Builtins give their table position and scripts give SCRIPT_ID_BASE plus their number, a form
// that Method_ScriptOfIndex turns back into the number. A method found in neither gives -1.
int32_t Method_GetIndex(const CScriptRef* method)
{
    if (method->m_pBuiltin != nullptr)
    {
        for (int32_t i = g_BuiltinFunctionCount - 1; i >= 0; --i)
            if (g_pBuiltinFunctions[i].function == method->m_pBuiltin)
                return i;
        return -1;
    }
    const int32_t script = Method_FindScript(method);
    return script < 0 ? -1 : SCRIPT_ID_BASE + script;
}

LIBRARY_BUILTIN(F_Method)
{
    ZqObjectBase* bound = nullptr;
    if (!ReadBoundSelf(args, self, other, &bound))
        return;
    if (RValue_GetKind(&args[1]) == VALUE_OBJECT)
    {
        ZqObjectBase* object = args[1].pObj;
        if (object == nullptr || object->m_objectKind != OBJECT_KIND_SCRIPTREF)
            return;
        // Binding again makes a new method, so the one passed in keeps its own self. A method that
        // matches no script is returned as the same object.
        const int32_t script = Method_FindScript(static_cast<CScriptRef*>(object));
        Library_SetObjectResult(result, script < 0 ? object : NewScriptMethod(script, bound));
        return;
    }
    MethodFromIndex(result, Arg_GetInt32(args, 1), bound);
}

LIBRARY_BUILTIN(F_MethodGetIndex)
{
    if (RValue_GetKind(&args[0]) == VALUE_OBJECT && args[0].pObj != nullptr &&
        args[0].pObj->m_objectKind == OBJECT_KIND_SCRIPTREF)
        RValue_FromInt(&result, Method_GetIndex(static_cast<CScriptRef*>(args[0].pObj)));
}

LIBRARY_BUILTIN(F_MethodGetSelf)
{
    if (RValue_GetKind(&args[0]) != VALUE_OBJECT || args[0].pObj == nullptr ||
        args[0].pObj->m_objectKind != OBJECT_KIND_SCRIPTREF)
        return;
    const RValue& bound = static_cast<CScriptRef*>(args[0].pObj)->m_boundSelf;
    if (RValue_GetKind(&bound) != VALUE_OBJECT || bound.pObj == nullptr)
        return;
    // A bound instance is reported by its id and other objects as the object itself. An unbound
    // method has already returned above with the result untouched.
    if (bound.pObj->m_objectKind == OBJECT_KIND_INSTANCE)
        RValue_FromInt(&result, static_cast<CInstance*>(bound.pObj)->m_id);
    else
        RValue_Assign(&result, &bound);
}

LIBRARY_BUILTIN(F_MethodCall)
{
    if (argc < 2)
        return;
    if (RValue_GetKind(&args[1]) != VALUE_ARRAY || args[1].pArray == nullptr)
    {
        ReportError("method_call : argument 1 must be an array");
        return;
    }
    RefDynamicArrayOfRValue* array = args[1].pArray;
    const int32_t length = array->Length();
    // A negative start counts from the end: -2 with length 5 becomes 3. The clamp then keeps it
    // within 0 to length, and 64 bits keep start + count from overflowing.
    int64_t start = argc > 2 ? Arg_GetInt32(args, 2) : 0;
    start += start < 0 ? length : 0;
    start = std::clamp<int64_t>(start, 0, length);
    const int64_t count = argc > 3 ? Arg_GetInt32(args, 3) : length;
    // The method may change the array while it runs.
    Array_ElementCopies copies;
    // A negative count walks backwards from start: for [a, b, c, d] with start 3 and count -2 the
    // method gets d, then c. A start equal to the length is one past the last element, so the
    // backward loop skips that position.
    if (count >= 0)
        for (int64_t i = start; i < std::min<int64_t>(length, start + count); ++i)
            copies.Add(array->ElementAt(static_cast<int32_t>(i)));
    else
        for (int64_t i = start; i > start + count && i >= 0; --i)
            if (i < length)
                copies.Add(array->ElementAt(static_cast<int32_t>(i)));
    // These pointers lead into the copies, so they are taken after the last Add, which could move
    // the storage. The copies must also outlive the call below.
    std::vector<RValue*> passed;
    for (int32_t i = 0; i < copies.Count(); ++i)
        passed.push_back(copies.Data() + i);
    CallMethodValue(self, other, &result, static_cast<int>(passed.size()), &args[0], passed.data());
}

// The assembler entry has nothing to assemble here: it has no effect.
LIBRARY_BUILTIN(F_ZqAsm) {}
