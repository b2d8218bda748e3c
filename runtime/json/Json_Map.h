// JSON text of data-structure maps: an object becomes a map, nested objects
// and arrays become maps and lists that the holding structure owns (values
// marked as nested), and back through the value conversion.
#pragma once

#include <cstdint>

struct json_object;

// When the index names a map, frees *text (MemoryManager::Free) and sets it
// to a new memory-managed copy of the map's JSON in the spaced form.
void Json_EncodeMapToText(int32_t mapIndex, char** text);
// Parses the text. With an index below 0 the object becomes a new map whose
// index is returned; otherwise its pairs are added to that map (keys it has
// keep their values) and -1 is returned. -1 when the text does not parse to
// an object.
int32_t Json_DecodeTextToMap(const char* text, int32_t mapIndex);
// The object's pairs into a new map; its index.
int32_t Json_NewMapFromObject(json_object* object);
