// The text form of a map: version 403, the entry count, then each entry's
// key and value in iteration order. The reader also takes the older map
// text: entries of a type character, a key field and a value field, each
// field a number's eight bytes or a string's bytes as upper-case
// hexadecimal digit pairs, the parts separated by ',' or ':'.
#pragma once

class CDS_Map;

// A new memory-managed text.
char* DsMap_WriteText(const CDS_Map* map);
// Empties the map (its clear, with the nested destruction), then fills it
// from the text; false for a missing text, one of fewer than two
// characters, or one of another kind or version, which leave it empty.
bool DsMap_ReadText(CDS_Map* map, const char* text);
// Decodes a string field of the older map text up to the next ',', ':' or
// the end, and moves the cursor there; a new memory-managed text.
char* DS_ReadHexText(const char** cursor);
