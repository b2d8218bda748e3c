// One script value in a debugger packet: its kind word, then a number or
// bool as f64, a text as a debugger text, an int32 as s32, an array,
// pointer, int64 or reference as its u64 payload, a struct as its address
// and s32 object kind (0 for none); other kinds (and a missing value,
// written as undefined) carry nothing more.
#pragma once

struct RValue;
class DebugPacketWriter;

void VM_WriteDebugValue(DebugPacketWriter& out, const RValue* value);
