// One script value in a debugger packet: u32 kind, then a number as f64, a
// text as a debugger text, an int32 as s32, an int64 as u64; other kinds
// (and a missing value, written as undefined) carry nothing more.
#pragma once

struct RValue;
class DebugPacketWriter;

void VM_WriteDebugValue(DebugPacketWriter& out, const RValue* value);
