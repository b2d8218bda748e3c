/*
 * Raises script exceptions and holds the one that is pending. JS_Throw stores the value and sets
 * the flag, then asks the interpreter for a handler; if none takes it, the pending state is
 * cleared and the value leaves as a C++ exception or as a reported error.
 */
#include "runtime/code/JS_Exception.h"

#include "base/console/ReportError.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/ZqTSLException.h"


// The value and the flag below change together, in JS_Throw and JS_ClearPendingException.
RValue g_JSPendingException = {{0}, 0, VALUE_UNSET};
bool g_JSExceptionPending = false;
ZqObjectBase* g_pReferenceErrorPrototype = nullptr;

namespace
{

bool IsExceptionStruct(const RValue* value)
{
    return RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr && JS_HasClass(value->pObj, "ZqTSLException");
}

// No try record takes the value: it leaves the script-object runtime.
void ThrowUnhandled()
{
    // Copies the value before clearing, so nothing is pending when the C++ exception leaves or
    // when JS_ToString runs script methods.
    ScopedValue thrown(&g_JSPendingException);
    JS_ClearPendingException();
    if (IsExceptionStruct(&thrown.value))
        throw ZqTSLException(&thrown.value);
    ScopedValue text;
    // If the value cannot be turned into text, the function ends without a report of its own.
    if (JS_ToString(&text.value, &thrown.value) != 0)
        return;
    const RValue* callstack = RValue_GetKind(&thrown.value) == VALUE_OBJECT && thrown.value.pObj != nullptr
                                  ? thrown.value.pObj->FindMemberByName("callstack")
                                  : nullptr;
    if (callstack != nullptr && RValue_GetKind(callstack) == VALUE_STRING)
        ReportError("Unable to find a handler for exception %s\n%s\n", RValue_GetStringText(&text.value),
                    RValue_GetStringText(callstack));
    else
        ReportError("Unable to find a handler for exception %s\n", RValue_GetStringText(&text.value));
}
} // namespace

void JS_Throw(const RValue* value)
{
    // Copied first because value may be the pending value itself, which the next line destroys.
    ScopedValue copy(value);
    RValue_Destroy(&g_JSPendingException);
    copy.MoveTo(&g_JSPendingException);
    g_JSExceptionPending = true;
    if (!VM_ThrowException())
        ThrowUnhandled();
}

void JS_ThrowReferenceError(const char* message)
{
    ScopedValue text;
    RValue_InitString(&text.value, message);
    ScopedValue error;
    JS_NewError("ReferenceError", JS_ReferenceErrorPrototype(), &error.value, 1, &text.value);
    JS_Throw(&error.value);
}

// Leaves the value unset rather than merely destroyed, so that the next JS_Throw can destroy it
// again.
void JS_ClearPendingException()
{
    RValue_Destroy(&g_JSPendingException);
    g_JSPendingException.flags = 0;
    RValue_InitUnset(&g_JSPendingException);
    g_JSExceptionPending = false;
}

ZqObjectBase* JS_ReferenceErrorPrototype()
{
    // Built on first use and then reused for every reference error; JS_KeepShared is called
    // because only a plain global pointer refers to the object afterwards.
    if (g_pReferenceErrorPrototype == nullptr)
    {
        RValue holder;
        g_pReferenceErrorPrototype = JS_NewObject(&holder);
        g_pReferenceErrorPrototype->m_pClassName = "Error";
        g_pReferenceErrorPrototype->SetMemberString("name", "ReferenceError", MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
        JS_KeepShared(g_pReferenceErrorPrototype);
    }
    return g_pReferenceErrorPrototype;
}
