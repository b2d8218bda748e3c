// The text form of a priority queue: version 503, the count, the priorities
// in storage order, then the values in the same order.
#pragma once

class CDS_Priority;

// A new memory-managed text.
char* DsPriority_WriteText(const CDS_Priority* priority);
// Replaces the contents with the text's; false, and no change, for a text of
// another kind or version.
bool DsPriority_ReadText(CDS_Priority* priority, const char* text, bool legacy);
