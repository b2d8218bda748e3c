// Code that the debugger sends to evaluate a watch or a breakpoint
// condition: bytecode with the places where variable ids, function ids and
// the strings of its own table go. Every offset is checked against the
// code; a block whose patches do not fit, or that names an unknown variable
// or function, is not run. The bytecode passes the interpreter's check
// before its first instruction runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DebugPacketReader;
class DebugPacketWriter;
class IBuffer;
class ZqObjectBase;
struct RValue;

struct DebugCodeBlock
{
    std::vector<uint8_t> code;
    std::vector<std::string> strings;
};

// Reads a block and patches it; false when the block is malformed (the
// reader is marked failed when it ran out of bytes). Function ids go at the
// offset + 4 of a condition and at the offset of a watch.
bool Debug_ReadCodeBlock(DebugPacketReader& request, bool condition, DebugCodeBlock& block);
// Runs the block with the current interpreter frame's self, other and
// locals, or the debugger's own instance and the global object, with
// errors silenced; out gets the result, or the text "Unable to evaluate"
// when the run failed (false, the error flag left raised).
bool Debug_RunCode(const char* name, const DebugCodeBlock& block, RValue* out);
// Command 10: per watch its id and value.
void Debug_EvaluateWatches(DebugPacketReader& request, DebugPacketWriter& reply);
// A breakpoint's condition (a code block in the buffer) run for its value;
// an error in the run leaves the error flag raised.
RValue* Debug_EvaluateBreakpointCondition(RValue* out, IBuffer* condition);
