/*
 * Tests whether a value can be called: it must be an object value whose object has the
 * script-reference kind.
 */
#include "runtime/Code/MethodCall.h"

#include "runtime/Code/ReportError.h"
#include "runtime/Code/ZqObjectBase.h"

bool JS_IsCallable(const RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_OBJECT:
        // The null test comes first because the kind is read through the pointer.
        return value->pObj != nullptr && value->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF;
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_REF:
    case VALUE_UNSET:
        return false;
    // With errors silenced ReportError returns, so an unlisted kind still gives false.
    default:
        ReportError("unhandled type for JS_IsCallable %d", static_cast<int>(RValue_GetKind(value)));
        return false;
    }
}

// Method invocation arrives with the calling glue; until then nothing runs.
int Method_Call(ZqObjectBase* /*self*/, RValue* /*result*/, const RValue* method, int /*argc*/, RValue* /*args*/)
{
    if (RValue_GetKind(method) != VALUE_OBJECT || method->pObj == nullptr ||
        method->pObj->m_objectKind != OBJECT_KIND_SCRIPTREF)
        return 1;
    return 0;
}
