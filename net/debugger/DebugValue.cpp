/*
 * Encodes one script value by writing its kind word and then a payload chosen by RValue_GetKind,
 * so a reader has to decode the kind to know how many bytes follow.
 */
#include "net/debugger/DebugValue.h"

#include "net/debugger/DebugPacket.h"
#include "runtime/code/RValue.h"
#include "runtime/code/ZqObjectBase.h"

void VM_WriteDebugValue(DebugPacketWriter& out, const RValue* value)
{
    if (value == nullptr)
        return out.U32(VALUE_UNDEFINED);
    // The whole kind word, reserved bits included.
    out.U32(value->kind);
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        return out.F64(value->real);
    case VALUE_STRING:
        return out.Text(RValue_GetStringText(value));
    case VALUE_INT32:
        return out.S32(value->v32);
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
        // Arrays and pointers go out as raw payload bits; their contents are not followed.
        return out.U64(static_cast<uint64_t>(value->v64));
    case VALUE_OBJECT:
        out.U64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value->pObj)));
        // The kind is written for a null object too, which keeps this payload at 12 bytes.
        return out.S32(value->pObj != nullptr ? value->pObj->m_objectKind : 0);
    default:
        return;
    }
}
