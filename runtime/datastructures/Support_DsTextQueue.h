// The text form of a queue: version 203, tail, head and capacity, then every
// storage slot (also the spent ones before head and the unused ones from
// tail on).
#pragma once

class CDS_Queue;

// A new memory-managed text.
char* DsQueue_WriteText(const CDS_Queue* queue);
// Replaces the queue's contents with the text's; false, and no change, for a
// text of another kind or version. Head and tail are kept inside the slots
// the text holds.
bool DsQueue_ReadText(CDS_Queue* queue, const char* text, bool legacy);
