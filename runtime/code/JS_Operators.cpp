/*
 * Implements typeof, instanceof and the two forms of "new". JS_New leaves all the work to the
 * construct hook of a function object, while JS_NewTSLObject makes the object itself, turns a
 * script id into a method if needed and runs that method on the object through Construct and
 * CallMethodValue. In both, args[0] is the constructor and the rest are its arguments. An unset
 * operand raises a ReferenceError; other unsuitable operands go to ReportError.
 */
#include "runtime/code/JS_Operators.h"

#include "base/console/ReportError.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/FunctionNumber.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/registry/Script_Main.h"

#include <alloca.h>

namespace
{
constexpr double kScriptIdBase = 100000.0;

void SetBool(RValue* result, bool b)
{
    RValue_Destroy(result);
    result->flags = 0;
    RValue_FromBool(result, b);
}

// Booleans and references count as numbers here, so they too are compared with kScriptIdBase by
// JS_NewTSLObject.
bool IsNumberLike(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_REF;
}

// The constructor of a script id: the global member named after the
// script, made from the script and stored there when absent.
void ScriptConstructor(RValue* out, int32_t id)
{
    ZqObjectBase* global = Variable_GlobalObject();
    const char* name = Script_Name(id);
    const RValue* member = global != nullptr ? global->FindMemberByName(name) : nullptr;
    // A member of that name that is no object does not count as the constructor; it is replaced by
    // the method below. With no global object nothing can be stored, so the method is made anew on
    // each call.
    if (member != nullptr && RValue_GetKind(member) == VALUE_OBJECT)
    {
        RValue_Assign(out, member);
        return;
    }
    Method_FromFunctionNumber(out, id);
    if (global != nullptr)
        global->SetMemberValue(name, out, MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
}

// Runs a script constructor with the new object as self and bound self.
void Construct(ZqObjectBase* object, ZqObjectBase* other, CScriptRef* method, int argc, RValue* args)
{
    // The statics object of the method serves as prototype, so the instances of one constructor
    // share it.
    object->m_pPrototype = method->m_pStatics;
    if (method->m_pStatics != nullptr)
        GC_WriteBarrier(object, method->m_pStatics);
    GC_RootScope root(object);
    // Method_Invoke and CallMethodValue prefer a bound self over the one they are passed, so
    // without this a method still bound to another object would run on that one.
    method->BindSelf(object);
    if (method->m_pScriptRecord != nullptr)
    {
        const char* name = static_cast<CScript*>(method->m_pScriptRecord)->GetName();
        object->m_pClassName = name;
        // The statics object takes the script's name as well, so instance and prototype report the
        // same class.
        if (object->m_pPrototype != nullptr)
            object->m_pPrototype->m_pClassName = name;
    }
    if ((method->m_flags & OBJECT_FLAG_CONSTRUCTOR) == 0)
        ReportError("target function for 'new' must be a constructor");
    // CallMethodValue wants an array of pointers, while args is contiguous. At least one slot is
    // reserved, so argc 0 does not ask for an empty block.
    auto** pointers = static_cast<RValue**>(alloca(sizeof(RValue*) * static_cast<size_t>(argc > 0 ? argc : 1)));
    for (int i = 0; i < argc; ++i)
        pointers[i] = &args[i];
    ScopedValue callee;
    callee.value.pObj = method;
    callee.value.kind = VALUE_OBJECT;
    // Whatever the constructor returns is dropped; the result of "new" is the object already
    // stored by the caller.
    ScopedValue ignored;
    CallMethodValue(object, other, &ignored.value, argc, &callee.value, pointers);
}
} // namespace

const char* JS_TypeOf(const RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
        return "number";
    case VALUE_STRING:
        return "string";
    case VALUE_UNDEFINED:
    case VALUE_UNSET:
        return "undefined";
    case VALUE_OBJECT:
        return JS_IsMethodValue(value) ? "function" : "object";
    // Null reports "object", as in JavaScript.
    case VALUE_NULL:
        return "object";
    case VALUE_BOOL:
        return "boolean";
    default:
        return "[[unknown]]";
    }
}

void JS_InstanceOf(RValue* result, const RValue* constructor, const RValue* value)
{
    if (RValue_GetKind(value) == VALUE_UNSET)
        JS_ThrowReferenceError("lhs of instanceof does not exist");
    if (RValue_GetKind(constructor) == VALUE_UNSET)
        JS_ThrowReferenceError("rhs of instanceof does not exist");
    // Set before the checks, so each early return below leaves false. As this overwrites result
    // before the operands are read again, result must not share storage with either of them.
    SetBool(result, false);
    if (RValue_GetKind(constructor) != VALUE_OBJECT)
    {
        ReportError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (constructor->pObj == nullptr)
        return;
    if (constructor->pObj->m_objectKind != OBJECT_KIND_SCRIPTREF)
    {
        ReportError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    auto* function = static_cast<CScriptRef*>(constructor->pObj);
    if (function->m_pHasInstance == nullptr)
    {
        ReportError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    const int answer = function->m_pHasInstance(function, value);
    // An answer of 2 means member 0 of the function holds no object; it is reported and result
    // stays false.
    if (answer == 2)
        ReportError("Left-hand side of instanceof is not an object");
    else
        SetBool(result, answer == 1);
}

void JS_New(RValue* result, ZqObjectBase* other, int argc, RValue* args)
{
    if (argc > 0 && RValue_GetKind(&args[0]) == VALUE_OBJECT && args[0].pObj != nullptr)
    {
        if (args[0].pObj->m_objectKind != OBJECT_KIND_SCRIPTREF)
        {
            ReportError("Trying to construct something that isn't a function");
            return;
        }
        auto* function = static_cast<CScriptRef*>(args[0].pObj);
        if (function->m_pConstruct == nullptr)
        {
            ReportError("Trying to construct something that does not have a constructor");
            return;
        }
        GC_RootScope root(function);
        // The hook gets only the real arguments: with argc 3 it sees 2, starting at args[1].
        // Releasing the old result is up to the hook, as ConstructPlainObject does.
        function->m_pConstruct(result, function, other, argc - 1, args + 1);
        return;
    }
    // The count is tested first, so args[0] is not read when there are no arguments.
    if (argc == 0 || RValue_GetKind(&args[0]) == VALUE_UNSET)
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
    else
        ReportError("Trying to construct something which isn't an object");
}

void JS_NewTSLObject(RValue* result, ZqObjectBase* other, int argc, RValue* args)
{
    // The object is in place before the constructor is checked, so a reported bad constructor
    // still leaves an empty plain object in result. The arguments are read afterwards, so result
    // must not be one of them.
    RValue_Destroy(result);
    ZqObjectBase* object = JS_NewObject(result);
    if (argc == 0 || RValue_GetKind(&args[0]) == VALUE_UNSET)
    {
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        return;
    }
    ScopedValue constructor(&args[0]);
    const uint32_t kind = RValue_GetKind(&args[0]);
    // For example, 100005 with an existing script 100005 is replaced by that script's constructor.
    // 99999 lies below the base and stays a number, as does an id without a script, and both then
    // fail the method check.
    if (IsNumberLike(kind) && RValue_ToReal(&args[0]) >= kScriptIdBase && Script_Exists(RValue_ToInt32(&args[0])))
        ScriptConstructor(&constructor.value, RValue_ToInt32(&args[0]));
    if (!JS_IsMethodValue(&constructor.value))
    {
        ReportError("Trying to construct something that isn't a function");
        return;
    }
    Construct(object, other, static_cast<CScriptRef*>(constructor.value.pObj), argc - 1, args + 1);
}
