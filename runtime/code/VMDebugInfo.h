// Source lines of bytecode: a code block's debug table maps bytecode
// offsets to character positions in its source text, and a line table per
// source text (built once) maps positions to line numbers, following
// "#line" directives.
#pragma once

#include <cstdint>

class VMBuffer;

struct VMDebugInfoEntry
{
    int32_t offset;   // bytecode offset
    int32_t position; // characters into the source text
};

// The last entry whose offset is at most offset; null for none or no table.
const VMDebugInfoEntry* VMDebugInfo_FindEntry(const VMBuffer* table, int32_t offset);
// The line that holds the entry's position, -1 for none. With fileName, the
// file named by a "#line" directive (a copy to release with VM_Free), or null.
int32_t VMDebugInfo_GetSourceLine(const VMDebugInfoEntry* entry, const char* source, char** fileName);
// The text of that line (at most 255 bytes, one static buffer), or
// "<unknown source line>".
const char* VMDebugInfo_GetSourceLineText(const VMDebugInfoEntry* entry, const char* source);
// Drops the line tables built so far: their texts are being released.
void VMDebugInfo_ForgetSources();
