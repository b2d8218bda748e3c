/*
 * Builds the objects the script runtime shares and hands out. Each shared prototype is created the
 * first time its maker runs, registered through JS_KeepShared and then reused through a global
 * pointer until JS_ForgetSharedObjects clears it. New structs get their prototype, class name,
 * extensible flag and hooks in JS_NewObjectWithPrototype, on which plain objects, plain structs
 * and errors are built. Builtin functions are CScriptRef objects instead, and they pick up the
 * function prototype only if it already exists when they are made.
 */
#include "runtime/code/JS_Object.h"

#include "runtime/code/StackTrace.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StructText.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/BuiltinStruct.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"

#include <cstring>
#include <string>

ZqObjectBase* g_pObjectPrototype = nullptr;
ZqObjectBase* g_pFunctionPrototype = nullptr;
ZqObjectBase* g_pGenericStructPrototype = nullptr;
ZqObjectBase* g_pPlainStructPrototype = nullptr;
ZqObjectBase* g_pGlobalScopeObject = nullptr;

void JS_KeepShared(ZqObjectBase* object)
{
    GC_AddToRootContainer(object);
    GC_AddRoot(object);
}

// Only the pointers are cleared; no object is freed here and g_pGlobalScopeObject keeps its value.
// The function prototype does not come back by itself: JS_NewBuiltinFunction just reads the
// pointer, so JS_CreateFunctionPrototype has to run again before new functions get one.
void JS_ForgetSharedObjects()
{
    g_pObjectPrototype = nullptr;
    g_pFunctionPrototype = nullptr;
    g_pGenericStructPrototype = nullptr;
    g_pPlainStructPrototype = nullptr;
    g_pReferenceErrorPrototype = nullptr;
    CInstance::ForgetPrototype();
    CScriptRef::ForgetPrototype();
    BuiltinStruct_ForgetPrototypes();
}

namespace
{
// Without the enumerable flag, in contrast to kPutAttributes, which gives a member all three
// attributes.
constexpr uint32_t kMethodAttributes = MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
constexpr uint32_t kPutAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// A struct without prototype whose "toString" wraps the default struct text.
ZqObjectBase* NewToStringPrototype(const char* className)
{
    // The holder is raw storage, so its flags are set before RValue_NewStruct fills it.
    RValue holder;
    holder.flags = 0;
    ZqObjectBase* prototype = RValue_NewStruct(&holder);
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    prototype->m_pPrototype = nullptr;
    // The pointer itself is kept, so the name must outlive the object; the callers here pass
    // literals.
    prototype->m_pClassName = className;
    JS_InstallStandardHooks(prototype);
    // Rooted before the function object is allocated, because only locals refer to the new
    // prototype at this point.
    GC_RootScope root(prototype);
    prototype->SetMemberObject("toString", JS_NewBuiltinFunction(&Struct_DefaultToString, 0, false), kMethodAttributes);
    return prototype;
}

void ConstructPlainObject(RValue* result, ZqObjectBase* /*constructor*/, ZqObjectBase* /*other*/, int /*argc*/,
                          RValue* /*args*/)
{
    // JS_NewObject treats its target as uninitialised storage, so the old content has to be
    // released first or it would be lost.
    RValue_Destroy(result);
    JS_NewObject(result);
}

std::string CallStackText()
{
    std::string text;
    // Each line ends with a newline, the last one included; with no stack lines the text stays
    // empty.
    for (const std::string& line : Error_StackTraceLines())
        text += line + "\n";
    return text;
}
} // namespace

// Compares the text rather than the pointers; an object without a class name matches nothing.
bool JS_HasClass(const ZqObjectBase* object, const char* className)
{
    return object->m_pClassName != nullptr && std::strcmp(object->m_pClassName, className) == 0;
}

// NearestHook looks at the object before its prototypes, so hooks set here win over those of a
// prototype.
void JS_InstallStandardHooks(ZqObjectBase* object)
{
    object->m_pGetOwnProperty = &JS_DefaultGetOwnProperty;
    object->m_pDefineOwnProperty = &JS_DefaultDefineOwnProperty;
    object->m_pDeleteProperty = &JS_DefaultDelete;
}

ZqObjectBase* JS_CreateObjectPrototype() { return NewToStringPrototype("Object"); }

ZqObjectBase* JS_ObjectPrototype()
{
    if (g_pObjectPrototype == nullptr)
    {
        g_pObjectPrototype = JS_CreateObjectPrototype();
        JS_KeepShared(g_pObjectPrototype);
    }
    return g_pObjectPrototype;
}

ZqObjectBase* JS_NewObject(RValue* out) { return JS_NewObjectWithPrototype(out, JS_ObjectPrototype()); }

ZqObjectBase* JS_NewPlainStruct(RValue* out)
{
    if (g_pPlainStructPrototype == nullptr)
    {
        RValue prototype;
        // Gives the chain struct, "___struct___" prototype, Object prototype. The class name set
        // by JS_NewObjectWithPrototype is "Object" and is replaced on both the prototype and each
        // struct.
        g_pPlainStructPrototype = JS_NewObjectWithPrototype(&prototype, JS_ObjectPrototype());
        g_pPlainStructPrototype->m_pClassName = "___struct___";
        JS_KeepShared(g_pPlainStructPrototype);
    }
    ZqObjectBase* object = JS_NewObjectWithPrototype(out, g_pPlainStructPrototype);
    object->m_pClassName = "___struct___";
    return object;
}

ZqObjectBase* JS_NewObjectWithPrototype(RValue* out, ZqObjectBase* prototype)
{
    // The storage may hold garbage, so nothing is released and the flags are reset before the
    // struct is put in.
    out->flags = 0;
    ZqObjectBase* object = RValue_NewStruct(out);
    object->m_pPrototype = prototype;
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_pClassName = "Object";
    JS_InstallStandardHooks(object);
    // The collector is told about the new reference from object to prototype; with a null
    // prototype there is none to report.
    if (prototype != nullptr)
        GC_WriteBarrier(object, prototype);
    return object;
}

CScriptRef* JS_NewBuiltinFunction(TSLBuiltinFunction builtin, int32_t argumentCount, bool canConstruct)
{
    auto* function = new CScriptRef();
    function->m_pBuiltin = builtin;
    function->m_pClassName = "Function";
    // Functions made before the function prototype exists are left without one by this code, among
    // them the "toString" of the function prototype itself.
    if (g_pFunctionPrototype != nullptr)
    {
        function->m_pPrototype = g_pFunctionPrototype;
        GC_WriteBarrier(function, g_pFunctionPrototype);
    }
    JS_InstallStandardHooks(function);
    function->m_pHasInstance = &JS_FunctionHasInstance;
    if (canConstruct)
        function->m_pConstruct = &ConstructPlainObject;
    function->SetMemberInt("length", argumentCount, 0);
    return function;
}

ZqObjectBase* JS_CreateFunctionPrototype()
{
    if (g_pFunctionPrototype == nullptr)
    {
        // The global is assigned only after NewToStringPrototype returns, so the prototype cannot
        // become the prototype of its own "toString" function.
        g_pFunctionPrototype = NewToStringPrototype("[[Method]]");
        JS_KeepShared(g_pFunctionPrototype);
    }
    return g_pFunctionPrototype;
}

int JS_FunctionHasInstance(ZqObjectBase* function, const RValue* value)
{
    if (RValue_GetKind(value) != VALUE_OBJECT || value->pObj == nullptr)
        return 0;
    const RValue* prototype = function->FindMemberById(0);
    if (prototype == nullptr || RValue_GetKind(prototype) != VALUE_OBJECT || prototype->pObj == nullptr)
        return 2;
    // The walk starts at the value's prototype, not at the value, so an object is not an instance
    // merely by being the object in member 0. Values that are no objects have already answered 0,
    // before member 0 is looked at.
    for (ZqObjectBase* o = value->pObj->m_pPrototype; o != nullptr; o = o->m_pPrototype)
        if (o == prototype->pObj)
            return 1;
    return 0;
}

void ZqObjectBase_InitGenericStruct(RValue* value)
{
    if (g_pGenericStructPrototype == nullptr)
    {
        g_pGenericStructPrototype = NewToStringPrototype("[[Object]]");
        JS_KeepShared(g_pGenericStructPrototype);
    }
    // The value must already hold an object, since pObj is used unchecked; its m_flags are left as
    // they were.
    ZqObjectBase* object = value->pObj;
    object->m_pClassName = "Object";
    JS_InstallStandardHooks(object);
    object->m_pPrototype = g_pGenericStructPrototype;
    GC_WriteBarrier(object, g_pGenericStructPrototype);
}

void JS_NewError(const char* name, ZqObjectBase* prototype, RValue* out, int argc, RValue* args)
{
    ZqObjectBase* error = JS_NewObjectWithPrototype(out, prototype);
    GC_RootScope root(error);
    error->m_pClassName = "Error";
    ScopedValue message;
    // With argc 0 args is never read, so it may be null then.
    if (argc > 0)
        JS_ToString(&message.value, &args[0]);
    error->SetMemberString("message", argc > 0 ? RValue_GetStringText(&message.value) : "", kPutAttributes);
    error->SetMemberString("name", name, kPutAttributes);
    error->SetMemberString("callstack", CallStackText().c_str(), kPutAttributes);

    // The error and this plain object refer to each other: the object through "constructor", the
    // error through member 0. The holder keeps the object until that second link is made.
    ScopedValue holder;
    ZqObjectBase* constructor = JS_NewObject(&holder.value);
    constructor->SetMemberObject("constructor", error, kMethodAttributes);
    RValue* member = error->GetMemberSlot(0);
    RValue_Assign(member, &holder.value);
    // Cleared after the assignment, so member 0 ends without any attribute whatever the assignment
    // left there.
    member->flags = 0;
}
