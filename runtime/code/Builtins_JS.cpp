/*
 * Supplies the builtins that compiled script code calls for object and array literals, exceptions,
 * operators and scope objects, together with a few print and failure functions. Each row of the
 * table at the end ties a script name to a handler, and the handlers share one signature. Most are
 * thin: they fill in missing arguments and pass the work to the JS_ and VM_ functions. State that
 * outlives a call sits in globals, namely the pending exception, the unhandled-exception handler
 * and g_pCurrentSelf, which is changed only while an array literal is filled.
 */
#include "runtime/code/Builtins_JS.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/FunctionNumber.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/InstanceResolve.h"
#include "runtime/code/JS_Accessor.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Operators.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/GCObjectContainer.h"

namespace
{
constexpr int32_t kScriptIdBase = 100000;
constexpr uint32_t kPutAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// Releases the old result before overwriting it. A null object is allowed and still gives a value
// of object kind, which F_NullObject relies on.
void SetObject(RValue& result, ZqObjectBase* object)
{
    RValue_Destroy(&result);
    result.pObj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

void SetKind(RValue& result, uint32_t kind)
{
    RValue_Destroy(&result);
    result.v64 = 0;
    result.flags = 0;
    result.kind = kind;
}

const RValue* ArgumentOrUndefined(int argc, const RValue* args, int i)
{
    // One shared constant stands in for each missing argument, so its address may be handed out
    // but must not be written through.
    static const RValue s_undefined = {{0}, 0, VALUE_UNDEFINED};
    return i < argc ? &args[i] : &s_undefined;
}

int32_t ArgumentInt(int argc, RValue* args, int i) { return i < argc ? RValue_ToInt32(&args[i]) : 0; }

// The text of argument 0 (empty without one).
void ArgumentText(ScopedValue* text, int argc, RValue* args)
{
    // Both no argument and a failed conversion give an empty text, so the callers can read it
    // without a check.
    if (argc == 0 || JS_ToString(&text->value, &args[0]) != 0)
        RValue_InitString(&text->value, "");
}

void F_NewTSLObject(RValue& result, ZqObjectBase*, ZqObjectBase* other, int argc, RValue* args)
{
    JS_NewTSLObject(&result, other, argc, args);
}

// The array is sized once by storing its last element first; it gets no
// owner while it is filled.
void F_NewTSLArray(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    // Clears the result first, so that pArray is set on a value that holds nothing.
    SetKind(result, VALUE_UNDEFINED);
    result.pArray = Array_New();
    result.kind = VALUE_ARRAY;
    GC_RootScope root(self);
    ZqObjectBase* savedSelf = g_pCurrentSelf;
    // With no current self, the stores below find no owner to take from it. The old value must be
    // put back before returning, as later writes compare owners with it.
    g_pCurrentSelf = nullptr;
    // With 3 arguments index 2 is stored first and grows the array to its full length; 1 and 0
    // then fit without growth.
    for (int i = argc - 1; i >= 0; --i)
        RValue_ArraySetValue(&result, &args[i], nullptr, i);
    g_pCurrentSelf = savedSelf;
}

void F_This(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*) { SetObject(result, self); }
void F_Other(RValue& result, ZqObjectBase*, ZqObjectBase* other, int, RValue*) { SetObject(result, other); }
void F_Global(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*) { SetObject(result, Variable_GlobalObject()); }
void F_GlobalScope(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*) { SetObject(result, g_pGlobalScopeObject); }
void F_Null(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*) { SetKind(result, VALUE_NULL); }
void F_NullObject(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*) { SetObject(result, nullptr); }

void F_NewObject(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_Destroy(&result);
    ZqObjectBase* object = JS_NewObject(&result);
    // Keeps the new object rooted while names are converted and members are added.
    GC_RootScope root(object);
    // Arguments come as name and value pairs; with 5 of them two members are made and the last is
    // ignored.
    for (int i = 0; i + 1 < argc; i += 2)
    {
        ScopedValue name;
        // A pair whose name does not convert to a string is skipped, and the loop goes on.
        if (JS_ToString(&name.value, &args[i]) == 0)
            object->SetMemberValue(RValue_GetStringText(&name.value), &args[i + 1], kPutAttributes);
    }
}

void F_NewProperty(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_Destroy(&result);
    // The order is swapped on purpose of the callee's parameters: argument 1 goes first and
    // argument 0 second.
    JS_NewAccessorPair(&result, ArgumentOrUndefined(argc, args, 1), ArgumentOrUndefined(argc, args, 0));
}

void F_TryHook(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    VM_TryHook(ArgumentInt(argc, args, 0), ArgumentInt(argc, args, 1));
}

void F_TryUnhook(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { VM_TryUnhook(); }

void F_Throw(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    JS_Throw(ArgumentOrUndefined(argc, args, 0));
}

void F_FinishCatch(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { JS_ClearPendingException(); }

void F_FinishFinally(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // With nothing pending the finally block was reached normally, so execution goes on after it.
    if (!g_JSExceptionPending)
        return;
    RValue_Assign(&result, &g_JSPendingException);
    // The value to throw is held apart from g_JSPendingException, so the throw does not read from
    // the global while the exception state changes.
    ScopedValue pending(&g_JSPendingException);
    JS_Throw(&pending.value);
}

void F_TypeOf(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_SetString(&result, JS_TypeOf(ArgumentOrUndefined(argc, args, 0)));
}

void F_New(RValue& result, ZqObjectBase*, ZqObjectBase* other, int argc, RValue* args)
{
    JS_New(&result, other, argc, args);
}

void F_Delete(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc > 0)
    {
        // Clears the argument slot itself as well as the result, so the value is released here and
        // not when the arguments are dropped.
        RValue_Destroy(&args[0]);
        args[0].v64 = 0;
        args[0].kind = VALUE_UNDEFINED;
    }
    SetKind(result, VALUE_UNDEFINED);
}

void F_InstanceOf(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Missing operands are passed as unset here, not as the undefined that ArgumentOrUndefined
    // gives.
    static const RValue s_unset = {{0}, 0, VALUE_UNSET};
    JS_InstanceOf(&result, argc > 0 ? &args[0] : &s_unset, argc > 1 ? &args[1] : &s_unset);
}

void F_GetInstance(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    SetObject(result, Instance_ResolveId(self, other, ArgumentInt(argc, args, 0)));
}

void F_CopyStatic(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    int32_t id = ArgumentInt(argc, args, 0);
    // Accepts both forms of a script number: 5 becomes 100005, and 100005 stays as it is.
    if (id < kScriptIdBase)
        id += kScriptIdBase;
    ZqObjectBase* statics = VM_GetStaticStruct(id);
    if (statics == nullptr || self == nullptr || self->m_pPrototype == nullptr)
        return;
    // Links one level up: lookups run from self to its prototype and then to statics. The
    // prototype is the object changed, so it is also the one named in the barrier.
    self->m_pPrototype->m_pPrototype = statics;
    GC_WriteBarrier(self->m_pPrototype, statics);
}

void F_ExceptionUnhandledHandler(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Works on a value of its own, because a function number is replaced by a method below. The
    // early returns leave the installed handler and the result untouched.
    ScopedValue handler(ArgumentOrUndefined(argc, args, 0));
    const uint32_t kind = RValue_GetKind(&handler.value);
    if (Function_IsNumberKind(kind))
    {
        const int32_t number = RValue_ToInt32(&handler.value);
        if (!Function_NumberExists(number))
        {
            ReportError("attempting to call invalid function with script index %d", number);
            return;
        }
        Method_FromFunctionNumber(&handler.value, number);
    }
    else if (kind != VALUE_UNDEFINED && !JS_IsMethodValue(&handler.value))
    {
        ReportError("argument needs to be callable");
        return;
    }
    // The handler is held by a global, so it is kept alive through the root container. Removing
    // the old one before adding the new one keeps an object registered when the same handler is
    // set again.
    if (RValue_GetKind(&g_UnhandledExceptionHandler) == VALUE_OBJECT && g_UnhandledExceptionHandler.pObj != nullptr)
        GC_RemoveFromRootContainer(g_UnhandledExceptionHandler.pObj);
    if (RValue_GetKind(&handler.value) == VALUE_OBJECT && handler.value.pObj != nullptr)
        GC_AddToRootContainer(handler.value.pObj);
    RValue_Destroy(&result);
    // Hands the old handler to the caller by plain copy, moving ownership with it. This has to
    // come before MoveTo overwrites the global, or the old handler would be lost.
    result = g_UnhandledExceptionHandler;
    handler.MoveTo(&g_UnhandledExceptionHandler);
}

void F_Print(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ScopedValue text;
    ArgumentText(&text, argc, args);
    // The text is passed as an argument and not as the format, so a percent sign in it prints as
    // it is.
    g_pMainConsole->Output("%s\n", RValue_GetStringText(&text.value));
}

void F_Fail(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ScopedValue text;
    ArgumentText(&text, argc, args);
    ReportError("%s", RValue_GetStringText(&text.value));
}
} // namespace

// A 0 in the third column does not mean that no arguments are read: F_NewTSLArray and F_NewObject
// loop over argc. Several failure names share F_Fail.
const JSBuiltinRow g_JSInternalBuiltins[] = {
    {"@@NewTSLObject@@", &F_NewTSLObject, 0},
    {"@@NewTSLArray@@", &F_NewTSLArray, 0},
    {"@@This@@", &F_This, 0},
    {"@@Global@@", &F_Global, 0},
    {"@@GlobalScope@@", &F_GlobalScope, 0},
    {"@@Other@@", &F_Other, 0},
    {"@@Null@@", &F_Null, 0},
    {"@@NullObject@@", &F_NullObject, 0},
    {"@@NewObject@@", &F_NewObject, 0},
    {"@@NewProperty@@", &F_NewProperty, 0},
    {"@@try_hook@@", &F_TryHook, 2},
    {"@@try_unhook@@", &F_TryUnhook, 0},
    {"@@throw@@", &F_Throw, 1},
    {"@@finish_catch@@", &F_FinishCatch, 0},
    {"@@finish_finally@@", &F_FinishFinally, 0},
    {"@@typeof@@", &F_TypeOf, 1},
    {"@@new@@", &F_New, 1},
    {"@@delete@@", &F_Delete, 1},
    {"@@instanceof@@", &F_InstanceOf, 2},
    {"@@GetInstance@@", &F_GetInstance, 1},
    {"@@CopyStatic@@", &F_CopyStatic, 1},
    {"exception_unhandled_handler", &F_ExceptionUnhandledHandler, 1},
    {"$PRINT", &F_Print, 1},
    {"$FAIL", &F_Fail, 1},
    {"$ERROR", &F_Fail, 1},
    {"ERROR", &F_Fail, 1},
    {"testFailed", &F_Fail, 1},
};
// Derived from the table, so a new row needs no second edit.
const int32_t g_JSInternalBuiltinCount = static_cast<int32_t>(sizeof g_JSInternalBuiltins / sizeof g_JSInternalBuiltins[0]);
