// The text form of a list: version 303, the count, then the elements in
// list order.
#pragma once

class CDS_List;

// A new memory-managed text.
char* DsList_WriteText(const CDS_List* list);
// Replaces the list's contents with the text's (its clear, with the nested
// destruction, runs first); false, and no change, for a text of another
// kind or version. The legacy flag reads every value as the string it
// carries.
bool DsList_ReadText(CDS_List* list, const char* text, bool legacy);
