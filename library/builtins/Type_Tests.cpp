/*
 * Answers questions about a value's kind and writes the answer to result. Single-kind tests go
 * through the IsKind template, several object tests unwrap the argument with ObjectOf, and the NaN
 * and infinity tests convert through QuietReal. F_Instanceof reports a name, while F_IsInstanceof
 * compares names: the function in argument 1 is reduced to its name by Type_FunctionName and
 * matched against the object's prototypes, object name or special name.
 */
#include "library/builtins/Type_Tests.h"

#include "library/builtins/Type_Names.h"
#include "runtime/code/MethodCall.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceWalk.h"

#include <cmath>
#include <cstring>

namespace
{
// The parameters mirror those of a builtin, so the single-kind tests can forward theirs unchanged;
// only result and args are used.
template <uint32_t Kind>
void IsKind(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromBool(&result, RValue_GetKind(&args[0]) == Kind);
}

// Null stands both for a value of another kind and for an object value with a null pointer, so
// callers need one check.
ZqObjectBase* ObjectOf(const RValue* v) { return RValue_GetKind(v) == VALUE_OBJECT ? v->pObj : nullptr; }

// The argument as a number with errors silenced: what cannot convert is 0.
double QuietReal(RValue* args)
{
    // Both flags are saved and put back, so a failed conversion leaves no error marked and
    // silencing already in force stays in force.
    const uint8_t silenced = g_ErrorsSilenced;
    const uint8_t raised = g_ErrorRaised;
    g_ErrorsSilenced = 1;
    const double value = Arg_GetReal(args, 0);
    g_ErrorsSilenced = silenced;
    g_ErrorRaised = raised;
    return value;
}

// The name by which an object that is not a plain struct is matched, or null.
const char* SpecialObjectName(const ZqObjectBase* object)
{
    // A plain struct falls to the default and gives null, which is why callers handle structs
    // first, by class name.
    switch (object->m_objectKind)
    {
    case OBJECT_KIND_INSTANCE: return "instance";
    case OBJECT_KIND_ACCESSOR_PAIR: return "accessor";
    case OBJECT_KIND_SCRIPTREF: return "function";
    case OBJECT_KIND_WEAKREF: return "weakref";
    default: return nullptr;
    }
}
} // namespace

LIBRARY_BUILTIN(F_IsBool) { IsKind<VALUE_BOOL>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsReal) { IsKind<VALUE_REAL>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsString) { IsKind<VALUE_STRING>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsArray) { IsKind<VALUE_ARRAY>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsUndefined) { IsKind<VALUE_UNDEFINED>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsInt32) { IsKind<VALUE_INT32>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsInt64) { IsKind<VALUE_INT64>(result, self, other, argc, args); }
LIBRARY_BUILTIN(F_IsPtr) { IsKind<VALUE_PTR>(result, self, other, argc, args); }

LIBRARY_BUILTIN(F_IsNumeric)
{
    const uint32_t kind = RValue_GetKind(&args[0]);
    RValue_FromBool(&result, kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL ||
                                 kind == VALUE_REF);
}

LIBRARY_BUILTIN(F_IsStruct)
{
    const ZqObjectBase* object = ObjectOf(&args[0]);
    RValue_FromBool(&result, object != nullptr && object->m_objectKind != OBJECT_KIND_INSTANCE);
}

LIBRARY_BUILTIN(F_IsMethod)
{
    const ZqObjectBase* object = ObjectOf(&args[0]);
    RValue_FromBool(&result, object != nullptr && object->m_objectKind == OBJECT_KIND_SCRIPTREF);
}

LIBRARY_BUILTIN(F_IsCallable)
{
    // The call needs somewhere to put the method and index it finds; only its yes or no is used
    // here.
    ZqObjectBase* method = nullptr;
    int32_t index = -1;
    RValue_FromBool(&result, RValue_IsMethodOrFunction(&args[0], &method, &index));
}

LIBRARY_BUILTIN(F_IsNan) { RValue_FromBool(&result, std::isnan(QuietReal(args))); }
LIBRARY_BUILTIN(F_IsInfinity) { RValue_FromBool(&result, std::isinf(QuietReal(args))); }

LIBRARY_BUILTIN(F_Typeof)
{
    if (RValue_GetKind(&args[0]) == VALUE_UNSET)
    {
        ReportError("typeof : argument is unset");
        return;
    }
    RValue_SetString(&result, RValue_KindName(&args[0]));
}

LIBRARY_BUILTIN(F_Instanceof)
{
    if (argc != 1)
    {
        ReportError("too many arguments to instanceof");
        return;
    }
    ZqObjectBase* object = ObjectOf(&args[0]);
    // A value that is not an object gets no name, and result stays as it was on entry.
    if (object == nullptr)
        return;
    if (object->m_objectKind == OBJECT_KIND_STRUCT)
        RValue_SetString(&result, Type_StructClassName(object));
    else if (const char* name = SpecialObjectName(object))
        RValue_SetString(&result, name);
}

LIBRARY_BUILTIN(F_IsInstanceof)
{
    // False is stored first so that the early return below still leaves an answer.
    RValue_FromBool(&result, false);
    const char* name = Type_FunctionName(&args[1]);
    ZqObjectBase* object = ObjectOf(&args[0]);
    if (name == nullptr || object == nullptr)
        return;
    name = Type_StripScriptPrefix(name);
    bool matches = false;
    if (object->m_objectKind == OBJECT_KIND_STRUCT)
    {
        // The walk starts at the prototype, so the struct's own class name is not considered. If
        // the function is tsl_Script_Foo, name is "Foo", and a prototype of class tsl_Script_Foo
        // matches however far up the chain it stands.
        for (ZqObjectBase* p = object->m_pPrototype; p != nullptr && !matches; p = p->m_pPrototype)
            matches = p->m_pClassName != nullptr && std::strcmp(Type_StripScriptPrefix(p->m_pClassName), name) == 0;
    }
    else if (object->m_objectKind == OBJECT_KIND_INSTANCE)
    {
        // An instance is compared by the name of its own object index only; no parent is tried
        // here.
        const int32_t objectIndex = static_cast<CInstance*>(object)->m_objectIndex;
        const char* objectName = HookTable<InstanceWalk>::Current().objectName(objectIndex);
        matches = objectName != nullptr && std::strcmp(objectName, name) == 0;
    }
    else if (const char* special = SpecialObjectName(object))
        matches = std::strcmp(special, name) == 0;
    RValue_FromBool(&result, matches);
}
