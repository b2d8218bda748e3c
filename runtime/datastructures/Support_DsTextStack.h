// The text form of a stack: version 103, the count, then the elements from
// the bottom to the top.
#pragma once

class CDS_Stack;

// A new memory-managed text.
char* DsStack_WriteText(const CDS_Stack* stack);
// Replaces the stack's contents with the text's; false, and no change, for a
// text of another kind or version.
bool DsStack_ReadText(CDS_Stack* stack, const char* text, bool legacy);
