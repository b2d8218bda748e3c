/*
 * Writes a value's kind first, then the payload that kind calls for. Booleans travel as doubles
 * like reals, and a null pointer takes the undefined kind, whose default branch never dereferences
 * it.
 */
#include "net/Debug/DebugValue.h"

#include "net/Debug/DebugPacket.h"
#include "runtime/Code/RValue.h"

void VM_WriteDebugValue(DebugPacketWriter& out, const RValue* value)
{
    const uint32_t kind = value != nullptr ? RValue_GetKind(value) : VALUE_UNDEFINED;
    out.U32(kind);
    switch (kind)
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        out.F64(value->real);
        return;
    case VALUE_STRING:
        out.Text(RValue_GetStringText(value));
        return;
    case VALUE_INT32:
        out.S32(value->v32);
        return;
    case VALUE_INT64:
        out.U64(static_cast<uint64_t>(value->v64));
        return;
    default:
        return;
    }
}
