// Thrown values of the script-object runtime: one pending exception value
// with its flag, set by a throw and cleared when a catch finishes.
#pragma once

#include "runtime/code/RValue.h"

extern RValue g_JSPendingException;
extern bool g_JSExceptionPending;

// Makes the value the pending exception and unwinds to the innermost try
// record; with none anywhere the value leaves as a native exception: a
// "ZqTSLException" struct as itself, anything else reported as
// "Unable to find a handler for exception %s".
void JS_Throw(const RValue* value);
// Throws a "ReferenceError" error object with the message.
void JS_ThrowReferenceError(const char* message);
void JS_ClearPendingException();
// The prototype of ReferenceError objects; made on first use.
extern ZqObjectBase* g_pReferenceErrorPrototype;
ZqObjectBase* JS_ReferenceErrorPrototype();
