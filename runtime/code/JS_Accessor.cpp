/*
 * Builds getter and setter pairs and runs their functions. A pair is an object of its own kind
 * whose member slots 0 and 1 hold the getter and the setter. Reading calls the getter into the
 * caller's result, writing calls the setter and drops its result; a half without a function makes
 * the read undefined and the write do nothing. Callers must first test a value with
 * JS_IsAccessorPair, because the other functions follow its object pointer unchecked.
 */
#include "runtime/code/JS_Accessor.h"

#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/ObjectPool.h"

namespace
{
constexpr int32_t kGetterMember = 0;
constexpr int32_t kSetterMember = 1;

// A function object is stored under the accessor kind, and the write barrier reports the new link
// from pair to function to the collector. Other values are copied as they are, so an undefined
// half later fails HasFunction.
void StoreFunction(ZqObjectBase* pair, int32_t member, const RValue* function)
{
    RValue* slot = pair->GetMemberSlot(member);
    RValue_Destroy(slot);
    if (RValue_GetKind(function) == VALUE_OBJECT && function->pObj != nullptr)
    {
        slot->pObj = function->pObj;
        slot->flags = 0;
        slot->kind = VALUE_ACCESSOR;
        GC_WriteBarrier(pair, function->pObj);
        return;
    }
    RValue_CopyConstruct(slot, function);
}

bool HasFunction(const RValue* function)
{
    // The kind is tested before pObj is read, and the object kind must match because CallFunction
    // casts to CScriptRef.
    const uint32_t kind = RValue_GetKind(function);
    return (kind == VALUE_ACCESSOR || kind == VALUE_OBJECT) && function->pObj != nullptr &&
           function->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF;
}

// Runs a getter or setter: a function object with neither bytecode nor a
// builtin may carry a native routine in "[[Call_Cpp_Builtin]]".
void CallFunction(ZqObjectBase* self, RValue* out, const RValue* function, int argc, RValue* args)
{
    auto* method = static_cast<CScriptRef*>(function->pObj);
    if (method->m_pScriptRecord == nullptr && method->m_pBuiltin == nullptr)
    {
        const RValue* native = method->FindMemberByName("[[Call_Cpp_Builtin]]");
        if (native != nullptr && RValue_GetKind(native) == VALUE_PTR && native->ptr != nullptr)
        {
            reinterpret_cast<TSLBuiltinFunction>(native->ptr)(*out, self, self, 0, nullptr);
            return;
        }
    }
    Method_Invoke(self, self, out, method, argc, args);
}
} // namespace

bool JS_IsAccessorPair(const RValue* value)
{
    return RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr &&
           value->pObj->m_objectKind == OBJECT_KIND_ACCESSOR_PAIR;
}

const RValue* JS_AccessorGetter(const RValue* pair) { return pair->pObj->GetMemberSlot(kGetterMember); }

const RValue* JS_AccessorSetter(const RValue* pair) { return pair->pObj->GetMemberSlot(kSetterMember); }

void JS_NewAccessorPair(RValue* out, const RValue* getter, const RValue* setter)
{
    ZqObjectBase* pair = ZqObjectBase_Allocate(2, VALUE_UNSET, OBJECT_KIND_ACCESSOR_PAIR, true);
    StoreFunction(pair, kGetterMember, getter);
    StoreFunction(pair, kSetterMember, setter);
    // The old content of out is overwritten without being destroyed, so it must hold nothing that
    // needs releasing.
    out->pObj = pair;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
}

void JS_AccessorGet(ZqObjectBase* self, RValue* out, const RValue* pair)
{
    // Fetched before out is destroyed, since out may be the very value that holds the pair.
    ScopedValue getter(JS_AccessorGetter(pair));
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    if (HasFunction(&getter.value))
        CallFunction(self, out, &getter.value, 0, nullptr);
}

void JS_AccessorSet(ZqObjectBase* self, const RValue* value, const RValue* pair)
{
    ScopedValue setter(JS_AccessorSetter(pair));
    if (!HasFunction(&setter.value))
        return;
    // Calls take non-const arguments, so the setter gets this scoped value instead of the caller's
    // const one.
    ScopedValue argument(value);
    ScopedValue result;
    CallFunction(self, &result.value, &setter.value, 1, &argument.value);
}
